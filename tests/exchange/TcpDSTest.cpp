#include "common/Log.h"
#include "exchange/DBXML.h"
#include "exchange/TcpDS.h"
#include "exchange/TcpFrame.h"
#include "tools/ordersend/OrderSender.h"

#include "FakeClock.h"
#include "LogText.h"
#include "RecordingStationManager.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <future>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

QByteArray Frame(const QByteArray& payload, char unit = 0x00)
{
    return TcpFrame::Build(payload, unit);
}

QByteArray Order(const QString& id)
{
    return QStringLiteral("<Transaction><Order ID=\"%1\" TransType=\"1\"><Item ID=\"I1\" TransType=\"1\"/></Order>"
                          "</Transaction>")
        .arg(id)
        .toUtf8();
}

bool WaitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kWaitLimitMs);
}

// A port nobody listens on right now.
quint16 FreePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// An intake that also keeps every text its sockets deliver, in order, and
// counts its accept notices.
class ProbeTcpDS : public CTcpDS {
public:
    QStringList texts;
    int acceptNotices = 0;

    void OnAccept(CTCPIPListen* listener) override
    {
        ++acceptNotices;
        CTcpDS::OnAccept(listener);
    }

    void OnMessage(CTcpStationSocket* socket, const QString& text) override
    {
        texts << text;
        CTcpDS::OnMessage(socket, text);
    }
};

// Orders whose ID says what happens in the station manager: "first" holds
// the worker until the gate opens, "boom" and "bang" throw.
class ScriptedSink : public RecordingStationManager {
public:
    std::promise<void> entered;
    std::promise<void> gate;
    std::atomic<bool> gateTimedOut{false};

    void BeginTransaction(const QString& orderId) override
    {
        RecordingStationManager::BeginTransaction(orderId);
        if (orderId == QStringLiteral("first")) {
            entered.set_value();
            gateTimedOut = m_opened.wait_for(kWaitLimit) != std::future_status::ready;
        }
        if (orderId == QStringLiteral("boom"))
            throw std::runtime_error("station manager failed");
        if (orderId == QStringLiteral("bang"))
            throw 42;
    }
    QStringList orderIds() const
    {
        QStringList ids;
        for (const COrderXml& order : orders())
            ids << order.ID;
        return ids;
    }

private:
    std::shared_future<void> m_opened = gate.get_future().share();
};

// A blocking loopback client for threads without an event loop; from is a
// loopback address of its own (127.0.0.2 ...), as another terminal has.
class RawClient {
public:
    explicit RawClient(quint16 port, const char* from = nullptr) : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // Bounds the connect as well: a full listen queue must not hang a test.
        const timeval limit = {kWaitLimitMs / 1000, kWaitLimitMs % 1000 * 1000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (from) {
            sockaddr_in local = {};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &local.sin_addr);
            ::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        }
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    bool send(const QByteArray& bytes) { return ::send(m_fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size(); }
    // True when the intake closed the connection.
    bool waitClosed()
    {
        char byte;
        return ::recv(m_fd, &byte, 1, 0) == 0;
    }

    bool connected = false;

private:
    int m_fd;
};

class TcpDSTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        intake.SetSink(&sink);
        // Another program may take the probed port first.
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            port = FreePort();
            intake.SetPort(port);
            started = port != 0 && intake.Start();
        }
        ASSERT_TRUE(started);
        // A port taken first leaves its line; the test reads what came after.
        logAtStart = LogText().size();
    }
    void TearDown() override
    {
        intake.Stop();
        TempDirTest::TearDown();
    }

    std::unique_ptr<QTcpSocket> connectClient()
    {
        auto client = std::make_unique<QTcpSocket>();
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        client->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(WaitFor([&] { return client->state() == QAbstractSocket::ConnectedState; }));
        return client;
    }
    // Loopback hands the bytes over at once; the pause lets the intake read
    // them before the next write.
    static void write(QTcpSocket& client, const QByteArray& bytes)
    {
        client.write(bytes);
        client.flush();
        QTest::qWait(10);
    }
    bool waitForTexts(int count) { return WaitFor([&] { return intake.texts.size() >= count; }); }
    // The log's lines about the TCP intake since its start, but for those of
    // rejected texts.
    QStringList TcpLinesOtherThanRejects() const
    {
        QStringList lines = LogText().mid(logAtStart).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        lines = lines.filter(QStringLiteral("TCP"));
        lines.removeIf([](const QString& line) { return line.contains(QStringLiteral(" rejected: ")); });
        return lines;
    }
    bool waitForCall(const QString& call)
    {
        return WaitFor([&] { return sink.calls().contains(call); });
    }

    ProbeTcpDS intake;
    RecordingStationManager sink;
    quint16 port = 0;
    bool started = false;
    qsizetype logAtStart = 0;
};

