/*
 * Drives a COrders list through what happens to its orders: arrival, merging, bumping into the
 * history, recall, sorting, cursor moves and edits by ID. Most tests add orders in a known
 * sequence, make one change, and compare the IDs, cursors or return values that follow. The list
 * holds the orders and a separate history of bumped ones, and removing an order with "keep" moves
 * it from the first to the second. Orders and items are looked up by the IDs of their records,
 * while the item cursor uses the longer-lived element IDs. A FakeClock is installed wherever
 * received times decide the result.
 */
#include "FakeClock.h"
#include "OrderBuilders.h"
#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderDisplay.h"
#include "orders/Orders.h"
#include "orders/PreparationSetting.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using build::ItemRecord;

// Adds orders with one item each, in the given order.
void AddOrders(COrders& list, const QStringList& ids)
{
    // A failed ASSERT leaves just this helper, not the test that called it, so the test goes on
    // with a shorter list. An item is added to each order because an order without items is not
    // kept in the history.
    for (const QString& id : ids) {
        ASSERT_GE(list.AddOrder(id, QString()), 0) << id.toStdString();
        const CItemXml item = ItemRecord(id, "1", "Burger");
        ASSERT_GE(list.AddItem(&item), 0);
    }
}

// Gives the list's order as one value, so that a single comparison checks both which orders are
// there and where they stand.
QStringList IDs(const COrders& list)
{
    QStringList ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids << list.GetIDAt(i);
    return ids;
}

} // namespace

TEST(Orders, AddingOrders)
{
    COrders list;
    // A new list already counts as changed, so the flag is cleared before checking that adding an
    // order raises it.
    EXPECT_TRUE(list.IsChanged());
    list.ClearChanged();
    // The result is the position of the new order. The first order into an empty list takes both
    // cursors; later ones leave them where they are.
    EXPECT_EQ(list.AddOrder("A", "Dine in"), 0);
    EXPECT_TRUE(list.IsChanged());
    EXPECT_EQ(list.GetCurrentID(), "A");
    EXPECT_EQ(list.GetSelectedOrderID(), "A");
    EXPECT_EQ(list.AddOrder("B", QString()), 1);
    EXPECT_EQ(list.GetCurrentID(), "A");
    list.ClearChanged();
    // An ID already in the list is refused with -1: the order keeps its type "Dine in" and the
    // changed flag stays down.
    EXPECT_EQ(list.AddOrder("A", "Other"), -1);
    EXPECT_FALSE(list.IsChanged());
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.FindOrder("A")->GetOrderType(), "Dine in");
    EXPECT_FALSE(list.HasOrder("a"));
    EXPECT_EQ(list.GetAt(5), nullptr);
    // The answers for an unknown order differ: -1 for the status and the total quantity, but 0 for
    // the number of items.
    EXPECT_EQ(list.GetStatus("missing"), -1);
    EXPECT_EQ(list.GetTotalQty("missing"), -1);
    EXPECT_EQ(list.GetItemCount("missing"), 0);

    // An order added again loses its history entry.
    const CItemXml item = ItemRecord("A", "1", "Burger");
    // The item is needed for the history entry checked below. A then comes back at position 1,
    // behind B, and not at its old place.
    list.AddItem(&item);
    ASSERT_TRUE(list.RemoveToHistory("A", true));
    EXPECT_EQ(list.GetDeletedOrders().GetCount(), 1);
    EXPECT_EQ(list.AddOrder("A", QString()), 1);
    EXPECT_EQ(list.GetDeletedOrders().GetCount(), 0);
}

TEST(Orders, MergingAnOrderObject)
{
    COrders list;
    AddOrders(list, {"A"});
    auto more = std::make_unique<COrder>();
    more->SetID("A");
    build::AddItem(*more, "7", "Fries");
    // The counter is read before the merge because it must be the same afterwards, even though the
    // order grows from one item to two.
    const int counter = list.FindOrder("A")->GetItems().GetCounter();
    // A merge returns 1 although A stands at position 0, so the result must not be used as the
    // order's position. The list takes over the object in either case.
    EXPECT_EQ(list.AddOrMerge(std::move(more), true), 1);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItemCount("A"), 2);
    EXPECT_EQ(list.FindOrder("A")->GetItems().GetCounter(), counter);

    auto other = std::make_unique<COrder>();
    other->SetID("B");
    EXPECT_EQ(list.AddOrMerge(std::move(other), false), 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.AddOrMerge(nullptr, true), -1);
}

