/*
 * Checks the way back from the database: LoadOrders and LoadOrder turn stored rows into order
 * objects, and RestoreOrder writes an order held in memory back as rows. The tests mostly store
 * rows through the normal add and set calls, load them into COrders lists and compare content,
 * sequence and times. Some load twice, once order by order and once in bulk after BeginRestore,
 * and both ways must give the same lists. The restore test closes the circle by writing an order,
 * reading its rows and loading it again.
 */
#include "LogText.h"
#include "OrderRowsFixture.h"

#include "common/DateHelpers.h"
#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/Order.h"
#include "orders/Orders.h"

namespace {

// StoreItem and MemoryOrder supply the two starting points, rows in the file and an object in
// memory. ItemNames flattens a loaded order into text, so one comparison covers names, sequence
// and nesting.
class RestoreOrdersTest : public OrderRowsTest {
protected:
    // An item row and its condiment rows as the intake stores them.
    void StoreItem(int station, const QString& orderID, const QString& itemID, const QStringList& condimentIDs = {},
                   const QStringList& premodifiers = {})
    {
        CItemXml item;
        item.OrderID = orderID;
        item.ID = itemID;
        item.Name = QStringLiteral("Item ") + itemID;
        item.Category = QStringLiteral("Grill");
        item.Quantity = 2;
        // Stored as the item's color and expected back unchanged from GetAttr after loading.
        item.Color = 0x0307;
        item.PreModifiers = premodifiers;
        CElementID serial;
        serial.SetOrderID(orderID);
        serial.SetItemID(itemID);
        // A failed ASSERT_TRUE leaves only this helper; the test that called it goes on, so later
        // comparisons may fail as a consequence.
        ASSERT_TRUE(db.AddItem(station, 0, serial.GetText(), 0, 0, &item));
        for (const QString& condimentID : condimentIDs) {
            CCondimentXml condiment;
            condiment.OrderID = orderID;
            condiment.ItemID = itemID;
            condiment.ID = condimentID;
            condiment.Name = QStringLiteral("Cond ") + condimentID;
            condiment.Action = 1;
            // The number is set on a copy, so the item's own serial stays free of a condiment
            // number for the next pass.
            CElementID condimentSerial = serial;
            condimentSerial.SetCondimentNo(condimentID);
            ASSERT_TRUE(db.AddCondiment(station, 0, condimentSerial.GetText(), &condiment));
        }
    }

    static QStringList ItemNames(const COrder& order)
    {
        // Item 2 with condiments 7 and 8 becomes "Item 2+Cond 7+Cond 8"; an item without
        // condiments is its bare name.
        QStringList names;
        for (int i = 0; i < order.GetItemCount(); ++i) {
            const CItem* item = order.GetItemAt(i);
            QString text = item->GetName();
            for (int c = 0; c < item->GetCondimentCount(); ++c)
                text += QStringLiteral("+") + item->GetCondimentAt(c)->GetName();
            names << text;
        }
        return names;
    }

    // An order in memory as a user view holds it, with a removed item.
    static std::unique_ptr<COrder> MemoryOrder(const QDateTime& received)
    {
        auto order = std::make_unique<COrder>();
        order->SetID(QStringLiteral("R"));
        order->SetOrderType(QStringLiteral("Dine"));
        order->SetReceivedTime(received);
        order->SetStatus(2);
        order->GetCaption().SetDestination(QStringLiteral("Bob's"));
        order->GetCaption().SetServerName(QStringLiteral("Ann"));
        order->GetCaption().SetGuestTable(QStringLiteral("12"));
        order->GetCaption().SetUserInfo(QStringLiteral("VIP"));
        for (const QString& id : {QStringLiteral("1"), QStringLiteral("2")}) {
            auto item = std::make_unique<CItem>();
            item->SetName(QStringLiteral("Item ") + id);
            item->SetCategory(QStringLiteral("Grill"));
            // StoreItem writes quantity 2, so the 3 here shows in a row that it came from the
            // memory order.
            item->SetQty(3);
            item->SetPremodifiers({QStringLiteral("no salt")});
            // The item is moved into the list, so from here on it has to be reached through the
            // returned index and not through the emptied pointer.
            const int index = order->GetItems().AddNumbered(order->GetElementID(), id, false, std::move(item));
            auto condiment = std::make_unique<CCondiment>();
            condiment->SetName(QStringLiteral("Cond ") + id);
            condiment->SetAction(1);
            order->GetItemAt(index)->AddCondimentNumbered(QStringLiteral("0") + id, std::move(condiment));
        }
        // Removal is a flag on an item that is still in the list at index 1, so RestoreOrder has
        // to skip item 2 and its condiment itself.
        order->GetItemAt(1)->SetRemoved(true);
        return order;
    }
};

} // namespace

