/*
 * Checks the steps that turn an order into the lines shown for it. A typical test fills a source
 * order, copies it into a COrderDisplay, applies one step to the copy and compares the lines or
 * attributes. Some steps reach beyond the copy: folding tells the source's item what it stands
 * for, and preparation marks source items as started and writes to their database rows. Where a
 * preparation start is set, the fake clock has to be in place first.
 */
#include "ItemRows.h"
#include "FakeClock.h"
#include "OrderBuilders.h"
#include "TempDirTest.h"
#include "orders/OrderDisplay.h"
#include "orders/PreparationSetting.h"

#include <gtest/gtest.h>

#include <functional>

using build::AddItem;
using namespace std::chrono_literals;

namespace {

// One text per drawn line: separators "---", premodifier headers "pre:",
// message lines "msg:", condiments indented.
QStringList Describe(const COrder& order)
{
    QStringList lines;
    for (int i = 0; i < order.GetItemCount(); ++i) {
        const CItem* item = order.GetItemAt(i);
        // Extra lines are items in the same list, so their kind is asked first; otherwise they
        // would print like ordinary items.
        if (item->IsSeparatorLine())
            lines << "---";
        else if (item->IsPremodifierLine())
            lines << "pre:" + item->GetName();
        else if (item->IsMessageLine())
            lines << QStringLiteral("msg:%1 x%2").arg(item->GetName()).arg(item->GetQty());
        else
            lines << QStringLiteral("%1 x%2").arg(item->GetName()).arg(item->GetQty());
        for (int c = 0; c < item->GetCondimentCount(); ++c) {
            const CCondiment* condiment = item->GetCondimentAt(c);
            lines << (condiment->IsPremodifierLine() ? "  pre:" : "  ") + condiment->GetName();
        }
    }
    return lines;
}

CPreparationSetting Setting(int mode)
{
    CPreparationSetting setting;
    setting.SetEnabled(true);
    setting.SetMode(mode);
    return setting;
}

} // namespace

TEST(OrderDisplay, PipelineSteps)
{
    // fill prepares the source before it is copied. apply works on the copy but also gets the
    // source, which folding and preparation take as an argument.
    struct Case {
        const char* name;
        std::function<void(COrder&)> fill;
        std::function<void(COrderDisplay&, COrder&)> apply;
        QStringList expected;
    };
    // A case below captures this by reference, so it has to outlive the calls in the loop.
    const CPreparationSetting hide = Setting(CPreparationSetting::HideWaiting);
    const std::vector<Case> cases = {
        {"identical items fold with their quantities",
         [](COrder& o) {
             // The two Soup lines fold into the first, 2 + 3 = 5, although Bread stands between
             // them.
             AddItem(o, "1", "Soup", 2);
             AddItem(o, "2", "Bread");
             AddItem(o, "3", "Soup", 3);
         },
         [](COrderDisplay& d, COrder& o) { d.MergeIdenticalItems(false, &o); },
         {"Soup x5", "Bread x1"}},
        {"one separator per add-on group",
         [](COrder& o) {
             // Fries and Salad share group 1 and Cake is alone in group 2, so two separators
             // appear, each before the first item of its group and none before the plain Steak.
             AddItem(o, "1", "Steak");
             o.GetItems().BeginAddonGroup();
             AddItem(o, "2", "Fries", 1, {}, 0, true);
             AddItem(o, "3", "Salad", 1, {}, 0, true);
             o.GetItems().BeginAddonGroup();
             AddItem(o, "4", "Cake", 1, {}, 0, true);
         },
         [](COrderDisplay& d, COrder&) { d.InsertAddonSeparators(true); },
         {"Steak x1", "---", "Fries x1", "Salad x1", "---", "Cake x1"}},
        {"separators off",
         [](COrder& o) {
             AddItem(o, "1", "Steak");
             o.GetItems().BeginAddonGroup();
             AddItem(o, "2", "Fries", 1, {}, 0, true);
         },
         [](COrderDisplay& d, COrder&) { d.InsertAddonSeparators(false); },
         {"Steak x1", "Fries x1"}},
        {"one premodifier header for a run",
         [](COrder& o) {
             // Rice has no premodifiers and does not end the run, so Beans gets no second "No
             // salt" header. Condiments have a run of their own inside the item: one "Extra"
             // header covers Cheese and Onion.
             AddItem(o, "1", "Fish")->SetPremodifiers({"No salt"});
             AddItem(o, "2", "Rice");
             CItem* z = AddItem(o, "3", "Beans");
             z->SetPremodifiers({"No salt"});
             build::AddCondiment(*z, "1", "Cheese");
             build::AddCondiment(*z, "2", "Onion");
             z->GetCondimentAt(0)->SetPremodifiers({"Extra"});
             z->GetCondimentAt(1)->SetPremodifiers({"Extra"});
         },
         [](COrderDisplay& d, COrder&) { d.InsertPremodifierLines(true); },
         {"pre:No salt", "Fish x1", "Rice x1", "Beans x1", "  pre:Extra", "  Cheese", "  Onion"}},
        {"hide mode shows how many wait",
         [](COrder& o) {
             // The clock stands still, so no time has passed since the start: offset 0 is due and
             // both offsets of 10 wait. One message line replaces the two, with their number in
             // its text and -1 as its quantity.
             o.SetPrepStartNow();
             AddItem(o, "1", "Steak")->SetStartOffset(0);
             AddItem(o, "2", "Skewer", 1, {}, 4)->SetStartOffset(10);
             AddItem(o, "3", "Salad", 1, {}, 2)->SetStartOffset(10);
         },
         [&hide](COrderDisplay& d, COrder& o) { d.ApplyPreparation(&o, &hide); },
         {"Steak x1", "msg:--> 2 x-1"}},
        {"void line after the voided item",
         [](COrder& o) {
             // The step leaves Cola's quantity at 3 and puts the voided one on a line of its own
             // as -1.
             AddItem(o, "1", "Steak");
             AddItem(o, "2", "Fries");
             AddItem(o, "3", "Cola", 3)->AddRemovedQty(1);
         },
         [](COrderDisplay& d, COrder&) { d.AddRemovedQtyLines(); },
         {"Steak x1", "Fries x1", "Cola x3", "Cola x-1"}},
        {"void note as the first condiment",
         [](COrder& o) {
             // Ice is there first, yet the note goes in front of it. No item line is added and the
             // quantity stays 3.
             CItem* item = AddItem(o, "1", "Cola", 3);
             build::AddCondiment(*item, "1", "Ice");
             item->AddRemovedQty(1);
         },
         [](COrderDisplay& d, COrder&) { d.AddRemovedQtyNotes("VOID 1", 7); },
         {"Cola x3", "  VOID 1", "  Ice"}},
        {"message lines at the end",
         [](COrder& o) {
             AddItem(o, "1", "Steak");
             o.SetMessages({"Allergy", "Table by the window"});
         },
         [](COrderDisplay& d, COrder&) { d.AddMessageLines(true); },
         {"Steak x1", "msg:Allergy x0", "msg:Table by the window x0"}},
    };

    FakeClock clock(build::Noon());
    ScopedClock scoped(clock);
    for (const Case& c : cases) {
        // A new source for each case, since fill adds to what is there and a step may write back
        // to it.
        COrder source;
        source.SetID("55");
        c.fill(source);
        COrderDisplay display;
        ASSERT_TRUE(display.Copy(&source));
        c.apply(display, source);
        EXPECT_EQ(Describe(display), c.expected) << c.name;
    }
}

