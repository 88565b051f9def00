/*
 * Tests a single order item: its quantities, identity, comparison, copying and timing. The current
 * quantity is the ordered one less what was removed, so voids and modifications have to update
 * both numbers together. Timing is in minutes for delays and preparation and in whole seconds for
 * the start mark, measured against a fake clock that the tests move by hand. Where -1 appears in a
 * number it means that nothing has been set yet.
 */
#include "FakeClock.h"
#include "LogText.h"
#include "TempDirTest.h"
#include "orders/Item.h"
#include "orders/SumItem.h"

#include <gtest/gtest.h>

namespace {

// What the order lists do with a modify transaction.
void ApplyModify(CItem& item, int qty)
{
    // Compares with the quantity left after voids, not the ordered one. If they agree, nothing
    // changes and the removed count is kept.
    if (qty == item.GetCurrentQty())
        return;
    item.SetQty(qty);
    // Without this the earlier void would be taken off the new quantity as well: 5 less 1 would
    // show 4.
    item.ClearRemovedQty();
    item.SetQtyChanged(true);
}

std::unique_ptr<CCondiment> Condiment(const QString& name)
{
    auto condiment = std::make_unique<CCondiment>();
    condiment->SetName(name);
    return condiment;
}

// A fixed start for the order, so elapsed times depend on the fake clock alone.
QDateTime Start()
{
    return QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0));
}

} // namespace

TEST(Item, NewItemDefaults)
{
    // An offset of -1 is different from 0, which is a computed offset that says to start at once.
    CItem item;
    EXPECT_EQ(item.GetQty(), 0);
    EXPECT_EQ(item.GetStartOffset(), -1.0f);
    EXPECT_EQ(item.GetMergedQty(), -1);
    EXPECT_EQ(item.GetKdsStation(), -1);
    EXPECT_EQ(item.GetStartSeconds(), -1);
    EXPECT_FALSE(item.IsStarted());
    EXPECT_FALSE(item.IsAddon());
    EXPECT_EQ(item.GetPremodifierText(), "");
}

TEST(Item, VoidAndModifyQuantities)
{
    CItem item;
    item.SetQty(3);
    item.AddRemovedQty(1);
    EXPECT_EQ(item.GetCurrentQty(), 2);
    EXPECT_TRUE(item.HasRemovedQty());

    // Three ordered and one removed already leave 2, so a modification to 2 must not touch the
    // item or mark it as changed.
    ApplyModify(item, 2);
    EXPECT_EQ(item.GetQty(), 3);
    EXPECT_EQ(item.GetRemovedQty(), 1);
    EXPECT_FALSE(item.IsQtyChanged());

    ApplyModify(item, 5);
    EXPECT_EQ(item.GetQty(), 5);
    EXPECT_EQ(item.GetRemovedQty(), 0);
    EXPECT_FALSE(item.HasRemovedQty());
    EXPECT_TRUE(item.IsQtyChanged());
    EXPECT_EQ(item.GetCurrentQty(), 5);

    // AddQty raises the ordered quantity, here from 5 to 7.
    item.AddQty(2);
    EXPECT_EQ(item.GetQty(), 7);
}

// In a temporary folder: the clamp is logged.
class ItemLogTest : public TempDirTest {};

TEST_F(ItemLogTest, QuantitiesBeyondSixteenBitsAreClampedNotWrapped)
{
    CItem item;
    // Quantities are held in 16 bits, where 40000 would wrap to -25536; the item keeps the nearest
    // limit.
    item.SetQty(40000);
    EXPECT_EQ(item.GetQty(), 32767);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Quantity 40000 is out of range; kept as 32767.")))
        << LogText().toStdString();
    item.SetQty(32767);
    // Sums are clamped as well: 32767 plus 1 stays, and the two removals of 30000 below stop at
    // 32767 instead of reaching 60000.
    item.AddQty(1);
    EXPECT_EQ(item.GetQty(), 32767);
    item.SetQty(-40000);
    EXPECT_EQ(item.GetQty(), -32768);
    item.AddRemovedQty(30000);
    item.AddRemovedQty(30000);
    EXPECT_EQ(item.GetRemovedQty(), 32767);
    item.SetMergedQty(70000);
    EXPECT_EQ(item.GetMergedQty(), 32767);
}

