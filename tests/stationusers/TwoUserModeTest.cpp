/*
 * Runs one station shared by user A (index 0) and user B (index 1) and checks which of the two a
 * layout, item, order, key or command reaches. Each test begins with StartTwo, then acts on the
 * mode through settings, orders, keys or commands, and reads the outcome from the two users, the
 * database or the frames the link collected. Those frames pile up across draws, so a test that
 * counts them clears the link after its set-up draw. Several tests send a command with one user's
 * index while the other has the focus, to show which of the two decides.
 */
#include "ModeFixture.h"

#include "orders/Item.h"
#include "orders/Order.h"
#include "stations/ControllerFrame.h"
#include "stations/KeyCommand.h"

#include <gtest/gtest.h>

namespace {

class TwoUserModeTest : public ModeFixture {
protected:
    void SetUp() override
    {
        ModeFixture::SetUp();
        // A fatal failure here keeps the test body from running, so no test draws to a link that
        // isn't ready.
        ASSERT_TRUE(link.IsReady());
    }

    // Parking confirmation is off, so CmdParkOrder parks within the one command instead of waiting
    // for an answer. The edit runs last and can therefore override that default too.
    void StartTwo(const std::function<void(CVXSetting&)>& edit = {})
    {
        Start(1, [&](CVXSetting& setting) {
            setting.SetStationOptionBool(StationOptions::kConfirmPark, false);
            // The default argument is an empty function, and calling one would throw.
            if (edit)
                edit(setting);
        });
    }
    CKDSUser& userA() { return two().GetUser(0); }
    CKDSUser& userB() { return two().GetUser(1); }

    // Text frames that wrote the text.
    int TextFramesWith(const QByteArray& text) const
    {
        int count = 0;
        // Counts frames, not occurrences: a frame holding the text twice adds one, and a text
        // spread over two frames adds nothing.
        for (const HostFrame& frame : link.FramesOf(ControllerCommand::Text))
            count += frame.payload.contains(text) ? 1 : 0;
        return count;
    }
};

// One layout to try: A's share, the split method (1 side by side, 0 stacked) and the view
// rectangle expected for each user. Edges are inclusive, as in the first case, where A ends at
// column 39 and B starts at 40.
struct SplitCase {
    const char* name;
    int aSize;
    int split;
    KDSRect a;
    KDSRect b;
};

} // namespace

TEST_F(TwoUserModeTest, TheScreenIsSplitByTheSharesAndTheMethod)
{
    StartTwo();
    const SplitCase cases[] = {
        {"half, side by side", 0, 1, {0, 2, 39, 24}, {40, 2, 79, 24}},
        {"three quarters for A", 4, 1, {0, 2, 59, 24}, {60, 2, 79, 24}},
        {"invalid share halves", 9, 1, {0, 2, 39, 24}, {40, 2, 79, 24}},
        {"half, stacked", 0, 0, {1, 1, 79, 12}, {1, 13, 79, 24}},
    };
    for (const SplitCase& c : cases) {
        // Loaded anew for each case, so a share or method set for one doesn't carry over into the
        // next.
        CVXSetting setting = LoadStation(Station);
        setting.SetScreenSize(SettingUserIndex::A, c.aSize);
        setting.SetScreenSize(SettingUserIndex::B, 0);
        setting.SetSplitScreenMethod(c.split);
        // The same running mode is laid out again each time, so every case after the first also
        // shows that the previous split is fully replaced.
        two().Layout(2, &setting, 0, 0, 0, 0);
        EXPECT_EQ(userA().GetViewRect(), c.a) << c.name;
        EXPECT_EQ(userB().GetViewRect(), c.b) << c.name;
        // Side by side, the names take row 1 and the views start at row 2. Stacked, the names
        // stand upright in column 0 and the views start at column 1.
        if (c.split == 1) {
            EXPECT_EQ(userA().GetNameBox().GetY(), 1) << c.name;
            EXPECT_EQ(userB().GetNameBox().GetY(), 1) << c.name;
        } else {
            EXPECT_EQ(userA().GetNameBox().GetX(), 0) << c.name;
            EXPECT_EQ(userB().GetNameBox().GetX(), 0) << c.name;
            EXPECT_EQ(userB().GetNameBox().GetY(), 13) << c.name;
            EXPECT_TRUE(userA().GetNameText().IsVertical()) << c.name;
        }
    }
}

