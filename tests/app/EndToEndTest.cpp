// The whole kitchen in real processes: railview on the offscreen platform,
// two vxsim controllers on loopback and ordersend.
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <sqlite3.h>

namespace {

// A simulator process, driven through its standard input.
class Simulator {
public:
    Simulator()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(VXSIM_BINARY), {QStringLiteral("--port"), QStringLiteral("0")});
    }
    ~Simulator()
    {
        m_process.kill();
        m_process.waitForFinished(kWaitLimitMs);
    }
    // Waits for the text in its output; everything read so far is kept.
    bool WaitFor(const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_output.contains(text)) {
            if (timer.elapsed() > kWaitLimitMs)
                return false;
            m_process.waitForReadyRead(100);
            m_output += QString::fromLocal8Bit(m_process.readAll());
        }
        return true;
    }
    int Port()
    {
        if (!WaitFor(QStringLiteral("listening on")))
            return 0;
        const auto match = QRegularExpression(QStringLiteral("listening on [0-9.]+:(\\d+)")).match(m_output);
        return match.captured(1).toInt();
    }
    // The screen as text, after the reply to "dump".
    QString Screen()
    {
        m_output.clear();
        m_process.write("dump\n");
        WaitFor(QStringLiteral("\n"));
        QTest::qWait(200);
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return m_output;
    }
    void Send(const QByteArray& command) { m_process.write(command + '\n'); }

private:
    QProcess m_process;
    QString m_output;
};

int freePort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

int countRows(const QString& database, const char* sql)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// The lines of the README's "A first order" that a reader copies: the
// settings, the order and the key lines typed into the simulator.
struct FirstOrderSteps {
    QString settings;
    QByteArray order;
    QList<QByteArray> keys;
};

FirstOrderSteps readFirstOrderSteps()
{
    FirstOrderSteps steps;
    QFile file(QStringLiteral(RAILVIEW_FIXTURES "/../../README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return steps;
    const QString readme = QString::fromUtf8(file.readAll());
    const qsizetype start = readme.indexOf(QStringLiteral("### A first order"));
    if (start < 0)
        return steps;
    const qsizetype end = readme.indexOf(QStringLiteral("\n#"), start + 1);
    const QString section = readme.mid(start, end < 0 ? -1 : end - start);
    const QString xmlStart = QStringLiteral("<<'XML'\n");
    const qsizetype from = section.indexOf(xmlStart);
    const qsizetype to = section.indexOf(QStringLiteral("\n    XML\n"));
    if (from >= 0 && to > from) {
        for (const QString& line : section.mid(from + xmlStart.size(), to - from - xmlStart.size()).split(u'\n'))
            steps.settings += line.mid(4) + QLatin1Char('\n');
    }
    steps.order = QRegularExpression(QStringLiteral("echo '([^']*)'")).match(section).captured(1).toUtf8();
    for (const QString& line : section.split(u'\n')) {
        if (line.startsWith(QStringLiteral("    key ")))
            steps.keys << line.trimmed().toUtf8();
    }
    return steps;
}

class EndToEnd : public TempDirTest {
protected:
    // A copy of railview in the test's folder, on the offscreen platform.
    void startProgram(QProcess& railview)
    {
        const QString program = path(QStringLiteral("railview"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RAILVIEW_BINARY), program));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("RAILVIEW_LOCK_FILE"), path(QStringLiteral("instance.lock")));
        railview.setProcessEnvironment(environment);
        railview.start(program, {});
    }
};

} // namespace

