/*
 * Follows an order through bump, confirmation, history and recall on one station. A bump either
 * removes the order at once or returns false and opens a dialog, whose confirmation then completes
 * it. Finished bumps and recalls leave a bump file and, depending on the station's function,
 * notices to the peer stations. Bumped orders wait in a history for the main list or one for the
 * parked list, from which unbump takes the newest. TakeBumpTypes deletes the files it reads, so
 * each call covers only what happened since the last one.
 */
#include "BumpFixture.h"

#include "orders/OrdersLock.h"

#include <gtest/gtest.h>

namespace {

class KDSUserBump : public BumpFixture {
protected:
    QString DialogOrder() { return user.GetView().GetDialog().GetOrderId(); }
    bool DialogOpen() { return user.GetView().GetScreenMode() == ScreenDialog; }
};

} // namespace

TEST_F(KDSUserBump, NormalStationBumpTellsEveryone)
{
    AddOrderWithItems("A", {"1", "2"});
    // Delivers and forgets the messages from adding the order, so that the count of 1 at the end
    // belongs to the bump.
    window.Delivered();
    window.Clear();

    EXPECT_TRUE(Bump("A"));

    EXPECT_EQ(TakeBumpTypes(), QList<int>{2});
    EXPECT_TRUE(MainIds().isEmpty());
    // The order leaves the live table, while its row in st_orders stays and receives the finish
    // time.
    EXPECT_TRUE(Rows("select orderid from orders where station=3").isEmpty());
    const QStringList finished = Rows("select finish_dt from st_orders where station=3 and orderid='A'");
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished[0].isEmpty() || finished[0] == "<null>");
    EXPECT_EQ(ExpediterEvents(), QStringList{QStringLiteral("OnPrepStationEvent(3,A,%1)").arg(PrepOrderBumped)});
    EXPECT_EQ(MirrorActions(), QStringList{QStringLiteral("OnMirrorAction(0,%1,A,,0)").arg(MirrorBumpOrder)});
    window.Delivered();
    EXPECT_EQ(window.Count(WM_KDS_ORDER_COUNT_CHANGED), 1);
}

TEST_F(KDSUserBump, ExpediterBumpWritesItsTypeAndNoNotice)
{
    mode->SetStationFunction(StationExpediter);
    AddOrderWithItems("A", {"1"});
    EXPECT_TRUE(Bump("A"));
    // An Expediter writes type 4 where a Normal station writes 2.
    EXPECT_EQ(TakeBumpTypes(), QList<int>{4});
    EXPECT_TRUE(ExpediterEvents().isEmpty());
    EXPECT_TRUE(MainIds().isEmpty());
}

TEST_F(KDSUserBump, NoManagerBumpsNothing)
{
    AddOrderWithItems("A", {"1"});
    device.SetManager(nullptr);
    // Without a manager, or without a device to ask for one, the bump is refused before it changes
    // the list or writes a file.
    EXPECT_FALSE(user.BumpOrderById(&device, nullptr, &db, Station, "A", true));
    EXPECT_FALSE(user.BumpOrderById(nullptr, nullptr, &db, Station, "A", true));
    EXPECT_EQ(MainIds(), QStringList{"A"});
    device.SetManager(manager.get());
    EXPECT_TRUE(TakeBumpTypes().isEmpty());
}

TEST_F(KDSUserBump, UnpaidOrderAsksFirst)
{
    Settings().confirmBumpUnpaid = true;
    AddOrderWithItems("A", {"1"});
    // Status 0 makes the order count as unpaid.
    Main().SetStatus("A", 0);

    // False means that the bump is waiting for an answer; the order stays and no file is written
    // yet.
    EXPECT_FALSE(Bump("A"));
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(user.GetView().GetDialog().IsTypeUnpaidBump());
    EXPECT_EQ(DialogOrder(), "A");
    EXPECT_EQ(MainIds(), QStringList{"A"});
    EXPECT_TRUE(TakeBumpTypes().isEmpty());

    // No only closes the box.
    user.CloseConfirmDialog();
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(MainIds(), QStringList{"A"});

    // Yes bumps.
    EXPECT_FALSE(Bump("A"));
    // No order ID is passed, because the dialog remembers the order it asked about.
    user.ConfirmDialog(&device, nullptr, &db, Station);
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(MainIds().isEmpty());
    EXPECT_EQ(TakeBumpTypes(), QList<int>{2});
}

