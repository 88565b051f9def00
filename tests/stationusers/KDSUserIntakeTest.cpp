/*
 * Exercises the calls by which orders and items enter, change and leave a user's list, and the
 * bump statistics that follow from finished orders. Changes are checked in the list in memory and
 * in the database rows of station 3, user 0, which must stay in step. Copies of what changed
 * collect in the changes object, so a test clears it before the step it wants to observe. Waiting
 * times come from moving the fixture's clock by hand.
 */
#include "UserFixture.h"

#include "orders/Item.h"
#include "orders/OrdersLock.h"

#include <gtest/gtest.h>

namespace {

class KDSUserIntake : public UserFixture {
protected:
    // Current quantity of an item in the list and in its row.
    QString Quantities(const QString& orderId, const QString& itemId)
    {
        const QStringList rows = Rows(QStringLiteral("select qty from items where station=3 and user=0 "
                                                     "and orderid='%1' and itemid='%2'")
                                          .arg(orderId, itemId));
        // Gives the list's quantity, a slash, then the row's: 1/1 when both agree. A missing row
        // leaves the right side empty, and several rows would show separated by commas.
        return QStringLiteral("%1/%2").arg(user.GetItemDetails(orderId, itemId)).arg(rows.join(','));
    }
    int ChangeOf(const QString& orderId, const QString& itemId)
    {
        // The fallback -99 sets a missing copy apart from one whose removed quantity is 0.
        return changes.GetCopies()
            .WithItem(orderId, itemId, [](const CItem& copy) { return copy.GetRemovedQty(); })
            .value_or(-99);
    }
    int Void(const QString& orderId, const QString& name, int quantity, const QStringList& condiments = {})
    {
        CItemXml item;
        item.OrderID = orderId;
        // With the id -1 the item is looked up by name and condiments, not by id. The result is 1
        // when a match was found and 0 when there was none.
        item.ID = QStringLiteral("-1");
        item.Name = name;
        item.Quantity = quantity;
        for (const QString& text : condiments) {
            CCondimentXml condiment;
            condiment.Name = text;
            item.Condiments.push_back(condiment);
        }
        return user.VoidItem(&db, Station, &changes, &item, false);
    }
};

} // namespace

TEST_F(KDSUserIntake, OrdersAppendOnceAndEveryArrivalBeepsAndIsRecorded)
{
    // With the rush limit off, every arrival beeps. The third of the three beeps expected below
    // comes from A arriving a second time.
    user.GetSettings().beepRushOnly = false;
    EXPECT_EQ(AddOrder("A"), 1);
    EXPECT_EQ(AddOrder("B"), 1);
    EXPECT_EQ(MainIds(), (QStringList{"A", "B"}));
    EXPECT_EQ(user.GetView().GetCurrentOrderId(), "A");

    // Cleared so that the copy of A found at the end can only come from the repeated arrival,
    // which adds neither a list entry nor a row.
    changes.Clear();
    EXPECT_EQ(AddOrder("A"), 1);
    EXPECT_EQ(MainIds(), (QStringList{"A", "B"}));
    EXPECT_EQ(Rows("select orderid from orders where station=3 and user=0 order by orderid"),
              (QStringList{"A", "B"}));
    EXPECT_EQ(user.GetView().GetPendingBeeps(), 3);
    EXPECT_TRUE(changes.GetCopies().HasOrder("A"));
}

TEST_F(KDSUserIntake, ItemWritesItsRowAndTheOrderCounters)
{
    AddOrder("A");
    // The result is the item's place counted from zero, or -1 when the order is not in the list.
    EXPECT_EQ(AddItem("A", "1", "Burger", 2), 0);
    EXPECT_EQ(AddItem("A", "2", "Fries", 1), 1);
    EXPECT_EQ(AddItem("Z", "1", "Burger", 1), -1);
    EXPECT_EQ(Rows("select orderid, itemid, name, qty from items where station=3 and user=0 order by itemid"),
              (QStringList{"A|1|Burger|2", "A|2|Fries|1"}));
    // One counter row per order, holding 2 for A; the refused item for Z leaves none.
    EXPECT_EQ(Rows("select orderid, itemcount from itemscnt where station=3 and user=0"), QStringList{"A|2"});
    EXPECT_TRUE(user.HasItem("A", "2"));
    EXPECT_EQ(user.GetOrderItemCount("A"), 2);
}

TEST_F(KDSUserIntake, RushOnlyBeepsForTheExactRushType)
{
    // The test depends on the rush limit being on without setting it. The two types differ only in
    // letter case, and just the capital form beeps.
    AddOrder("C", "rush");
    EXPECT_EQ(user.GetView().GetPendingBeeps(), 0);
    AddOrder("D", "RUSH");
    EXPECT_EQ(user.GetView().GetPendingBeeps(), 1);
}