TEST(Orders, CursorsStepPastBumpedOrders)
{
    struct Case {
        const char* name;
        QStringList orders;
        QString current;
        QString bumped;
        QString expectedCurrent;
    };
    // Bumping the current order moves on to the one behind it: 2 gives 3, the last wraps to 1, and
    // with none left the cursor is empty. Bumping 3 while 1 is current moves nothing.
    const Case cases[] = {
        {"middle of three", {"1", "2", "3"}, "2", "2", "3"},
        {"last of three wraps", {"1", "2", "3"}, "3", "3", "1"},
        {"the only one", {"1"}, "1", "1", ""},
        {"not the current one", {"1", "2", "3"}, "1", "3", "1"},
    };
    for (const Case& c : cases) {
        COrders list;
        AddOrders(list, c.orders);
        // Both cursors are put on the same order, so one expected ID serves for the two of them.
        list.SetSelectedOrderID(c.current);
        list.SetCurrentID(c.current);
        list.SetSelectedItemID("some item");
        EXPECT_TRUE(list.RemoveToHistory(c.bumped, true)) << c.name;
        EXPECT_EQ(list.GetCurrentID(), c.expectedCurrent) << c.name;
        EXPECT_EQ(list.GetSelectedOrderID(), c.expectedCurrent) << c.name;
        EXPECT_FALSE(list.HasOrder(c.bumped)) << c.name;
    }

    // Taking an order out for another list leaves the cursors alone.
    COrders list;
    AddOrders(list, {"1", "2"});
    // RemoveOrder hands the order to the caller, and the cursors go on naming "1" although the
    // list no longer holds it. A cursor is therefore no proof that its order can be found.
    std::unique_ptr<COrder> moved = list.RemoveOrder("1");
    ASSERT_TRUE(moved);
    EXPECT_EQ(list.GetCurrentID(), "1");
    EXPECT_EQ(list.GetSelectedOrderID(), "1");
    EXPECT_FALSE(list.RemoveToHistory("missing", true));
    EXPECT_EQ(list.RemoveAt(7), nullptr);
}