TEST(Item, PremodifierTextAndXmlID)
{
    CItem item;
    item.SetPremodifiers({"NO", "EXTRA"});
    // A line break follows each premodifier, the last one included.
    EXPECT_EQ(item.GetPremodifierText(), "NO\nEXTRA\n");

    CElementID id;
    id.SetOrderID("1001");
    id.SetAddon("1", "4");
    item.SetElementID(id.GetText());
    // The add-on number 4 is already in the ID, but it is returned just when the item is marked as
    // an add-on. An item ID, once set, takes precedence over it.
    EXPECT_EQ(item.GetXmlID(), "");
    item.SetAddon(true);
    EXPECT_EQ(item.GetXmlID(), "4");
    item.SetItemID("B2");
    EXPECT_EQ(item.GetXmlID(), "B2");
    EXPECT_EQ(item.GetAddonGroup(), "1");
}

TEST(Item, MergedIDs)
{
    CItem item;
    item.AddMergedID("A1");
    item.AddMergedID("A2");
    // Indexes outside the list give an empty string, so callers need no bounds check.
    EXPECT_EQ(item.GetMergedIDAt(1), "A2");
    EXPECT_EQ(item.GetMergedIDAt(2), "");
    EXPECT_EQ(item.GetMergedIDAt(-1), "");
    item.ClearMergedIDs();
    EXPECT_EQ(item.GetMergedIDCount(), 0);
}

TEST(Item, SameAsStrictlyAlsoComparesAddonGroups)
{
    // Builds items that differ in their add-on group alone; the cases below then change one more
    // thing at a time.
    auto make = [](const QString& group) {
        auto item = std::make_unique<CItem>();
        CElementID id;
        id.SetOrderID("1001");
        id.SetItemID("A1");
        id.SetAddon(group, "0");
        item->SetElementID(id.GetText());
        item->SetAddon(true);
        item->SetName("Burger");
        item->SetAttr(0xD7);
        item->SetPremodifiers({"NO"});
        item->AddCondimentNumbered("", Condiment("Onion"));
        return item;
    };
    auto a = make("1"), b = make("2");
    // The strict form also compares add-on groups and premodifiers. The loose form ignores both,
    // but a different condiment or a name in other letter case still makes the items differ.
    EXPECT_TRUE(a->IsSameAs(*make("1"), true));
    EXPECT_FALSE(a->IsSameAs(*b, true));
    EXPECT_TRUE(a->IsSameAs(*b, false));

    b->GetCondimentAt(0)->SetName("Pickle");
    EXPECT_FALSE(a->IsSameAs(*b, false));
    auto c = make("1");
    c->SetName("burger");
    EXPECT_FALSE(a->IsSameAs(*c, false));
    auto d = make("1");
    d->SetPremodifiers({"EXTRA"});
    EXPECT_FALSE(a->IsSameAs(*d, true));
    EXPECT_TRUE(a->IsSameAs(*d, false));
}

