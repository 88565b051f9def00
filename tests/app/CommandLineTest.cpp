// The program as an installer first meets it: a copy of railview in a
// folder of its own, started without a display.
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// What one finished run left behind. An exit code of -1 means that it crashed, did not start or
// had to be killed.
struct ProgramRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Gives each test its own program folder, a controlled environment and two ways to run: run() for
// a program expected to end by itself, and the member process for one that stays up.
class CommandLine : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        program = path(QStringLiteral("railview"));
        // The copy keeps the permissions of the original, so it can be executed. Without it no
        // test here means anything, hence the assertion.
        ASSERT_TRUE(QFile::copy(QStringLiteral(RAILVIEW_BINARY), program));
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave its program up. It is ended before the
        // folder it works in is removed.
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished(kWaitLimitMs);
        }
        TempDirTest::TearDown();
    }

    // No display at all; with a platform name, Qt's platform of that name.
    QProcessEnvironment environment(const QString& platform) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The machine running the tests may have a display of its own; inherited, it would hide
        // the cases that expect none.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        // Lock and configuration are placed in the test's folder, apart from those of a program
        // already in use on the machine. If a run creates them, leftBehind lists them.
        env.insert(QStringLiteral("RAILVIEW_LOCK_FILE"), path(QStringLiteral("instance.lock")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        return env;
    }

    ProgramRun run(const QStringList& args, const QString& platform = QString())
    {
        QProcess process;
        process.setProcessEnvironment(environment(platform));
        process.start(program, args);
        ProgramRun result;
        // This fails after the time limit and also when the program could not be started. The test
        // goes on with the default result, whose -1 matches no expected exit code.
        if (!process.waitForFinished(kWaitLimitMs)) {
            process.kill();
            process.waitForFinished(kWaitLimitMs);
            ADD_FAILURE() << "railview did not end";
            return result;
        }
        // After a crash the exit code has no meaning, so it is replaced by -1.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    // The files the program left in its folder, besides itself.
    QStringList leftBehind() const
    {
        // Folders count as well, so even an empty log folder shows that the program got further
        // than it should.
        QStringList names = QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("railview"));
        return names;
    }

    QString log() const
    {
        // Joins the text of all log files, so callers need not know their names. Without a log
        // folder the result is empty, which is what a refused start is expected to leave.
        QString text;
        const QDir logs(path(QStringLiteral("log")));
        for (const QString& name : logs.entryList(QDir::Files)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    QString program;
    // A member, not a local, so that TearDown can end it whichever way the test leaves.
    QProcess running;
};

} // namespace

TEST_F(CommandLine, HelpAndVersionPrintAndEndWithoutStarting)
{
    const ProgramRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
    // The last entry is no option but the setting that turns the login off, which the help has to
    // mention too.
    for (const char* option : {"--set-initial-password", "--version", "--help", "ShowPass=\"0\""})
        EXPECT_TRUE(help.output.contains(QLatin1String(option))) << option << "\n" << help.output.toStdString();

    const ProgramRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.errors.toStdString();
    // Compared whole, with its line end, so any additional output fails.
    EXPECT_EQ(version.output, QStringLiteral("railview " RAILVIEW_VERSION "\n"));

    EXPECT_EQ(leftBehind(), QStringList()) << "neither may start the program";
}

// A mistyped option would otherwise start the kitchen: on the offscreen
// platform, with settings that need nobody, the program would run.
TEST_F(CommandLine, AnUnknownOptionPrintsTheUsageAndEndsWithStatus2WithoutStarting)
{
    writeFile(QStringLiteral("zentabo.xml"), "<Setting Version=\"1.0.0.2\"><System ShowPass=\"0\" AutoRun=\"1\"/></Setting>");
    const struct {
        const char* name;
        QStringList arguments;
        QString platform;
        const char* said;
    } cases[] = {
        {"unknown option", {QStringLiteral("--bogus")}, QStringLiteral("offscreen"), "unknown option '--bogus'"},
        {"mistyped option", {QStringLiteral("--set-initial-pasword")}, QStringLiteral("offscreen"),
         "unknown option '--set-initial-pasword'"},
        {"stray argument", {QStringLiteral("admin")}, QStringLiteral("offscreen"), "unexpected argument 'admin'"},
        {"no display either", {QStringLiteral("--bogus")}, QString(), "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun refused = run(c.arguments, c.platform);
        EXPECT_EQ(refused.exitCode, 2);
        // The complaint has to be the first line and end right after the quoted argument; the
        // usage may follow.
        EXPECT_TRUE(refused.errors.startsWith(QStringLiteral("railview: ") + QLatin1String(c.said) + QLatin1Char('\n')))
            << refused.errors.toStdString();
        EXPECT_TRUE(refused.errors.contains(QStringLiteral("usage: railview [--set-initial-password"))) << refused.errors.toStdString();
        // Everything said about a wrong call goes to the error stream, so a script reading the
        // output gets nothing.
        EXPECT_EQ(refused.output, QString());
        // The settings file written above is the one thing allowed in the folder; a log or a lock
        // would mean that the program had begun to start.
        EXPECT_EQ(leftBehind(), QStringList{QStringLiteral("zentabo.xml")}) << "the program must not start";
    }
}

// No arguments and no platform name, so the environment names no display at all. This ends with 1,
// while a wrong command line ends with 2.
TEST_F(CommandLine, WithoutAnyDisplayItSaysHowToRun)
{
    const ProgramRun refused = run({});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("railview: no display; set QT_QPA_PLATFORM=offscreen")))
        << refused.errors.toStdString();
}

