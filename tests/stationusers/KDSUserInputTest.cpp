/*
 * Drives a user through key taps, typed digits, sort settings, a received order and draw passes.
 * Results are read from the footer, the selected order, the sequence of the main list and the
 * database rows. The tests start from orders 104, 105 and 106 with one item each, so expected
 * lists show at once what was added or moved. A changed option reaches the user through
 * ApplySettings, which therefore follows the writes.
 */
#include "RecordingCellLink.h"
#include "UserKitchenFixture.h"

#include "orders/ItemXml.h"

#include <gtest/gtest.h>

namespace {

// Character code of the digit 0; adding a digit's value gives its key, so 5 is sent as 0x35.
constexpr int kDigit0 = 0x30;

class KDSUserInput : public UserKitchen {
protected:
    void SetUp() override
    {
        UserKitchen::SetUp();
        for (const char* id : {"104", "105", "106"}) {
            AddOrder(id);
            AddItem(id, "1", "Steak", 1);
        }
    }
    void Type(const QString& digits)
    {
        // Each tap must be reported as a numeric key, so number input has to be open before Type
        // is called.
        for (QChar digit : digits)
            EXPECT_EQ(Tap(kDigit0 + digit.digitValue()), CmdNumericKey);
    }
    int PictureWidth() { return user.GetView().GetStatusBar().GetPictureWidth(); }
    void AutoSortBy(int sortBy, int descending)
    {
        // Mode 0 is the automatic sort. Mode, key and direction are written before one
        // ApplySettings, so the user loads them together.
        settings.SetUserOptionInt(SortMode, SettingUserIndex::A, 0);
        settings.SetUserOptionInt(SortBy, SettingUserIndex::A, sortBy);
        settings.SetUserOptionInt(SortDesc, SettingUserIndex::A, descending);
        ApplySettings();
    }
};

} // namespace

TEST_F(KDSUserInput, TypedOrderNumberSelectsThatOrder)
{
    // With this bump-off method the number prompt stands without a key having opened it, and it
    // stays open after Enter.
    settings.SetBumpOffMethod(SettingUserIndex::A, 1);
    ApplySettings();
    EXPECT_EQ(Footer().trimmed(), "Input Order ID:");

    Type("105");
    EXPECT_EQ(Footer().trimmed(), "Input Order ID: 105");
    EXPECT_EQ(Tap(Enter), CmdNumericEnter);
    EXPECT_EQ(Selected(), "105");
    EXPECT_EQ(Footer().trimmed(), "Input Order ID:");

    // An unknown number only clears the input.
    Type("999");
    Tap(Enter);
    EXPECT_EQ(Selected(), "105");
    EXPECT_EQ(Footer().trimmed(), "Input Order ID:");
    EXPECT_TRUE(user.GetKeyEvent().IsNumericInput());
}

TEST_F(KDSUserInput, TransferToADisconnectedStationKeepsTheOrder)
{
    normal->connected = false;
    // The width of the touch pictures tells which set is shown: digits while a number is typed,
    // buttons once the input is closed.
    user.GetView().SetStatusBarTouchPictures(true);
    user.FocusOrder("106");
    EXPECT_EQ(Tap(kKeyT), CmdTransfer);
    EXPECT_EQ(Footer().trimmed(), "Input VX#:");
    EXPECT_EQ(PictureWidth(), CStatusBarInfo::kDigitPictureWidth);
    Type("1");
    EXPECT_EQ(Footer().trimmed(), "Input VX#:1");
    Type("2");
    EXPECT_EQ(Footer().trimmed(), "Input VX#:12");

    // The number 12 is already typed above, so the first round goes straight to Enter. The other
    // two focus 106 again and reopen the input, since Enter closed it.
    for (const char* target : {"12", "6", "0"}) {
        SCOPED_TRACE(target);
        if (QLatin1String(target) != QLatin1String("12")) {
            user.FocusOrder("106");
            Tap(kKeyT);
            Type(target);
        }
        EXPECT_EQ(Tap(Enter), CmdNumericEnter);
        EXPECT_EQ(MainIds(), (QStringList{"104", "105", "106"}));
        // The focus was on 106 before Enter; afterwards the first order is selected, although 106
        // is still in the list.
        EXPECT_EQ(Selected(), "104");
        EXPECT_TRUE(Footer().trimmed().isEmpty());
        EXPECT_EQ(PictureWidth(), CStatusBarInfo::kButtonPictureWidth);
        EXPECT_FALSE(user.GetKeyEvent().IsNumericInput());
    }
    // Looks back over all three rounds: no order was handed to the peer.
    EXPECT_TRUE(normal->Calls().filter("ReceiveOrder").isEmpty());
}

