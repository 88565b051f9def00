// Two real railview processes side by side in one program folder.
#include "TempDirTest.h"
#include "WaitLimit.h"

#include "app/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// Every line of every log file in the folder.
QString allLogs(const QString& folder)
{
    QString text;
    const QDir logs(QDir(folder).filePath(QStringLiteral("log")));
    // The files are joined in the order of the directory listing, not in order of time. That is
    // enough for counting a text.
    for (const QString& name : logs.entryList(QDir::Files)) {
        QFile file(logs.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

} // namespace

// Copies the program into the temporary folder and runs it there as real processes. The tests
// follow them from outside, through the start messages in the log files, the lock file and the
// exit codes.
class SingleInstance : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The program works in its own folder: a copy of it here.
        program = path(QStringLiteral("railview"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RAILVIEW_BINARY), program));
        // A lock file of the test's own keeps it apart from a railview that may be running on the
        // same machine.
        lockFile = path(QStringLiteral("instance.lock"));
    }
    void TearDown() override
    {
        // Processes left over from a failed test are ended before the base class cleans up, as
        // they would otherwise go on working in its folder.
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(kWaitLimitMs);
            }
        }
        processes.clear();
        TempDirTest::TearDown();
    }

    void writeSettings(int singleInstance)
    {
        writeFile(QStringLiteral("zentabo.xml"),
                  "<Setting Version=\"1.0.0.2\"><System ShowPass=\"0\" SgleInt=\"" +
                      QByteArray::number(singleInstance) + "\"/></Setting>");
    }

    // The returned reference stays valid when more processes are added: the vector moves its
    // pointers, not the QProcess objects they own.
    QProcess& start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the program run on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("RAILVIEW_LOCK_FILE"), lockFile);
        process->setProcessEnvironment(environment);
        process->start(program, {});
        EXPECT_TRUE(process->waitForStarted(kWaitLimitMs));
        processes.push_back(std::move(process));
        return *processes.back();
    }

    // Counts starts, not running processes: the entry of a killed instance stays in the log.
    int openedCount() const { return static_cast<int>(allLogs(path()).count(QStringLiteral("Mirvale KDS Opened"))); }

    // True while some process holds the instance lock.
    bool lockHeld() const
    {
        // The probe runs in the test process, so the variable is set here too and points it at the
        // same lock file as the children.
        qputenv("RAILVIEW_LOCK_FILE", lockFile.toLocal8Bit());
        InstanceLock probe;
        return probe.IsAlreadyRunning();
    }

    QString program;
    QString lockFile;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(SingleInstance, WithSgleIntTheSecondStartIsRefusedAndACrashFreesTheLock)
{
    writeSettings(1);
    QProcess& first = start();
    // A started process need not have reached its lock yet. Waiting for the log entry makes sure
    // that the second start meets a running first instance.
    QTRY_COMPARE_WITH_TIMEOUT(openedCount(), 1, kWaitLimitMs);
    EXPECT_TRUE(lockHeld());

    QProcess& second = start();
    ASSERT_TRUE(second.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(second.exitCode(), 1) << "a refused start fails";
    EXPECT_TRUE(second.readAllStandardError().contains("The VED Ivodaro running already!"));
    // The refused instance must give up before it logs that it opened, so the count remains 1.
    EXPECT_EQ(openedCount(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The kernel drops the lock of a killed holder.
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(kWaitLimitMs));
    QProcess& third = start();
    // The first and the third instance make two entries; the refused one left none.
    QTRY_COMPARE_WITH_TIMEOUT(openedCount(), 2, kWaitLimitMs);
    EXPECT_TRUE(lockHeld());
    EXPECT_EQ(third.state(), QProcess::Running);
    // A termination request ends it in order.
    third.terminate();
    ASSERT_TRUE(third.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(third.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_FALSE(lockHeld());
}

TEST_F(SingleInstance, WithoutSgleIntASecondInstanceStarts)
{
    writeSettings(0);
    start();
    // The first instance has to be up before the second starts, or the two might not overlap.
    QTRY_COMPARE_WITH_TIMEOUT(openedCount(), 1, kWaitLimitMs);
    QProcess& second = start();
    QTRY_COMPARE_WITH_TIMEOUT(openedCount(), 2, kWaitLimitMs);
    EXPECT_EQ(second.state(), QProcess::Running);
}