TEST_F(RestoreOrdersTest, LoadsStoredOrdersIntoFreshLists)
{
    // "B": parked, with messages, an icon and two items stored out of order.
    ASSERT_EQ(db.AddOrder(1, 0, "B", "Dine", "B", at(13, 11, 30)), 1);
    ASSERT_TRUE(db.SetOrderParked(1, 0, "B", true));
    ASSERT_TRUE(db.SetOrderMessages(1, 0, "B", {"a", "b"}));
    ASSERT_TRUE(db.SetOrderIconIndex(1, 0, "B", 4));
    ASSERT_TRUE(db.SetOrderDestination(1, 0, "B", "Patio"));
    ASSERT_TRUE(db.SetOrderStatus(1, 0, "B", 3));
    // Item 2 goes in before item 1 and condiment 8 before 7, so ascending IDs after loading cannot
    // come from the sequence of the rows.
    StoreItem(1, "B", "2", {"8", "7"}, {"well done", "no onion"});
    StoreItem(1, "B", "1");
    // The counter is 5 while two items are stored, so a loader that counted rows instead of
    // reading the stored number would give 2.
    ASSERT_TRUE(db.SetItemCounts(1, 0, "B", 5, 1, 2));
    // "A": the empty fields of a row the POS left mostly blank.
    ASSERT_TRUE(db.ExecuteSql("insert into orders(station,user,serialid,orderid,status,terminal,ordtype,stdt,f0,f1,f3)"
                              " values(1,0,'A','A',NULL,NULL,'Take','2026-12-13 11:00:00','','','')"));
    // Another station's order stays out.
    ASSERT_EQ(db.AddOrder(2, 0, "Z", "", "Z", clock.now()), 1);

    COrders orders, parked;
    // The result covers only the first list: B went to the parked list and is not counted.
    EXPECT_EQ(db.LoadOrders(1, 0, &orders, &parked), 1);
    ASSERT_EQ(orders.GetCount(), 1);
    ASSERT_EQ(parked.GetCount(), 1);

    // Nulls and empty texts load as defaults: the null status as 0, the null terminal as empty
    // text, an empty f1 as icon index -1, an empty f0 as not parked and an empty f3 as a null
    // date. Status 0 differs from the -1 that AddOrder stores for a new order.
    const COrder* a = orders.GetAt(0);
    EXPECT_EQ(a->GetID(), "A");
    EXPECT_EQ(a->GetStatus(), 0);
    EXPECT_EQ(a->GetPosTerminal(), "");
    EXPECT_EQ(a->GetOrderType(), "Take");
    EXPECT_EQ(a->GetReceivedTime(), at(13, 11));
    EXPECT_EQ(a->GetIconIndex(), -1);
    EXPECT_FALSE(a->IsParked());
    EXPECT_TRUE(IsNullDate(a->GetPrepStartTime()));
    EXPECT_TRUE(a->GetMessages().isEmpty());
    EXPECT_EQ(a->GetItemCount(), 0);

    const COrder* b = parked.GetAt(0);
    EXPECT_EQ(b->GetID(), "B");
    EXPECT_TRUE(b->IsParked());
    EXPECT_EQ(b->GetStatus(), 3);
    EXPECT_EQ(b->GetCaption().GetDestination(), "Patio");
    EXPECT_EQ(b->GetMessages(), (QStringList{"a", "b"}));
    EXPECT_EQ(b->GetIconIndex(), 4);
    EXPECT_EQ(b->GetReceivedTime(), at(13, 11, 30));
    // Items and condiments in ascending ID order, not in arrival order.
    EXPECT_EQ(ItemNames(*b), (QStringList{"Item 1", "Item 2+Cond 7+Cond 8"}));
    EXPECT_EQ(b->GetItemAt(1)->GetPremodifiers(), (QStringList{"well done", "no onion"}));
    EXPECT_EQ(b->GetItemAt(1)->GetAttr(), 0x0307);
    EXPECT_EQ(b->GetItems().GetCounter(), 5);
    EXPECT_EQ(b->GetItems().GetAddonGroupCount(), 1);
    EXPECT_EQ(b->GetItems().GetAddonCount(), 2);

    // Without a parked list the parked order joins the others, in the
    // order their rows were written.
    COrders all;
    // B was received at 11:30 and A at 11:00, so B in front shows that the sequence of the rows
    // sets the places and not the time.
    EXPECT_EQ(db.LoadOrders(1, 0, &all), 2);
    EXPECT_EQ(all.GetIDAt(0), "B");
    EXPECT_EQ(all.GetIDAt(1), "A");
}

