/*
 * Runs commands and order calls against a one-user station and checks the order list, the database
 * rows and the frames recorded by the simulated link. Each test gets a fresh start from SetUp,
 * acts through mode() or single(), and calls Draw when it needs the screen sent out. Recorded
 * frames pile up from one Draw to the next, so a test that wants to see what a single pass sends
 * calls ClearFrames first.
 */
#include "ModeFixture.h"

#include "stations/ControllerFrame.h"
#include "stations/KeyCommand.h"

#include <gtest/gtest.h>

namespace {

class SingleUserModeTest : public ModeFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since Start and the link check rely on the fixture. A
        // link that is not ready ends SetUp here, and the test body is then not run.
        ModeFixture::SetUp();
        ASSERT_TRUE(link.IsReady());
        Start(0);
    }

    // The row is the second payload byte, read as unsigned so that it stays within 0 to 255 and
    // cannot be mistaken for -1, the answer for other frames and for text too short to hold a row.
    static int TextRow(const HostFrame& frame)
    {
        return frame.code == quint8(ControllerCommand::Text) && frame.payload.size() > 1 ? quint8(frame.payload[1])
                                                                                        : -1;
    }
    static bool IsModeFrame(const HostFrame& frame)
    {
        for (ControllerCommand code : {ControllerCommand::ScreenMode, ControllerCommand::Command81,
                                       ControllerCommand::Command24, ControllerCommand::CodePage,
                                       ControllerCommand::Unicode}) {
            if (frame.code == quint8(code))
                return true;
        }
        return false;
    }
    // Counts frames, not occurrences of the text, over everything recorded since the last
    // ClearFrames.
    int BannerCount() const
    {
        int count = 0;
        for (const HostFrame& frame : link.FramesOf(ControllerCommand::StatusLine))
            count += frame.payload.contains("Railview") ? 1 : 0;
        return count;
    }
    int ChangeRecords() { return single().GetChanges().GetCopies().GetCount(); }
};

} // namespace

TEST_F(SingleUserModeTest, FirstPassSendsTheScreenModeThenTheViewThenTheTitle)
{
    single().GetTitle().SetLeftText(QStringLiteral("GRILL"), 0x0007);
    single().GetTitle().ShowLeft(true);
    Draw();
    const QList<HostFrame> frames = link.Frames();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.first().code, quint8(ControllerCommand::ScreenMode));
    // Frames other than mode frames and row 0 text count as view, even those without text. With a
    // mode frame, text on rows 1 and 5, then text on row 0, lastView is 2 and firstTitle is 3.
    int lastView = -1;
    int firstTitle = -1;
    for (int i = 0; i < frames.size(); ++i) {
        const int row = TextRow(frames[i]);
        if (row == 0 && firstTitle < 0)
            firstTitle = i;
        if (i > 0 && row != 0 && !IsModeFrame(frames[i]))
            lastView = i;
    }
    // Both must have been found: a lastView still at -1 would pass the comparison below without
    // any view frame.
    ASSERT_GT(firstTitle, 0);
    ASSERT_GT(lastView, 0);
    EXPECT_LT(lastView, firstTitle);
    EXPECT_TRUE(link.Dump().contains(QStringLiteral("GRILL")));
}

TEST_F(SingleUserModeTest, AControllerResetSendsTheBannerOnce)
{
    Draw();
    mode().OnControllerReset(0);
    Draw();
    // A second pass with nothing new, to show that the banner is not repeated.
    Draw();
    EXPECT_EQ(BannerCount(), 1);
}

// Layout answers false both for an unchanged size and for one it has no grid for, so the view
// rectangle is compared as well to show that the old layout stays.
TEST_F(SingleUserModeTest, TheSameScreenSizeIsLaidOutOnce)
{
    EXPECT_TRUE(single().Layout(3, nullptr));
    Draw();
    EXPECT_FALSE(single().Layout(3, nullptr));
    EXPECT_EQ(single().GetUser().GetViewRect(), (KDSRect{0, 1, 105, 29}));
    link.ClearFrames();
    Draw();
    EXPECT_TRUE(link.FramesOf(ControllerCommand::ScreenMode).isEmpty());
    EXPECT_FALSE(single().Layout(9, nullptr)); // no grid: nothing changes
    EXPECT_EQ(single().GetUser().GetViewRect(), (KDSRect{0, 1, 105, 29}));
}

TEST_F(SingleUserModeTest, OnlyAReportedHeaderChangeIsRecorded)
{
    AddOrder(QStringLiteral("100"));
    mode().BeginTransaction(QStringLiteral("100"));
    EXPECT_TRUE(mode().SetTable(QStringLiteral("100"), QStringLiteral("T7"), 0));
    EXPECT_EQ(ChangeRecords(), 1);

    // Beginning a transaction drops the records of the one before: the count goes from 1 to 0,
    // although order 100's change was recorded.
    mode().BeginTransaction(QStringLiteral("404"));
    EXPECT_FALSE(mode().SetTable(QStringLiteral("404"), QStringLiteral("T7"), 0));
    EXPECT_EQ(ChangeRecords(), 0);
}