TEST_F(TwoUserModeTest, ItemsGoToTheScreenTheyBelongTo)
{
    StartTwo();
    ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Salad"), QStringLiteral("Main")));
    ASSERT_TRUE(db.SetItemScreen(QStringLiteral("Main"), QStringLiteral("Salad"), 0));
    ASSERT_EQ(db.GetItemScreen(QStringLiteral("Main"), QStringLiteral("Salad")), 0);
    AddOrder(QStringLiteral("100"));
    // The item's own screen wins over the filter.
    EXPECT_EQ(AddItem(QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("Salad"), 1), 1);
    EXPECT_TRUE(userB().HasItem(QStringLiteral("100"), QStringLiteral("1")));
    EXPECT_FALSE(userA().HasItem(QStringLiteral("100"), QStringLiteral("1")));
    // This item names no screen of its own, so the filter's screen 0 decides and it lands with A.
    EXPECT_EQ(AddItem(QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("Salad")), 1);
    EXPECT_TRUE(userA().HasItem(QStringLiteral("100"), QStringLiteral("2")));

    // No screen anywhere and no user holding the order: nothing stored.
    EXPECT_EQ(AddItem(QStringLiteral("404"), QStringLiteral("3"), QStringLiteral("Soup")), -1);
    EXPECT_TRUE(Rows(QStringLiteral("SELECT itemid FROM items WHERE orderid = '404'")).isEmpty());
}

TEST_F(TwoUserModeTest, AReceivedOrderIsSplitByScreenWithoutSeparators)
{
    StartTwo();
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Drinks"), 0, 7));
    ASSERT_TRUE(db.SetCategoryScreen(QStringLiteral("Drinks"), 1));
    auto order = std::make_unique<COrder>();
    order->SetID(QStringLiteral("300"));
    const auto add = [&](const QString& id, const QString& name, const QString& category, bool separator) {
        CItemXml record;
        record.ID = id;
        record.Name = name;
        record.Category = category;
        record.Quantity = 1;
        std::unique_ptr<CItem> item = CItem::FromXml(record);
        item->SetSeparatorLine(separator);
        order->GetItems().AppendLine(std::move(item));
    };
    // The order holds only a separator at this point, and a separator alone gives neither user
    // anything to show.
    add(QStringLiteral("3"), QStringLiteral("-----"), QStringLiteral("Main"), true);
    // Nothing for either user: refused, and the sender keeps the whole order.
    EXPECT_FALSE(mode().ReceiveOrder(order));
    // Must be fatal, because the next line dereferences the pointer. ReceiveOrder empties it only
    // when it accepts the order.
    ASSERT_TRUE(order);
    EXPECT_EQ(order->GetItemCount(), 1);
    EXPECT_EQ(mode().FindOrder(QStringLiteral("300")), nullptr);

    add(QStringLiteral("1"), QStringLiteral("Burger"), QStringLiteral("Main"), false);
    add(QStringLiteral("2"), QStringLiteral("Cola"), QStringLiteral("Drinks"), false);
    EXPECT_TRUE(mode().ReceiveOrder(order));
    EXPECT_FALSE(order);
    // The order now has three lines, the separator among them. Cola follows its category to B,
    // Burger goes to A, and the separator is counted for neither, which makes 2 in total.
    EXPECT_EQ(userA().GetOrderItemCount(QStringLiteral("300")), 1);
    EXPECT_EQ(userB().GetOrderItemCount(QStringLiteral("300")), 1);
    EXPECT_EQ(mode().GetOrderItemCount(QStringLiteral("300")), 2);
}