// The file keeps received times to the second: the orders of one second come
// back in the order they arrived, also when sorted by waiting time, and their
// times still name the second the file holds.
TEST_F(RestoreOrdersTest, OrdersOfOneSecondComeBackInTheOrderTheyArrived)
{
    const struct {
        const char* name;
        int station;
        int user;
    } lists[] = {{"a station's user", 1, 0}, {"the held orders", -255, -1}};
    for (const auto& list : lists) {
        // "B" a second earlier; then "C", "A" and "D" within one second.
        ASSERT_EQ(db.AddOrder(list.station, list.user, "B", "", "B", at(13, 11, 0, 59)), 1);
        for (const char* id : {"C", "A", "D"})
            ASSERT_EQ(db.AddOrder(list.station, list.user, id, "", id, at(13, 11, 1)), 1);
    }
    for (const auto& list : lists) {
        for (const bool inBulk : {true, false}) {
            SCOPED_TRACE(std::string(list.name) + (inBulk ? ", in bulk" : ", order by order"));
            // Bulk reading has to begin before LoadOrders. EndRestore below runs in both passes,
            // so it must also cope with no BeginRestore before it.
            if (inBulk) {
                ASSERT_TRUE(db.BeginRestore());
            }
            COrders orders;
            EXPECT_EQ(db.LoadOrders(list.station, list.user, &orders), 4);
            db.EndRestore();
            // The list is captured by reference, so a call after Sort sees the new sequence.
            const auto ids = [&] {
                QStringList listed;
                for (int i = 0; i < orders.GetCount(); ++i)
                    listed << orders.GetIDAt(i);
                return listed;
            };
            EXPECT_EQ(ids(), (QStringList{"B", "C", "A", "D"}));
            // Compared as text because the text stops at the second. Comparing the times directly
            // would also see the milliseconds by which loading tells C, A and D apart.
            for (int i = 0; i < orders.GetCount(); ++i)
                EXPECT_EQ(FormatDateTime(orders.GetReceivedTimeAt(i)),
                          FormatDateTime(i == 0 ? at(13, 11, 0, 59) : at(13, 11, 1)));
            // Longest waiting first, and newest first.
            orders.Sort(0, true, false);
            EXPECT_EQ(ids(), (QStringList{"B", "C", "A", "D"}));
            // With equal times, a sort that leaves ties in place would give C, A, D, B. The exact
            // reverse therefore needs distinct times within the second.
            orders.Sort(0, false, false);
            EXPECT_EQ(ids(), (QStringList{"D", "A", "C", "B"}));
        }
    }
    // One order has one time on every list it is on.
    COrders shown, held;
    ASSERT_EQ(db.LoadOrders(1, 0, &shown), 4);
    ASSERT_EQ(db.LoadOrders(-255, -1, &held), 4);
    // Full times are compared here, milliseconds included, so an order must get the same place
    // within its second on both lists.
    for (const char* id : {"A", "B", "C", "D"})
        EXPECT_EQ(shown.GetReceivedTime(id), held.GetReceivedTime(id)) << id;
}

// Past a second's thousandth order the milliseconds stop telling its orders
// apart: those left over still come back in the order their rows arrived,
// not in the order of their IDs.
TEST_F(RestoreOrdersTest, OrdersPastTheMillisecondsOfTheirSecondKeepTheirRowsOrder)
{
    // One transaction around the 1002 adds spares SQLite a separate commit for each order.
    ASSERT_TRUE(db.BeginTransaction());
    // F0000 to F0998 take the first 999 places of the second, so T2 is the thousandth order and T3
    // and T1 lie past it. Milliseconds run from 0 to 999, which leaves no value of their own for
    // those two.
    for (int i = 0; i < 999; ++i) {
        const QString id = QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'));
        ASSERT_EQ(db.AddOrder(1, 0, id, "", id, at(13, 11, 1)), 1);
    }
    // T2, T3, T1 is neither ascending nor descending, so a tie broken by ID would be noticed.
    for (const char* id : {"T2", "T3", "T1"})
        ASSERT_EQ(db.AddOrder(1, 0, id, "", id, at(13, 11, 1)), 1);
    ASSERT_TRUE(db.CommitTransaction());
    for (const bool inBulk : {true, false}) {
        SCOPED_TRACE(inBulk ? "in bulk" : "order by order");
        if (inBulk) {
            ASSERT_TRUE(db.BeginRestore());
        }
        COrders orders;
        ASSERT_EQ(db.LoadOrders(1, 0, &orders), 1002);
        db.EndRestore();
        // Reads three places from the given one. The T orders begin at 999 when the longest
        // waiting comes first and at 0 when the newest does.
        const auto ids = [&](int from) {
            QStringList listed;
            for (int i = from; i < from + 3; ++i)
                listed << orders.GetIDAt(i);
            return listed;
        };
        // Longest waiting first, and newest first.
        orders.Sort(0, true, false);
        EXPECT_EQ(ids(999), (QStringList{"T2", "T3", "T1"}));
        // Ties have to turn round with the direction: a sort that left equal times in place would
        // keep T3 ahead of T1.
        orders.Sort(0, false, false);
        EXPECT_EQ(ids(0), (QStringList{"T1", "T3", "T2"}));
    }
}