TEST_F(EndToEnd, AnOrderAppearsOnTheSimulatedScreensAndTheBumpKeyRemovesIt)
{
    Simulator grill;
    Simulator salad;
    const int intake = freePort();
    ASSERT_GT(grill.Port(), 0);
    ASSERT_GT(salad.Port(), 0);
    QDir().mkpath(path(QStringLiteral("notify")));
    // Per-user defaults stand on "Default" itself: Enter bumps the focused
    // order, and neither an unpaid order nor one whose items are not done
    // asks first.
    writeFile(QStringLiteral("zentabo.xml"),
              QStringLiteral("<Setting Version=\"1.0.0.2\"><System ShowPass=\"0\" AutoRun=\"1\" DsType=\"1\" "
                             "DsTcpPort=\"%1\" NotifyPath=\"%2\"/>"
                             "<Default KeyDelFcs1=\"013000\" CfmUnp=\"0\" CfmBmpItm=\"0\"/>"
                             "<VX0 StnIp=\"127.0.0.1\" StnPort=\"%3\"/><VX1 StnIp=\"127.0.0.1\" StnPort=\"%4\"/>"
                             "</Setting>")
                  .arg(intake)
                  .arg(path(QStringLiteral("notify")))
                  .arg(grill.Port())
                  .arg(salad.Port())
                  .toUtf8());
    QProcess railview;
    ASSERT_NO_FATAL_FAILURE(startProgram(railview));
    ASSERT_TRUE(grill.WaitFor(QStringLiteral("host connected")));
    ASSERT_TRUE(salad.WaitFor(QStringLiteral("host connected")));

    QProcess sender;
    sender.start(QStringLiteral(ORDERSEND_BINARY),
                 {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(intake)});
    // One item for each station.
    sender.write("<Transaction><Order ID=\"1001\" TransType=\"1\" OrderStatus=\"0\">"
                 "<Item ID=\"1\" TransType=\"1\" Name=\"Burger\" Quantity=\"1\" KDSStation=\"0\"/>"
                 "<Item ID=\"2\" TransType=\"1\" Name=\"Salad\" Quantity=\"1\" KDSStation=\"1\"/>"
                 "</Order></Transaction>");
    sender.closeWriteChannel();
    ASSERT_TRUE(sender.waitForFinished(kWaitLimitMs));
    ASSERT_EQ(sender.exitCode(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(grill.Screen().contains(QStringLiteral("1001")), kWaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(salad.Screen().contains(QStringLiteral("1001")), kWaitLimitMs);
    // The order is unpaid (status 0) and its burger never marked done: one
    // Enter takes it off, no dialog in between.
    grill.Send("key 5A"); // Enter pressed
    grill.Send("key F0 5A"); // and released
    QTRY_VERIFY_WITH_TIMEOUT(!grill.Screen().contains(QStringLiteral("1001")), kWaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(path(QStringLiteral("notify"))).isEmpty(), kWaitLimitMs);

    railview.terminate();
    ASSERT_TRUE(railview.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(railview.exitCode(), 0);
    EXPECT_GT(countRows(path(QStringLiteral("backup.db")), "select count(*) from orders where orderid='1001'"), 0);
}

// The README's first order as a reader copies it: its settings (the ports
// made free ones), its order, and the two key lines that bump the order,
// the second answering the question the first one asks.
TEST_F(EndToEnd, TheReadmesFirstOrderShowsAndItsTwoKeyLinesBumpIt)
{
    const FirstOrderSteps steps = readFirstOrderSteps();
    ASSERT_TRUE(steps.settings.contains(QStringLiteral("StnPort=\"7000\""))) << steps.settings.toStdString();
    ASSERT_TRUE(steps.settings.contains(QStringLiteral("DsTcpPort=\"6666\""))) << steps.settings.toStdString();
    ASSERT_TRUE(steps.order.contains("ID=\"1001\"")) << steps.order.constData();
    ASSERT_EQ(steps.keys.size(), 2);

    Simulator controller;
    const int intake = freePort();
    ASSERT_GT(controller.Port(), 0);
    QString settings = steps.settings;
    settings.replace(QStringLiteral("StnPort=\"7000\""), QStringLiteral("StnPort=\"%1\"").arg(controller.Port()));
    settings.replace(QStringLiteral("DsTcpPort=\"6666\""), QStringLiteral("DsTcpPort=\"%1\"").arg(intake));
    writeFile(QStringLiteral("zentabo.xml"), settings.toUtf8());
    QProcess railview;
    ASSERT_NO_FATAL_FAILURE(startProgram(railview));
    ASSERT_TRUE(controller.WaitFor(QStringLiteral("host connected")));

    QProcess sender;
    sender.start(QStringLiteral(ORDERSEND_BINARY),
                 {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(intake)});
    sender.write(steps.order);
    sender.closeWriteChannel();
    ASSERT_TRUE(sender.waitForFinished(kWaitLimitMs));
    ASSERT_EQ(sender.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(controller.Screen().contains(QStringLiteral("1001")), kWaitLimitMs);

    controller.Send(steps.keys[0]);
    QTRY_VERIFY_WITH_TIMEOUT(controller.Screen().contains(QStringLiteral("Bump off anyway?")), kWaitLimitMs);
    controller.Send(steps.keys[1]);
    QTRY_VERIFY_WITH_TIMEOUT(!controller.Screen().contains(QStringLiteral("1001")), kWaitLimitMs);

    railview.terminate();
    ASSERT_TRUE(railview.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(railview.exitCode(), 0);
    EXPECT_EQ(countRows(path(QStringLiteral("backup.db")), "select count(*) from orders"), 0);
}
