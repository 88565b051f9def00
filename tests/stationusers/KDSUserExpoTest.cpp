/*
 * Checks how a user at an Expediter station applies the bump marks that arrive on another
 * station's copy of an order. The tests fill the user's list, take a detached copy of an order,
 * set the bump flags on that copy and pass it to an Expo call. The outcome is then read from the
 * item in memory (Done, WithItem) and from the marked column of its row (Marked), because list and
 * database have to agree.
 */
#include "BumpFixture.h"

#include "stationusers/OrderCopy.h"

#include <gtest/gtest.h>

namespace {

// The user works an Expediter station; the Normal station's copies of its
// orders arrive with their items' bump marks.
class KDSUserExpo : public BumpFixture {
protected:
    void SetUp() override
    {
        BumpFixture::SetUp();
        mode->SetStationFunction(StationExpediter);
    }
    // The Normal station's copy of the order, with the items it bumped.
    std::unique_ptr<COrder> SourceCopy(const QString& id, const QStringList& bumped)
    {
        // Stays null when the main list has no such order; the loop condition then stops at once
        // and the caller gets null.
        std::unique_ptr<COrder> copy;
        Main().WithOrder(id, [&](const COrder& order) { copy = CopyOrder(order); });
        for (int i = 0; copy && i < copy->GetItemCount(); ++i)
            copy->GetItemAt(i)->SetBumped(bumped.contains(copy->GetItemIDAt(i)));
        return copy;
    }
    int Marked(const QString& orderId, const QString& itemId)
    {
        // Quotes in the order id are doubled so that the SQL literal stays whole. Both values go
        // in with one arg call, so a percent sign inside an id is not taken for a place marker. A
        // missing row reads as 0, like a row without marks.
        const QStringList rows = Rows(QStringLiteral("select marked from items where station=3 and orderid='%1' "
                                                     "and itemid='%2'")
                                          .arg(QString(orderId).replace("'", "''"), itemId));
        return rows.value(0).toInt();
    }
    bool Done(const QString& orderId, const QString& itemId)
    {
        // An order or item that is not in the main list reads as not done.
        return Main().WithItem(orderId, itemId, [](const CItem& item) { return item.IsDone(); }).value_or(false);
    }
};

} // namespace

TEST_F(KDSUserExpo, OrderEventMarksEveryItemAndRecallClearsThem)
{
    AddOrderWithItems("A", {"1", "2"});
    const auto copy = SourceCopy("A", {"1"});

    user.ExpoMarkOrder(&db, Station, copy.get());
    EXPECT_TRUE(Done("A", "1"));
    EXPECT_TRUE(Done("A", "2"));
    EXPECT_TRUE(Main().WithItem("A", "2", [](const CItem& item) { return item.IsDoneUnbumped(); }).value_or(false));
    // Bumped at the source: done; the rest: done with the order.
    EXPECT_EQ(Marked("A", "1") & 0x0A, 0x02);
    // The mask 0x0A keeps just the bits 0x02 and 0x08, so other bits in the column do not matter.
    // Item 1 has the first of the two and item 2 the second, not both.
    EXPECT_EQ(Marked("A", "2") & 0x0A, 0x08);

    // The copy still carries item 1 as bumped, yet both items are cleared: the recall does not
    // follow the copy's flags.
    user.ExpoUnmarkOrder(&db, Station, copy.get());
    EXPECT_FALSE(Done("A", "1"));
    EXPECT_FALSE(Done("A", "2"));
    EXPECT_EQ(Marked("A", "1") & 0x0A, 0);
    EXPECT_EQ(Marked("A", "2") & 0x0A, 0);
}

TEST_F(KDSUserExpo, QuotesInTheOrderIdChangeOnlyItsOwnRows)
{
    // The quote would end an unescaped literal and turn the rest into a condition matching other
    // orders. Order A has an item of the same id, so a mark that spills over would show there.
    const QString odd = QStringLiteral("A' or orderid<>'--");
    AddOrderWithItems("A", {"1"});
    AddOrderWithItems(odd, {"1"});
    const auto copy = SourceCopy(odd, {"1"});

    user.ExpoMarkOrder(&db, Station, copy.get());
    EXPECT_EQ(Marked(odd, "1") & 0x02, 0x02);
    EXPECT_EQ(Marked("A", "1"), 0);
    EXPECT_FALSE(Done("A", "1"));
}

TEST_F(KDSUserExpo, ItemEventFollowsTheSourceMark)
{
    AddOrderWithItems("A", {"1", "2"});
    const auto copy = SourceCopy("A", {"1"});
    EXPECT_TRUE(user.ExpoMarkItem(&db, Station, copy.get(), copy->GetItemAt(0)));
    EXPECT_TRUE(Done("A", "1"));
    EXPECT_FALSE(Done("A", "2"));
    EXPECT_EQ(Marked("A", "1") & 0x02, 0x02);

    // The same call works both ways: the flag on the source item decides whether the mark is set
    // or taken back.
    copy->GetItemAt(0)->SetBumped(false);
    EXPECT_TRUE(user.ExpoMarkItem(&db, Station, copy.get(), copy->GetItemAt(0)));
    EXPECT_FALSE(Done("A", "1"));

    // An item this user does not show changes nothing.
    const auto other = SourceCopy("A", {});
    // The item id still matches one in A; only the order id is unknown here, and that is enough to
    // refuse.
    other->SetID("B");
    EXPECT_FALSE(user.ExpoMarkItem(&db, Station, other.get(), other->GetItemAt(0)));
    EXPECT_FALSE(user.ExpoMarkItem(&db, Station, nullptr, nullptr));
}

TEST_F(KDSUserExpo, ParkedOrderMarksStayInTheParkedList)
{
    AddOrderWithItems("P", {"1"});
    user.ParkOrder(&device, &db, Station, "P", false);
    std::unique_ptr<COrder> copy;
    // SourceCopy reads the main list, which parking has emptied of P, so this copy is taken from
    // the parked list.
    Parked().WithOrder("P", [&](const COrder& order) { copy = CopyOrder(order); });
    copy->GetItemAt(0)->SetBumped(true);

    EXPECT_EQ(user.ExpoMarkParkedOrder(&db, Station, copy.get()), 1);
    EXPECT_TRUE(Parked().WithItem("P", "1", [](const CItem& item) { return item.IsDone(); }).value_or(false));
    user.ExpoRestoreOrder(&db, Station, copy.get());
    // The fallback is true here, so a missing order would fail the check: P must still be parked
    // and its item cleared.
    EXPECT_FALSE(Parked().WithItem("P", "1", [](const CItem& item) { return item.IsDone(); }).value_or(true));

    // Not parked here: the main list's mark.
    AddOrderWithItems("A", {"1"});
    // The result tells where the order was found: 1 for the parked list, 0 otherwise, although the
    // mark is still made in the main list.
    EXPECT_EQ(user.ExpoMarkParkedOrder(&db, Station, SourceCopy("A", {"1"}).get()), 0);
    EXPECT_TRUE(Done("A", "1"));
}

TEST_F(KDSUserExpo, RecallOfAnOrderBumpedHereClearsTheHistoryCopy)
{
    AddOrderWithItems("A", {"1"});
    const auto copy = SourceCopy("A", {"1"});
    user.ExpoMarkOrder(&db, Station, copy.get());
    // From here A is out of the main list, so the recall has to reach the copy kept for unbumping.
    // Unbump brings that copy back, where Done can read it.
    ASSERT_TRUE(Bump("A"));

    user.ExpoUnmarkOrder(&db, Station, copy.get());
    Unbump();
    EXPECT_FALSE(Done("A", "1"));
}