TEST_F(RestoreOrdersTest, LoadingEdgeCases)
{
    COrders orders, parked;
    EXPECT_EQ(db.LoadOrders(1, 0, &orders, &parked), 0);
    // A missing order list is answered with 0, even when a parked list is given.
    EXPECT_EQ(db.LoadOrders(1, 0, nullptr, &parked), 0);
    EXPECT_EQ(orders.GetCount() + parked.GetCount(), 0);
    // An unknown order comes back as a null pointer, so callers have to test the result before
    // using it.
    EXPECT_EQ(db.LoadOrder(1, 0, "none"), nullptr);

    // A bad start time in one order does not keep the others from loading.
    ASSERT_EQ(db.AddOrder(1, 0, "A", "", "A", at(13, 10)), 1);
    ASSERT_EQ(db.AddOrder(1, 0, "B", "", "B", at(13, 10)), 1);
    ASSERT_EQ(db.AddOrder(1, 0, "C", "", "C", at(13, 10)), 1);
    ASSERT_TRUE(db.ExecuteSql("update orders set stdt='yesterday noon' where orderid='B'"));
    StoreItem(1, "C", "1");
    EXPECT_EQ(db.LoadOrders(1, 0, &orders), 3);
    // B sits at index 1 between A and C. Its unreadable start text is replaced by the present
    // time, so the order looks as if it had just arrived, and the log gets an error.
    EXPECT_EQ(orders.GetReceivedTimeAt(1), clock.now());
    EXPECT_TRUE(LogText().contains("Error:"));

    // A list that already holds an order takes the loaded items into it.
    COrders merged;
    // C is in the list before loading, so it keeps index 0 although its row was written last. The
    // result is still 3, and item 1 joins the existing entry instead of making a second C.
    merged.AddOrder("C", "");
    EXPECT_EQ(db.LoadOrders(1, 0, &merged), 3);
    EXPECT_EQ(merged.GetIDAt(0), "C");
    EXPECT_EQ(merged.GetItemCount("C"), 1);
}

