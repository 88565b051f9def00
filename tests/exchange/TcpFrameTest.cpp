/*
 * Checks the framing of TCP messages at three levels: the bytes that Build returns, a sender
 * object used from a second thread, and the order-sending program run as a process. The last two
 * write to a loopback listener whose peers append what they read to one shared byte array. Each of
 * these tests waits for the connection to close before it compares that array with the joined
 * frames, so the whole stream has arrived by then.
 */
#include "exchange/TcpFrame.h"
#include "platform/AsyncSocket.h"
#include "tools/ordersend/OrderSender.h"

#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Collects every byte sent to it on loopback.
class Sink : public AsyncSocket {
public:
    class Peer : public AsyncSocket {
    public:
        explicit Peer(QByteArray& into) : m_into(into) {}
        void OnReceive(int) override
        {
            char buffer[4096];
            int got;
            while ((got = Receive(buffer, sizeof buffer)) > 0)
                m_into.append(buffer, got);
        }
        void OnClose(int) override { closed = true; }
        bool closed = false;

    private:
        QByteArray& m_into;
    };

    // Declared before the peers and so destroyed after them, since each peer holds a reference to
    // this array.
    QByteArray received;
    std::vector<std::unique_ptr<Peer>> peers;
    quint16 port = 0;

    Sink()
    {
        QString address;
        // Port 0 lets the system pick a free port; GetSockName reads back which one, for the
        // senders to connect to.
        EXPECT_TRUE(Create(0, AllEvents, QStringLiteral("127.0.0.1")) && Listen()
                    && GetSockName(address, port));
    }
    void OnAccept(int) override
    {
        auto peer = std::make_unique<Peer>(received);
        if (Accept(*peer))
            peers.push_back(std::move(peer));
    }
    bool WaitClosed()
    {
        return QTest::qWaitFor([&] { return !peers.empty() && peers.front()->closed; }, kWaitLimitMs);
    }
};

using OrderSendTest = TempDirTest;

} // namespace

TEST(TcpFrameTest, BuildsHeaderPayloadAndTrailer)
{
    // Start byte 02, a second header byte that defaults to 00, the length 0005 with its high byte
    // first, the five payload bytes and the trailer 03.
    EXPECT_EQ(TcpFrame::Build("<a/>x").toHex(), QByteArray("0200000" "53c612f3e7803"));
    const QByteArray longest(TcpFrame::kMaxPayload, 'x');
    // With ff as the second header byte and the largest length, 65,535 or ffff, the header reads
    // 02ffffff. Four header bytes and one trailer byte make up the 5 added to the payload size.
    const QByteArray frame = TcpFrame::Build(longest, char(0xff), 0x00);
    ASSERT_EQ(frame.size(), TcpFrame::kMaxPayload + 5);
    EXPECT_EQ(frame.left(4).toHex(), QByteArray("02ffffff"));
    EXPECT_EQ(frame.back(), 0x00);

    EXPECT_TRUE(TcpFrame::Build(QByteArray()).isEmpty());
    EXPECT_TRUE(TcpFrame::Build(QByteArray(TcpFrame::kMaxPayload + 1, 'x')).isEmpty());
    EXPECT_TRUE(TcpFrame::Build("<a/>", 0, TcpFrame::Start).isEmpty());
}

TEST(TcpFrameTest, SenderWritesFramesInOrderFromAnyThread)
{
    Sink sink;
    QByteArray expected;
    bool ok = true;
    QString error;
    // The thread writes expected, ok and error without a lock, so the test reads them only after
    // the join.
    std::thread pos([&] {
        OrderSender sender;
        ok = sender.Connect(QStringLiteral("127.0.0.1"), sink.port);
        for (int i = 0; ok && i < 200; ++i) {
            const QByteArray xml = "<Transaction n=\"" + QByteArray::number(i) + "\"/>";
            expected += TcpFrame::Build(xml);
            ok = sender.Send(xml);
        }
        ok = ok && !sender.Send(QByteArray(TcpFrame::kMaxPayload + 1, 'x')); // refused, not sent
        error = sender.ErrorText();
        sender.Close();
    });
    ASSERT_TRUE(sink.WaitClosed());
    pos.join();
    EXPECT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(sink.received, expected);
}

TEST_F(OrderSendTest, ProgramFramesFilesAndStandardInput)
{
    writeFile(QStringLiteral("one.xml"), "<StationInfo/>");
    writeFile(QStringLiteral("two.xml"), "<Transaction>\xc3\xa9</Transaction>");
    Sink sink;
    QProcess program;
    program.start(QStringLiteral(ORDERSEND_PATH),
                  {QStringLiteral("--port"), QString::number(sink.port), path(QStringLiteral("one.xml")),
                   QStringLiteral("-"), path(QStringLiteral("two.xml"))});
    ASSERT_TRUE(program.waitForStarted(kWaitLimitMs));
    program.write("<Transaction/>");
    // Ends the standard input that the program reads for the argument "-".
    program.closeWriteChannel();
    ASSERT_TRUE(sink.WaitClosed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, kWaitLimitMs));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Frames follow the order of the arguments, so standard input comes between the two files.
    EXPECT_EQ(sink.received, TcpFrame::Build("<StationInfo/>") + TcpFrame::Build("<Transaction/>")
                                 + TcpFrame::Build("<Transaction>\xc3\xa9</Transaction>"));

    QProcess refused;
    refused.start(QStringLiteral(ORDERSEND_PATH), {QStringLiteral("-p"), QString::number(sink.port),
                                                   path(QStringLiteral("missing.xml"))});
    ASSERT_TRUE(refused.waitForFinished(kWaitLimitMs));
    EXPECT_NE(refused.exitCode(), 0);
    EXPECT_TRUE(refused.readAllStandardError().contains("missing.xml"));
}
