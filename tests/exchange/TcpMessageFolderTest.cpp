/*
 * Checks that the TCP intake keeps each queued message as a file until its transaction was read,
 * and that files left from an earlier run are read first, in number order, without a new message
 * overwriting them. Most tests start a real intake on a free port with a recording sink, queue
 * messages directly and poll the sink and the folder, since the reading happens on a worker. The
 * last test uses the message spool alone to check how it numbers files.
 */
#include "exchange/TcpDS.h"

#include "RecordingStationManager.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>

#include <future>

using namespace std::chrono_literals;

namespace {

QString Order(const QString& id)
{
    return QStringLiteral("<Transaction><Order ID=\"%1\" TransType=\"1\"/></Transaction>").arg(id);
}

// Holds the worker inside the first transaction until released.
class GatedSink : public RecordingStationManager {
public:
    void BeginTransaction(const QString& orderId) override
    {
        // Recorded before the wait, so that a test can see the call while the worker is still held
        // here.
        RecordingStationManager::BeginTransaction(orderId);
        // exchange returns true to the first caller alone, so later transactions pass straight
        // through. The wait is limited, so a test that ends without calling Release does not hold
        // the worker for good.
        if (m_first.exchange(false))
            m_released.wait_for(kWaitLimit);
    }
    // To be called once per sink: a second set_value on the same promise throws.
    void Release() { m_gate.set_value(); }

private:
    std::atomic<bool> m_first{true};
    std::promise<void> m_gate;
    // Has to stay below m_gate, because members are initialised in the order of declaration and
    // this one takes its future from the promise.
    std::shared_future<void> m_released = m_gate.get_future().share();
};

class TcpMessageFolderTest : public TempDirTest {
protected:
    // The intake keeps its messages in "tcp".
    bool start(CTcpDS& intake, IStationManager& sink)
    {
        intake.SetSink(&sink);
        intake.SetMessageFolder(QStringLiteral("tcp"));
        // The port is free when the probe closes, but another process may take it before the
        // intake listens, so a failed start is tried again with a new port, five times at most.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0))
                continue;
            const quint16 port = probe.serverPort();
            probe.close();
            intake.SetPort(port);
            if (intake.Start())
                return true;
        }
        return false;
    }
    static QStringList messageFiles() { return QDir(QStringLiteral("tcp")).entryList(QDir::Files, QDir::Name); }
    static void writeFile(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
};

} // namespace

// A message taken from a peer is on disk until its transaction was read, so
// a process that dies in between reads it at its next start.
TEST_F(TcpMessageFolderTest, AMessageStaysOnDiskUntilItWasRead)
{
    // Declared before the intake, so the sink outlives the object that holds a pointer to it.
    GatedSink sink;
    CTcpDS intake;
    ASSERT_TRUE(start(intake, sink));

    intake.QueueMessage(Order(QStringLiteral("A")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.calls().contains(QStringLiteral("BeginTransaction(A)")); }, kWaitLimitMs));
    ASSERT_EQ(messageFiles().size(), 1);
    QFile kept(QStringLiteral("tcp/") + messageFiles().front());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), Order(QStringLiteral("A")));

    sink.Release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return messageFiles().isEmpty(); }, kWaitLimitMs));
    intake.Stop();
}

TEST_F(TcpMessageFolderTest, LeftOverMessagesAreReadFirstInTheirOrder)
{
    QDir().mkpath(QStringLiteral("tcp"));
    // Written with the higher number first, so reading in the order of creation would fail the
    // test.
    writeFile(QStringLiteral("tcp/000000000012.msg"), Order(QStringLiteral("later")));
    writeFile(QStringLiteral("tcp/000000000003.msg"), Order(QStringLiteral("earlier")));
    RecordingStationManager sink;
    CTcpDS intake;
    ASSERT_TRUE(start(intake, sink));
    intake.QueueMessage(Order(QStringLiteral("new")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.orders().size() == 3; }, kWaitLimitMs));
    const auto orders = sink.orders();
    EXPECT_EQ(orders[0].ID, QStringLiteral("earlier"));
    EXPECT_EQ(orders[1].ID, QStringLiteral("later"));
    EXPECT_EQ(orders[2].ID, QStringLiteral("new"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return messageFiles().isEmpty(); }, kWaitLimitMs));
    intake.Stop();
}

// A start that cannot listen (the port is taken) reads nothing: tried again,
// the intake reads each left-over message once.
TEST_F(TcpMessageFolderTest, AFailedStartLeavesTheLeftOverMessagesForTheNextOne)
{
    QDir().mkpath(QStringLiteral("tcp"));
    writeFile(QStringLiteral("tcp/000000000003.msg"), Order(QStringLiteral("earlier")));
    RecordingStationManager sink;
    CTcpDS intake;
    intake.SetSink(&sink);
    intake.SetMessageFolder(QStringLiteral("tcp"));
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    intake.SetPort(taken.serverPort());
    ASSERT_FALSE(intake.Start());
    taken.close();
    ASSERT_TRUE(start(intake, sink));
    intake.QueueMessage(Order(QStringLiteral("new")));

    // Waits for two or more, not exactly two, so that a message read twice shows up in the list of
    // IDs below instead of as a timeout here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.orders().size() >= 2; }, kWaitLimitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return messageFiles().isEmpty(); }, kWaitLimitMs));
    intake.Stop();
    QStringList ids;
    for (const auto& order : sink.orders())
        ids << order.ID;
    EXPECT_EQ(ids, (QStringList{"earlier", "new"}));
}

// Files of other names left in the folder never set the numbering back onto
// a message still waiting to be read.
TEST_F(TcpMessageFolderTest, ANewMessageNeverTakesTheFileOfOneLeftOver)
{
    // The next number is one above the highest that can be read from a name. Taking "x.msg", the
    // last in name order, as zero would give 000000000001.msg, which is still waiting. The 21
    // digits of the third case do not fit in 64 bits, so counting goes on from 4. "7.msg" counts
    // as 7 despite its missing zeros, which gives 8.
    const struct {
        const char* name;
        QStringList left;
        const char* next;
    } cases[] = {
        {"numbered files", {"000000000001.msg", "000000000012.msg"}, "000000000013.msg"},
        {"a name that is no number sorts last", {"000000000001.msg", "x.msg"}, "000000000002.msg"},
        {"a number too large to count on", {"000000000004.msg", "999999999999999999999.msg"}, "000000000005.msg"},
        {"a short number", {"000000000002.msg", "7.msg"}, "000000000008.msg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QStringLiteral("tcp")).removeRecursively();
        QDir().mkpath(QStringLiteral("tcp"));
        // Each file holds its own name as order ID, so an overwritten one is noticed when it is
        // read back below.
        for (const QString& name : c.left)
            writeFile(QStringLiteral("tcp/") + name, Order(name));
        CMessageSpool spool;
        ASSERT_TRUE(spool.Open(QStringLiteral("tcp")));
        EXPECT_EQ(spool.LeftOver().size(), size_t(c.left.size()));
        EXPECT_EQ(QFileInfo(spool.Put(Order(QStringLiteral("new")))).fileName(), QLatin1String(c.next));
        for (const QString& name : c.left) {
            QFile kept(QStringLiteral("tcp/") + name);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(kept.readAll()), Order(name));
        }
    }
}