TEST_F(TwoUserModeTest, AMirrorActionWithoutUserIsIgnored)
{
    StartTwo();
    AddOrder(QStringLiteral("100"));
    COrder* order = mode().FindOrder(QStringLiteral("100"));
    ASSERT_NE(order, nullptr);
    // User -1 stands for nobody, so both lists must keep the order. The same call with user 1 then
    // bumps it for B alone.
    mode().OnMirrorAction(-1, MirrorBumpOrder, QStringLiteral("100"), QString(), order, 0);
    EXPECT_TRUE(userA().IsInMainList(QStringLiteral("100")));
    EXPECT_TRUE(userB().IsInMainList(QStringLiteral("100")));
    mode().OnMirrorAction(1, MirrorBumpOrder, QStringLiteral("100"), QString(), order, 0);
    EXPECT_TRUE(userA().IsInMainList(QStringLiteral("100")));
    EXPECT_FALSE(userB().IsInMainList(QStringLiteral("100")));
}

TEST_F(TwoUserModeTest, AKeyWhileBsMessageBlinksClearsItAndTouchesOnlyB)
{
    StartTwo();
    two().SetFocus(1);
    two().ShowInfoMessage(1, QStringLiteral("Fryer hot"));
    // A's flag is set by hand, so that a key clearing both users' messages would be noticed.
    userA().GetKeyEvent().SetBlinkPending(true);
    EXPECT_TRUE(mode().OnKey(0x35, 1, nullptr));
    EXPECT_FALSE(userB().GetKeyEvent().IsBlinkPending());
    EXPECT_TRUE(userA().GetKeyEvent().IsBlinkPending());
}

TEST_F(TwoUserModeTest, MoveFocusSwitchesUsersAndTheirNameAttribute)
{
    StartTwo([](CVXSetting& setting) {
        // Both names get the same attribute, so the settings give neither user a name that stands
        // out.
        setting.SetScreenNameAttr(SettingUserIndex::A, 0x0102);
        setting.SetScreenNameAttr(SettingUserIndex::B, 0x0102);
    });
    ASSERT_EQ(two().GetFocus(), 0);
    const int focusAttr = userA().GetSettings().focusAttr;
    two().ExecuteCommand(0, CmdMoveUserFocus);
    EXPECT_EQ(two().GetFocus(), 1);
    EXPECT_TRUE(userB().IsFocused());
    EXPECT_FALSE(userA().IsFocused());
    EXPECT_EQ(userB().GetNameText().GetAttribute(), focusAttr);
    two().ExecuteCommand(1, CmdMoveUserFocusSecond);
    EXPECT_EQ(two().GetFocus(), 0);
    EXPECT_EQ(userA().GetNameText().GetAttribute(), focusAttr);
}

TEST_F(TwoUserModeTest, ParkOnBsHalfParksTheFocusedUsersOrder)
{
    StartTwo();
    AddOrder(QStringLiteral("100"));
    ASSERT_EQ(AddItem(QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("Fries"), 0), 1);
    ASSERT_EQ(AddItem(QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("Cola"), 1), 1);
    userA().FocusOrder(QStringLiteral("100"));
    userB().FocusOrder(QStringLiteral("100"));
    // Sent with B's index while the focus is still on A. Both users hold the order and have it
    // selected, so only the focus can explain why A's copy is parked.
    two().ExecuteCommand(1, CmdParkOrder);
    EXPECT_TRUE(userA().IsParked(QStringLiteral("100")));
    EXPECT_FALSE(userB().IsParked(QStringLiteral("100")));
}