struct FrameCase {
    const char* name;
    QList<QByteArray> writes;
    QStringList expected;
};

} // namespace

TEST_F(TcpDSTest, FramesAreCutFromTheStream)
{
    const QByteArray a = "<ab/>";
    const QByteArray b = "<Transaction>\xc3\xa9</Transaction>";
    const QByteArray zeroLength("\x02\x00\x00\x00", 4);
    const std::vector<FrameCase> cases = {
        {"one frame of five bytes", {Frame(a)}, {"<ab/>"}},
        {"the second byte is not examined", {Frame(a, char(0xff))}, {"<ab/>"}},
        {"two frames in one write, in order", {Frame(a) + Frame(b)}, {"<ab/>", QString::fromUtf8(b)}},
        {"garbage before the start byte", {"xyz\x03" + Frame(a)}, {"<ab/>"}},
        {"header split over writes", {Frame(a).left(3), Frame(a).mid(3)}, {"<ab/>"}},
        {"length 0 drops what is held with it", {zeroLength + "junk" + Frame(a), Frame(b)}, {QString::fromUtf8(b)}},
        {"no trailer: the next start byte is taken as one", {Frame(a).chopped(1) + Frame(b) + Frame(a)}, {"<ab/>", "<ab/>"}},
    };
    const QByteArray end = "<end/>";
    for (const FrameCase& test : cases) {
        SCOPED_TRACE(test.name);
        intake.texts.clear();
        auto client = connectClient();
        for (const QByteArray& bytes : test.writes)
            write(*client, bytes);
        // The closing frame shows that nothing else is still on its way.
        write(*client, Frame(end));
        ASSERT_TRUE(waitForTexts(test.expected.size() + 1));
        EXPECT_EQ(intake.texts, test.expected + QStringList{QString::fromUtf8(end)});
    }
    // Dropped bytes and frames are not the intake's to log; the texts that
    // are no order documents are.
    EXPECT_EQ(TcpLinesOtherThanRejects(), QStringList());
}

TEST_F(TcpDSTest, FrameSentByteByByteIsDeliveredWithItsLastPayloadByte)
{
    const QByteArray frame = Frame("<ab/>");
    auto client = connectClient();
    for (int i = 0; i < frame.size() - 2; ++i) {
        write(*client, frame.mid(i, 1));
        // As the main window's timer does between reads.
        intake.RearmSockets();
    }
    EXPECT_TRUE(intake.texts.isEmpty());
    write(*client, frame.mid(frame.size() - 2, 1));
    ASSERT_TRUE(waitForTexts(1));
    write(*client, frame.right(1) + Frame("<end/>"));
    ASSERT_TRUE(waitForTexts(2));
    EXPECT_EQ(intake.texts, (QStringList{"<ab/>", "<end/>"}));
}

