/*
 * Follows item and condiment records into the element lists and back out again. A record becomes
 * an element whose ID joins the order's key with the record's own ID, or with a running counter
 * when the record has none. Writing the element back gives a record that can be replayed as an
 * add. The tests compare both ends and name the fields that do not survive the trip unchanged.
 */
#include "FakeClock.h"
#include "orders/ElementID.h"
#include "orders/Items.h"

#include <gtest/gtest.h>

namespace {

// Gives an ID text with the order filled in and the item columns blank; AddFromXml completes it
// with the item's ID.
QString OrderKey(const QString& orderId)
{
    CElementID id;
    id.SetOrderID(orderId);
    id.MarkOrderElement();
    return id.GetText();
}

// Fills the fields that the round trip compares. The quotes in the name check that such characters
// pass through unchanged, and an empty id makes the list number the item itself.
CItemXml BurgerRecord(const QString& id)
{
    CItemXml record;
    record.ID = id;
    record.Name = QStringLiteral("Burger \"Deluxe\"");
    record.Quantity = 3;
    record.Color = 0x2C05;
    record.Category = QStringLiteral("Grill");
    record.PrepTime = 4.5f;
    record.Factor = 1.25f;
    record.CategoryDelay = 2.0f;
    record.PrimaryStation = 7;
    record.PreModifiers = {QStringLiteral("NO"), QStringLiteral("EXTRA")};
    return record;
}

} // namespace

TEST(ElementRecords, ItemFromRecordCarriesEveryFieldAndReplaysAsAnAdd)
{
    // The clock is declared before the scope built from it, so it is destroyed after it.
    FakeClock clock;
    ScopedClock scope(clock);
    CItems items;
    const CItemXml record = BurgerRecord(QStringLiteral("I7"));
    const int index = items.AddFromXml(OrderKey(QStringLiteral("1001")), &record, false);
    ASSERT_EQ(index, 0);
    const CItem* item = items.GetItemAt(0);
    EXPECT_EQ(item->GetElementID().GetOrderID(), QStringLiteral("1001"));
    EXPECT_EQ(item->GetElementID().GetItemID(), QStringLiteral("I7"));

    CItemXml replay;
    // Leftover text in the target shows whether the record is cleared before it is filled. The
    // order ID then stays empty, although the item's own element ID does hold 1001, so a caller
    // that replays the record must supply the order separately.
    replay.OrderID = QStringLiteral("stale");
    ASSERT_TRUE(item->ToItemXml(&replay));
    EXPECT_EQ(replay.OrderID, QString()) << "the record is reset first";
    EXPECT_EQ(replay.TransType, int(CItemXml::Add));
    EXPECT_EQ(replay.ID, record.ID);
    EXPECT_EQ(replay.Name, record.Name);
    EXPECT_EQ(replay.Quantity, record.Quantity);
    EXPECT_EQ(replay.Color, record.Color);
    EXPECT_EQ(replay.Category, record.Category);
    EXPECT_FLOAT_EQ(replay.PrepTime, record.PrepTime);
    EXPECT_FLOAT_EQ(replay.Factor, record.Factor);
    EXPECT_FLOAT_EQ(replay.CategoryDelay, record.CategoryDelay);
    EXPECT_EQ(replay.PrimaryStation, record.PrimaryStation);
    EXPECT_EQ(replay.PreModifiers, record.PreModifiers);
    // A null record is refused in both directions: writing returns false and adding returns the
    // index -1.
    EXPECT_FALSE(item->ToItemXml(nullptr));
    EXPECT_EQ(items.AddFromXml(OrderKey(QStringLiteral("1001")), nullptr, false), -1);
}

TEST(ElementRecords, ItemWithoutIdTakesTheAddCounter)
{
    FakeClock clock;
    ScopedClock scope(clock);
    CItems items;
    const CItemXml record = BurgerRecord(QString());
    // The same record is added twice and must give two items, not one merged item. The counter
    // starts at 0 and moves on after the first add, which keeps their IDs apart.
    items.AddFromXml(OrderKey(QStringLiteral("1001")), &record, false);
    items.AddFromXml(OrderKey(QStringLiteral("1001")), &record, false);
    EXPECT_EQ(items.GetItemAt(0)->GetElementID().GetItemID(), QStringLiteral("0"));
    EXPECT_EQ(items.GetItemAt(1)->GetElementID().GetItemID(), QStringLiteral("1"));
}

TEST(ElementRecords, CondimentsFromRecordsAreNumberedAndReplayWithActionMinusOne)
{
    FakeClock clock;
    ScopedClock scope(clock);
    CItems items;
    const CItemXml itemRecord = BurgerRecord(QStringLiteral("I1"));
    items.AddFromXml(OrderKey(QStringLiteral("1001")), &itemRecord, false);
    CItem* item = items.GetItemAt(0);

    CCondimentXml cheese;
    cheese.Name = QStringLiteral("Cheese");
    cheese.Color = 0x0102;
    cheese.Action = 3;
    cheese.PreModifiers = {QStringLiteral("LITE")};
    // Onion takes over the colour, action and premodifiers from cheese and differs in name and ID.
    // Cheese keeps an empty ID, so it will be numbered from the counter.
    CCondimentXml onion = cheese;
    onion.Name = QStringLiteral("Onion");
    onion.ID = QStringLiteral("12345");

    // Cheese is added first and draws number 0; onion then goes in front of it. The number
    // therefore stays with the condiment while its position moves to 1. Onion's ID has five
    // characters and the field holds two, so 12345 is kept as 45.
    ASSERT_TRUE(item->AddCondimentFromXml(&cheese));
    ASSERT_TRUE(item->InsertCondimentFromXml(0, &onion));
    EXPECT_FALSE(item->AddCondimentFromXml(nullptr));
    ASSERT_EQ(item->GetCondimentCount(), 2);
    EXPECT_EQ(item->GetCondimentAt(0)->GetName(), QStringLiteral("Onion"));
    EXPECT_EQ(item->GetCondimentAt(0)->GetElementID().GetCondimentNo(), QStringLiteral("45"));
    EXPECT_EQ(item->GetCondimentAt(1)->GetElementID().GetCondimentNo(), QStringLiteral("0"));
    // The condiment's ID is built from that of its item, so it still names I1.
    EXPECT_EQ(item->GetCondimentAt(1)->GetElementID().GetItemID(), QStringLiteral("I1"));
    EXPECT_EQ(item->GetCondimentAt(1)->GetAction(), 3);

    CCondimentXml replay;
    ASSERT_TRUE(item->GetCondimentAt(1)->ToCondimentXml(&replay));
    // The action does not survive: the condiment holds 3, but the record written for a replay
    // carries -1. The ID does survive, as the "0" drawn from the counter, so a replay keeps the
    // number instead of drawing a new one.
    EXPECT_EQ(replay.Action, -1);
    EXPECT_EQ(replay.TransType, int(CCondimentXml::Add));
    EXPECT_EQ(replay.ID, QStringLiteral("0"));
    EXPECT_EQ(replay.Name, QStringLiteral("Cheese"));
    EXPECT_EQ(replay.Color, 0x0102);
    EXPECT_EQ(replay.PreModifiers, QStringList{QStringLiteral("LITE")});
}