TEST_F(TwoUserModeTest, OnlyUserAsFormatChangeChangesTheScreenSize)
{
    StartTwo([](CVXSetting& setting) {
        for (SettingUserIndex user : {SettingUserIndex::A, SettingUserIndex::B}) {
            // The text lists the formats as two digits each, 13 and 05. Both users start on 13, so
            // one format change takes a user to 5.
            setting.SetEnabledPanelFormats(QStringLiteral("1305"), user);
            setting.SetDefaultPanelFormat(13, user);
        }
        setting.SetDvmValue(13, 2);
        setting.SetDvmValue(5, 3);
    });
    Draw();
    link.ClearFrames();
    two().ExecuteCommand(1, CmdChangeFormat);
    EXPECT_EQ(userB().GetView().GetPanelFormat(), 5);
    EXPECT_EQ(userA().GetView().GetPanelFormat(), 13);
    Draw();
    EXPECT_TRUE(link.FramesOf(ControllerCommand::ScreenMode).isEmpty());

    two().ExecuteCommand(0, CmdChangeFormat);
    EXPECT_EQ(userA().GetView().GetPanelFormat(), 5);
    Draw();
    // The link was not cleared after B's change, so a count of one covers both changes: none from
    // B's and one from A's. The display type 3 is the value set above for format 5.
    EXPECT_EQ(link.FramesOf(ControllerCommand::ScreenMode).size(), 1);
    EXPECT_EQ(mode().GetDisplayType(), 3);
}

TEST_F(TwoUserModeTest, APauseSpacesTheTwoUsersDrawsAndOnlyThem)
{
    StartTwo();
    Draw();
    // Taken after the first draw, so pauses made while starting up don't count.
    const size_t before = clock.sleeps().size();
    Draw();
    EXPECT_EQ(clock.sleeps().size(), before + 1) << "one pause, between user B's draw and user A's";
    mode().Draw(&link); // neither user's draw is due within the second
    EXPECT_EQ(clock.sleeps().size(), before + 1);
}

TEST_F(TwoUserModeTest, CommandsWithoutAnEntryDoNothing)
{
    StartTwo();
    AddOrder(QStringLiteral("100"));
    Draw();
    for (int command : std::initializer_list<int>{CmdTraining, CmdHelpPageDown, CmdHelpPageUp, CmdTouchOrder,
                                                  CmdTouchItem}) {
        for (int user : {0, 1}) {
            two().ExecuteCommand(user, command);
            // Checked after each single command, so the printed number names the one that changed
            // the screen, the focus or the order list.
            EXPECT_EQ(two().GetUser(user).GetView().GetScreenMode(), ScreenOrders) << command;
            EXPECT_EQ(two().GetFocus(), 0) << command;
            EXPECT_TRUE(two().GetUser(user).IsInMainList(QStringLiteral("100"))) << command;
        }
    }
}

TEST_F(TwoUserModeTest, ClearingTheMessageActsOnTheFocusedUser)
{
    StartTwo();
    two().ShowInfoMessage(0, QStringLiteral("Fryer hot"));
    ASSERT_TRUE(userA().GetKeyEvent().IsBlinkPending());
    // The message is A's and the command carries B's index. The focus is on A, so A's message is
    // the one cleared.
    two().ExecuteCommand(1, CmdClearBlink);
    EXPECT_TRUE(Draw().indexOf(QStringLiteral("Fryer hot")) < 0);
}

TEST_F(TwoUserModeTest, TheSummaryOfTheFocusedUserHidesTheOther)
{
    StartTwo();
    AddOrder(QStringLiteral("100"));
    ASSERT_EQ(AddItem(QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("Cola"), 1), 1);
    Draw();
    mode().ToggleSummary(0);
    ASSERT_TRUE(userA().IsSummaryMode());
    // Makes B due for a full redraw. Without it, finding no Cola frame could just mean that
    // nothing on B's side had changed.
    userB().RedrawAll();
    link.ClearFrames();
    Draw();
    EXPECT_EQ(TextFramesWith("Cola"), 0);
    mode().ToggleSummary(0);
    link.ClearFrames();
    Draw();
    // B was not told to redraw this time, so leaving the summary must itself bring B's text back.
    EXPECT_GT(TextFramesWith("Cola"), 0);
}