TEST_F(CommandLine, LoginWithoutAScreenIsRefusedWithWhatToWrite)
{
    const QString settings = path(QStringLiteral("zentabo.xml"));
    struct Case {
        const char* name;
        QByteArray settingsFile; // empty: none
        // Built at run time, because the messages name the full path inside the test's own folder.
        QString said;
    };
    // The third file breaks off inside the System element, so its ShowPass="0" does not count and
    // the login is still asked for. What follows ".bad-" in the name of the kept copy is left
    // open.
    const Case cases[] = {
        {"no settings file", "", "There is no " + settings},
        {"login asked for", "<Setting Version=\"1.0.0.2\"><System ShowPass=\"1\"/></Setting>",
         "set ShowPass=\"0\" on the System element of " + settings},
        {"unreadable file kept aside", "<Setting><System ShowPass=\"0\"", "An unreadable settings file was kept as " + settings + ".bad-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the file of the one before; for the first case, its absence is
        // the point.
        QFile::remove(settings);
        if (!c.settingsFile.isEmpty())
            writeFile(QStringLiteral("zentabo.xml"), c.settingsFile);
        const ProgramRun refused = run({}, QStringLiteral("offscreen"));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.errors.contains(QStringLiteral("railview: The login needs a screen"))) << refused.errors.toStdString();
        EXPECT_TRUE(refused.errors.contains(c.said)) << refused.errors.toStdString();
        // The next test waits for this same text as the sign of a real start, so its absence here
        // shows that the refusal came earlier.
        EXPECT_FALSE(log().contains(QStringLiteral("Mirvale KDS Opened")));
    }
}

// Follows the program's own advice: the settings line is taken from the refusal, written to the
// file unchanged, and has to be enough for a start without a login.
TEST_F(CommandLine, TheSettingsTheRefusalSuggestsStartTheProgram)
{
    const ProgramRun refused = run({}, QStringLiteral("offscreen"));
    ASSERT_EQ(refused.exitCode, 1);
    // The line to write, as the message gives it.
    QString line;
    // The message surrounds the line with other text and may indent it, so it is found by its
    // opening tag and trimmed. Should several match, the last is used.
    for (const QString& text : refused.errors.split(QLatin1Char('\n')))
        if (text.trimmed().startsWith(QStringLiteral("<Setting")))
            line = text.trimmed();
    // Without this, an empty file would be written and the test would fail later with a less
    // telling message.
    ASSERT_FALSE(line.isEmpty()) << refused.errors.toStdString();
    writeFile(QStringLiteral("zentabo.xml"), line.toUtf8());

    running.setProcessEnvironment(environment(QStringLiteral("offscreen")));
    running.start(program, {});
    ASSERT_TRUE(running.waitForStarted(kWaitLimitMs));
    // A started process has not necessarily opened yet, so the log is read again and again until
    // the text appears or the limit is reached.
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("Mirvale KDS Opened")), kWaitLimitMs);
    running.terminate();
    ASSERT_TRUE(running.waitForFinished(kWaitLimitMs));
    // On Unix, terminate sends a signal that would end an unprepared program abnormally. A normal
    // exit with 0 therefore shows that the program handles the request and shuts down by itself.
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
}
