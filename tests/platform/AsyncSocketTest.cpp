/*
 * Runs AsyncSocket against real loopback connections and counts the notifications its handlers
 * receive. The fixture supplies client, listener and port, and ConnectPair joins the client to an
 * accepted Peer. Handlers run from the event loop of the socket's own thread, so a test has to
 * wait with WaitFor or qWait before it looks at a counter; a further short wait then shows that
 * nothing is raised twice. Much of the checking concerns re-arming: a receive notification comes
 * again after a receive or a new selection, a send notification after a would-block or a selection
 * of the send event.
 */
#include "platform/AsyncSocket.h"
#include "platform/ErrorSink.h"

#include "LoopbackSockets.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using AsyncSocketTest = LoopbackSocketTest;

// The number the next new descriptor will get.
int LowestFreeDescriptor()
{
    // POSIX open returns the lowest number not in use, so opening and closing at once reveals it.
    // The answer holds only until something else in the process opens or closes a descriptor.
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(probe);
    return probe;
}

// The i / 251 term keeps the bytes from repeating every 256 places, as i * 7 alone would: index 0
// gives 0, but index 256 gives 1793, which is 1 as a byte. A lost or doubled block therefore shows
// up in a comparison.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

} // namespace

TEST_F(AsyncSocketTest, ConnectsExchangesAndReportsPeerClose)
{
    Peer& server = ConnectPair();
    EXPECT_EQ(client.connectError, 0);

    QString peerAddress, clientAddress;
    quint16 peerPort = 0, clientPort = 0;
    ASSERT_TRUE(server.GetPeerName(peerAddress, peerPort));
    ASSERT_TRUE(client.GetSockName(clientAddress, clientPort));
    EXPECT_EQ(peerAddress, QStringLiteral("127.0.0.1"));
    // The client's own port, picked by the system, is the port the server sees at the far end.
    EXPECT_EQ(peerPort, clientPort);

    ASSERT_EQ(client.Send("hello", 5), 5);
    ASSERT_TRUE(WaitFor([&] { return server.received == "hello"; }));
    ASSERT_EQ(server.Send("back", 4), 4);
    ASSERT_TRUE(WaitFor([&] { return client.received == "back"; }));

    // Writability is reported once after connect and accept, not continuously.
    QTest::qWait(50);
    EXPECT_EQ(client.sendCalls, 1);
    EXPECT_EQ(server.sendCalls, 1);

    client.Close();
    ASSERT_TRUE(WaitFor([&] { return server.closeCalls == 1; }));
    // 0 stands for an orderly close by the peer; an aborted connection reports ECONNRESET instead.
    EXPECT_EQ(server.closeError, 0);
    QTest::qWait(50);
    EXPECT_EQ(server.closeCalls, 1);
    EXPECT_EQ(client.closeCalls, 0); // our own Close raises nothing
    EXPECT_FALSE(client.IsOpen());
}

