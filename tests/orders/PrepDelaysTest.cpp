/*
 * Checks how COrder::UpdatePrepDelays staggers the items of one category so that they finish
 * together: a start offset counts minutes from the preparation start, and the shorter item waits
 * for the longer one. SetUp writes the rows to a temporary database and Rebuild makes the matching
 * order in memory, since the void test changes both. Time comes from a fake clock, so the expected
 * offsets are exact.
 */
#include "ItemRows.h"
#include "FakeClock.h"
#include "OrderBuilders.h"
#include "TempDirTest.h"
#include "common/DateHelpers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Order "100" with X (10 minutes) and Y (4 minutes) of one category, in
// memory and in the item and filter tables.
class PrepDelaysTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path("backup.db")));
        rows::AddFilterItem(db, "Steak", "Grill", 10);
        rows::AddFilterItem(db, "Skewer", "Grill", 4);
        rows::AddItemRow(db, "100", "1", "Steak", "Grill", 1);
        rows::AddItemRow(db, "100", "2", "Skewer", "Grill", 1);
        Rebuild();
    }

    void Rebuild()
    {
        order.Reset();
        order.SetID("100");
        x = build::AddItem(order, "1", "Steak", 1, "Grill", 10);
        y = build::AddItem(order, "2", "Skewer", 1, "Grill", 4);
    }

    // Members are built in this order and destroyed in reverse, so clock has to stand before
    // scoped, which is constructed from it.
    FakeClock clock{build::Noon()};
    ScopedClock scoped{clock};
    CBackupDB db;
    COrder order;
    // Rebuild resets the order and fetches both pointers again, so keep no copy of them across it.
    CItem* x = nullptr;
    CItem* y = nullptr;
};

} // namespace

TEST_F(PrepDelaysTest, ItemsOfACategoryFinishWithTheLongest)
{
    order.SetPrepStartNow();
    EXPECT_TRUE(order.UpdatePrepDelays(&db));
    EXPECT_FALSE(order.UpdatePrepDelays(&db)) << "nothing moved the second time";
    EXPECT_FLOAT_EQ(x->GetStartOffset(), 0);
    EXPECT_FLOAT_EQ(y->GetStartOffset(), 6);
    EXPECT_EQ(y->GetPacingItemID(), "1");
    EXPECT_TRUE(x->IsDue(order.GetPrepStartTime()));
    EXPECT_FALSE(y->IsDue(order.GetPrepStartTime()));

    // Without a preparation start the offsets are set all the same.
    COrder unstarted;
    ASSERT_TRUE(unstarted.Copy(&order));
    unstarted.SetPrepStartTime(GetNullDate());
    // Zeroed first, so that the 6 (10 - 4 minutes) can only come from the call below.
    unstarted.GetItemAt(1)->SetStartOffset(0);
    unstarted.UpdatePrepDelays(&db);
    EXPECT_FLOAT_EQ(unstarted.GetItemAt(1)->GetStartOffset(), 6);
}

TEST_F(PrepDelaysTest, VoidingThePacingItemRepacesTheOthers)
{
    struct Case {
        long recordedStart; // seconds after the preparation start; -1 none
        float expectedOffset;
    };
    for (const Case& c : {Case{60, 1}, Case{-1, 3}}) {
        clock.set(build::Noon());
        Rebuild();
        order.SetPrepStartNow();
        rows::SetItemQty(db, "100", "1", 1);
        order.UpdatePrepDelays(&db);
        ASSERT_FLOAT_EQ(y->GetStartOffset(), 6);

        // With a recorded start, Y's expected offset is that start in minutes, 60 / 60 = 1;
        // without one it is the time gone by, 3. The row lasts from pass to pass, so the second
        // case clears r1 itself.
        if (c.recordedStart >= 0)
            db.SetItemStartSeconds("100", "1", c.recordedStart);
        else
            db.ExecuteSql("update items set r1=null where itemid='1'");
        clock.advance(3min);
        rows::SetItemQty(db, "100", "1", 0);
        x->AddRemovedQty(1);
        order.UpdatePrepDelays(&db);
        EXPECT_FLOAT_EQ(y->GetStartOffset(), c.expectedOffset) << c.recordedStart;
        EXPECT_EQ(y->GetPacingItemID(), "2");
        EXPECT_TRUE(y->IsDue(order.GetPrepStartTime()));
    }
}

TEST_F(PrepDelaysTest, WithoutADatabaseEveryOffsetIsZero)
{
    for (bool started : {false, true}) {
        if (started)
            order.SetPrepStartNow();
        // Starting from 5 and -1 shows that the zeros are written, not just left in place.
        x->SetStartOffset(5);
        y->SetStartOffset(-1);
        order.UpdatePrepDelays(nullptr);
        EXPECT_FLOAT_EQ(x->GetStartOffset(), 0) << started;
        EXPECT_FLOAT_EQ(y->GetStartOffset(), 0) << started;
    }
}