TEST_F(KDSUserInput, ReceivedOrderJoinsTheOrderOfTheSameId)
{
    // A separate list builds the incoming order. RemoveOrder hands over its ownership, which then
    // moves on into ReceiveOrder.
    COrders other;
    other.AddOrder("105", QString());
    CItemXml item;
    item.OrderID = "105";
    item.ID = "7";
    item.Name = "Fries";
    item.Quantity = 2;
    other.AddItem(&item);
    std::unique_ptr<COrder> received = other.RemoveOrder("105");

    EXPECT_TRUE(user.ReceiveOrder(&db, Station, std::move(received)));
    EXPECT_EQ(MainIds(), (QStringList{"104", "105", "106"}));
    // Item 7 joins item 1 under the order already here, so the list keeps a single 105, now with
    // two items, and both have rows.
    EXPECT_EQ(user.GetOrderItemCount("105"), 2);
    EXPECT_EQ(Rows("select itemid from items where orderid = '105' order by itemid"), (QStringList{"1", "7"}));
    EXPECT_FALSE(user.ReceiveOrder(&db, Station, nullptr));
}

TEST_F(KDSUserInput, AutoSortByNumberResortsOnlyWhenAnOrderLandsOutOfPlace)
{
    AutoSortBy(1, 0);
    user.FocusOrder("105");

    // 107 belongs behind 106, where a new order lands anyway, so nothing is sorted and the
    // selection stays.
    AddOrder("107");
    user.EndTransaction();
    EXPECT_EQ(Selected(), "105");

    // 103 lands behind 107, out of place. The sort brings it to the front, and both selection and
    // page go to the first order.
    AddOrder("103");
    user.EndTransaction();
    EXPECT_EQ(MainIds(), (QStringList{"103", "104", "105", "106", "107"}));
    EXPECT_EQ(Selected(), "103");
    EXPECT_EQ(user.GetView().GetCurrentOrderId(), "103");
}

TEST_F(KDSUserInput, SettingsLoadResortsOnAChangedDirectionInAutoOnly)
{
    AutoSortBy(1, 0);
    // Only the direction differs from the call before, and that is enough to turn the list round.
    AutoSortBy(1, 1);
    EXPECT_EQ(MainIds(), (QStringList{"106", "105", "104"}));

    // In mode 1 the direction goes back to ascending, but the list keeps its descending sequence.
    settings.SetUserOptionInt(SortMode, SettingUserIndex::A, 1);
    settings.SetUserOptionInt(SortDesc, SettingUserIndex::A, 0);
    ApplySettings();
    EXPECT_EQ(MainIds(), (QStringList{"106", "105", "104"}));
}

TEST_F(KDSUserInput, SortChoiceSortsOnceAndClosesTheWindow)
{
    const int sortBy = user.GetSettings().sortBy;
    const int descending = user.GetSettings().sortDescending;
    user.ToggleSort();
    // Choice 9 is not accepted and leaves the sort window open.
    user.ChooseSort(nullptr, 0, 9);
    EXPECT_EQ(user.GetView().GetScreenMode(), ScreenSort);
    // Choice 3: order number, descending.
    user.ChooseSort(nullptr, 0, 3);
    EXPECT_EQ(user.GetView().GetScreenMode(), ScreenOrders);
    EXPECT_EQ(MainIds(), (QStringList{"106", "105", "104"}));
    // The choice is not kept.
    EXPECT_EQ(user.GetSettings().sortBy, sortBy);
    EXPECT_EQ(user.GetSettings().sortDescending, descending);
}

TEST_F(KDSUserInput, AutomaticBumpsDefaultToSixtyMinutesAndOff)
{
    const CKDSUser::Settings& s = user.GetSettings();
    // The test writes no option of its own, so a changed default shows here. The minutes have a
    // value even while the automatic bumps are off.
    EXPECT_EQ(s.autoBumpMinutes, 60);
    EXPECT_EQ(s.autoBumpParkedMinutes, 60);
    EXPECT_FALSE(s.autoBumpEnabled);
    EXPECT_FALSE(s.autoBumpParkedEnabled);
    EXPECT_TRUE(s.blinkEnabled);
}

TEST_F(KDSUserInput, DrawRunsOnceASecondOnAControllerAndEveryPassOnACopy)
{
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());
    // The three flags tell whether a draw pass is expected 10 ms into a second, one second later,
    // and again with the clock standing still.
    const struct {
        const char* name;
        int outputMode;
        bool atOnce, afterASecond, again;
    } cases[] = {{"controller", OutputController, false, true, false}, {"copy only", OutputCopy, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.SetOutputMode(c.outputMode);
        user.GetScrollInfo().Clear();
        user.GetScrollInfo().SetPrefix("Scroll");
        user.GetScrollInfo().AddMessage("line");
        // Whether the pass ran shows in the footer: the scroll line fills it.
        const auto ran = [&] {
            // The footer is emptied first, so a line left by an earlier pass cannot count as this
            // one's.
            user.GetView().SetFooterMessage(QString());
            user.Draw(&link, &device, &db, Station, true);
            return Footer().trimmed() == "Scroll line";
        };
        // Uses up a second that may already be due. After 10 ms the next one is not yet due, after
        // 1010 ms it is, and the pass that takes it starts the wait again, so the last one is too
        // early on a controller.
        user.IsSecondElapsed(); // a second starts now
        clock.advance(std::chrono::milliseconds(10));
        EXPECT_EQ(ran(), c.atOnce);
        clock.advance(std::chrono::seconds(1));
        EXPECT_EQ(ran(), c.afterASecond);
        EXPECT_EQ(ran(), c.again);
    }
}
