/*
 * Drives the held-order list against a database file in a temporary directory and checks the list
 * and its stored rows side by side. Orders reach the list either through SendOrder, which asks the
 * hold rule first, or by direct calls that pass over the rule. Records go in as order, item,
 * condiment, since each names the one before it. Release then hands orders to a callback that
 * plays the stations, and what it returns, throws or writes to the database decides whether an
 * order leaves. Reopening the file and loading a fresh list plays the part of a restart.
 */
#include "FakeClock.h"
#include "LogText.h"
#include "TempDirTest.h"

#include "orderdb/BackupDB.h"
#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderXml.h"
#include "exchange/PreparationOrders.h"

namespace {

const int shownStation = 1;

// The held list with a database, and the hold rule of the station manager
// over one real station (station 1, user 0) whose rows are the orders shown.
class PreparationOrdersTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        held.SetDatabase(&db);
    }
    void TearDown() override
    {
        db.Close();
        TempDirTest::TearDown();
    }

    // Builds a full record for an Add only. A Modify or Delete comes back with just its ID and
    // code, so a test that then sets one field and its SetHas flag knows that no other field is
    // named.
    static COrderXml Order(const QString& id, int transType = COrderXml::Add)
    {
        COrderXml order;
        order.ID = id;
        order.TransType = transType;
        if (transType == COrderXml::Add) {
            order.OrderType = QStringLiteral("Dine");
            order.Destination = QStringLiteral("Patio ") + id;
            order.SetHasDestination(true);
            order.ServerName = QStringLiteral("Ann");
            order.SetHasServerName(true);
            order.OrderMessages = QStringList{QStringLiteral("no rush")};
        }
        return order;
    }
    // Fills the same fields for every code but sets no SetHas flag, so a Modify built here has to
    // flag its fields itself.
    static CItemXml Item(const QString& orderID, const QString& itemID, int transType = CItemXml::Add)
    {
        CItemXml item;
        item.OrderID = orderID;
        item.ID = itemID;
        item.TransType = transType;
        item.Name = QStringLiteral("Burger");
        item.Category = QStringLiteral("Grill");
        item.Quantity = 2;
        return item;
    }
    static CCondimentXml Condiment(const QString& orderID, const QString& itemID, const QString& id)
    {
        CCondimentXml condiment;
        condiment.OrderID = orderID;
        condiment.ItemID = itemID;
        condiment.ID = id;
        condiment.TransType = CCondimentXml::Add;
        condiment.Name = QStringLiteral("Cheese");
        condiment.Action = 1;
        return condiment;
    }

    // The station manager's rule: a new order waits while the stations show
    // at least the limit; items and condiments follow their order.
    bool MustHold(const QString& id)
    {
        // With a limit of 3 and orders 1 to 3 shown, order 4 finds a count of 3 and waits, while
        // order 2 sent again would pass because it is already on a station. A limit of 0 turns the
        // rule off. Held orders don't raise the count, as only station 1 is asked.
        return limit > 0 && !db.IsOrderOnAnyStation(id) && db.GetOrderIdsOfStations({shownStation}) >= limit;
    }
    void SendOrder(const QString& id)
    {
        COrderXml order = Order(id);
        if (MustHold(id))
            held.DoOrderAction(&order);
        else
            db.AddOrder(shownStation, 0, id, order.OrderType, id, clock.now());
        CItemXml item = Item(id, QStringLiteral("1"));
        // Membership in the list decides here, not a second look at the rule. The item and
        // condiment of an order that went to the station are not stored at all, which is enough
        // for tests that look only at held ones.
        if (held.HasOrder(id))
            held.DoItemAction(&order, &item);
        CCondimentXml condiment = Condiment(id, QStringLiteral("1"), QStringLiteral("01"));
        if (held.HasOrder(id))
            held.DoCondimentAction(&condiment);
    }
    // The stations take an order as a replayed transaction would store it.
    void ShowOnStation(const COrder& order)
    {
        // Release callbacks use this to make an order count as taken: a callback that returns true
        // without such a row leaves the order held.
        db.AddOrder(shownStation, 0, order.GetID(), order.GetOrderType(), order.GetID(), order.GetReceivedTime());
    }
    QStringList HeldRows(const QString& table)
    {
        QStringList found;
        // The table name goes in as text because SQL can't bind a name; station and user are
        // bound. Rows come sorted by order ID, so this shows which orders have rows, not their
        // place in the list.
        CppSQLite3Query rows = db.Query(QStringLiteral("select orderid from %1 where station=? and user=? order by "
                                                       "orderid")
                                            .arg(table),
                                        {CPreparationOrders::GetStation(), CPreparationOrders::GetUser()});
        for (; !rows.IsEof(); rows.MoveNext())
            found << rows.GetText(0, QString());
        return found;
    }
    // Returns the IDs by list position, which is the order Release tries them in; HeldRows can't
    // show that.
    static QStringList Ids(CPreparationOrders& list)
    {
        QStringList ids;
        for (int i = 0; i < list.GetCount(); ++i)
            ids << list.GetOrders().GetIDAt(i);
        return ids;
    }
    // A restart: the file opened afresh, a fresh list loaded from it.
    void Restart(CPreparationOrders& restarted)
    {
        // The same db object is reopened, so held, which still points to it, goes on working after
        // a restart in the middle of a test. A failed open ends only this function, not the test
        // that called it.
        db.Close();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        restarted.SetDatabase(&db);
        restarted.LoadFromDatabase();
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    CBackupDB db;
    CPreparationOrders held;
    int limit = 3;
};

} // namespace