TEST_F(KDSUserIntake, VoidByNameSpreadsOverTheMatchesInOrder)
{
    AddOrder("V");
    AddItem("V", "1", "Fries", 2, {"Salt", "Ketchup"});
    // The spaces around the name and the other sequence of condiments still make this a match for
    // Fries with Salt and Ketchup.
    AddItem("V", "2", " Fries ", 2, {"Ketchup", "Salt"});
    changes.Clear();

    // Three are taken from 2 and 2: the first item gives both of its own and drops to 0, the
    // second gives the one still wanted and keeps 1. The recorded copies carry these shares, 2 and
    // 1.
    EXPECT_EQ(Void("V", "Fries", 3, {"Salt", "Ketchup"}), 1);
    EXPECT_EQ(Quantities("V", "1"), "0/0");
    EXPECT_EQ(Quantities("V", "2"), "1/1");
    EXPECT_EQ(ChangeOf("V", "1"), 2);
    EXPECT_EQ(ChangeOf("V", "2"), 1);

    // The first match is now used up and only the second gives.
    EXPECT_EQ(Void("V", "Fries", 1, {"Ketchup", "Salt"}), 1);
    EXPECT_EQ(Quantities("V", "1"), "0/0");
    EXPECT_EQ(Quantities("V", "2"), "0/0");
}

