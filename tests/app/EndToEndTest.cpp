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
        m_process.waitForFinished(5000);
    }
    // Waits for the text in its output; everything read so far is kept.
    bool WaitFor(const QString& text, int ms = kWaitLimitMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_output.contains(text)) {
            if (timer.elapsed() > ms)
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
        WaitFor(QStringLiteral("\n"), 5000);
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

} // namespace

using EndToEnd = TempDirTest;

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
    const QString program = path(QStringLiteral("railview"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RAILVIEW_BINARY), program));
    QProcess railview;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("RAILVIEW_LOCK_FILE"), path(QStringLiteral("instance.lock")));
    railview.setProcessEnvironment(environment);
    railview.start(program, {});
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
