/*
 * Drives one user of a kitchen station through parking and unparking orders, order status prompts
 * and blinking messages. Some tests send keys through Tap, which returns the resulting command;
 * others call the user's methods directly to reach a case without its keys. Results are read back
 * from the main and parked lists, the stored parked flag, the footer and info box, the message
 * files and the calls recorded by two peer devices, expediter and normal. Time moves by advancing
 * the fixture's clock, so scroll and blink steps are exact.
 */
#include "UserKitchenFixture.h"

#include "orders/Item.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Starts each test with orders 1001, 1002 and 1003 in the main list, each holding one Steak, so a
// test can park one and still see neighbours on both sides or at an end.
class KDSUserPark : public UserKitchen {
protected:
    void SetUp() override
    {
        UserKitchen::SetUp();
        for (const char* id : {"1001", "1002", "1003"}) {
            AddOrder(id);
            AddItem(id, "1", "Steak", 1);
        }
    }
    // Parks by direct call, without focusing the order or pressing a key, for tests in which
    // parking is only the starting point.
    void Park(const QString& id) { user.ParkOrder(&device, &db, Station, id, true); }
    // Looks the label up in the user's own keyboard, so the expected footer text follows the key
    // names in use instead of fixed strings.
    QString StatusKeyName(int n)
    {
        return user.GetKeyEvent().Keyboard().GetKeyNameByCode(kNumpad0 + n);
    }
};

} // namespace

TEST_F(KDSUserPark, ParkKeyMovesTheSelectedOrderAsideAndTellsThePeers)
{
    user.FocusOrder("1002");
    EXPECT_EQ(Tap(kKeyP), CmdParkOrder);

    EXPECT_EQ(MainIds(), (QStringList{"1001", "1003"}));
    EXPECT_FALSE(user.GetView().IsOrderOnPage("1002"));
    EXPECT_EQ(ParkedIds(), QStringList{"1002"});
    EXPECT_EQ(ParkedFlag("1002"), "T");
    // The two peers learn of the same park by different routes: the expediter by a preparation
    // event, the normal station by a mirror action.
    EXPECT_TRUE(expediter->Heard(QStringLiteral("OnPrepStationEvent(0,1002,%1)").arg(PrepOrderParked)));
    EXPECT_TRUE(normal->Heard(QStringLiteral("OnMirrorAction(0,%1,1002,,0)").arg(MirrorParkOrder)));
}

TEST_F(KDSUserPark, ConfirmedParkingAsksFirstAndNoKeepsTheOrder)
{
    confirmParking = true;
    user.FocusOrder("1002");
    Tap(kKeyP);
    ASSERT_EQ(user.GetView().GetScreenMode(), ScreenDialog);
    EXPECT_TRUE(user.GetView().GetDialog().IsTypePark());
    EXPECT_EQ(Tap(kKeyX), CmdDialogNo);
    EXPECT_EQ(user.GetView().GetScreenMode(), ScreenOrders);
    EXPECT_EQ(MainIds(), (QStringList{"1001", "1002", "1003"}));
    // Only "T" means parked here; the check accepts whatever else the flag holds for an order that
    // has not been parked.
    EXPECT_NE(ParkedFlag("1002"), "T");
    EXPECT_TRUE(expediter->Calls().isEmpty());

    // Answering No left 1002 selected, so P asks about the same order again without another
    // FocusOrder, and Yes then parks it.
    Tap(kKeyP);
    EXPECT_EQ(Tap(kKeyY), CmdDialogYes);
    EXPECT_EQ(ParkedIds(), QStringList{"1002"});
    EXPECT_EQ(ParkedFlag("1002"), "T");
}

TEST_F(KDSUserPark, NothingSelectedParksNothing)
{
    // An empty id leaves no order selected, so the direct call below has nothing to act on even
    // though three orders are in the list.
    user.GetView().GetMainOrders().SetSelectedOrderID(QString());
    user.ParkFocusedOrder(&device, &db, Station, false);
    EXPECT_TRUE(ParkedIds().isEmpty());
}

