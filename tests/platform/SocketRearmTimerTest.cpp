#include "platform/SocketRearmTimer.h"

#include "LoopbackSockets.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr long kAllButSend = AsyncSocket::AllEvents & ~AsyncSocket::SendEvent;

// A connected pair on loopback, and a pass that re-selects both ends as the
// program's re-arm selects its links.
class SocketRearmTimerTest : public LoopbackSocketTest {
protected:
    Peer* server = nullptr;
    int passes = 0;

    void SetUp() override
    {
        LoopbackSocketTest::SetUp();
        server = &ConnectPair();
    }

    std::function<void()> Pass()
    {
        return [this] {
            ++passes;
            server->Reselect(kAllButSend);
            client.Reselect(kAllButSend);
        };
    }

    // Data whose notification the server leaves unread: its socket is left
    // unarmed, and only a re-arm brings the next notification.
    void SendUnread(const char* text)
    {
        const int calls = server->receiveCalls;
        server->reading = false;
        ASSERT_EQ(client.Send(text, int(strlen(text))), int(strlen(text)));
        ASSERT_TRUE(WaitFor([&] { return server->receiveCalls > calls; }));
    }
};

} // namespace

TEST_F(SocketRearmTimerTest, TicksWhileSocketsChangeAndRestsOnceAPassFindsThemArmed)
{
    // Both ends start with every event selected: the first pass changes
    // that, a later one finds nothing left to do.
    SocketRearmTimer timer(10, Pass());
    timer.Start();
    ASSERT_TRUE(WaitFor([&] { return timer.IsResting(); }));
    EXPECT_GE(passes, 2);
    EXPECT_TRUE(timer.IsRunning());
    const int rested = passes;
    QTest::qWait(50);
    EXPECT_EQ(passes, rested);
}

TEST_F(SocketRearmTimerTest, ASocketLeftUnarmedWhileRestingWakesThePass)
{
    SocketRearmTimer timer(10, Pass());
    timer.Start();
    ASSERT_TRUE(WaitFor([&] { return timer.IsResting(); }));
    const int rested = passes;

    SendUnread("abc");
    server->reading = true;
    ASSERT_TRUE(WaitFor([&] { return server->received == "abc"; }));
    EXPECT_GT(passes, rested);
    EXPECT_TRUE(WaitFor([&] { return timer.IsResting(); }));
}

// A handler that never reads leaves its socket unarmed after every pass:
// the passes come at the timer's pace all the same, not at the loop's.
TEST_F(SocketRearmTimerTest, ASocketUnarmedAgainAfterEveryPassIsReArmedOnceAPeriod)
{
    constexpr int kPeriodMs = 20;
    SocketRearmTimer timer(kPeriodMs, Pass());
    timer.Start();
    ASSERT_TRUE(WaitFor([&] { return timer.IsResting(); }));
    const int before = passes;
    QElapsedTimer elapsed;
    elapsed.start();
    SendUnread("abc");
    // Bounded by the time that really passed: a loaded machine may starve
    // the loop well past the wait asked for.
    ASSERT_TRUE(WaitFor([&] { return server->receiveCalls >= 3; }));
    QTest::qWait(10 * kPeriodMs);
    EXPECT_LE(passes - before, elapsed.elapsed() / kPeriodMs + 2);
}

TEST_F(SocketRearmTimerTest, AStoppedOrDestroyedTimerIsNotWoken)
{
    auto gone = std::make_unique<SocketRearmTimer>(10, Pass());
    gone->Start();
    ASSERT_TRUE(WaitFor([&] { return gone->IsResting(); }));
    gone.reset();
    int before = passes;
    SendUnread("abc");
    QTest::qWait(50);
    EXPECT_EQ(passes, before);

    SocketRearmTimer timer(10, Pass());
    timer.Start();
    server->reading = true;
    ASSERT_TRUE(WaitFor([&] { return server->received == "abc" && timer.IsResting(); }));
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    before = passes;
    SendUnread("def");
    QTest::qWait(50);
    EXPECT_EQ(passes, before);
    EXPECT_EQ(server->received, "abc");
}