TEST_F(TcpDSTest, TransactionFromTheSenderMatchesTheSameFileInTheFolder)
{
    const QByteArray document =
        "<Transaction><Order ID=\"O7\" TransType=\"1\" Table=\"12\">"
        "<Item ID=\"I1\" TransType=\"1\" Name=\"Soup\"/>"
        "<Item ID=\"I2\" TransType=\"1\" Name=\"Burger\"><Condiment ID=\"C1\" TransType=\"1\" Name=\"No onion\"/>"
        "</Item></Order></Transaction>";
    writeFile(QStringLiteral("in/order.xml"), document);
    writeFile(QStringLiteral("order.xml"), document);
    RecordingStationManager folderSink;
    CDBXML folder;
    folder.SetSink(&folderSink);
    folder.SetFolder(path(QStringLiteral("in")));
    folder.PollOnce();
    ASSERT_TRUE(QDir(path(QStringLiteral("in"))).isEmpty());
    const QStringList expected = folderSink.calls();
    ASSERT_TRUE(expected.contains(QStringLiteral("DoCondimentAction(O7, I2, C1, trans=1)")));

    QProcess program;
    program.start(QStringLiteral(ORDERSEND_PATH),
                  {QStringLiteral("--port"), QString::number(port), path(QStringLiteral("order.xml"))});
    ASSERT_TRUE(WaitFor([&] { return program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitFor([&] { return sink.calls().size() >= expected.size(); }));
    // A further message shows nothing else came of the first.
    OrderSender more;
    ASSERT_TRUE(more.Connect(QStringLiteral("127.0.0.1"), port));
    ASSERT_TRUE(more.Send("<StationInfo StationID=\"3\" Info=\"Hello\"/>"));
    ASSERT_TRUE(waitForCall(QStringLiteral("ShowStationInfo(station=3, user=0, Hello)")));
    EXPECT_EQ(sink.calls(), expected + QStringList{QStringLiteral("ShowStationInfo(station=3, user=0, Hello)")});
}

TEST_F(TcpDSTest, SecondConnectionFromTheSameAddressReplacesTheFirst)
{
    auto first = connectClient();
    write(*first, Frame("<one/>"));
    ASSERT_TRUE(waitForTexts(1));
    write(*first, Frame("<lost/>").left(6));

    auto second = connectClient();
    EXPECT_TRUE(WaitFor([&] { return first->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(second->state(), QAbstractSocket::ConnectedState);
    write(*second, Frame("<two/>"));
    ASSERT_TRUE(waitForTexts(2));
    EXPECT_EQ(intake.texts, (QStringList{"<one/>", "<two/>"}));
    // The intake's own code writes no line for it.
    EXPECT_EQ(TcpLinesOtherThanRejects(), QStringList());
}

// Terminals connecting together after a power cut: every one is taken,
// those waiting when the intake looks at one notice.
TEST_F(TcpDSTest, FiftyTerminalsConnectingTogetherAreTakenWaitingOnesAtOneNotice)
{
    constexpr int kTerminals = 50;
    // Connected and sent while the intake's thread is busy elsewhere.
    std::vector<std::unique_ptr<RawClient>> terminals;
    auto connecting = std::async(std::launch::async, [&] {
        for (int i = 0; i < kTerminals; ++i) {
            const QByteArray from = "127.0.0." + QByteArray::number(i + 2);
            auto terminal = std::make_unique<RawClient>(port, from.constData());
            if (!terminal->connected || !terminal->send(Frame("<t" + QByteArray::number(i) + "/>")))
                return false;
            terminals.push_back(std::move(terminal));
        }
        return true;
    });
    // The kernel holds them all until the intake takes them.
    ASSERT_EQ(connecting.wait_for(kWaitLimit), std::future_status::ready);
    EXPECT_TRUE(connecting.get());
    ASSERT_TRUE(WaitFor([&] { return intake.texts.size() == kTerminals; })) << intake.texts.size();
    EXPECT_LE(intake.acceptNotices, 2);
    intake.texts.removeDuplicates();
    EXPECT_EQ(intake.texts.size(), kTerminals);
}

TEST_F(TcpDSTest, MessageThatThrowsDoesNotStopTheOnesAfterIt)
{
    ScriptedSink scripted;
    intake.SetSink(&scripted);
    const auto held = scripted.entered.get_future().share();
    auto client = connectClient();
    write(*client, Frame(Order(QStringLiteral("first"))));
    ASSERT_TRUE(WaitFor([&] { return held.wait_for(0s) == std::future_status::ready; }));
    // Queued behind the held order, they make one batch.
    write(*client, Frame(Order(QStringLiteral("boom"))) + Frame(Order(QStringLiteral("bang")))
                       + Frame(Order(QStringLiteral("b"))));
    ASSERT_TRUE(waitForTexts(4));
    scripted.gate.set_value();
    ASSERT_TRUE(WaitFor([&] { return scripted.orders().size() == 2; }));
    // The worker is still there for the next batch.
    write(*client, Frame(Order(QStringLiteral("c"))));
    ASSERT_TRUE(WaitFor([&] { return scripted.orders().size() == 3; }));
    intake.Stop();
    EXPECT_EQ(scripted.orderIds(), (QStringList{"first", "b", "c"}));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Error:TCP message failed, dropped: station manager failed")));
    EXPECT_TRUE(log.contains(QStringLiteral("Error:TCP message failed, dropped: unknown exception")));
}

TEST_F(TcpDSTest, StopProcessesWhatWasReceivedBeforeEnding)
{
    ScriptedSink scripted;
    intake.SetSink(&scripted);
    bool sent = false;
    bool closedByStop = false;
    std::thread pos([&] {
        RawClient client(port);
        sent = client.connected && client.send(Frame(Order(QStringLiteral("first"))));
        // The later orders wait in the queue while the worker is held.
        sent = sent && scripted.entered.get_future().wait_for(kWaitLimit) == std::future_status::ready
            && client.send(Frame(Order(QStringLiteral("second"))) + Frame(Order(QStringLiteral("third"))));
        closedByStop = client.waitClosed();
        scripted.gate.set_value();
    });
    const bool queued = waitForTexts(3);
    EXPECT_TRUE(intake.Stop());
    pos.join();
    ASSERT_TRUE(queued && sent);
    // Stop closed the connections before it waited for the worker.
    EXPECT_TRUE(closedByStop);
    EXPECT_FALSE(scripted.gateTimedOut);
    EXPECT_EQ(scripted.orderIds(), (QStringList{"first", "second", "third"}));
}

TEST_F(TcpDSTest, PortInUseFailsStartAndStopFreesItForTheNextStart)
{
    CTcpDS other;
    other.SetPort(port);
    EXPECT_FALSE(other.Start());
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:TCP intake cannot listen on port %1:").arg(port)));

    // A connection closed by Stop leaves the port lingering.
    auto client = connectClient();
    write(*client, Frame("<one/>"));
    ASSERT_TRUE(waitForTexts(1));
    EXPECT_TRUE(intake.Stop());
    EXPECT_TRUE(WaitFor([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(intake.Start());
    auto again = connectClient();
    write(*again, Frame("<two/>"));
    ASSERT_TRUE(waitForTexts(2));
    EXPECT_EQ(intake.texts, (QStringList{"<one/>", "<two/>"}));
}

TEST_F(TcpDSTest, ManyOrdersOverOneConnectionAllArriveInOrder)
{
    // Synced log lines would only slow the worker down here.
    theLog.SetLevel(CLog::Off);
    const int count = 10000;
    bool ok = false;
    std::thread pos([&] {
        OrderSender sender;
        ok = sender.Connect(QStringLiteral("127.0.0.1"), port, kWaitLimitMs);
        for (int i = 0; ok && i < count; ++i)
            ok = sender.Send(Order(QString::number(i)));
        sender.Close();
    });
    // On a busy machine the stream takes minutes: the wait limit bounds each
    // stretch without a new order, not the whole stream.
    bool arrived = true;
    for (int seen = sink.endedTransactions(); arrived && seen < count; seen = sink.endedTransactions())
        arrived = WaitFor([&] { return sink.endedTransactions() > seen; });
    pos.join();
    ASSERT_TRUE(ok);
    ASSERT_TRUE(arrived);
    const std::vector<COrderXml> orders = sink.orders();
    ASSERT_EQ(orders.size(), size_t(count));
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(orders[size_t(i)].ID, QString::number(i));
}

TEST_F(TcpDSTest, ATextThatIsNoOrderDocumentIsLoggedWithItsSender)
{
    FakeClock clock;
    ScopedClock scopedClock(clock);
    const QString from = QStringLiteral("Error:TCP message from 127.0.0.1 rejected: ");
    struct Case {
        const char* name;
        QByteArray payload;
        QString line;
    };
    const std::vector<Case> cases = {
        {"not XML", "garbage", from + QStringLiteral("not XML")},
        {"cut off", "<Transaction><Order ID=\"1\">", from + QStringLiteral("cut off")},
        {"another root", "<Order ID=\"1\"/>", from + QStringLiteral("no Transaction or StationInfo root")},
    };
    auto client = connectClient();
    int sent = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        write(*client, Frame(test.payload));
        ASSERT_TRUE(WaitFor([&] { return LogText().count(from) == sent + 1; }));
        ++sent;
        EXPECT_TRUE(LogText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).last().contains(test.line));
        clock.advance(1s);
    }

    // A flood from one peer: one line a second for the fault, another fault
    // written at once, and the flood's count once the peer falls quiet.
    for (int i = 0; i < 5; ++i)
        write(*client, Frame("garbage"));
    write(*client, Frame("<Transaction>"));
    write(*client, Frame(Order(QStringLiteral("after"))));
    ASSERT_TRUE(waitForCall(QStringLiteral("EndTransaction()")));
    EXPECT_EQ(LogText().count(from), sent + 2);
    EXPECT_EQ(LogText().count(from + QStringLiteral("cut off")), 2);
    clock.advance(1s);
    ASSERT_TRUE(WaitFor([&] { return LogText().count(from) == sent + 3; }));
    const QString last = LogText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).last();
    EXPECT_TRUE(last.contains(from + QStringLiteral("not XML"))) << last.toStdString();
    EXPECT_TRUE(last.endsWith(QStringLiteral(" (repeated 4 times)"))) << last.toStdString();
}

TEST_F(TcpDSTest, AConnectionStoppedMidFrameIsClosedAfterAMinuteOfSilence)
{
    FakeClock clock;
    ScopedClock scopedClock(clock);
    auto client = connectClient();
    // Whole frames a minute apart are no reason to close.
    write(*client, Frame("<one/>"));
    ASSERT_TRUE(waitForTexts(1));
    clock.advance(2 * CTcpDS::kStallLimit);
    intake.CloseStalledPeers();
    // A whole frame, then the start of the next, in one write: read together.
    const QByteArray next = Frame(QByteArray(65535, 'x'));
    write(*client, Frame("<two/>") + next.left(1000));
    ASSERT_TRUE(waitForTexts(2));

    clock.advance(CTcpDS::kStallLimit - 1ms);
    intake.CloseStalledPeers();
    QTest::qWait(20);
    EXPECT_EQ(client->state(), QAbstractSocket::ConnectedState);
    EXPECT_FALSE(LogText().contains(QStringLiteral("connection closed")));

    clock.advance(1ms);
    intake.CloseStalledPeers();
    EXPECT_TRUE(WaitFor([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(LogText().contains(QStringLiteral(
        "TCP intake: 127.0.0.1 sent part of a frame and then nothing for 60 s, connection closed")));
    EXPECT_EQ(intake.texts, (QStringList{"<one/>", "<two/>"}));
}
