/*
 * Checks the reachability probe at three levels: the bytes of an echo message, a plain TCP
 * connect, and whole Ping and SendEcho calls. The message tests need no network, the TCP ones use
 * listeners on loopback, and the real ICMP test runs only where Load reports that it can.
 */
#include <gtest/gtest.h>

#include "platform/IcmpEcho.h"

#include <QTcpServer>

namespace {

// Turns a request into a reply by setting the type byte, 8 for an echo request, to 0. The other
// bytes stay as EchoRequest made them.
QByteArray Reply(int dataSize)
{
    QByteArray message = CIcmpEcho::EchoRequest(1, dataSize);
    message[0] = 0;
    return message;
}

TEST(IcmpEcho, OnlyAnEchoReplyWithTheSentDataAnswers)
{
    QByteArray changed = Reply(32);
    // The header takes 8 bytes, so offset 20 is data byte 12, which was 'E' (0x45).
    changed[20] = 'F';
    QByteArray withCode = Reply(32);
    withCode[1] = 1;
    const struct {
        const char* name;
        QByteArray message;
        bool valid;
    } cases[] = {
        {"echo reply with 32 bytes of 0x45", Reply(32), true},
        {"one data byte changed", changed, false},
        {"31 bytes", Reply(31), false},
        {"33 bytes", Reply(33), false},
        {"an echo request", CIcmpEcho::EchoRequest(1, 32), false},
        {"a reply with another code", withCode, false},
        {"header only", Reply(0), false},
        {"nothing", QByteArray(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIcmpEcho::IsValidAnswer(c.message, 32), c.valid) << c.name;
}

TEST(IcmpEcho, RequestCarriesTypeSequenceAndData)
{
    const QByteArray request = CIcmpEcho::EchoRequest(0x1234, 32);
    // 8 header bytes plus 32 of data.
    ASSERT_EQ(request.size(), 40);
    EXPECT_EQ(request[0], 8);
    // The sequence number is in network byte order, high byte first.
    EXPECT_EQ(request.mid(6, 2), QByteArray("\x12\x34"));
    EXPECT_EQ(request.mid(8), QByteArray(32, 'E'));
}

TEST(IcmpEcho, ConnectProbeAnswersForAListeningPortOnly)
{
    QTcpServer open;
    ASSERT_TRUE(open.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Read before close(), after which serverPort() returns 0. Having just been bound, the port is
    // very likely to have no listener now.
    const quint16 closedPort = closed.serverPort();
    closed.close();

    EXPECT_TRUE(CIcmpEcho::ConnectProbe("127.0.0.1", open.serverPort(), 1000));
    EXPECT_TRUE(CIcmpEcho::ConnectProbe("localhost", open.serverPort(), 1000));
    EXPECT_FALSE(CIcmpEcho::ConnectProbe("127.0.0.1", closedPort, 1000));
    EXPECT_FALSE(CIcmpEcho::ConnectProbe("127.0.0.1", 0, 1000));
    // The .invalid domain is reserved and never resolves, so this covers a failed name lookup.
    EXPECT_FALSE(CIcmpEcho::ConnectProbe("no-such-host.invalid", open.serverPort(), 1000));
}

TEST(IcmpEcho, TcpPingLeavesBusyLinksAloneAndNeedsTries)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    CIcmpEcho probe(CIcmpEcho::MethodTcp);

    // The same closed port gives both answers: with true it is tried and refused, with false it
    // counts as reachable without a connect.
    EXPECT_FALSE(probe.Ping({"127.0.0.1", closedPort, true}, 3, 10, 4500, 32));
    // A connect would take the controller's one host slot.
    EXPECT_TRUE(probe.Ping({"127.0.0.1", closedPort, false}, 3, 10, 4500, 32));
    // With zero tries even the link that is left alone fails.
    EXPECT_FALSE(probe.Ping({"127.0.0.1", closedPort, false}, 0, 10, 4500, 32));
    EchoReply reply;
    // SendEcho has no TCP counterpart, so a probe made for TCP refuses it.
    EXPECT_FALSE(probe.SendEcho("127.0.0.1", reply, 10, 1000, 32));
}

TEST(IcmpEcho, TheChoiceIsMadeOnceAndNamed)
{
    const bool icmp = CIcmpEcho::Load();
    EXPECT_EQ(CIcmpEcho::Load(), icmp);
    EXPECT_TRUE(CIcmpEcho::Description().startsWith("Reachability probe: "));
    EXPECT_EQ(CIcmpEcho::Description().contains("ICMP echo"), icmp);
}

TEST(IcmpEcho, PingsTheLoopbackWhereIcmpSocketsAreAllowed)
{
    // Whether such sockets may be opened depends on the system's settings, so a refusal skips the
    // test instead of failing it.
    if (!CIcmpEcho::Load())
        GTEST_SKIP() << "this kernel allows no ICMP datagram sockets to this group";
    CIcmpEcho probe(CIcmpEcho::MethodIcmp);
    EchoReply reply;
    EXPECT_TRUE(probe.SendEcho("127.0.0.1", reply, 10, 1000, 32));
    EXPECT_EQ(reply.address, "127.0.0.1");
    // ConnectProbe fails on port 0, so success here has to come from the echo.
    EXPECT_TRUE(probe.Ping({"localhost", 0, true}, 3, 10, 4500, 32));
}

} // namespace