TEST_F(RestoreOrdersTest, BumpThenRestoreReopensHistoryAndNeverDoublesRows)
{
    // The memory order is given this same time, because the received time is what ties an order to
    // its earlier history row. AddOrder treats another time as a new arrival with a row of its
    // own.
    const QDateTime received = at(13, 11, 50);
    ASSERT_EQ(db.AddOrder(1, 0, "R", "Dine", "R", received), 1);
    // Without an item the delete would remove the history row instead of closing it, and there
    // would be nothing to reopen.
    StoreItem(1, "R", "1", {"01"});
    clock.set(at(13, 12, 5));
    ASSERT_TRUE(db.DeleteOrder(1, 0, "R"));
    ASSERT_EQ(rows("select finish_dt from st_orders where orderid='R'"), QStringList{"2026-12-13 12:05:00"});

    const auto order = MemoryOrder(received);
    EXPECT_FALSE(db.RestoreOrder(1, 0, nullptr));
    ASSERT_TRUE(db.RestoreOrder(1, 0, order.get()));

    // The empty place between the bars is the cleared finish_dt. Status 2 and the destination can
    // only come from the memory order, since the first arrival never set them.
    EXPECT_EQ(rows("select stdt, finish_dt, status, dest from st_orders where orderid='R'"),
              QStringList{"2026-12-13 11:50:00||2|Bob's"});
    EXPECT_EQ(rows("select ordtype, status, dest, svrname, tbl, usrstr, f0 from orders where orderid='R'"),
              QStringList{"Dine|2|Bob's|Ann|12|VIP|F"});
    // The removed item and its condiment are not written.
    EXPECT_EQ(rows("select itemid, qty, name, premod, marked from items where orderid='R'"),
              QStringList{"1|3|Item 1|no salt\n|0"});
    // The condiment number keeps its leading zero on the way through. Number 02 is absent together
    // with its removed item.
    EXPECT_EQ(rows("select itemid, cndmtid, name, action from condiments where orderid='R'"),
              QStringList{"1|01|Cond 1|1"});

    // Restoring over the rows that are there adds none.
    ASSERT_TRUE(db.RestoreOrder(1, 0, order.get()));
    // The first restore already wrote these rows, so a second one that inserted blindly would
    // raise the counts to 2.
    EXPECT_EQ(rows("select count(*) from orders where orderid='R'"), QStringList{"1"});
    EXPECT_EQ(rows("select count(*) from items where orderid='R'"), QStringList{"1"});
    EXPECT_EQ(rows("select count(*) from condiments where orderid='R'"), QStringList{"1"});
    EXPECT_EQ(rows("select count(*) from st_orders where orderid='R'"), QStringList{"1"});

    const auto loaded = db.LoadOrder(1, 0, "R");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ItemNames(*loaded), QStringList{"Item 1+Cond 1"});
    // The IDs rebuilt from the rows must equal those given in memory by AddNumbered and
    // AddCondimentNumbered, or a lookup by an ID kept from before would miss the loaded item.
    EXPECT_EQ(loaded->GetItemAt(0)->GetID(), order->GetItemAt(0)->GetID());
    EXPECT_EQ(loaded->GetItemAt(0)->GetCondimentAt(0)->GetID(), order->GetItemAt(0)->GetCondimentAt(0)->GetID());
    EXPECT_EQ(loaded->GetCaption().GetDestination(), "Bob's");
}

TEST_F(RestoreOrdersTest, EveryItemIsPacedByItsCategorysLongestPreparation)
{
    // Two categories, items with different preparation times; one item of
    // "Fry" sold out, so it paces nothing.
    const struct {
        const char* id;
        const char* category;
        float minutes;
        int quantity;
    } rows[] = {{"1", "Grill", 4, 1}, {"2", "Fry", 9, 0}, {"3", "Grill", 7, 2},
                {"4", "Fry", 3, 1}, {"5", "Grill", 2, 1}, {"6", "Fry", 5, 1}};
    ASSERT_EQ(db.AddOrder(1, 0, "P", "Dine", "P", at(13, 11)), 1);
    // Inside this test the name rows means the array above and hides the fixture's method of that
    // name.
    for (const auto& row : rows) {
        CItemXml item;
        item.OrderID = "P";
        item.ID = row.id;
        item.Name = QStringLiteral("Item ") + row.id;
        item.Category = row.category;
        item.Quantity = row.quantity;
        // The two calls take name and category in opposite order, and both are strings, so a swap
        // would still compile. The time is kept by category and name, not by order.
        ASSERT_TRUE(db.AddFilterItem(item.Name, item.Category));
        ASSERT_TRUE(db.SetItemPrepTime(item.Category, item.Name, row.minutes));
        ASSERT_TRUE(db.AddItem(1, 0, "P", 0, 0, &item));
    }

    COrders orders;
    ASSERT_EQ(db.LoadOrders(1, 0, &orders), 1);
    const COrder* order = orders.GetAt(0);
    ASSERT_EQ(order->GetItemCount(), 6);
    // Grill has 4, 7 and 2 minutes for items 1, 3 and 5, so item 3 paces it. Fry has 9, 3 and 5
    // for items 2, 4 and 6, but item 2 has quantity 0, which leaves item 6. Item 2 itself is still
    // given 6 as its pacing item.
    const QString expectedPacing[] = {"3", "6", "3", "6", "3", "6"};
    for (int i = 0; i < order->GetItemCount(); ++i) {
        const CItem* item = order->GetItemAt(i);
        QString pacing;
        // The value set while loading is held against the database's own answer for the category
        // and against the fixed list, so the two ways going wrong alike would still be noticed.
        db.GetLongestPrepTime("P", item->GetCategory(), pacing, QString());
        EXPECT_EQ(item->GetPacingItemID(), pacing) << i;
        EXPECT_EQ(item->GetPacingItemID(), expectedPacing[i]) << i;
    }
}
