/*
 * Checks that COrdersChanged keeps copies of changed orders, taken from a source list at the
 * moment of recording. A fixture fills the source, the tests record items, quantities, whole
 * orders or deletions from it, and the copies are then read through GetCopies(). Recording the
 * same order again updates its one copy, and Clear() empties the record between uses.
 */
#include "OrderBuilders.h"

#include "orders/OrdersChanged.h"

#include <gtest/gtest.h>

namespace {

// A user's list holding order "1" with item "A" (quantity 3).
class OrdersChangedTest : public ::testing::Test {
protected:
    // Item "B" is there to show that recording "A" does not bring the rest of the order along.
    void SetUp() override
    {
        source.AddOrder(QStringLiteral("1"), QStringLiteral("Dine"));
        source.SetDestination(QStringLiteral("1"), QStringLiteral("Patio"));
        source.WithOrder(QStringLiteral("1"), [](COrder& order) {
            build::AddItem(order, QStringLiteral("A"), QStringLiteral("Burger"), 3);
            build::AddItem(order, QStringLiteral("B"), QStringLiteral("Fries"), 1);
        });
    }

    COrders source;
    COrdersChanged changed;
};

} // namespace

TEST_F(OrdersChangedTest, QuantityChangeShowsTheAmountTakenAway)
{
    struct Case {
        int count;
        int removed;
    };
    // A positive count is the amount taken away, and -1 stands for the whole quantity, which is 3
    // here. In each case the copy's own quantity reads -1 and the amount is found in its removed
    // quantity.
    for (const Case& c : {Case{1, 1}, Case{-1, 3}, Case{2, 2}}) {
        SCOPED_TRACE(c.count);
        // Without this the copy made for the previous count would still be there when the next one
        // is recorded.
        changed.Clear();
        ASSERT_TRUE(changed.RecordQtyChange("1", "A", c.count, source));
        EXPECT_TRUE(changed.GetCopies().WithItem("1", "A", [&](const CItem& copy) {
            EXPECT_EQ(copy.GetQty(), -1);
            EXPECT_EQ(copy.GetRemovedQty(), c.removed);
        }));
    }
    // The source keeps its own quantities.
    EXPECT_EQ(source.WithItem("1", "A", &CItem::GetQty), 3);
    EXPECT_FALSE(changed.RecordQtyChange("1", "missing", 1, source));
}

TEST_F(OrdersChangedTest, OneCopyPerOrderWithTheLaterState)
{
    ASSERT_TRUE(changed.RecordItem("1", "A", source));
    source.ModifyItem("1", "A", ModifyName, 0, "Big Burger", 0);
    source.SetDestination("1", "Bar");
    ASSERT_TRUE(changed.RecordItem("1", "A", source));
    // Recording the whole order after the item refreshes the header but adds no items, so Fries
    // stay out and the item count remains 1.
    ASSERT_TRUE(changed.RecordOrder("1", source));

    ASSERT_EQ(changed.GetCopies().GetCount(), 1);
    const COrder* copy = changed.GetCopies().GetAt(0);
    EXPECT_EQ(copy->GetID(), "1");
    EXPECT_EQ(copy->GetCaption().GetDestination(), "Bar");
    // Only the recorded item, once, as it was at its last recording.
    ASSERT_EQ(copy->GetItemCount(), 1);
    EXPECT_EQ(copy->GetItemAt(0)->GetName(), "Big Burger");
    EXPECT_EQ(copy->GetItemAt(0)->GetID(), source.FindItem("1", "A")->GetID());

    // A quantity change after that rewrites the same copy.
    ASSERT_TRUE(changed.RecordQtyChange("1", "A", 1, source));
    EXPECT_EQ(changed.GetCopies().GetAt(0)->GetItemCount(), 1);
    EXPECT_EQ(changed.GetCopies().GetAt(0)->GetItemAt(0)->GetRemovedQty(), 1);
}

TEST_F(OrdersChangedTest, DeletedMissingAndClear)
{
    // A failed recording must not leave an empty copy behind, hence the count of 0.
    EXPECT_FALSE(changed.RecordOrder("2", source));
    EXPECT_FALSE(changed.RecordItem("2", "A", source));
    EXPECT_EQ(changed.GetCopies().GetCount(), 0);

    // A deletion is recorded as the order's header with the deleted mark and no items, although
    // the source still holds the order with both.
    ASSERT_TRUE(changed.RecordOrderDeleted("1", source));
    EXPECT_TRUE(changed.GetCopies().GetAt(0)->IsDeleted());
    EXPECT_EQ(changed.GetCopies().GetAt(0)->GetItemCount(), 0);

    changed.SetPending(true);
    EXPECT_TRUE(changed.IsPending());
    changed.Clear();
    EXPECT_EQ(changed.GetCopies().GetCount(), 0);
    EXPECT_FALSE(changed.IsPending());
}