// The ID decides which item goes, and the name counts only when the ID is -1. ID 9 therefore voids
// nothing although its name, Fries, matches item 1.
TEST_F(SingleUserModeTest, VoidByNameOrOnlyAnItemTheUserHolds)
{
    AddOrder(QStringLiteral("100"));
    ASSERT_EQ(AddItem(QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("Fries")), 1);
    ASSERT_EQ(AddItem(QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("Cola")), 1);

    CItemXml unknown;
    unknown.OrderID = QStringLiteral("100");
    unknown.ID = QStringLiteral("9");
    unknown.Name = QStringLiteral("Fries");
    unknown.Quantity = 1;
    mode().VoidItem(unknown.OrderID, unknown);
    EXPECT_TRUE(mode().HasItem(QStringLiteral("100"), QStringLiteral("1")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT itemid FROM items ORDER BY itemid")).size(), 2);

    CItemXml byName = unknown;
    byName.ID = QStringLiteral("-1");
    mode().VoidItem(byName.OrderID, byName);
    CItemXml details;
    EXPECT_FALSE(mode().GetItemDetails(QStringLiteral("100"), QStringLiteral("1"), details));

    // Still carries the name Fries, yet ID 2 takes the Cola.
    CItemXml held = unknown;
    held.ID = QStringLiteral("2");
    mode().VoidItem(held.OrderID, held);
    EXPECT_FALSE(mode().GetItemDetails(QStringLiteral("100"), QStringLiteral("2"), details));
}

TEST_F(SingleUserModeTest, AMirrorActionWithoutUserStillActs)
{
    AddOrder(QStringLiteral("100"));
    ASSERT_EQ(AddItem(QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("Fries")), 1);
    COrder* order = mode().FindOrder(QStringLiteral("100"));
    ASSERT_NE(order, nullptr);
    // User index -1 stands for no user. The result is looked up by ID afterwards, not through the
    // pointer handed in here.
    mode().OnMirrorAction(-1, MirrorBumpOrder, QStringLiteral("100"), QString(), order, 0);
    EXPECT_EQ(mode().FindOrder(QStringLiteral("100")), nullptr);
    EXPECT_EQ(mode().GetOrderCount(), 0);
}

TEST_F(SingleUserModeTest, CommandsWithoutAnEntryDoNothing)
{
    AddOrder(QStringLiteral("100"));
    // With a second order in the list, a command that wrongly moved the selection would show.
    AddOrder(QStringLiteral("101"));
    Draw();
    CKDSUser& user = single().GetUser();
    const QStringList ids = Ids(user);
    const QString selected = user.GetView().GetMainOrders().GetSelectedOrderID();
    for (int command : std::initializer_list<int>{CmdMoveUserFocus, CmdMoveUserFocusSecond, CmdTraining,
                                                  CmdTrainingSecond, CmdHelpPageDown, CmdHelpPageUp, CmdTouchOrder,
                                                  CmdTouchItem, 150, 650, 900, -5}) {
        single().ExecuteCommand(command);
        EXPECT_EQ(Ids(user), ids) << command;
        EXPECT_EQ(user.GetView().GetMainOrders().GetSelectedOrderID(), selected) << command;
        EXPECT_EQ(user.GetView().GetScreenMode(), ScreenOrders) << command;
    }
    // The Draw before the loop already sent the first screen mode, so one appearing now would come
    // from a command.
    link.ClearFrames();
    Draw();
    EXPECT_TRUE(link.FramesOf(ControllerCommand::ScreenMode).isEmpty());
}

TEST_F(SingleUserModeTest, StatusRowDigitsTypeTheStationNumberOfATransfer)
{
    AddOrder(QStringLiteral("100"));
    single().ExecuteCommand(CmdTransfer);
    // Each digit is an offset from CmdStatusDigit0 and is appended to the number typed so far: 1,
    // then 2, gives 12. CmdTransfer has to come first to open the input.
    single().ExecuteCommand(CmdStatusDigit0 + 1);
    single().ExecuteCommand(CmdStatusDigit0 + 2);
    EXPECT_TRUE(Draw().contains(QStringLiteral("Input VX#:12")));
}

TEST_F(SingleUserModeTest, TheBumpCommandTakesTheFocusedOrderOff)
{
    AddOrder(QStringLiteral("100"));
    ASSERT_EQ(AddItem(QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("Fries")), 1);
    EXPECT_TRUE(Draw().contains(QStringLiteral("100")));
    single().ExecuteCommand(CmdBump);
    EXPECT_EQ(mode().GetOrderCount(), 0);
    // Checked before the unbump, while the order should be gone from the database as well as from
    // the list.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT orderid FROM orders")).isEmpty());
    single().ExecuteCommand(CmdUnbump);
    EXPECT_EQ(mode().GetOrderCount(), 1);
}