TEST_F(PreparationOrdersTest, HoldsBeyondTheLimitAndComesBackAfterARestart)
{
    for (const QString& id : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
        SendOrder(id);
    EXPECT_EQ(held.GetCount(), 0);
    SendOrder(QStringLiteral("4"));
    SendOrder(QStringLiteral("5"));
    EXPECT_EQ(Ids(held), (QStringList{"4", "5"}));
    EXPECT_EQ(HeldRows("orders"), (QStringList{"4", "5"}));
    EXPECT_EQ(HeldRows("items"), (QStringList{"4", "5"}));
    EXPECT_EQ(HeldRows("condiments"), (QStringList{"4", "5"}));
    EXPECT_FALSE(db.IsOrderOnAnyStation(QStringLiteral("4")));
    EXPECT_EQ(db.GetOrderIdsOfStations({shownStation}), 3);

    // An item for a held order follows it, even once the stations have room.
    ASSERT_TRUE(db.DeleteOrder(shownStation, 0, QStringLiteral("1")));
    COrderXml order4 = Order(QStringLiteral("4"), COrderXml::Nothing);
    CItemXml late = Item(QStringLiteral("4"), QStringLiteral("2"));
    ASSERT_TRUE(held.HasOrder(QStringLiteral("4")));
    held.DoItemAction(&order4, &late);
    EXPECT_EQ(held.GetOrders().GetItemCount(QStringLiteral("4")), 2);
    EXPECT_TRUE(db.ItemExists(-255, -1, QStringLiteral("4"), QStringLiteral("2")));

    // A modify naming only Parked changes only that; the icon is not applied.
    COrderXml parkOnly = Order(QStringLiteral("4"), COrderXml::Modify);
    parkOnly.Parked = true;
    parkOnly.SetHasParked(true);
    parkOnly.IconIndex = 7;
    parkOnly.SetHasIconIndex(true);
    held.DoOrderAction(&parkOnly);
    EXPECT_TRUE(held.GetOrders().WithOrder(QStringLiteral("4"), [](const COrder& four) {
        EXPECT_TRUE(four.IsParked());
        EXPECT_EQ(four.GetIconIndex(), -1);
        EXPECT_EQ(four.GetCaption().GetDestination(), "Patio 4");
    }));
    EXPECT_EQ(db.Query("select f0, f1, dest from orders where station=-255 and orderid='4'").GetText(0, ""), "T");
    // The second argument differs from the expected text, so the empty result has to come from the
    // row itself.
    EXPECT_EQ(db.Query("select f1 from orders where station=-255 and orderid='4'").GetText(0, "x"), "");

    // A delete removes a held order without a recall entry.
    COrderXml delete5 = Order(QStringLiteral("5"), COrderXml::Delete);
    held.DoOrderAction(&delete5);
    EXPECT_EQ(Ids(held), QStringList{"4"});
    EXPECT_EQ(held.GetOrders().GetDeletedOrders().GetCount(), 0);
    EXPECT_EQ(HeldRows("orders"), QStringList{"4"});
    EXPECT_EQ(HeldRows("condiments"), QStringList{"4"});

    // A restart: a fresh list loads the held orders in their stored order.
    for (const QString& id : {QStringLiteral("6"), QStringLiteral("7")}) {
        // Orders 6 and 7 go straight to the list. Since order 1 was deleted, station 1 shows two
        // orders, below the limit of 3, so SendOrder would put order 6 on the station instead of
        // holding it.
        COrderXml order = Order(id);
        held.DoOrderAction(&order);
    }
    ASSERT_EQ(Ids(held), (QStringList{"4", "6", "7"}));
    CPreparationOrders restarted;
    Restart(restarted);
    EXPECT_EQ(Ids(restarted), (QStringList{"4", "6", "7"}));
    EXPECT_TRUE(restarted.GetOrders().WithOrder(QStringLiteral("4"), [](const COrder& back) {
        ASSERT_EQ(back.GetItemCount(), 2);
        EXPECT_EQ(back.GetItemAt(0)->GetCondimentCount(), 1);
        EXPECT_TRUE(back.IsParked());
        EXPECT_EQ(back.GetCaption().GetDestination(), "Patio 4");
        EXPECT_EQ(back.GetMessages(), QStringList{"no rush"});
    }));
}

TEST_F(PreparationOrdersTest, ReleasesOldestFirstAndKeepsWhatNoStationTakes)
{
    limit = 0;
    for (const QString& id : {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}) {
        COrderXml order = Order(id);
        held.DoOrderAction(&order);
        CItemXml item = Item(id, QStringLiteral("1"));
        held.DoItemAction(&order, &item);
        CCondimentXml condiment = Condiment(id, QStringLiteral("1"), QStringLiteral("01"));
        held.DoCondimentAction(&condiment);
    }
    QStringList replayed;
    // The callback's answer and the database are judged separately. True with a row on a station
    // releases the order, true without one keeps it held, and false drops it as having nothing to
    // show. This one writes the row and returns true, so its orders leave as released.
    const auto stationsTake = [&](const COrder& order) {
        replayed << order.GetID() + QStringLiteral(":") + order.GetCaption().GetDestination();
        ShowOnStation(order);
        return true;
    };
    EXPECT_EQ(held.Release(2, stationsTake), 2);
    EXPECT_EQ(replayed, (QStringList{"4:Patio 4", "5:Patio 5"}));
    EXPECT_EQ(Ids(held), QStringList{"6"});
    EXPECT_EQ(HeldRows("orders"), QStringList{"6"});
    EXPECT_TRUE(db.IsOrderOnAnyStation(QStringLiteral("5")));

    // Offered to a station that took nothing (no room, no link): each is
    // tried once and stays, in its place, with its rows.
    COrderXml order7 = Order(QStringLiteral("7"));
    held.DoOrderAction(&order7);
    const auto nobodyTakes = [&](const COrder& order) {
        replayed << order.GetID();
        return true;
    };
    // Asking for 3 with two held doesn't start a second round: both are offered once and the count
    // stays 0.
    EXPECT_EQ(held.Release(3, nobodyTakes), 0);
    EXPECT_EQ(replayed.mid(2), (QStringList{"6", "7"}));
    EXPECT_EQ(Ids(held), (QStringList{"6", "7"}));
    {
        // A restart releases them in the same order.
        CPreparationOrders restarted;
        Restart(restarted);
        EXPECT_EQ(Ids(restarted), (QStringList{"6", "7"}));
    }
    EXPECT_EQ(HeldRows("orders"), (QStringList{"6", "7"}));
    EXPECT_EQ(HeldRows("items"), QStringList{"6"});
    EXPECT_EQ(HeldRows("condiments"), QStringList{"6"});
    EXPECT_EQ(db.Query("select dest from orders where station=-255 and orderid='6'").GetText(0, ""), "Patio 6");
    EXPECT_EQ(db.Query("select ordmsg from orders where station=-255 and orderid='6'").GetText(0, ""), "no rush\n");
    const COrder* six = held.GetOrders().GetAt(0);
    EXPECT_EQ(six->GetItemCount(), 1);
    EXPECT_EQ(six->GetItemAt(0)->GetCondimentCount(), 1);

    // A replay that fails keeps the order as well.
    const auto failing = [](const COrder&) -> bool { throw std::runtime_error("station gone"); };
    // The exception doesn't leave Release: its text goes to the log and the order is treated like
    // one no station took.
    EXPECT_EQ(held.Release(1, failing), 0);
    EXPECT_EQ(Ids(held), (QStringList{"6", "7"}));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:held order 6 not released: station gone")));

    // Order 7 has nothing a station would show: it leaves, and the order
    // behind it is released all the same.
    COrderXml order8 = Order(QStringLiteral("8"));
    held.DoOrderAction(&order8);
    CItemXml item8 = Item(QStringLiteral("8"), QStringLiteral("1"));
    held.DoItemAction(&order8, &item8);
    const auto showsItems = [&](const COrder& order) {
        if (order.GetItemCount() == 0)
            return false;
        ShowOnStation(order);
        return true;
    };
    // Order 6 is shown, order 7 has no item and is dropped without counting, and order 8 is shown
    // as the second. Had the drop counted, the walk would have ended at 7 with order 8 still held.
    EXPECT_EQ(held.Release(2, showsItems), 2);
    EXPECT_EQ(held.GetCount(), 0);
    EXPECT_TRUE(HeldRows("orders").isEmpty());
    EXPECT_TRUE(db.IsOrderOnAnyStation(QStringLiteral("8")));
    EXPECT_FALSE(db.IsOrderOnAnyStation(QStringLiteral("7")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Held order 7 has nothing for any station")));
    EXPECT_EQ(held.ReleaseFirst(), nullptr);
}

// The release stops at the order named: neither it nor one behind it is
// tried, however many in front of it no station took.
TEST_F(PreparationOrdersTest, ReleaseStopsAtTheOrderNamed)
{
    for (const QString& id : {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}) {
        COrderXml order = Order(id);
        held.DoOrderAction(&order);
        if (id == QStringLiteral("4")) {
            CItemXml item = Item(id, QStringLiteral("1"));
            held.DoItemAction(&order, &item);
        }
    }
    QStringList tried;
    // Order 4 is refused, order 5 has nothing to show.
    const auto refuseOrDrop = [&](const COrder& order) {
        // Never writes a station row, so a true answer means refused. Order 4 has an item and
        // gives true, while the others have none and give false.
        tried << order.GetID();
        return order.GetItemCount() > 0;
    };
    // Order 6 would be dropped if it were offered, since it has no item; its survival shows that
    // the stop comes before the callback. Neither the refusal of 4 nor the drop of 5 counts, hence
    // 0.
    EXPECT_EQ(held.Release(3, refuseOrDrop, QStringLiteral("6")), 0);
    EXPECT_EQ(tried, (QStringList{"4", "5"}));
    EXPECT_EQ(Ids(held), (QStringList{"4", "6", "7"}));
    EXPECT_EQ(HeldRows("orders"), (QStringList{"4", "6", "7"}));

    // An order not held stops nothing.
    tried.clear();
    // With no order 9 to meet, the walk runs to the end: 4 is refused again and stays, 6 and 7 are
    // dropped.
    EXPECT_EQ(held.Release(3, refuseOrDrop, QStringLiteral("9")), 0);
    EXPECT_EQ(tried, (QStringList{"4", "6", "7"}));
    EXPECT_EQ(Ids(held), QStringList{"4"});
}

TEST_F(PreparationOrdersTest, ItemAndCondimentChangesReachListAndRows)
{
    COrderXml order = Order(QStringLiteral("4"));
    held.DoOrderAction(&order);
    CItemXml item = Item(QStringLiteral("4"), QStringLiteral("1"));
    held.DoItemAction(&order, &item);
    CCondimentXml condiment = Condiment(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("01"));
    held.DoCondimentAction(&condiment);
    EXPECT_EQ(db.GetCondimentCount(-255, -1, "4", "1"), 1);

    // A second add of a held order changes nothing.
    COrderXml again = Order(QStringLiteral("4"));
    again.Destination = QStringLiteral("Bar");
    held.DoOrderAction(&again);
    EXPECT_EQ(held.GetCount(), 1);
    EXPECT_EQ(held.GetOrders().FindOrder(QStringLiteral("4"))->GetCaption().GetDestination(), "Patio 4");
    EXPECT_EQ(db.Query("select count(*), dest from orders where station=-255").GetText(1, ""), "Patio 4");
    EXPECT_EQ(db.Scalar("select count(*) from orders where station=-255"), 1);

    CItemXml change = Item(QStringLiteral("4"), QStringLiteral("1"), CItemXml::Modify);
    // Clears the flags first so that only Name and Quantity, flagged below, are named by this
    // Modify; Item has also filled in Category.
    change.ItemFieldMask = 0;
    change.Name = QStringLiteral("Big Burger");
    change.SetHasName(true);
    change.Quantity = 5;
    change.SetHasQuantity(true);
    held.DoItemAction(&order, &change);
    CCondimentXml rename = condiment;
    rename.TransType = CCondimentXml::Modify;
    rename.Name = QStringLiteral("Bacon");
    rename.SetHasName(true);
    held.DoCondimentAction(&rename);
    EXPECT_TRUE(held.GetOrders().WithItem(QStringLiteral("4"), QStringLiteral("1"), [](const CItem& listed) {
        EXPECT_EQ(listed.GetName(), "Big Burger");
        EXPECT_EQ(listed.GetQty(), 5);
        EXPECT_EQ(listed.GetCondimentAt(0)->GetName(), "Bacon");
    }));
    EXPECT_EQ(db.Query("select name, qty from items where station=-255").GetText(0, ""), "Big Burger");
    EXPECT_EQ(db.Query("select qty from items where station=-255").GetInt(0, 0), 5);
    EXPECT_EQ(db.Query("select name from condiments where station=-255").GetText(0, ""), "Bacon");

    // Copied from the first record, so it still says Cheese while the row says Bacon: a delete
    // goes by the IDs, not the name.
    CCondimentXml drop = condiment;
    drop.TransType = CCondimentXml::Delete;
    held.DoCondimentAction(&drop);
    EXPECT_TRUE(HeldRows("condiments").isEmpty());
    CItemXml voided = Item(QStringLiteral("4"), QStringLiteral("1"), CItemXml::Void);
    held.DoItemAction(&order, &voided);
    // Taking out the last item doesn't take out the order, which still has its row at the end of
    // the test.
    EXPECT_EQ(held.GetOrders().GetItemCount(QStringLiteral("4")), 0);
    EXPECT_TRUE(HeldRows("items").isEmpty());

    // Null records and other codes do nothing; without a database only the list changes.
    held.DoOrderAction(nullptr);
    held.DoItemAction(&order, nullptr);
    held.DoCondimentAction(nullptr);
    CPreparationOrders listOnly;
    listOnly.DoOrderAction(&order);
    EXPECT_EQ(listOnly.GetCount(), 1);
    EXPECT_EQ(HeldRows("orders"), QStringList{"4"});
}
