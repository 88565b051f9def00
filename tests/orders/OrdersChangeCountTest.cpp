// An order list's change count is what lets a station skip a layout: it
// must move at every change a layout reads, and stand still where nothing
// changed, or every station would be laid out at every step.
#include "OrderBuilders.h"
#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/Orders.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

CItemXml Item(const QString& orderID, const QString& id)
{
    return build::ItemRecord(orderID, id, QStringLiteral("Burger"));
}

// Two orders of one item each, the first current and selected.
void Fill(COrders& list)
{
    // The order of the two IDs matters: "A" goes in first and so gets both cursors, which the
    // steps that set or move a cursor build on.
    for (const QString& id : {QStringLiteral("A"), QStringLiteral("B")}) {
        list.AddOrder(id, QString());
        const CItemXml item = Item(id, QStringLiteral("1"));
        list.AddItem(&item);
    }
}

// One row of the table: apply runs on a list just filled by Fill, and moves tells whether the
// change count must differ afterwards. By how much it differs is left open.
struct Step {
    const char* name;
    std::function<void(COrders&)> apply;
    bool moves;
};

TEST(OrdersChangeCountTest, MovesAtEveryChangeAndOnlyThere)
{
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    // The rows start from A, B with A current and selected. Sorting mode 1 descending gives B, A
    // and must count, while ascending finds the list in order already and must not. In the same
    // way, setting the current order to A changes nothing, but setting it to B does.
    const Step steps[] = {
        {"an order added", [](COrders& l) { l.AddOrder(QStringLiteral("C"), QString()); }, true},
        {"an item added",
         [&](COrders& l) {
             const CItemXml item = Item(a, QStringLiteral("2"));
             l.AddItem(&item);
         },
         true},
        {"a condiment added",
         [&](COrders& l) {
             // The condiment names item "1" of order A, which Fill has added; an item ID the list
             // doesn't hold would be turned down and leave nothing to count.
             CCondimentXml condiment;
             condiment.OrderID = a;
             condiment.ItemID = QStringLiteral("1");
             condiment.ID = QStringLiteral("1");
             condiment.Name = QStringLiteral("No onions");
             l.AddCondiment(&condiment);
         },
         true},
        {"an item done", [&](COrders& l) { l.SetItemDone(a, QStringLiteral("1"), true); }, true},
        {"a status", [&](COrders& l) { l.SetStatus(b, 2); }, true},
        {"the current order moved", [&](COrders& l) { l.SetCurrentID(b); }, true},
        {"the current order set where it stands", [&](COrders& l) { l.SetCurrentID(a); }, false},
        {"the selection moved", [&](COrders& l) { l.SetSelectedOrderID(b); }, true},
        {"an item selected", [](COrders& l) { l.SetSelectedItemID(QStringLiteral("x")); }, true},
        {"a sort that reorders", [](COrders& l) { l.Sort(1, true, false); }, true},
        {"a sort that keeps the order", [](COrders& l) { l.Sort(1, false, false); }, false},
        {"an order to the history", [&](COrders& l) { l.RemoveToHistory(a, true); }, true},
        {"an order changed through WithOrder",
         [&](COrders& l) { l.WithOrder(a, [](COrder& order) { order.SetIconIndex(3); }); }, true},
        {"an order read through WithOrder",
         [&](COrders& l) { l.WithOrder(a, [](const COrder& order) { (void)order.GetID(); }); }, false},
        {"the flag raised after a change through a pointer", [](COrders& l) { l.SetChanged(true); }, true},
        {"reads",
         [&](COrders& l) {
             (void)l.GetCurrentID();
             (void)l.FindOrder(a);
             (void)l.GetCount();
         },
         false},
        {"a read by payment that moves the cursor on to the paid order",
         [&](COrders& l) {
             // A is current but has no status 1, so once B gets that status the cursor belongs on
             // B. The count is taken after that step, and reading the current ID must then leave
             // it alone: a read that counted would make a station lay out again for nothing.
             l.SetSelectMode(SelectByStatus);
             l.SetStatus(b, 1);
             const uint64_t repaired = l.GetChangeCount();
             EXPECT_EQ(l.GetCurrentID(), b);
             EXPECT_EQ(l.GetChangeCount(), repaired) << "the read answered B before it repaired the cursor";
             // A now qualifies too and stands before B in the list, yet the cursor must not jump
             // back to it.
             l.SetStatus(a, 1);
             EXPECT_EQ(l.GetCurrentID(), b) << "the cursor stays on the order it moved on to";
         },
         true},
        {"an order that passes by and leaves the marks",
         [](COrders& l) { l.PassOrderBy(QStringLiteral("Z"), QString(), 1); }, false},
        {"an order that passes by and takes its ID's recall entry",
         [&](COrders& l) {
             // Bumping A moves the count by itself, so the count is taken again after it. Only
             // then does the comparison show that PassOrderBy counted for taking A's recall entry.
             l.RemoveToHistory(a, true);
             const uint64_t recalled = l.GetChangeCount();
             l.PassOrderBy(a, QString(), 1);
             EXPECT_NE(l.GetChangeCount(), recalled);
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A new list for each row keeps one step's changes out of the next, so rows can be added
        // or moved freely.
        COrders list;
        Fill(list);
        // Read after Fill, since adding the two orders moves the count as well.
        const uint64_t before = list.GetChangeCount();
        step.apply(list);
        EXPECT_EQ(list.GetChangeCount() != before, step.moves);
    }
}

} // namespace
