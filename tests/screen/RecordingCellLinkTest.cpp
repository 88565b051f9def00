/*
 * Tests the link that other screen tests draw through: it records the frames it sends, keeps a
 * screen of its own and talks to a simulator over a local socket. Its own screen is up to date as
 * soon as a write returns, whereas the simulator's has to be waited for. The tests also cover
 * refused writes and reconnection, shutting the simulator to other connections, and mirroring into
 * a second output.
 */
#include "RecordingCellLink.h"

#include "FakeClock.h"
#include "RecordingLinkOwner.h"
#include "WaitLimit.h"

#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RecordingCellLinkTest : public ::testing::Test {
protected:
    FakeClock clock;
    // Declared after the clock it installs, so it is destroyed first and never refers to a dead
    // clock.
    ScopedClock scopedClock{clock};
};

} // namespace

TEST_F(RecordingCellLinkTest, WritesLandOnItsScreenAtOnceAndOnTheSimulator)
{
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());
    // The high byte of the colour is the background and the low byte the foreground, so 0x0102
    // gives 1 and 2.
    ASSERT_TRUE(link.DrawString(2, 3, QStringLiteral("Soup"), 0x0102));
    ASSERT_TRUE(link.FillArea(0, 5, 3, 1, '-', 0x0001));

    const CSimScreen screen = link.Screen();
    EXPECT_TRUE(screen.RowText(3).startsWith(QStringLiteral("  Soup")));
    EXPECT_EQ(screen.Cell(2, 3).background, 1);
    EXPECT_EQ(screen.Cell(2, 3).foreground, 2);
    EXPECT_TRUE(screen.RowText(5).startsWith(QStringLiteral("---")));
    ASSERT_EQ(link.Frames().size(), 2);
    // A filled area also travels as a text command, hence two text frames for one string and one
    // fill.
    EXPECT_EQ(link.FramesOf(ControllerCommand::Text).size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.Simulator().Screen().Dump() == link.Dump(); }, kWaitLimitMs));
}

// A write is tried once and then repeated up to twenty times. Twenty refusals still let the last
// try through, while the twenty-first uses it up and leaves the link unusable.
TEST_F(RecordingCellLinkTest, TwentyOneRefusalsBreakTheLinkUntilItIsReconnected)
{
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());
    link.RefuseWrites(20);
    EXPECT_TRUE(link.DrawString(0, 0, QStringLiteral("late"), 0x0001));
    link.RefuseWrites(21);
    EXPECT_FALSE(link.DrawString(0, 1, QStringLiteral("lost"), 0x0001));
    EXPECT_FALSE(link.IsUsable());
    // Only "late" was recorded: refused tries leave no frame.
    EXPECT_EQ(link.Frames().size(), 1);

    ASSERT_TRUE(link.Reconnect());
    EXPECT_TRUE(link.DrawString(0, 1, QStringLiteral("back"), 0x0001));
    EXPECT_TRUE(link.Screen().RowText(1).startsWith(QStringLiteral("back")));
    // The link's screen outlives the break, so what was drawn before it is still there after
    // reconnecting.
    EXPECT_TRUE(link.Screen().RowText(0).startsWith(QStringLiteral("late")));
}

// Another program's station probe, or its link trying again, may reach the
// simulator's port (one that was that program's before): the simulator gives
// the controller to the newest connection.
TEST_F(RecordingCellLinkTest, ASimulatorShutToOthersRefusesAStrangerAndKeepsServingTheLink)
{
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());
    // Read while the simulator is still listening, so that the stranger aims at the port that was
    // really in use.
    const quint16 port = link.Simulator().Port();
    ASSERT_TRUE(link.ShutSimulatorToOthers());

    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(stranger.waitForConnected(kWaitLimitMs));
    ASSERT_TRUE(link.DrawString(0, 0, QStringLiteral("still"), 0x0001));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return link.Simulator().Screen().RowText(0).startsWith(QStringLiteral("still")); }, kWaitLimitMs));
}

TEST_F(RecordingCellLinkTest, ShuttingTheSimulatorTellsThatAStrangerTookItFirst)
{
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, link.Simulator().Port());
    // The stranger has to be the simulator's current host before the shut is tried. Comparing port
    // numbers proves that, where a mere connection on the stranger's side would not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.Simulator().HostPort() == stranger.localPort(); }, kWaitLimitMs));

    EXPECT_FALSE(link.ShutSimulatorToOthers());
}

TEST_F(RecordingCellLinkTest, MirrorsIntoTheCopyInOutputModeBoth)
{
    // The link holds a pointer to this copy, so the copy is declared first and outlives it.
    RecordingScreenCopy copy;
    RecordingCellLink link(&copy, OutputBoth);
    ASSERT_TRUE(link.IsReady());
    EXPECT_TRUE(link.DrawString(1, 1, QStringLiteral("Tea"), 0x0001));
    EXPECT_EQ(copy.calls, QStringList{QStringLiteral("PutString(1,1,Tea,0x1)")});
    EXPECT_TRUE(link.Screen().RowText(1).startsWith(QStringLiteral(" Tea")));
}