TEST_F(KDSUserBump, OutstandingItemsAskFirst)
{
    struct Case {
        const char* name;
        int function;
        bool bumpItem; // the item was bumped on this station
        bool doneItem; // an Expediter heard the item was done
        bool asks;
    };
    // The station's function decides which flag counts: a Normal station looks at the bumped flag,
    // an Expediter at the done flag. That is why a bumped item still asks in the third case.
    const Case cases[] = {
        {"normal, item open", StationNormal, false, false, true},
        {"normal, item bumped", StationNormal, true, false, false},
        {"expediter, item bumped but not done", StationExpediter, true, false, true},
        {"expediter, item done", StationExpediter, false, true, false},
    };
    Settings().confirmBumpOutstanding = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode->SetStationFunction(c.function);
        AddOrderWithItems("A", {"1"});
        Main().SetStatus("A", 1);
        if (c.bumpItem)
            Main().SetItemBumped("A", "1", true);
        if (c.doneItem)
            Main().SetItemDone("A", "1", true);

        EXPECT_EQ(Bump("A"), !c.asks);
        EXPECT_EQ(DialogOpen(), c.asks);
        EXPECT_EQ(MainIds().contains("A"), c.asks);
        if (c.asks) {
            EXPECT_TRUE(user.GetView().GetDialog().IsTypeOutstandingBump());
            user.ConfirmDialog(&device, nullptr, &db, Station);
            EXPECT_TRUE(MainIds().isEmpty());
        }
        // Drops this round's files and list, since every round adds the same order "A".
        TakeBumpTypes();
        Main().RemoveAll();
    }
}

TEST_F(KDSUserBump, OrderWithoutItemsGoesAtOnceAndIsNotKept)
{
    // Both questions are on, so the missing dialog comes from the order having no items.
    Settings().confirmBumpUnpaid = true;
    Settings().confirmBumpOutstanding = true;
    AddOrder("A");
    EXPECT_TRUE(Bump("A"));
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(MainIds().isEmpty());
    // The order was not put into the history, so there is nothing to bring back.
    Unbump();
    EXPECT_TRUE(MainIds().isEmpty());
}

TEST_F(KDSUserBump, HeldBackItemsWarnInstead)
{
    AddOrderWithItems("A", {"1", "2"});
    user.GetView().GetOrderWindow().GetOrdersShow().PreparationSetting().SetEnabled(true);
    // Item 1 takes longer than item 2, whose start is still held back.
    Main().WithItem("A", "1", [](CItem& item) { item.SetPrepTimeAndFactor(10, 1); });
    // The order needs 10 and this item 2, so its start is due 10 - 2 = 8 after the order's. The
    // clock has not moved, so the item is still pending.
    Main().WithItem("A", "2", [](CItem& item) { item.SetPrepTimeAndFactor(2, 1); });
    Main().WithOrder("A", [](COrder& order) { order.SetOrderPrepTime(10); });
    ASSERT_TRUE(Main().IsPreparationPending("A", false, false));

    // The fixture has switched both confirmations off, so this dialog can only be the warning
    // about held-back items.
    EXPECT_FALSE(Bump("A"));
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(DialogOrder(), "A");
    EXPECT_TRUE(user.GetKeyEvent().IsBlinkPending());
    EXPECT_EQ(MainIds(), QStringList{"A"});
}