TEST(OrderDisplay, FoldingTellsTheRealItemWhatItStandsFor)
{
    COrder source;
    source.SetID("55");
    CItem* a = AddItem(source, "1", "Soup", 2);
    AddItem(source, "2", "Bread");
    AddItem(source, "3", "Soup", 3);
    COrderDisplay display;
    display.Copy(&source);
    display.MergeIdenticalItems(false, &source);
    // The item's own ID is left out of the merged IDs, but its own quantity is counted in: ID 3
    // alone, and 2 + 3 = 5.
    ASSERT_EQ(a->GetMergedIDCount(), 1);
    EXPECT_EQ(a->GetMergedIDAt(0), "3");
    EXPECT_EQ(a->GetMergedQty(), 5);
    // The source keeps its own lines.
    EXPECT_EQ(source.GetItemCount(), 3);
}

TEST(OrderDisplay, VoidLineTakesItsPositionAsID)
{
    COrder source;
    source.SetID("55");
    AddItem(source, "1", "Steak");
    AddItem(source, "2", "Fries");
    AddItem(source, "3", "Cola", 3)->AddRemovedQty(1);
    COrderDisplay display;
    display.Copy(&source);
    display.AddRemovedQtyLines();
    ASSERT_EQ(display.GetItemCount(), 4);
    // The void line has an ID of its own, distinct from the 3 of the Cola it follows.
    EXPECT_EQ(display.GetItemIDAt(3), "902");
    EXPECT_EQ(display.GetItemAt(3)->GetQty(), -1);
}

TEST(OrderDisplay, WaitingColourWithoutAPreparationStart)
{
    const CPreparationSetting colour = Setting(CPreparationSetting::ColourWaiting);
    COrder source;
    build::AddCondiment(*AddItem(source, "1", "Steak"), "1", "Rare");
    AddItem(source, "2", "Fries");
    COrderDisplay display;
    display.Copy(&source);
    // The source never had its preparation start set. Without one no item counts as due, so both
    // get the waiting colour, and it reaches the condiment too.
    display.ApplyPreparation(&source, &colour);
    for (int i = 0; i < display.GetItemCount(); ++i)
        EXPECT_EQ(display.GetItemAt(i)->GetAttr(), CPreparationSetting::kDefaultWaitingAttr);
    EXPECT_EQ(display.GetItemAt(0)->GetCondimentAt(0)->GetAttr(), CPreparationSetting::kDefaultWaitingAttr);
}