TEST_F(AsyncSocketTest, ReceiveNotificationWaitsForTheNextReceive)
{
    QStringList reports;
    SetErrorSink([&](const QString& text) { reports << text; });
    Peer& server = ConnectPair();
    // The handler will leave the bytes unread, so nothing in it re-arms the notification.
    server.reading = false;
    server.throwOnReceive = true; // a throwing handler must not leave the event loop
    ASSERT_EQ(client.Send("abc", 3), 3);
    ASSERT_TRUE(WaitFor([&] { return server.receiveCalls == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(server.receiveCalls, 1); // the unread bytes do not spin
    EXPECT_EQ(reports, QStringList{QStringLiteral("AsyncSocket::OnReceive: handler failure")});
    // The sink refers to the local list and must not stay installed once the test has returned.
    SetErrorSink({});

    server.throwOnReceive = false;
    server.reading = true;
    // Selecting again re-arms the socket, and the three bytes still waiting raise the event
    // without new data from the client. That makes two calls: the one that threw and this one.
    ASSERT_TRUE(server.AsyncSelect(AsyncSocket::AllEvents));
    ASSERT_TRUE(WaitFor([&] { return server.received == "abc"; }));
    EXPECT_EQ(server.receiveCalls, 2);
}

TEST_F(AsyncSocketTest, ReselectActsAsAsyncSelectWhereThatWouldChangeSomething)
{
    // The send event is left out because selecting it raises a send notification each time, which
    // would hide whether Reselect had anything to do.
    constexpr long kAllButSend = AsyncSocket::AllEvents & ~AsyncSocket::SendEvent;
    Peer& server = ConnectPair();
    ASSERT_TRUE(WaitFor([&] { return server.sendCalls == 1; }));
    // Settled: nothing is raised again.
    ASSERT_TRUE(server.Reselect(kAllButSend));
    ASSERT_TRUE(server.Reselect(kAllButSend));
    QTest::qWait(50);
    EXPECT_EQ(server.receiveCalls, 0);
    EXPECT_EQ(server.sendCalls, 1);

    // A receive notification left unread waits for the re-arm.
    server.reading = false;
    ASSERT_EQ(client.Send("abc", 3), 3);
    ASSERT_TRUE(WaitFor([&] { return server.receiveCalls == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(server.receiveCalls, 1);
    server.reading = true;
    // The same call that did nothing on the settled socket now counts, because the last
    // notification was used up without a receive.
    ASSERT_TRUE(server.Reselect(kAllButSend));
    ASSERT_TRUE(WaitFor([&] { return server.received == "abc"; }));

    // Each selection of the send event gives one send notification.
    ASSERT_TRUE(server.Reselect(AsyncSocket::AllEvents));
    ASSERT_TRUE(WaitFor([&] { return server.sendCalls == 2; }));
    ASSERT_TRUE(server.Reselect(AsyncSocket::AllEvents));
    ASSERT_TRUE(WaitFor([&] { return server.sendCalls == 3; }));

    server.Close();
    // A closed socket cannot be selected, and Reselect says so by returning false.
    EXPECT_FALSE(server.Reselect(kAllButSend));
}

TEST_F(AsyncSocketTest, LargeSendCompletesThroughSendNotification)
{
    Peer& server = ConnectPair();
    // The notification that follows the connect has to be over first; it is the 1 in the final
    // count of 1 + wouldBlocks.
    ASSERT_TRUE(WaitFor([&] { return client.sendCalls == 1; }));
    // 32 MiB is meant to be more than the socket buffers take at once, so that at least one send
    // would block.
    const QByteArray data = Pattern(32 * 1024 * 1024);
    int offset = 0;
    int wouldBlocks = 0;
    // Sends until the data runs out or the socket is full. Send may take fewer bytes than offered,
    // and offset lives outside the handler, so the next notification goes on at the first byte not
    // yet taken.
    client.onSend = [&] {
        while (offset < data.size()) {
            const int sent = client.Send(data.constData() + offset, int(data.size() - offset));
            if (sent < 0) {
                ASSERT_EQ(AsyncSocket::GetLastError(), EWOULDBLOCK);
                ++wouldBlocks;
                return;
            }
            offset += sent;
        }
    };
    // Started by hand, since the notification after the connect is already spent and no other
    // comes until a send has failed with EWOULDBLOCK.
    client.onSend();
    ASSERT_TRUE(WaitFor([&] { return server.received.size() == data.size(); }));
    EXPECT_EQ(server.received, data);
    EXPECT_GE(wouldBlocks, 1);
    EXPECT_EQ(client.sendCalls, 1 + wouldBlocks); // one notification per would-block
}

TEST_F(AsyncSocketTest, SendFromAnotherThreadNotifiesOnTheOwnerThread)
{
    Peer& server = ConnectPair();
    ASSERT_TRUE(WaitFor([&] { return client.sendCalls == 1; }));
    server.reading = false;

    // The other thread writes numbered blocks until the socket is full.
    QByteArray sent;
    int lastError = 0;
    std::thread writer([&] {
        // A limit of 50000 * 4096 = 204,800,000 bytes, so the loop ends even if the socket never
        // fills; lastError would then stay 0 and fail the test.
        for (int block = 0; block < 50000; ++block) {
            // The block number is padded with dots to 4096 bytes, so lost, doubled or swapped
            // blocks make the received bytes differ.
            const QByteArray bytes = QByteArray::number(block).rightJustified(4096, '.');
            const int taken = client.Send(bytes.constData(), int(bytes.size()));
            if (taken < 0) {
                lastError = AsyncSocket::GetLastError();
                return;
            }
            // Only what Send accepted is noted, because the last block before the would-block may
            // have gone out in part.
            sent.append(bytes.constData(), taken);
        }
    });
    // After the join, sent and lastError can be read here without a lock. The owner thread's event
    // loop stands still meanwhile, so no handler runs while the writer fills the socket.
    writer.join();
    ASSERT_EQ(lastError, EWOULDBLOCK);
    EXPECT_FALSE(client.WaitWritable(1));

    server.reading = true;
    ASSERT_TRUE(server.AsyncSelect(AsyncSocket::AllEvents));
    // The second call answers the would-block that happened on the writer thread, yet it must
    // arrive on the thread that owns the socket.
    ASSERT_TRUE(WaitFor([&] { return client.sendCalls == 2; }));
    EXPECT_EQ(client.sendThread, QThread::currentThread());
    ASSERT_TRUE(WaitFor([&] { return server.received.size() == sent.size(); }));
    EXPECT_EQ(server.received, sent);
}

TEST_F(AsyncSocketTest, RefusedConnectIsReportedOnceWithItsError)
{
    Listener closed;
    quint16 freePort = 0;
    QString address;
    // Port 0 lets the system choose a free port. Once this listener is closed nobody listens
    // there, so a connect to it is refused.
    ASSERT_TRUE(closed.Create(0, AsyncSocket::AllEvents, QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(closed.GetSockName(address, freePort));
    closed.Close();

    ASSERT_TRUE(client.Create());
    // The result is not checked here, because the refusal is expected through the connect
    // notification.
    client.Connect(QStringLiteral("127.0.0.1"), freePort);
    ASSERT_TRUE(WaitFor([&] { return client.connectCalls == 1; }));
    EXPECT_EQ(client.connectError, ECONNREFUSED);
    QTest::qWait(50);
    EXPECT_EQ(client.connectCalls, 1);
    // A failed connect must not be followed by send, receive or close events.
    EXPECT_EQ(client.sendCalls + client.receiveCalls + client.closeCalls, 0);
}

TEST_F(AsyncSocketTest, PortInUseFailsAndIsFreeAgainAfterClose)
{
    Peer& server = ConnectPair();
    Listener second;
    EXPECT_FALSE(second.Create(port, AsyncSocket::AllEvents, QStringLiteral("127.0.0.1")));
    EXPECT_EQ(AsyncSocket::GetLastError(), EADDRINUSE);
    EXPECT_FALSE(second.IsOpen());

    // Closing the server side first leaves its connection waiting on the port.
    server.Close();
    ASSERT_TRUE(WaitFor([&] { return client.closeCalls == 1; }));
    listener.Close();
    // Create has to succeed here on the very port that gave EADDRINUSE above.
    ASSERT_TRUE(second.Create(port, AsyncSocket::AllEvents, QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(second.Listen());
}

TEST_F(AsyncSocketTest, CloseHandlerMayDeleteItsSocket)
{
    ConnectPair();
    // Clearing the list destroys the Peer whose handler is running, and with it the stored
    // function itself, so nothing may follow clear() in this lambda.
    listener.accepted.front()->onClose = [&] { listener.accepted.clear(); };
    client.Close();
    ASSERT_TRUE(WaitFor([&] { return listener.accepted.empty(); }));

    // The listener still accepts after that.
    Peer another;
    ASSERT_TRUE(another.Create());
    ASSERT_TRUE(another.Connect(QStringLiteral("127.0.0.1"), port));
    // The list was emptied before, so a size of 1 means that the new connection was accepted.
    ASSERT_TRUE(WaitFor([&] { return another.connectCalls == 1 && listener.accepted.size() == 1; }));
}

TEST_F(AsyncSocketTest, ResetByPeerIsReportedAndLaterSendsFail)
{
    // A plain socket that aborts its connection (linger 0 sends a reset).
    const int raw = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in remote = {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A blocking connect works on this one thread because the kernel completes it from the listen
    // queue; the listener accepts later, while WaitFor runs the event loop.
    ASSERT_EQ(::connect(raw, reinterpret_cast<sockaddr*>(&remote), sizeof remote), 0);
    ASSERT_TRUE(WaitFor([&] { return listener.accepted.size() == 1; }));
    Peer& server = *listener.accepted.front();
    EXPECT_TRUE(server.WaitWritable(1));
    const linger abort = {1, 0};
    ::setsockopt(raw, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(raw);

    ASSERT_TRUE(WaitFor([&] { return server.closeCalls == 1; }));
    EXPECT_EQ(server.closeError, ECONNRESET);
    // Writing to the dead connection fails with an error instead of a signal.
    int result = 0;
    for (int i = 0; i < 3 && result >= 0; ++i)
        result = server.Send("x", 1);
    EXPECT_EQ(result, AsyncSocket::kSocketError);
    // Which of the two errors comes depends on whether the pending reset has already been
    // collected from the socket.
    EXPECT_TRUE(AsyncSocket::GetLastError() == EPIPE || AsyncSocket::GetLastError() == ECONNRESET);
}

// Two sockets ready in the same turn of the event loop: whichever handler runs
// first does something to the other, whose event is then already taken.
TEST_F(AsyncSocketTest, HandlerMayDeleteOrReplaceAnotherSocketReadyInTheSameTurn)
{
    enum class Act { Delete, CloseAndReuseItsNumber };
    const struct {
        const char* name;
        Act act;
    } cases[] = {
        {"deletes the other", Act::Delete},
        {"closes the other and a new listener takes its number", Act::CloseAndReuseItsNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Listener server;
        ASSERT_TRUE(server.Create(0, AsyncSocket::AllEvents, QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(server.Listen());
        QString address;
        quint16 serverPort = 0;
        ASSERT_TRUE(server.GetSockName(address, serverPort));
        Peer clients[2];
        for (Peer& one : clients) {
            ASSERT_TRUE(one.Create());
            ASSERT_TRUE(one.Connect(QStringLiteral("127.0.0.1"), serverPort));
        }
        ASSERT_TRUE(WaitFor([&] { return server.accepted.size() == 2; }));
        // Both send notifications have to be out of the way, so that the bytes sent below are the
        // next event for each socket.
        ASSERT_TRUE(WaitFor([&] { return server.accepted[0]->sendCalls == 1 && server.accepted[1]->sendCalls == 1; }));

        int handled = 0;
        int freedNumber = -1;
        int lowestBefore = -1;
        Listener replacement;
        for (int i = 0; i < 2; ++i) {
            // other is captured by value because i changes and is gone before the handler runs.
            server.accepted[i]->onReceive = [&, other = 1 - i] {
                ++handled;
                if (c.act == Act::Delete) {
                    server.accepted[other].reset();
                    return;
                }
                // Suppose 20 is the lowest free number and the other socket has 17: closing it
                // makes 17 the lowest, and the Create below takes it. freedNumber < lowestBefore
                // proves that the number really was reused.
                lowestBefore = LowestFreeDescriptor();
                server.accepted[other]->Close();
                freedNumber = LowestFreeDescriptor();
                ASSERT_TRUE(replacement.Create(0, AsyncSocket::AllEvents, QStringLiteral("127.0.0.1")));
                ASSERT_TRUE(replacement.Listen());
            };
        }
        // Both bytes go out before the event loop runs again, so the two accepted sockets become
        // ready together.
        for (Peer& one : clients)
            ASSERT_EQ(one.Send("x", 1), 1);
        ASSERT_TRUE(WaitFor([&] { return handled > 0; }));
        // The rest of that turn's events went out before the wait returned.
        QCoreApplication::processEvents();
        // Both sockets had data, but the second one was deleted or closed by the first handler, so
        // its event must be dropped.
        EXPECT_EQ(handled, 1);
        if (c.act == Act::CloseAndReuseItsNumber) {
            EXPECT_LT(freedNumber, lowestBefore) << "the new listener took the closed socket's number";
            // The event taken for the closed socket carries a number that now belongs to the
            // listener, and must not reach it as a connection to accept.
            EXPECT_EQ(replacement.acceptCalls, 0);
        }
    }
}

// Each thread's sockets are watched by that thread's own event loop; one
// destroyed after its thread ended lets its handle go.
TEST_F(AsyncSocketTest, SocketsOfAnotherThreadAreNotifiedOnThatThread)
{
    QThread worker;
    worker.start();
    QObject onWorker;
    // Functions invoked through this object run on the worker from now on, which makes the worker
    // the owner of sockets created in them.
    onWorker.moveToThread(&worker);
    std::unique_ptr<Peer> remote;
    // Set on the worker and polled from this thread, hence atomic; received itself is not read
    // here while the worker may be writing to it.
    std::atomic<bool> answered{false};
    QMetaObject::invokeMethod(
        &onWorker,
        [&] {
            // The caller is blocked until this function has finished, so the captured references
            // stay valid and remote is set before anyone uses it.
            remote = std::make_unique<Peer>();
            remote->onReceive = [&] { answered = remote->received == "back"; };
            ASSERT_TRUE(remote->Create());
            ASSERT_TRUE(remote->Connect(QStringLiteral("127.0.0.1"), port));
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(WaitFor([&] { return listener.accepted.size() == 1; }));
    Peer& server = *listener.accepted.front();
    ASSERT_TRUE(WaitFor([&] { return server.sendCalls == 1; }));
    ASSERT_EQ(server.Send("back", 4), 4);
    ASSERT_TRUE(WaitFor([&] { return answered.load(); }));
    QMetaObject::invokeMethod(
        &onWorker, [&] { ASSERT_EQ(remote->Send("hello", 5), 5); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(WaitFor([&] { return server.received == "hello"; }));

    worker.quit();
    // With the worker finished, the counters of remote can be read here without a race.
    ASSERT_TRUE(worker.wait());
    EXPECT_EQ(remote->connectCalls, 1);
    EXPECT_EQ(remote->sendThread, &worker);
    // Destroyed on this thread, when its own event loop is gone; the close seen by the server
    // shows that the descriptor was released.
    remote.reset();
    ASSERT_TRUE(WaitFor([&] { return server.closeCalls == 1; }));
}

// A pass that re-selects every socket may be left out while the stamp stands
// still: a handler that reads leaves it so, one that leaves its socket
// unarmed moves it, and the next pass re-arms the socket.
TEST_F(AsyncSocketTest, ChangeStampMovesWhenASocketIsLeftUnarmed)
{
    constexpr long kAllButSend = AsyncSocket::AllEvents & ~AsyncSocket::SendEvent;
    Peer& server = ConnectPair();
    ASSERT_TRUE(WaitFor([&] { return server.sendCalls == 1 && client.sendCalls == 1; }));
    // Both sockets are settled before the stamp is taken, so that later movement can only come
    // from the exchanges below.
    ASSERT_TRUE(server.Reselect(kAllButSend));
    ASSERT_TRUE(client.Reselect(kAllButSend));
    const quint64 settled = AsyncSocket::ChangeStamp();

    ASSERT_EQ(client.Send("abc", 3), 3);
    ASSERT_TRUE(WaitFor([&] { return server.received == "abc"; }));
    EXPECT_EQ(AsyncSocket::ChangeStamp(), settled);

    server.reading = false;
    ASSERT_EQ(client.Send("def", 3), 3);
    ASSERT_TRUE(WaitFor([&] { return server.receiveCalls == 2; }));
    // Just the difference matters: the unread "def" left the server unarmed, so a pass over the
    // sockets may not be skipped now.
    EXPECT_NE(AsyncSocket::ChangeStamp(), settled);
    server.reading = true;
    ASSERT_TRUE(server.Reselect(kAllButSend));
    ASSERT_TRUE(WaitFor([&] { return server.received == "abcdef"; }));
}