TEST(Item, CopyTakesTheItemButNotItsDisplayMarks)
{
    CItem source;
    CElementID id;
    id.SetOrderID("1001");
    id.SetItemID("A7");
    source.SetElementID(id.GetText());
    source.SetName("Burger");
    source.SetAttr(0xD7);
    source.SetQty(3);
    source.AddRemovedQty(1);
    source.SetAddon(true);
    source.SetBumped(true);
    source.SetCategory("Grill");
    source.SetPremodifiers({"NO"});
    source.SetPrepTimeAndFactor(4, 1.5f);
    source.SetDelay(2);
    // Longest time 10 less the item's own 4 gives the offset 6 checked on the copy. The
    // preparation time has to be set before this call, because the offset is computed here.
    source.SetStartOffset(10);
    source.SetDueFlag(1);
    source.SetQtyChanged(true);
    source.SetStarted(true);
    source.SetPacingItemID("P1");
    source.SetStartSeconds(33);
    source.SetKdsStation(5);
    source.AddCondimentNumbered("", Condiment("Onion"));
    // The separator mark and the merged data belong to one display of the item, so the copy has to
    // come back without them. The flags still compare equal, which shows that the separator mark
    // is held outside them.
    source.SetSeparatorLine(true);
    source.AddMergedID("A8");
    source.SetMergedQty(2);

    CItem copy;
    ASSERT_TRUE(copy.CopyFrom(&source));
    EXPECT_EQ(copy.GetID(), source.GetID());
    EXPECT_EQ(copy.GetFlags(), source.GetFlags());
    EXPECT_EQ(copy.GetCurrentQty(), 2);
    EXPECT_TRUE(copy.IsAddon());
    EXPECT_EQ(copy.GetCategory(), "Grill");
    EXPECT_EQ(copy.GetPrepTime(), 4.0f);
    EXPECT_EQ(copy.GetFactor(), 1.5f);
    EXPECT_EQ(copy.GetDelay(), 2.0f);
    EXPECT_EQ(copy.GetStartOffset(), 6.0f);
    EXPECT_EQ(copy.GetDueFlag(), 1);
    EXPECT_TRUE(copy.IsQtyChanged());
    EXPECT_TRUE(copy.IsStarted());
    EXPECT_EQ(copy.GetPacingItemID(), "P1");
    EXPECT_EQ(copy.GetStartSeconds(), 33);
    EXPECT_EQ(copy.GetKdsStation(), 5);
    EXPECT_TRUE(copy.IsSameAs(source, true));
    ASSERT_EQ(copy.GetCondimentCount(), 1);
    // The condiment must be a separate object, since each item owns its own.
    EXPECT_NE(copy.GetCondimentAt(0), source.GetCondimentAt(0));
    EXPECT_FALSE(copy.IsSeparatorLine());
    EXPECT_EQ(copy.GetMergedIDCount(), 0);
    EXPECT_EQ(copy.GetMergedQty(), -1);
    EXPECT_FALSE(copy.CopyFrom(nullptr));
}

TEST(Item, ResetKeepsKindAndEmptiesCondiments)
{
    CItem item;
    item.SetQty(2);
    item.AddRemovedQty(1);
    item.SetDone(true);
    item.AddCondiment(Condiment("Onion"));
    item.Reset();
    // The done bit is gone while the kind remains, so the object can be filled again as an item.
    EXPECT_EQ(item.GetFlags(), 0x0200);
    EXPECT_EQ(item.GetCurrentQty(), 0);
    EXPECT_EQ(item.GetCondimentCount(), 0);
}

TEST(Item, LineFlagsAreIndependent)
{
    CItem item;
    item.SetSeparatorLine(true);
    item.SetMessageLine(true);
    item.SetPremodifierLine(true);
    // Clearing the middle mark must leave the other two, and none of them may show up in the state
    // bits.
    item.SetMessageLine(false);
    EXPECT_TRUE(item.IsSeparatorLine());
    EXPECT_TRUE(item.IsPremodifierLine());
    EXPECT_FALSE(item.IsMessageLine());
    EXPECT_EQ(item.GetState(), 0);
}

TEST(ItemTiming, StartOffsetCases)
{
    struct Case {
        float longest, prep;
        float offset;
    };
    // The offset is the longest time less the item's own, so that items finish together: 10 less 4
    // is 6. It does not go below 0 when the item itself takes longest or no longest time is known.
    const std::vector<Case> cases = {{10, 4, 6}, {3, 4, 0}, {0, 4, 0}, {-1, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "L " << c.longest << " p " << c.prep);
        CItem item;
        item.SetPrepTimeAndFactor(c.prep, 0);
        item.SetStartOffset(c.longest);
        EXPECT_FLOAT_EQ(item.GetStartOffset(), c.offset);
    }

    CItem late;
    late.SetPrepTimeAndFactor(4, 0);
    late.SetDelay(1);
    // The seconds are turned into minutes: 180 is 3, less the delay of 1, plus 10 less 4, gives 8.
    // The total delay adds the 1 back and comes to 9.
    late.SetStartOffsetAfter(180, 10);
    EXPECT_FLOAT_EQ(late.GetStartOffset(), 3 - 1 + 6);
    EXPECT_FLOAT_EQ(late.GetTotalDelay(), 1 + 8);
    // Zero seconds give offset 0 outright, where the sum would have been 0 less 1 plus 6. The case
    // after it sums to 1 less 20 plus 0 and is raised to 0.
    late.SetStartOffsetAfter(0, 10);
    EXPECT_FLOAT_EQ(late.GetStartOffset(), 0);
    late.SetDelay(20);
    late.SetStartOffsetAfter(60, 4);
    EXPECT_FLOAT_EQ(late.GetStartOffset(), 0);
}