TEST(Orders, HistoryKeepsTheNewestEntries)
{
    COrders list;
    // One more than the history holds: of nine bumped orders the oldest, "1", drops out, leaving
    // "2" at index 0 and "9" at index 7.
    const QStringList ids{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    AddOrders(list, ids);
    for (const QString& id : ids)
        list.RemoveToHistory(id, true);
    CDeletedOrders& history = list.GetDeletedOrders();
    ASSERT_EQ(history.GetCount(), 8);
    EXPECT_EQ(history.GetOrderAt(0)->GetID(), "2");
    EXPECT_EQ(history.GetOrderAt(7)->GetID(), "9");
    EXPECT_EQ(list.RestoreDeletedOrder("1"), nullptr);

    // A smaller capacity takes effect at once and drops from the old end, so 7, 8 and 9 remain.
    list.SetHistoryCapacity(3);
    ASSERT_EQ(history.GetCount(), 3);
    EXPECT_EQ(history.GetOrderAt(0)->GetID(), "7");

    // An order without items is not kept; nor is one bumped without keep.
    list.AddOrder("empty", QString());
    list.RemoveToHistory("empty", true);
    AddOrders(list, {"gone"});
    // DeleteOrder takes the order out without a history entry, so the three kept ones are not
    // pushed along.
    list.DeleteOrder("gone");
    EXPECT_EQ(history.GetCount(), 3);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(Orders, RecallsComeBackNewestFirstWhereTheyWere)
{
    COrders list;
    AddOrders(list, {"A", "B", "C", "D"});
    // Each entry remembers the position at the moment of bumping. B leaves from 1, and C, which
    // has moved up, also leaves from 1. Recalled newest first, C goes back to 1 and then B to 1,
    // which restores A, B, C, D.
    list.RemoveToHistory("B", true);
    list.RemoveToHistory("C", true);
    EXPECT_EQ(IDs(list), (QStringList{"A", "D"}));

    // An empty ID asks for the newest entry; once the history is empty the answer is null.
    COrder* recalled = list.RestoreDeletedOrder("");
    ASSERT_NE(recalled, nullptr);
    EXPECT_EQ(recalled->GetID(), "C");
    // C sat at position 1 when it was bumped.
    EXPECT_EQ(IDs(list), (QStringList{"A", "C", "D"}));
    EXPECT_EQ(list.RestoreDeletedOrder("")->GetID(), "B");
    EXPECT_EQ(IDs(list), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(list.RestoreDeletedOrder(""), nullptr);

    // Recalled past the end of a shorter list: appended.
    list.RemoveToHistory("D", true);
    list.DeleteOrder("B");
    list.DeleteOrder("C");
    EXPECT_EQ(list.RestoreDeletedOrder("D")->GetID(), "D");
    EXPECT_EQ(IDs(list), (QStringList{"A", "D"}));

    // A recall into an empty list makes the order current.
    COrders single;
    AddOrders(single, {"X"});
    single.RemoveToHistory("X", true);
    EXPECT_EQ(single.GetCurrentID(), "");
    single.RestoreDeletedOrder("X");
    EXPECT_EQ(single.GetCurrentID(), "X");
}

TEST(Orders, HistoryItemsCanBeMarkedDone)
{
    COrders list;
    AddOrders(list, {"A"});
    list.RemoveToHistory("A", true);
    // The history is searched by the bumped order's ID and the item's record ID; an unknown item
    // or an unknown order gives false.
    EXPECT_TRUE(list.SetDeletedItemDone("A", "1", true));
    EXPECT_TRUE(list.GetDeletedOrders().GetOrderAt(0)->GetItemAt(0)->IsDone());
    EXPECT_FALSE(list.SetDeletedItemDone("A", "9", true));
    EXPECT_FALSE(list.SetDeletedItemDone("B", "1", true));
    list.ForgetDeleted("A");
    EXPECT_EQ(list.GetDeletedOrders().GetCount(), 0);
}

TEST(Orders, SelectionByStatus)
{
    COrders list;
    AddOrders(list, {"1", "2", "3", "4"});
    // From here the cursors see just the orders with status 1, which are 2 and 4. The other two
    // stay in the list and still count by position.
    list.SetSelectMode(SelectByStatus);
    for (const auto& [id, status] : {std::pair{"1", 0}, {"2", 1}, {"3", 2}, {"4", 1}})
        list.SetStatus(id, status);

    EXPECT_EQ(list.GetFirstID(), "2");
    EXPECT_EQ(list.GetLastID(), "4");
    EXPECT_EQ(list.GetNextID("2"), "4");
    // GetNextID and GetPrevID wrap around among the orders of status 1, so the one after 4 is 2.
    // GetFollowingID stops at the end and gives an empty ID.
    EXPECT_EQ(list.GetNextID("4"), "2");
    EXPECT_EQ(list.GetFollowingID("4"), "");
    EXPECT_EQ(list.GetPrevID("4"), "2");
    EXPECT_EQ(list.GetPrevID("2"), "4");
    // Before 4 stand 1, 2 and 3, and of these only 2 has status 1.
    EXPECT_EQ(list.CountBefore("4", SelectByStatus), 1);
    EXPECT_EQ(list.CountAfter("1", SelectByStatus), 2);
    // For an unknown order the count depends on the mode: by status nothing follows it, by
    // position the whole list of 4 does.
    EXPECT_EQ(list.CountAfter("missing", SelectByStatus), 0);
    EXPECT_EQ(list.CountAfter("missing", SelectByPosition), 4);
    EXPECT_EQ(list.CountBefore("missing", SelectByPosition), 0);
    EXPECT_EQ(list.CountAfter("2", SelectByPosition), 2);

    // Order 1 was current but never had status 1: the first of status 1 takes over.
    EXPECT_EQ(list.GetCurrentID(), "2");
    list.SetSelectedOrderID("2");
    // When order 2 loses status 1 the two cursors part ways: the selection is emptied, while the
    // current order moves on to 4.
    list.SetStatus("2", 2);
    EXPECT_EQ(list.GetSelectedOrderID(), "");
    EXPECT_EQ(list.GetCurrentID(), "4");

    // 7 is no mode the list knows; no order qualifies then, and the cursor and its steps all give
    // an empty ID.
    list.SetSelectMode(7);
    EXPECT_EQ(list.GetCurrentID(), "");
    EXPECT_EQ(list.GetFirstID(), "");
    EXPECT_EQ(list.GetNextID("4"), "");
}

TEST(Orders, SortModes)
{
    struct Case {
        const char* name;
        int mode;
        bool descending;
        bool rushFirst;
        QStringList expected;
    };
    // ID, minutes waiting, items, order type; they arrive in this order.
    struct Order {
        const char* id;
        int waited;
        int items;
        const char* type;
    };
    // 11 and 8 were received at one time, 11 first: neither order of their
    // IDs gives that.
    const Order orders[] = {
        {"10", 65, 1, ""}, {"9", 59, 3, "rush"}, {"100", 5, 2, ""}, {"11", 20, 1, "RUSH"}, {"8", 20, 2, ""},
    };
    // Mode 1 compares IDs as numbers, so 9 comes before 10. Mode 2 breaks ties by comparing them
    // as text: 100 and 8 both have two items, and "100" comes before "8". Rush orders are moved to
    // the front after sorting and keep their sorted sequence: 8, 9, 10, 11, 100 becomes 9, 11, 8,
    // 10, 100.
    const Case cases[] = {
        {"mode 1: numeric IDs", 1, false, false, {"8", "9", "10", "11", "100"}},
        {"mode 1 descending", 1, true, false, {"100", "11", "10", "9", "8"}},
        {"mode 1 with rush first, stable", 1, false, true, {"9", "11", "8", "10", "100"}},
        {"mode 0: by true waiting time, of one time the later arrival first", 0, false, false,
         {"100", "8", "11", "9", "10"}},
        {"mode 0 descending: of one time the earlier arrival first", 0, true, false, {"10", "9", "11", "8", "100"}},
        {"mode 0 with rush first after the sort", 0, false, true, {"11", "9", "100", "8", "10"}},
        {"mode 2: item count, ties by ID", 2, false, false, {"10", "11", "100", "8", "9"}},
        {"mode 2 descending reverses ties too", 2, true, false, {"9", "8", "100", "11", "10"}},
    };
    FakeClock clock(build::Noon());
    ScopedClock scoped(clock);
    for (const Case& c : cases) {
        COrders list;
        for (const Order& o : orders) {
            list.AddOrder(o.id, o.type);
            // The clock stands still, so the orders would share one received time. It is set back
            // by the minutes waited, and of 11 and 8, both at 20, only the arrival decides.
            list.WithOrder(o.id, [&](COrder& order) {
                order.SetReceivedTime(build::Noon().addSecs(-60 * o.waited));
                for (int i = 0; i < o.items; ++i)
                    build::AddItem(order, QString::number(i), "Item");
            });
        }
        list.Sort(c.mode, c.descending, c.rushFirst);
        EXPECT_EQ(IDs(list), c.expected) << c.name;
        // Sort tells whether anything moved, so sorting a sorted list again must return false.
        // Ties that swapped places on each call would show up here.
        EXPECT_FALSE(list.Sort(c.mode, c.descending, c.rushFirst)) << c.name;
    }
    COrders list;
    AddOrders(list, {"b", "a"});
    // An unknown mode leaves the list as it is and reports no move. Mode 1 does sort b and a,
    // although these IDs are not numbers.
    EXPECT_FALSE(list.Sort(3, false, false));
    EXPECT_EQ(IDs(list), (QStringList{"b", "a"}));
    EXPECT_TRUE(list.Sort(1, false, false));
}

// An order that reaches two lists at one instant arrives once: on the
// second list it counts as arriving before an order that reached that list
// first, as a restart ranks it by its first row on any station.
TEST(Orders, AnOrderReachingTwoListsAtOneInstantArrivesOnce)
{
    FakeClock clock(build::Noon());
    ScopedClock scoped(clock);
    COrders first, second;
    // A must go into the first list before B exists anywhere. The clock does not move, so the
    // received times are equal and the rank of arrival alone decides.
    AddOrders(first, {"A"});
    AddOrders(second, {"B", "A"});
    // Descending puts the earlier arrival first, so A leads even though this list got B first.
    // Ascending turns the two around.
    second.Sort(0, true, false);
    EXPECT_EQ(IDs(second), (QStringList{"A", "B"}));
    second.Sort(0, false, false);
    EXPECT_EQ(IDs(second), (QStringList{"B", "A"}));
}

TEST(Orders, LateItemsFormAddonGroups)
{
    struct Step {
        // Time since the previous step, not since the order began.
        std::chrono::seconds after;
        int showingMethod;
        bool addon;
        QString group;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the first case the items arrive at 0, 61, 91 and 156 seconds: 91 still joins group "1"
    // and 156 opens group "2". Methods 2 and 1 start no group even after 90 seconds, but once one
    // has begun, an item with method 1 joins it, as at 122 seconds in the last case.
    const Case cases[] = {
        {"groups by minute", {{0s, 0, false, ""}, {61s, 0, true, "1"}, {30s, 0, true, "1"}, {65s, 0, true, "2"}}},
        {"no groups while paid-only", {{0s, 2, false, ""}, {90s, 1, false, ""}, {90s, 2, false, ""}}},
        {"add-ons once a group began", {{0s, 0, false, ""}, {61s, 0, true, "1"}, {61s, 1, true, "1"}}},
    };
    for (const Case& c : cases) {
        FakeClock clock(build::Noon());
        ScopedClock scoped(clock);
        COrders list;
        list.AddOrder("A", QString());
        int n = 0;
        for (const Step& step : c.steps) {
            clock.advance(step.after);
            // The ID goes up with each step, so every record is a new item and not a repeat of an
            // earlier one.
            CItemXml record = ItemRecord("A", QString::number(++n), "Item");
            record.ShowingMethod = step.showingMethod;
            const int index = list.AddItem(&record);
            ASSERT_GE(index, 0) << c.name;
            const CItem* item = list.FindOrder("A")->GetItemAt(index);
            EXPECT_EQ(item->IsAddon(), step.addon) << c.name << " item " << n;
            EXPECT_EQ(item->GetAddonGroup(), step.group) << c.name << " item " << n;
        }
    }
    COrders list;
    // An item for an order the list doesn't hold is refused with -1; no order is created for it.
    const CItemXml lost = ItemRecord("missing", "1", "Item");
    EXPECT_EQ(list.AddItem(&lost), -1);
    EXPECT_EQ(list.AddItem(nullptr), -1);
}

TEST(Orders, ItemAndCondimentOperations)
{
    COrders list;
    AddOrders(list, {"A"});
    CCondimentXml condiment;
    condiment.OrderID = "A";
    condiment.ItemID = "1";
    condiment.ID = "3";
    condiment.Name = "Cheese";
    EXPECT_EQ(list.AddCondiment(&condiment), 1);
    condiment.ItemID = "9";
    EXPECT_EQ(list.AddCondiment(&condiment), -1);

    EXPECT_EQ(list.FindCondiment("A", "1", "3")->GetName(), "Cheese");
    // The record ID "3" is the key for looking up; the element ID is what the found object returns
    // from GetID().
    EXPECT_EQ(list.GetCondimentElementID("A", "1", "3"), list.FindCondiment("A", "1", "3")->GetID());
    EXPECT_EQ(list.GetItemElementID("A", "1"), list.FindItem("A", "1")->GetID());
    EXPECT_EQ(list.FindItemIDByName("A", "Burger", -1), "1");
    // The fourth argument selects what is written: 0x1 the name, 0x2 the attribute. The second
    // call therefore leaves "Cheddar" alone and sets just the 12.
    EXPECT_TRUE(list.ModifyCondiment("A", "1", "3", 0x1, "Cheddar", 0));
    EXPECT_TRUE(list.ModifyCondiment("A", "1", "3", 0x2, "ignored", 12));
    EXPECT_EQ(list.FindCondiment("A", "1", "3")->GetName(), "Cheddar");
    EXPECT_EQ(list.FindCondiment("A", "1", "3")->GetAttr(), 12);

    // Same quantity: the item is left alone, the list still redraws.
    list.ClearChanged();
    EXPECT_TRUE(list.ModifyItem("A", "1", ModifyQty, 1, QString(), 0));
    EXPECT_FALSE(list.FindItem("A", "1")->IsQtyChanged());
    EXPECT_TRUE(list.IsChanged());
    // One piece is taken off before the quantity is set to 3. The expected value below is the full
    // 3, not 2, so an earlier removal does not reduce a new quantity.
    list.FindItem("A", "1")->AddRemovedQty(1);
    EXPECT_TRUE(list.ModifyItem("A", "1", ModifyQty | ModifyName | ModifyAttr, 3, "Double", 9));
    int qty = 0, attr = 0;
    // Filled with "x" so that the empty category expected below shows that GetItemInfo wrote it.
    QString name, category = "x";
    EXPECT_TRUE(list.GetItemInfo("A", "1", &qty, &name, &attr, &category));
    EXPECT_EQ(qty, 3);
    EXPECT_EQ(name, "Double");
    EXPECT_EQ(attr, 9);
    EXPECT_EQ(category, "");
    EXPECT_TRUE(list.FindItem("A", "1")->IsQtyChanged());
    EXPECT_FALSE(list.ModifyItem("A", "9", ModifyName, 0, "x", 0));

    // Done passes down to the item's condiments, but it is a state apart from bumped: all items
    // are done here and still none counts as bumped.
    list.SetItemDone("A", "1", true);
    EXPECT_TRUE(list.AreAllItemsDone("A"));
    EXPECT_TRUE(list.FindCondiment("A", "1", "3")->IsDone());
    EXPECT_FALSE(list.AreAllItemsBumped("A"));
    EXPECT_TRUE(list.SetItemBumped("A", "1", true));
    // SetItemBumped takes the item's record ID, while IsItemBumped wants its element ID.
    EXPECT_TRUE(list.IsItemBumped("A", list.GetItemElementID("A", "1")));
    EXPECT_TRUE(list.AreAllItemsBumped("A"));
    EXPECT_FALSE(list.SetItemBumped("A", "9", true));

    // With true as the last argument the condiment or item stays and is marked as removed. With
    // false the item is taken out, so a second attempt finds nothing and returns false.
    EXPECT_TRUE(list.RemoveCondiment("A", "1", "3", true));
    EXPECT_TRUE(list.FindCondiment("A", "1", "3")->IsRemoved());
    EXPECT_TRUE(list.RemoveItem("A", "1", true));
    EXPECT_TRUE(list.FindItem("A", "1")->IsRemoved());
    EXPECT_TRUE(list.RemoveItem("A", "1", false));
    EXPECT_EQ(list.GetItemCount("A"), 0);
    EXPECT_FALSE(list.RemoveItem("A", "1", false));
}

TEST(Orders, BumpingAFoldedLineBumpsEveryItemInIt)
{
    COrders list;
    list.AddOrder("A", QString());
    for (const char* id : {"1", "2", "3"}) {
        const CItemXml record = ItemRecord("A", id, id == QString("2") ? "Bread" : "Soup");
        list.AddItem(&record);
    }
    // The display is built from the order's pointer and its first line is then handed back to the
    // list. The lock is held across both, so the line still matches the order when it is bumped.
    list.Lock();
    COrder* order = list.FindOrder("A");
    COrderDisplay display;
    display.Copy(order);
    display.MergeIdenticalItems(false, order);
    EXPECT_TRUE(list.BumpItemLine("A", display.GetItemAt(0), true));
    list.Unlock();
    EXPECT_TRUE(list.FindItem("A", "1")->IsBumped());
    EXPECT_FALSE(list.FindItem("A", "2")->IsBumped());
    EXPECT_TRUE(list.FindItem("A", "3")->IsBumped());

    CItem voided;
    // A line with quantity 0 bumps nothing and gives false, as do a null line and an order the
    // list doesn't hold.
    voided.SetQty(0);
    EXPECT_FALSE(list.BumpItemLine("A", &voided, true));
    EXPECT_FALSE(list.BumpItemLine("A", nullptr, true));
    EXPECT_FALSE(list.BumpItemLine("B", display.GetItemAt(0), true));
}

TEST(Orders, ItemCursorWalksTheDisplayedOrder)
{
    FakeClock clock(build::Noon());
    ScopedClock scoped(clock);
    COrders list;
    list.AddOrder("A", QString());
    for (const char* id : {"1", "2", "3"}) {
        const CItemXml record = ItemRecord("A", id, id == QString("2") ? "Bread" : "Soup");
        list.AddItem(&record);
    }
    const QString first = list.GetItemElementID("A", "1");
    const QString second = list.GetItemElementID("A", "2");
    const QString third = list.GetItemElementID("A", "3");
    CPreparationSetting prep;
    prep.SetEnabled(true);

    EXPECT_EQ(list.GetNextItemID("A", first, false, false, nullptr), second);
    // With the third argument true, alike items count as one line. The second Soup belongs to the
    // line before Bread, so nothing follows Bread although item 3 arrived after it.
    EXPECT_EQ(list.GetNextItemID("A", second, true, false, nullptr), "");
    // With the preparation setting enabled these three items keep the same neighbours as without
    // it.
    EXPECT_EQ(list.GetPrevItemID("A", third, false, false, &prep), second);
    EXPECT_EQ(list.GetPrevItemID("A", second, false, false, &prep), first);
    EXPECT_EQ(list.GetNextItemID("A", first, false, false, &prep), second);
    EXPECT_EQ(list.GetNextItemID("B", first, false, false, nullptr), "");
}

TEST(Orders, PreparationStepsDownThroughTheItems)
{
    COrders list;
    list.AddOrder("A", QString());
    COrder* order = list.FindOrder("A");
    // The last argument is the item's preparation time, 10 for the Steak and 4 for the Skewer.
    // Nothing is pending until the order itself gets a time.
    build::AddItem(*order, "1", "Steak", 1, {}, 10);
    build::AddItem(*order, "2", "Skewer", 1, {}, 4);
    EXPECT_FALSE(list.IsPreparationPending("A", false, false));
    order->SetOrderPrepTime(12);
    EXPECT_TRUE(list.IsPreparationPending("A", false, false));
    // Each call lowers the order's time to the next item's: 12 to 10, then to 4, then to 0. At 4
    // no item is left to wait for, so nothing is pending even before the last step.
    list.AdvancePreparation("A", false);
    EXPECT_EQ(order->GetItems().GetOrderPrepTime(), 10);
    list.AdvancePreparation("A", false);
    EXPECT_EQ(order->GetItems().GetOrderPrepTime(), 4);
    EXPECT_FALSE(list.IsPreparationPending("A", false, false));
    list.AdvancePreparation("A", false);
    EXPECT_EQ(order->GetItems().GetOrderPrepTime(), 0);
    EXPECT_FALSE(list.IsPreparationPending("missing", false, false));
}

TEST(Orders, HeaderSettersByIDAndPosition)
{
    FakeClock clock(build::Noon());
    ScopedClock scoped(clock);
    COrders list;
    AddOrders(list, {"A", "B"});
    list.SetServerName("A", "Ann");
    list.SetDestination("A", "Patio");
    list.SetGuestTable("A", "12");
    list.SetUserInfo("A", "VIP");
    list.SetTerminal("A", "POS2");
    list.SetOrderType("B", "Rush");
    list.SetParked("A", true);
    EXPECT_TRUE(list.SetOrderMessages("A", {"Hello"}));
    EXPECT_FALSE(list.SetOrderMessages("missing", {"Hello"}));
    // An unknown ID is passed over without effect. SetServerName gives no sign of that, whereas
    // SetOrderMessages returns false.
    list.SetServerName("missing", "Nobody");
    // The checks inside run only if the order is found, so the outer check is what catches a
    // missing one. A callback without a result gives true when it ran; one with a result, as for
    // order B below, passes that result on.
    EXPECT_TRUE(list.WithOrder("A", [](const COrder& order) {
        const COrderCaption& caption = order.GetCaption();
        EXPECT_EQ(caption.GetServerName(), "Ann");
        EXPECT_EQ(caption.GetDestination(), "Patio");
        EXPECT_EQ(caption.GetGuestTable(), "12");
        EXPECT_EQ(caption.GetUserInfo(), "VIP");
        EXPECT_EQ(caption.GetPosTerminal(), "POS2");
        EXPECT_TRUE(order.IsParked());
        EXPECT_EQ(order.GetMessages(), QStringList{"Hello"});
    }));
    EXPECT_EQ(list.WithOrder("B", &COrder::IsRush), true);

    // Moving the clock tells the two answers apart: an unknown order gives the present time, while
    // A still gives noon, when it was added.
    clock.advance(5min);
    EXPECT_EQ(list.GetReceivedTime("missing"), clock.now());
    EXPECT_EQ(list.GetReceivedTime("A"), build::Noon());
    // Both the received and the restored time become the present one, for every order in the list,
    // so the waiting time starts again from zero.
    list.ResetAllTimes();
    EXPECT_EQ(list.GetReceivedTimeAt(1), clock.now());
    EXPECT_EQ(list.FindOrder("A")->GetRestoredTime(), clock.now());
    EXPECT_TRUE(list.RemoveAll());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurrentID(), "");
}