TEST_F(KDSUserIntake, VoidByNameMatchesNamesAndCondimentsExactly)
{
    struct Case {
        const char* name;
        QString item;
        QStringList condiments;
        int quantity;
        int result;
        QString left;
    };
    // Each case starts from two Fries with Salt and Ketchup, and left is what Quantities reports
    // afterwards. A quantity of 0 or less still returns 1, because the match was found, but takes
    // nothing. Asking for 5 takes the two there are and stops at 0. A repeated condiment counts,
    // so Salt twice does not match.
    const Case cases[] = {
        {"condiments in another order", "Fries", {"Ketchup", "Salt"}, 1, 1, "1/1"},
        {"an extra condiment", "Fries", {"Salt", "Ketchup", "Salt"}, 1, 0, "2/2"},
        {"a missing condiment", "Fries", {"Salt"}, 1, 0, "2/2"},
        {"another letter case", "fries", {"Salt", "Ketchup"}, 1, 0, "2/2"},
        {"a condiment in another case", "Fries", {"salt", "Ketchup"}, 1, 0, "2/2"},
        {"nothing", "Fries", {"Salt", "Ketchup"}, 0, 1, "2/2"},
        {"less than nothing", "Fries", {"Salt", "Ketchup"}, -1, 1, "2/2"},
        {"more than there is", "Fries", {"Salt", "Ketchup"}, 5, 1, "0/0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an order of its own, V1 to V8, so one void cannot affect the next.
        const QString orderId = QStringLiteral("V%1").arg(++n);
        AddOrder(orderId);
        AddItem(orderId, "1", "Fries", 2, {"Salt", "Ketchup"});
        EXPECT_EQ(Void(orderId, c.item, c.quantity, c.condiments), c.result);
        EXPECT_EQ(Quantities(orderId, "1"), c.left);
    }
    EXPECT_EQ(Void("unknown", "Fries", 1), 0);
}

TEST_F(KDSUserIntake, DeleteItemByNamePrefersTheMatchingQuantity)
{
    AddOrder("S");
    AddItem("S", "1", "Soda", 1);
    AddItem("S", "2", "Soda", 2);
    AddItem("S", "3", "Soda", 2);
    // Item 1 comes first by name but holds 1. Items 2 and 3 both hold the wanted 2, and the
    // earlier of them goes.
    EXPECT_TRUE(user.DeleteItem(&db, Station, &changes, "S", "-1", "Soda", 2, false));
    EXPECT_FALSE(user.HasItem("S", "2"));
    EXPECT_EQ(Rows("select itemid from items where orderid='S' order by itemid"), (QStringList{"1", "3"}));

    // No item of that quantity: the first of the name.
    EXPECT_TRUE(user.DeleteItem(&db, Station, &changes, "S", "-1", "Soda", 7, false));
    // Quantity 7 matches neither of the items left, so item 1, the first Soda, went.
    EXPECT_EQ(Rows("select itemid from items where orderid='S' order by itemid"), QStringList{"3"});
    EXPECT_FALSE(user.DeleteItem(&db, Station, &changes, "S", "-1", "Cola", 2, false));
}

TEST_F(KDSUserIntake, DeleteOrderKeepsAnOrderWithItemsForRecall)
{
    AddOrder("A");
    AddItem("A", "1", "Burger", 1);
    AddOrder("E");
    EXPECT_EQ(user.DeleteOrder(&db, Station, &changes, "A", false, true), 1);
    EXPECT_EQ(user.DeleteOrder(&db, Station, &changes, "E", false, true), 1);
    // The order is already gone, so the second deletion reports 0.
    EXPECT_EQ(user.DeleteOrder(&db, Station, &changes, "E", false, true), 0);

    COrders& main = user.GetView().GetMainOrders();
    EXPECT_EQ(main.GetCount(), 0);
    // Held to the end of the test, while the list is worked on directly and hands out pointers to
    // its orders.
    COrdersLock lock(main);
    EXPECT_NE(main.RestoreDeletedOrder("A"), nullptr);
    EXPECT_EQ(main.RestoreDeletedOrder("E"), nullptr);
    // Both orders lost their rows on deletion, and restoring A in the list does not by itself
    // write them back.
    EXPECT_TRUE(Rows("select orderid from orders where station=3").isEmpty());
    EXPECT_TRUE(Rows("select orderid from items where station=3").isEmpty());
}

TEST_F(KDSUserIntake, HeaderChangesNeedTheOrderExceptTheTerminal)
{
    AddOrder("A");
    EXPECT_EQ(user.SetTable(&db, Station, "A", "T7", false), 1);
    EXPECT_EQ(user.SetTable(&db, Station, "Z", "T7", false), 0);
    // The terminal is accepted even though Z is not in the list, whereas the table change for Z
    // above returns 0.
    EXPECT_EQ(user.SetTerminal(&db, Station, "Z", "POS2"), 1);
    EXPECT_EQ(user.SetOrderStatus(&db, Station, "A", 2), 1);
    EXPECT_EQ(Rows("select orderid, status from orders where station=3"), QStringList{"A|2"});

    AddItem("A", "1", "Burger", 1);
    // A holds an item, so the call leaves it in the list.
    user.RemoveOrderIfEmpty(&db, Station, "A");
    EXPECT_EQ(MainIds(), QStringList{"A"});
}

TEST_F(KDSUserIntake, BumpStatisticsCountTodaysFinishedOrders)
{
    CStatusBarInfo& bar = user.GetView().GetStatusBar();
    bar.SetShowBumpStatistics(true);
    AddOrder("A");
    AddItem("A", "1", "Burger", 1);
    // The order is finished 90 seconds after it came in, which the text shows as one order at 90s.
    clock.advance(std::chrono::seconds(90));
    user.DeleteOrder(&db, Station, &changes, "A", false, true);
    EXPECT_EQ(bar.GetBumpedText(), " Bumped:1x90s");

    // Without a database nothing was bumped.
    user.SetDatabase(nullptr);
    // Without a database the figures go back to zero instead of keeping the last text, and the bar
    // is marked for redrawing.
    user.UpdateBumpStatistics(true);
    EXPECT_EQ(bar.GetBumpedText(), " Bumped:0x0s");
    EXPECT_TRUE(bar.IsTextDirty());
}

// An order started before midnight and bumped after it counts today until
// the purge of the earlier days takes its row. With the all-stations flag
// off a new order at any station runs that purge: this station took no
// change of its own, yet its served stamp, part of its change number,
// moves, and its count falls.
TEST_F(KDSUserIntake, PurgeOfEarlierDaysLowersTheBumpCountShown)
{
    CStatusBarInfo& bar = user.GetView().GetStatusBar();
    bar.SetShowBumpStatistics(true);
    db.SetStatisticsForAll(false);
    db.SetStationStatistics(Station, true);
    // One minute before midnight to one minute after it makes the 120 seconds expected below.
    clock.set(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 0)));
    AddOrder("A");
    AddItem("A", "1", "Burger", 1);
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(0, 1, 0)));
    user.DeleteOrder(&db, Station, &changes, "A", false, true);
    ASSERT_EQ(bar.GetBumpedText(), " Bumped:1x120s");
    // Only a difference from this value matters, not its size.
    const quint32 stamp = db.GetServedStamp(Station);

    // The order goes straight into the database for the next station, so this user gets no call
    // about it and learns of the purge only when it refreshes.
    ASSERT_EQ(db.AddOrder(Station + 1, 0, "B", "", "B", clock.now()), 1);
    EXPECT_NE(db.GetServedStamp(Station), stamp);
    user.RefreshOrders();
    EXPECT_EQ(bar.GetBumpedText(), " Bumped:0x0s");
}