TEST_F(KDSUserPark, ParkedWindowRowSelectsOnTheFirstPressAndUnparksOnTheSecond)
{
    // Eleven parked orders fill a page of ten and one more; the window keeps
    // its page.
    const struct {
        const char* name;
        int parked;
        bool secondPage;
        // Rows count from the top of the shown page. With 3 and 4, key 3 selects 5-P03, key 4
        // moves the selection to 5-P04 and a second 4 unparks it. With equal rows the first press
        // selects and the next unparks.
        int firstRow;
        int secondRow;
    } cases[] = {{"first page", 5, false, 3, 4}, {"second page of eleven", 11, true, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.ClearOrders();
        QStringList ids;
        for (int i = 0; i < c.parked; ++i) {
            // The count in front keeps the ids of the two cases apart, and the number is padded to
            // two digits, giving 5-P00 to 5-P04 and 11-P00 to 11-P10.
            ids << QStringLiteral("%1-P%2").arg(c.parked).arg(i, 2, 10, QLatin1Char('0'));
            AddOrder(ids.last());
            AddItem(ids.last(), "1", "Soup", 1);
            Park(ids.last());
        }
        // M stays in the main list, so finding idB selected after the unpark shows a choice
        // between two orders. The peers' calls are cleared afterwards, since the parks above were
        // recorded too.
        AddOrder("M");
        expediter->ClearCalls();
        normal->ClearCalls();
        user.ToggleParkedWindow();
        CKDSParkedOrderWindow& window = user.GetView().GetParkedWindow();
        if (c.secondPage)
            window.PageDown();
        // The first index turns a row into a list position: after PageDown it is 10, so row 0 of
        // the second page is ids[10], 11-P10.
        const int first = window.GetFirstIndex();
        ASSERT_EQ(first, c.secondPage ? 10 : 0);
        const QString idA = ids[first + c.firstRow];
        const QString idB = ids[first + c.secondRow];

        // 0x30 is the code of the character 0, so row 3 is sent as the digit key 3 of the main
        // keyboard.
        Tap(0x30 + c.firstRow);
        EXPECT_EQ(window.GetInputText(), idA);
        if (c.secondRow != c.firstRow) {
            Tap(0x30 + c.secondRow);
            EXPECT_EQ(window.GetInputText(), idB);
        }
        // Moving the selection must leave the parked list at its full size; only the repeated
        // press below takes an order out.
        EXPECT_EQ(ParkedIds().size(), c.parked);

        Tap(0x30 + c.secondRow);
        EXPECT_EQ(user.GetView().GetScreenMode(), ScreenOrders);
        EXPECT_FALSE(ParkedIds().contains(idB));
        EXPECT_TRUE(MainIds().contains(idB));
        EXPECT_EQ(Selected(), idB);
        EXPECT_EQ(ParkedFlag(idB), "F");
        EXPECT_TRUE(expediter->Heard(QStringLiteral("OnPrepStationEvent(0,%1,%2)").arg(idB).arg(PrepOrderUnparked)));
        EXPECT_TRUE(normal->Heard(QStringLiteral("OnMirrorAction(0,%1,%2,,0)").arg(MirrorUnparkOrder).arg(idB)));
    }
}

TEST_F(KDSUserPark, RowsPastTheListDoNothing)
{
    Park("1001");
    user.ToggleParkedWindow();
    // One parked order makes row 0 the sole valid row. Rows 1 and 9 lie on the page but past the
    // list, while -1 and 10 lie outside the ten rows altogether.
    for (int row : {-1, 1, 9, 10})
        EXPECT_EQ(user.SelectParkedEntry(&device, &db, Station, row), nullptr) << row;
    EXPECT_TRUE(user.GetView().GetParkedWindow().GetInputText().isEmpty());
}

TEST_F(KDSUserPark, UnparkSelectsTheOrderAndRestartsItsAgeWithAutomaticBumps)
{
    settings.SetUserOptionBool(AutoBumpOn, SettingUserIndex::A, true);
    ApplySettings();
    Park("1002");
    // Without these five minutes the received time could equal the current time even if unparking
    // had not restarted it.
    clock.advance(std::chrono::minutes(5));
    expediter->ClearCalls();

    EXPECT_TRUE(user.UnparkOrder(&device, &db, Station, "1002"));
    EXPECT_EQ(Selected(), "1002");
    EXPECT_EQ(ParkedFlag("1002"), "F");
    EXPECT_EQ(user.GetView().GetMainOrders().GetReceivedTime("1002"), clock.now());
    EXPECT_TRUE(expediter->Calls().isEmpty());
    // The order has left the parked list, so a second unpark finds nothing and reports false.
    EXPECT_FALSE(user.UnparkOrder(&device, &db, Station, "1002"));
}

TEST_F(KDSUserPark, StatusPromptScrollsTheBoundKeysAndTheSecondKeyAnswers)
{
    BindTwoStatusKeys();
    ApplySettings();
    const QString first = StatusKeyName(0) + "-Waiting";
    const QString second = StatusKeyName(1) + "-Processing";

    // A status key without a prompt does nothing.
    EXPECT_EQ(Tap(kNumpad0), NoCommand);
    // The same key number that answers a prompt later returns 0 here, because no order is waiting
    // for a status yet.
    EXPECT_EQ(user.SetStatusFromKey(&device, 0), 0);

    user.PromptOrderStatus(&device, 0, "1001", 3);
    EXPECT_EQ(user.GetPendingStatusOrderId(), "1001");
    EXPECT_EQ(Footer(), "Enter 1001 status: " + first + " " + second);
    // A step once more than 800 ms have passed.
    clock.advance(std::chrono::milliseconds(CScrollInfo::kStepMs));
    user.DrawScrollLine();
    EXPECT_EQ(Footer(), "Enter 1001 status: " + first + " " + second);
    // At exactly kStepMs the text stood still; this one extra millisecond passes the limit, and
    // the first entry moves behind the second.
    clock.advance(std::chrono::milliseconds(1));
    user.DrawScrollLine();
    EXPECT_EQ(Footer(), "Enter 1001 status: " + second + " " + first);

    EXPECT_EQ(Tap(kNumpad0 + 1), CmdOrderStatus0 + 1);
    EXPECT_TRUE(ReadMessageFile("Status1001_0.xml").contains("<KitchenStatus>Processing</KitchenStatus>"));
    // The answer ends the prompt: both the footer text and the pending order id must go, or a
    // later status key would still have an order to answer for.
    EXPECT_TRUE(Footer().trimmed().isEmpty());
    EXPECT_TRUE(user.GetPendingStatusOrderId().isEmpty());
}

TEST_F(KDSUserPark, StatusPromptForAParkedOrderAnswersParkedAtOnce)
{
    BindTwoStatusKeys();
    ApplySettings();
    Park("1003");
    // Both status keys are bound, yet no prompt stays open: the parked state itself is the answer
    // and is written without a key press.
    user.PromptOrderStatus(&device, 0, "1003", 3);
    EXPECT_TRUE(ReadMessageFile("Status1003_0.xml").contains("<KitchenStatus>Parked</KitchenStatus>"));
    EXPECT_TRUE(user.GetPendingStatusOrderId().isEmpty());
    EXPECT_TRUE(Footer().trimmed().isEmpty());
}

TEST_F(KDSUserPark, StatusPromptWithoutBoundKeysNeverOpens)
{
    settings.SetOrderStatusKeysEnabled(0, SettingUserIndex::A);
    ApplySettings();
    user.PromptOrderStatus(&device, 0, "1001", 3);
    EXPECT_TRUE(user.GetPendingStatusOrderId().isEmpty());
    // An empty folder shows that the prompt was dropped, not answered with some default status.
    EXPECT_TRUE(QDir(path("msg")).entryList(QDir::Files).isEmpty());
}

TEST_F(KDSUserPark, InformationBlinksUntilAnyKeyAndBeepsOnce)
{
    settings.SetUserOptionBool(BeepOnOrder, SettingUserIndex::A, true);
    settings.SetUserOptionBool(BeepOnPrompt, SettingUserIndex::A, true);
    ApplySettings();
    // Beeps are counted from here, so any already pending do not disturb the check that the
    // message adds exactly one with both beep options on.
    const int beeps = user.GetView().GetPendingBeeps();

    user.ShowInfoMessage("Table 5 waits", 3);
    EXPECT_EQ(user.GetView().GetPendingBeeps(), beeps + 1);
    EXPECT_TRUE(user.GetView().IsBlinkShown());
    user.DrawBlinkLine();
    const QString shown = InfoBox().trimmed();
    clock.advance(std::chrono::milliseconds(CBlinkInfo::kStepMs + 1));
    user.DrawBlinkLine();
    const QString next = InfoBox().trimmed();
    // The set ignores which phase comes first: one drawing must show the text and the other a
    // blank, whichever way the blink starts.
    EXPECT_EQ((QSet<QString>{shown, next}), (QSet<QString>{"Table 5 waits", ""}));

    EXPECT_EQ(Tap(kKeyN), CmdClearBlink);
    EXPECT_TRUE(InfoBox().trimmed().isEmpty());
    EXPECT_FALSE(user.GetView().IsBlinkShown());
    EXPECT_FALSE(user.GetBlinkInfo().HasText());
}

TEST_F(KDSUserPark, ClearingOverTheMoreItemsBoxReleasesTheHeldBackItems)
{
    user.GetView().GetOrderWindow().GetOrdersShow().PreparationSetting().SetEnabled(true);
    AddItem("1001", "2", "Salad", 1);
    COrders& main = user.GetView().GetMainOrders();
    main.WithOrder("1001", [](COrder& order) {
        order.GetItemAt(0)->SetPrepTimeAndFactor(10, 1);
        order.GetItemAt(1)->SetPrepTimeAndFactor(4, 1);
        order.SetOrderPrepTime(12);
    });
    // The order's time of 12 exceeds the items' 10 and 4. This check confirms that something is
    // held back, without which the release below would prove nothing.
    ASSERT_TRUE(main.IsPreparationPending("1001", false, false));
    user.GetView().ShowMessageDialog("More items for this order", "Warning", "1001");
    user.ShowInfoMessage("Table 5 waits", 3);

    // One key has to clear the blinking message, close the box beneath it and release the items of
    // the order named in the box.
    Tap(kKeyN);
    EXPECT_FALSE(main.IsPreparationPending("1001", false, false));
    EXPECT_EQ(user.GetView().GetScreenMode(), ScreenOrders);
    EXPECT_TRUE(user.GetView().GetDialog().GetOrderId().isEmpty());
}