TEST(OrderDisplay, ItemsSortByPreparationTime)
{
    COrder order;
    AddItem(order, "1", "A", 1, {}, 4);
    AddItem(order, "2", "B", 1, {}, 0);
    AddItem(order, "3", "C", 1, {}, 10);
    order.SortItemsByPrepTime();
    ASSERT_EQ(order.GetItemCount(), 3);
    EXPECT_EQ(order.GetItemAt(0)->GetPrepTime(), 10);
    EXPECT_EQ(order.GetItemAt(1)->GetPrepTime(), 4);
    EXPECT_EQ(order.GetItemAt(2)->GetPrepTime(), 0);
    // Gives the longest time strictly below the limit: 4 under 10, and 0 under 4.
    EXPECT_EQ(order.GetPrepTimeBelow(10), 4);
    EXPECT_EQ(order.GetPrepTimeBelow(4), 0);

    // Plain items first; add-ons follow within their group.
    COrder mixed;
    // By time alone the order would be Long 6, Plain 3, Short 1. The group comes first, so Plain
    // stays in front and the longest-first rule applies among the add-ons.
    AddItem(mixed, "1", "Plain", 1, {}, 3);
    mixed.GetItems().BeginAddonGroup();
    AddItem(mixed, "2", "Short", 1, {}, 1, true);
    AddItem(mixed, "3", "Long", 1, {}, 6, true);
    mixed.SortItemsByPrepTime();
    EXPECT_EQ(Describe(mixed), (QStringList{"Plain x1", "Long x1", "Short x1"}));
}

namespace {

// Pairs a source order with database rows for the same two items. Order ID 55 and item IDs 1 and 2
// must agree on both sides, so that a start can be recorded in the right row.
class OrderDisplayDbTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // The base has to be set up first, because path() below relies on its directory.
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path("backup.db")));
        rows::AddItemRow(db, "55", "1", "Steak", "Grill", 1);
        rows::AddItemRow(db, "55", "2", "Skewer", "Grill", 1);
        source.SetID("55");
        AddItem(source, "1", "Steak")->SetStartOffset(0);
        AddItem(source, "2", "Skewer")->SetStartOffset(2);
        source.SetPrepStartNow();
    }

    QString Column(const QString& column, const QString& itemID) { return rows::Column(db, column, itemID); }

    // Declared before the scope that uses it: members are destroyed in reverse order, so the scope
    // ends while the clock still exists.
    FakeClock clock{build::Noon()};
    ScopedClock scoped{clock};
    CBackupDB db;
    COrder source;
};

} // namespace

TEST_F(OrderDisplayDbTest, DueItemIsRecordedOnce)
{
    const CPreparationSetting colour = Setting(CPreparationSetting::ColourWaiting);
    clock.advance(30s);
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass uses a new display, which remembers nothing. The second write is prevented by
        // the source item, marked as started in the first pass and copied from there.
        COrderDisplay display;
        display.SetDatabase(&db);
        display.Copy(&source);
        display.ApplyPreparation(&source, &colour);
        EXPECT_NE(display.GetItemAt(0)->GetAttr(), CPreparationSetting::kDefaultWaitingAttr);
        EXPECT_EQ(display.GetItemAt(1)->GetAttr(), CPreparationSetting::kDefaultWaitingAttr);
        if (pass == 0) {
            EXPECT_EQ(Column("r0", "1"), "T");
            EXPECT_EQ(Column("r1", "1"), "30");
            // A second write would put the seconds back.
            db.ExecuteSql("update items set r1='999' where itemid='1'");
        }
    }
    EXPECT_EQ(Column("r1", "1"), "999");
    EXPECT_EQ(Column("r0", "2"), "-"); // never written
    EXPECT_TRUE(source.GetItemAt(0)->IsStarted());
    EXPECT_EQ(source.GetItemAt(0)->GetStartSeconds(), 30);
    EXPECT_FALSE(source.GetItemAt(1)->IsStarted());

    // The second item comes due later and is written then.
    clock.advance(2min);
    // Now 30 + 120 = 150 seconds have passed. Skewer's offset of 2, not reached at 30 seconds, is
    // behind it, so its row gets 150 while Steak's row keeps the 999.
    COrderDisplay display;
    display.SetDatabase(&db);
    display.Copy(&source);
    display.ApplyPreparation(&source, &colour);
    EXPECT_EQ(Column("r1", "1"), "999");
    EXPECT_EQ(Column("r0", "2"), "T");
    EXPECT_EQ(Column("r1", "2"), "150");
}

TEST_F(OrderDisplayDbTest, NewestItemCanBeHidden)
{
    COrderDisplay display;
    display.Copy(&source);
    // Without a database the call leaves the list as it is.
    display.RemoveLastInsertedItem(0, 0);
    EXPECT_EQ(display.GetItemCount(), 2);
    display.SetDatabase(&db);
    // With the database set, a first argument of 1 still removes nothing; 0 takes out Skewer, the
    // item added last.
    display.RemoveLastInsertedItem(1, 0);
    EXPECT_EQ(display.GetItemCount(), 2);
    display.RemoveLastInsertedItem(0, 0);
    ASSERT_EQ(display.GetItemCount(), 1);
    EXPECT_EQ(display.GetItemIDAt(0), "1");
}