TEST_F(KDSUserBump, UnbumpBringsTheNewestBackSelected)
{
    KeepListAsItComes();
    for (const char* id : {"A", "B", "C"})
        AddOrderWithItems(id, {"1"});
    // B leaves index 1, which moves C from index 2 to 1, and C is then bumped from there. Undone
    // in reverse order, each goes back to index 1: first A, C and then A, B, C.
    EXPECT_TRUE(Bump("B"));
    EXPECT_TRUE(Bump("C"));
    TakeBumpTypes();
    // Forgets the calls made by the bumps, so the exact comparisons below see only the recall.
    expediter->ClearCalls();
    normal->ClearCalls();

    Unbump();
    EXPECT_EQ(MainIds(), (QStringList{"A", "C"}));
    EXPECT_EQ(Main().GetSelectedOrderID(), "C");
    // A recall on a Normal station writes type 6.
    EXPECT_EQ(TakeBumpTypes(), QList<int>{6});
    EXPECT_EQ(Rows("select orderid from orders where station=3 order by orderid"), (QStringList{"A", "C"}));
    EXPECT_EQ(ExpediterEvents(), QStringList{QStringLiteral("OnPrepStationEvent(3,C,%1)").arg(PrepOrderRecalled)});
    EXPECT_EQ(MirrorActions(), QStringList{QStringLiteral("OnMirrorAction(0,%1,C,,0)").arg(MirrorRecallOrder)});

    // B was at index 1 and comes back there.
    Unbump();
    EXPECT_EQ(MainIds(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Main().GetSelectedOrderID(), "B");
}

TEST_F(KDSUserBump, UnbumpAppendsWhenTheListGotShorter)
{
    KeepListAsItComes();
    for (const char* id : {"A", "B", "C"})
        AddOrderWithItems(id, {"1"});
    EXPECT_TRUE(Bump("C"));
    // C was bumped from index 2, but only B is left now. Index 2 lies past the end of a list of
    // one, so C is appended.
    Main().RemoveOrder("A");
    Unbump();
    EXPECT_EQ(MainIds(), (QStringList{"B", "C"}));
}

TEST_F(KDSUserBump, ExpediterRecallWritesItsType)
{
    mode->SetStationFunction(StationExpediter);
    AddOrderWithItems("A", {"1"});
    EXPECT_TRUE(Bump("A"));
    TakeBumpTypes();
    Unbump();
    // An Expediter recall writes type 8 instead of 6.
    EXPECT_EQ(TakeBumpTypes(), QList<int>{8});
    EXPECT_EQ(MainIds(), QStringList{"A"});
}

TEST_F(KDSUserBump, UnbumpTakesTheParkedHistoryLast)
{
    AddOrderWithItems("M", {"1"});
    AddOrderWithItems("P", {"1"});
    user.ParkOrder(&device, &db, Station, "P", false);
    // Bumping from the parked list puts P into the parked history, apart from the one M enters
    // next.
    EXPECT_TRUE(user.BumpOrder(&device, nullptr, &db, Station, &Parked(), "P", true));
    EXPECT_TRUE(Bump("M"));
    expediter->ClearCalls();
    normal->ClearCalls();

    Unbump();
    EXPECT_EQ(MainIds(), QStringList{"M"});
    EXPECT_FALSE(Parked().HasOrder("P"));

    // With the main history empty, unbump turns to the parked one. P returns to the parked list,
    // not the main list, and the peers hear of a restore instead of a recall.
    Unbump();
    EXPECT_TRUE(Parked().HasOrder("P"));
    EXPECT_EQ(MainIds(), QStringList{"M"});
    EXPECT_TRUE(ExpediterEvents().contains(QStringLiteral("OnPrepStationEvent(3,P,%1)").arg(PrepOrderRestored)));
    EXPECT_TRUE(MirrorActions().contains(QStringLiteral("OnMirrorAction(0,%1,P,,0)").arg(MirrorRestoreOrder)));
}

TEST_F(KDSUserBump, EmptyHistoriesWriteNothing)
{
    Unbump();
    EXPECT_TRUE(TakeBumpTypes().isEmpty());
    EXPECT_TRUE(ExpediterEvents().isEmpty());
    EXPECT_TRUE(MirrorActions().isEmpty());
    // With nothing in the history, the restore returns null.
    EXPECT_EQ(user.RestoreOrder(&device, &db, Station, QString(), true), nullptr);
}

TEST_F(KDSUserBump, HistoryKeepsMaxBckupDelEntries)
{
    struct Case {
        int setting;
        int kept;
    };
    // A setting of 0 or below falls back to a history that holds at least ten; ten bumps cannot
    // show whether it holds more.
    for (const Case c : {Case{9, 9}, Case{0, 10}, Case{-3, 10}}) {
        SCOPED_TRACE(c.setting);
        CVXSetting settings = LoadStation(Station);
        settings.SetMaxBackupDeleted(c.setting, SettingUserIndex::A);
        LoadScreenSettings(settings);
        for (int i = 0; i < 10; ++i) {
            AddOrderWithItems(QString::number(i), {"1"});
            ASSERT_TRUE(Bump(QString::number(i)));
        }
        // Ten calls empty the history for the next case too; with a setting of 9 the last one
        // finds nothing and changes nothing.
        for (int i = 0; i < 10; ++i)
            Unbump();
        EXPECT_EQ(MainIds().size(), c.kept);
        // The oldest is the one dropped.
        EXPECT_EQ(MainIds().contains("0"), c.kept == 10);
        Main().RemoveAll();
    }
}

TEST_F(KDSUserBump, BumpOffCountsFromTheCurrentOrder)
{
    KeepListAsItComes();
    for (int i = 0; i < 8; ++i)
        AddOrderWithItems(QString::number(i), {"1"});
    Main().SetCurrentID("4");

    // The current order "4" is at index 4, so an offset of 2 reaches index 6, which holds "6".
    EXPECT_TRUE(user.BumpOffNumber(&device, nullptr, &db, Station, 2));
    EXPECT_FALSE(MainIds().contains("6"));
    EXPECT_EQ(MainIds().size(), 7);

    // Index 4 + 5 = 9 lies past the last index, 6, of the seven orders left, so nothing is bumped.
    user.BumpOffNumber(&device, nullptr, &db, Station, 5);
    EXPECT_EQ(MainIds().size(), 7);
}

TEST_F(KDSUserBump, BumpKeyBumpsTheSelectedOrder)
{
    AddOrderWithItems("A", {"1"});
    AddOrderWithItems("B", {"1"});
    Main().SetSelectedOrderID(QString());
    // The result is true even though no order is selected and none goes, so it does not tell
    // whether an order was bumped.
    EXPECT_TRUE(user.BumpFocused(&device, nullptr, &db, Station, 0));
    EXPECT_EQ(MainIds().size(), 2);

    Main().SetSelectedOrderID("B");
    EXPECT_TRUE(user.BumpFocused(&device, nullptr, &db, Station, 0));
    EXPECT_EQ(MainIds(), QStringList{"A"});
}

TEST_F(KDSUserBump, ParkedWindowBumpsItsSelectionOrRestoresTheNewest)
{
    AddOrderWithItems("P", {"1"});
    user.ParkOrder(&device, &db, Station, "P", false);
    expediter->ClearCalls();
    // The window's input text is what selects the order to bump.
    user.GetView().GetParkedWindow().SetInputText("P");

    user.BumpParkedSelection(&device, &db, Station);
    EXPECT_FALSE(Parked().HasOrder("P"));
    EXPECT_TRUE(user.GetView().GetParkedWindow().GetInputText().isEmpty());
    EXPECT_EQ(ExpediterEvents(), QStringList{QStringLiteral("OnPrepStationEvent(3,P,%1)").arg(PrepParkedOrderBumped)});
    EXPECT_EQ(MirrorActions(), QStringList{QStringLiteral("OnMirrorAction(0,%1,P,,0)").arg(MirrorBumpParkedOrder)});
    EXPECT_EQ(TakeBumpTypes(), QList<int>{2});

    // The first call cleared the input text. With no selection, the same call restores the newest
    // order of the parked history to the parked list and writes the recall type 6.
    user.BumpParkedSelection(&device, &db, Station);
    EXPECT_TRUE(Parked().HasOrder("P"));
    EXPECT_TRUE(MainIds().isEmpty());
    EXPECT_EQ(TakeBumpTypes(), QList<int>{6});
}