TEST(ItemTiming, DueAfterTheTotalDelay)
{
    FakeClock clock(Start());
    ScopedClock scope(clock);
    CItem item;
    item.SetDelay(1.5f);
    // The offset is still -1 here and must not be added, or the total would be 0.5. A delay of 1.5
    // minutes is 90 seconds, so the item is not due at 89 and is due at exactly 90.
    EXPECT_FLOAT_EQ(item.GetTotalDelay(), 1.5f);
    EXPECT_FALSE(item.IsDue(Start()));
    clock.advance(std::chrono::seconds(89));
    EXPECT_FALSE(item.IsDue(Start()));
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(item.IsDue(Start()));

    // The offset adds to the delay once computed.
    item.SetPrepTimeAndFactor(4, 0);
    // 5 less 4 adds one minute, so the total is 150 seconds and the item that was due at 90 is
    // waiting again.
    item.SetStartOffset(5);
    EXPECT_FLOAT_EQ(item.GetTotalDelay(), 2.5f);
    EXPECT_FALSE(item.IsDue(Start()));

    // A start time in the future counts as elapsed.
    EXPECT_TRUE(item.IsDue(clock.now().addSecs(30)));

    // A started item is due whatever its delay; no time has passed here and ten minutes are still
    // set.
    CItem started;
    started.SetDelay(10);
    started.SetStarted(true);
    EXPECT_TRUE(started.IsDue(clock.now()));
}

TEST(ItemTiming, JustStartedForSevenSecondsAfterBecomingDue)
{
    FakeClock clock(Start());
    ScopedClock scope(clock);
    CItem item;
    clock.advance(std::chrono::seconds(40));
    // Given a date, the setter stores the seconds from that date to the present clock, here 40.
    // The started mark is separate, and both are needed for the item to count as just started.
    item.SetStartSeconds(Start());
    EXPECT_EQ(item.GetStartSeconds(), 40);
    EXPECT_FALSE(item.IsJustStarted(Start()));
    item.SetStarted(true);
    EXPECT_TRUE(item.IsJustStarted(Start()));
    // At 47 seconds the gap is 7 and still counts; at 48 it is 8 and does not.
    clock.advance(std::chrono::seconds(7));
    EXPECT_TRUE(item.IsJustStarted(Start()));
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(item.IsJustStarted(Start()));

    const QDateTime nullDate(QDate(1973, 12, 12), QTime(17, 30));
    item.SetStartSeconds(0);
    EXPECT_FALSE(item.IsJustStarted(nullDate));
    // Taken as a number, -1 would lie one second before the present and fall within the seven. It
    // means that no start is known, so the answer must be false.
    item.SetStartSeconds(-1);
    EXPECT_FALSE(item.IsJustStarted(clock.now()));
}

TEST(SumItem, StartsEmpty)
{
    // The number members are read straight after construction, so they need initial values of
    // their own.
    CSumItem sum;
    EXPECT_EQ(sum.Name, "");
    EXPECT_EQ(sum.Quantity, 0);
    EXPECT_TRUE(sum.CondimentNames.isEmpty());
    EXPECT_EQ(sum.Background, 0);
    EXPECT_EQ(sum.Foreground, 0);
    EXPECT_EQ(sum.Category, "");
}
