/*
 * Checks how a station socket handles frames that arrive in pieces: how much memory a partial
 * frame takes, and when silence after one counts as a stall. The fixture connects a plain Qt
 * client to a real listener on loopback, and the owner object accepts that connection into its
 * socket and collects the messages. Stall times come from a fake clock, so a minute passes at
 * once, while the waits for network traffic run in real time.
 */
#include "exchange/TCPIPListen.h"
#include "exchange/TcpFrame.h"
#include "exchange/TcpSockEvents.h"
#include "exchange/TcpStationSocket.h"

#include "FakeClock.h"
#include "WaitLimit.h"

#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Accepts one connection into its socket and keeps the messages.
class OneConnection : public CTcpSockEvents {
public:
    OneConnection() : socket(this) {}

    void OnAccept(CTCPIPListen* from) override { accepted = from->Accept(socket); }
    void OnMessage(CTcpStationSocket*, const QString& text) override { messages << text; }

    CTcpStationSocket socket;
    bool accepted = false;
    QStringList messages;
};

class TcpStationSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        listener.SetOwner(&owner);
        QString address;
        ASSERT_TRUE(listener.Create(0, AsyncSocket::AllEvents, QStringLiteral("127.0.0.1")) && listener.Listen(1)
                    && listener.GetSockName(address, port));
        client.connectToHost(QStringLiteral("127.0.0.1"), port);
        // Both sides are awaited, because the client can be connected before the listener has
        // handed the connection to the owner's socket.
        ASSERT_TRUE(QTest::qWaitFor([&] { return owner.accepted && client.state() == QAbstractSocket::ConnectedState; }, kWaitLimitMs));
    }

    void send(const QByteArray& bytes)
    {
        client.write(bytes);
        // Pushes the bytes out now, without waiting for the event loop to do it.
        client.flush();
    }

    // The clock is replaced before the owner and its socket are built, and put back only after
    // they are gone, as members are destroyed in reverse order.
    FakeClock clock;
    ScopedClock scopedClock{clock};
    OneConnection owner;
    CTCPIPListen listener;
    quint16 port = 0;
    QTcpSocket client;
};

} // namespace

TEST_F(TcpStationSocketTest, AHalfSentFrameCostsOnlyTheBytesThatArrived)
{
    const QByteArray payload(TcpFrame::kMaxPayload, 'x');
    const QByteArray frame = TcpFrame::Build(payload);
    // The header claims 65,535 bytes; a thousand come, then nothing.
    send(frame.left(TcpFrame::HeaderSize + 1000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.socket.HeldPayloadBytes() >= 1000; }, kWaitLimitMs));
    // The buffer may grow ahead of the data, but by less than double: under 2,000 bytes here, not
    // the 65,535 announced by the header.
    EXPECT_LT(owner.socket.HeldPayloadBytes(), 2 * 1000);

    send(frame.mid(TcpFrame::HeaderSize + 1000, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.socket.HeldPayloadBytes() >= 21000; }, kWaitLimitMs));
    EXPECT_LT(owner.socket.HeldPayloadBytes(), 2 * 21000);

    // The rest completes the frame as it always did.
    send(frame.mid(TcpFrame::HeaderSize + 21000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.messages.isEmpty(); }, kWaitLimitMs));
    EXPECT_EQ(owner.messages, QStringList{QString::fromLatin1(payload)});
    EXPECT_EQ(owner.socket.HeldPayloadBytes(), 0);
}

TEST_F(TcpStationSocketTest, OnlyAPartOfAFrameFollowedBySilenceIsStalled)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool stalls;
    };
    const QByteArray frame = TcpFrame::Build("<a/>");
    // The whole frame has 9 bytes: 4 of header, 4 of payload and the trailer. So 3 bytes stop
    // inside the header, and 6 stop after two payload bytes.
    const std::vector<Case> cases = {
        {"a whole frame", frame, false},
        {"part of a header", frame.left(3), true},
        {"a header and part of its payload", frame.left(6), true},
        {"bytes without a start byte", "junk", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const qsizetype before = owner.messages.size();
        // A closing frame shows the bytes have been read; a part, that the
        // socket holds it.
        send(test.bytes + (test.stalls ? QByteArray() : frame));
        // With a limit of 0ms a held part counts as stalled at once, although the fake clock
        // stands still.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return test.stalls ? owner.socket.IsStalled(0ms) : owner.messages.size() > before;
        }));
        clock.advance(60s - 1ms);
        EXPECT_FALSE(owner.socket.IsStalled(60s));
        // The limit is inclusive: 59.999 seconds of silence are not a stall, exactly 60 are.
        clock.advance(1ms);
        EXPECT_EQ(owner.socket.IsStalled(60s), test.stalls);
        // What is left of a stalled frame is finished, so the next case
        // starts clean.
        if (test.stalls) {
            send(frame.mid(int(test.bytes.size())));
            ASSERT_TRUE(QTest::qWaitFor([&] { return owner.messages.size() > before; }, kWaitLimitMs));
        }
    }
}
