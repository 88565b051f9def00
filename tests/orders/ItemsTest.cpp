/*
 * Checks how an order's item list numbers, groups, finds, removes and copies its items. Small
 * helpers build the items, AddNumbered gives them an ID and returns their index, and the results
 * are read back by index or by lookup. Add-on grouping depends on elapsed time, so the tests about
 * it install a fake clock before building the list and advance it by hand. The running counter,
 * the group count and the count within the current group are the state behind the numbering.
 */
#include "FakeClock.h"
#include "orders/Items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Text of an element ID with the order part alone set; AddNumbered completes it with the item's
// own part.
QString OrderKey(const QString& orderID = "1001")
{
    CElementID id;
    id.SetOrderID(orderID);
    return id.GetText();
}

std::unique_ptr<CItem> Named(const QString& name, int qty = 1)
{
    auto item = std::make_unique<CItem>();
    item->SetName(name);
    item->SetQty(qty);
    return item;
}

// How the order lists pick between a plain item and an add-on (items
// showing "on the fly").
int AddAsOrderListsDo(CItems& items, const QString& posID, const QString& name)
{
    // The group has to open before the add, because the item is filed under the current group.
    // Shake at 60 seconds thus becomes number 0 of group 1.
    if (items.IsAddonGroupExpired()) {
        items.BeginAddonGroup();
        return items.AddNumbered(OrderKey(), posID, true, Named(name));
    }
    // Until a first group exists this passes false and the item is plain. Afterwards items are
    // add-ons of the current group, even within its sixty seconds.
    return items.AddNumbered(OrderKey(), posID, items.HasAddonGroups(), Named(name));
}

QDateTime Noon()
{
    return QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0));
}

} // namespace

TEST(Items, NewListCounters)
{
    FakeClock clock(Noon());
    ScopedClock scope(clock);
    // Built after the clock is in place, because the list takes its stamp from the clock on
    // construction.
    CItems items;
    EXPECT_EQ(items.GetCounter(), 0);
    EXPECT_FALSE(items.HasAddonGroups());
    EXPECT_EQ(items.GetAddonCount(), 0);
    EXPECT_EQ(items.GetOrderPrepTime(), -1.0f);
    EXPECT_EQ(items.GetOrderPrepStamp(), Noon());
    EXPECT_FALSE(items.IsAddonGroupExpired());
    EXPECT_EQ(items.GetItemAt(0), nullptr);
    EXPECT_EQ(items.GetItemAt(-1), nullptr);
}

TEST(Items, ItemsWithoutPosIDsAreNumberedFromTheCounter)
{
    FakeClock clock(Noon());
    ScopedClock scope(clock);
    CItems items;
    EXPECT_EQ(items.AddNumbered(OrderKey(), "", false, Named("Burger")), 0);
    EXPECT_EQ(items.AddNumbered(OrderKey(), "", false, Named("Fries")), 1);
    // A given ID still uses up a number: the counter reads 3 after this add, so the next item
    // without an ID would become 3, not 2.
    EXPECT_EQ(items.AddNumbered(OrderKey(), "A9", false, Named("Shake")), 2);
    EXPECT_EQ(items.GetItemAt(0)->GetXmlID(), "0");
    EXPECT_EQ(items.GetItemAt(1)->GetXmlID(), "1");
    EXPECT_EQ(items.GetItemAt(2)->GetXmlID(), "A9");
    const CElementID& id = items.GetItemAt(1)->GetElementID();
    EXPECT_EQ(id.GetOrderID(), "1001");
    EXPECT_TRUE(id.IsItem());
    EXPECT_EQ(id.GetAddonGroup(), "");
    EXPECT_EQ(items.GetCounterText(), "3");
    EXPECT_FALSE(items.GetItemAt(0)->IsAddon());
}

TEST(Items, ItemsOfTheSameMomentStayPlainWhateverTheMilliseconds)
{
    FakeClock clock(Noon().addMSecs(700));
    ScopedClock scope(clock);
    CItems items;
    AddAsOrderListsDo(items, "", "Burger");
    AddAsOrderListsDo(items, "", "Fries");
    EXPECT_FALSE(items.GetItemAt(1)->IsAddon());
    EXPECT_FALSE(items.HasAddonGroups());
}

TEST(Items, AddonGroupOpensAfterSixtySeconds)
{
    FakeClock clock(Noon());
    ScopedClock scope(clock);
    CItems items;
    // Burger at second 0 starts the window. Fries at 59 falls inside it and does not restart it,
    // or Shake at 60 would still be plain.
    AddAsOrderListsDo(items, "", "Burger");
    clock.advance(std::chrono::seconds(59));
    AddAsOrderListsDo(items, "", "Fries");
    EXPECT_FALSE(items.GetItemAt(1)->IsAddon());
    EXPECT_FALSE(items.HasAddonGroups());

    // Shake at 60 opens group 1 and Pie at 90 joins it. Coffee at 120 comes exactly sixty seconds
    // after the group opened, so it opens group 2; Pie did not push that limit back.
    clock.advance(std::chrono::seconds(1));
    AddAsOrderListsDo(items, "", "Shake");
    clock.advance(std::chrono::seconds(30));
    AddAsOrderListsDo(items, "", "Pie");
    clock.advance(std::chrono::seconds(30));
    AddAsOrderListsDo(items, "B1", "Coffee");

    struct Expected {
        QString xmlID;
        bool addon;
        QString group, number;
    };
    // XML IDs run on across groups while add-on numbers start again: Shake and Pie are 2 and 3 in
    // the list but 0 and 1 in group 1, and Coffee is 0 in group 2.
    const std::vector<Expected> expected = {
        {"0", false, "", ""}, {"1", false, "", ""}, {"2", true, "1", "0"},
        {"3", true, "1", "1"}, {"B1", true, "2", "0"},
    };
    ASSERT_EQ(items.GetCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const CItem* item = items.GetItemAt(int(i));
        EXPECT_EQ(item->GetXmlID(), expected[i].xmlID);
        EXPECT_EQ(item->IsAddon(), expected[i].addon);
        EXPECT_EQ(item->GetAddonGroup(), expected[i].group);
        EXPECT_EQ(item->GetElementID().GetAddonNo(), expected[i].number);
    }
    EXPECT_EQ(items.GetAddonGroupCount(), 2);
    // Counts the current group alone, here Coffee, although the list holds three add-ons.
    EXPECT_EQ(items.GetAddonCount(), 1);
}

TEST(Items, ThreeAddonsInOneGroup)
{
    FakeClock clock(Noon());
    ScopedClock scope(clock);
    CItems items;
    items.BeginAddonGroup();
    for (int i = 0; i < 3; ++i)
        items.AddNumbered(OrderKey(), "X" + QString::number(i), true, Named("Fries"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items.GetItemAt(i)->GetAddonGroup(), "1");
        EXPECT_EQ(items.GetItemAt(i)->GetElementID().GetAddonNo(), QString::number(i));
    }
    EXPECT_EQ(items.GetAddonCount(), 3);

    // An add-on whose item field is blank is known by its add-on number.
    items.GetItemAt(2)->SetItemID("");
    EXPECT_EQ(items.GetItemAt(2)->GetXmlID(), "2");
}

// The group's stamp carries the clock's milliseconds: the sixty seconds run
// from it exactly, whatever the fraction of the second.
TEST(Items, AddonGroupExpiresSixtySecondsAfterItsStampToTheMillisecond)
{
    struct Case {
        int stampMs;
        int laterMs;
        bool expired;
    };
    // Stamp .400 plus 59,600 ms lands on 12:01:00.000: a full minute if the fractions were
    // dropped, but 400 ms short of one, so not expired. Stamp .700 plus 60,000 ms lands on
    // 12:01:00.700, and reaching the limit already counts as expired.
    const Case cases[] = {
        {700, 59'999, false}, {700, 60'000, true}, {700, 60'200, true},
        {400, 59'600, false}, {400, 59'999, false}, {400, 60'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("stamp .%1, %2 ms later").arg(c.stampMs).arg(c.laterMs).toStdString());
        FakeClock clock(Noon().addMSecs(c.stampMs));
        ScopedClock scope(clock);
        CItems items;
        items.AddNumbered(OrderKey(), "", false, Named("Burger"));
        clock.advance(std::chrono::milliseconds(c.laterMs));
        EXPECT_EQ(items.IsAddonGroupExpired(), c.expired);
    }
}

TEST(Items, ReloadedListIsExpiredOnceItHoldsAnItem)
{
    FakeClock clock(Noon());
    ScopedClock scope(clock);
    CItems items;
    // The arguments are the item counter, the group count and the add-on count of the current
    // group. No time passes in this test: the list expires with its first item, so an add by the
    // order lists' rule would open group 2.
    items.SetCounters(4, 1, 2);
    EXPECT_FALSE(items.IsAddonGroupExpired());
    items.Add(Named("Burger"));
    EXPECT_TRUE(items.IsAddonGroupExpired());
    EXPECT_EQ(items.GetCounterText(), "5");
    EXPECT_TRUE(items.HasAddonGroups());
    EXPECT_EQ(items.GetAddonCount(), 2);
}

TEST(Items, DisplayLinesDoNotCount)
{
    CItems items;
    items.AddNumbered(OrderKey(), "", false, Named("Burger"));
    auto line = std::make_unique<CItem>();
    line->SetSeparatorLine(true);
    // AppendLine returns an index as AddNumbered does but leaves the counter alone. From here
    // index and ID differ: Fries sits at index 2 with ID 1.
    EXPECT_EQ(items.AppendLine(std::move(line)), 1);
    EXPECT_EQ(items.GetCounterText(), "1");
    EXPECT_EQ(items.AddNumbered(OrderKey(), "", false, Named("Fries")), 2);
    EXPECT_EQ(items.GetItemAt(2)->GetXmlID(), "1");
}

TEST(Items, FindByIDs)
{
    QString longID;
    for (int i = 0; i < 60; ++i)
        longID += QChar(u'0' + i % 10);
    CItems items;
    items.AddNumbered(OrderKey(), "A7", false, Named("Burger"));
    items.AddNumbered(OrderKey(), longID, false, Named("Fries"));
    EXPECT_EQ(items.FindIndexByItemID("A7"), 0);
    EXPECT_EQ(items.FindIndexByItemID(longID), 1);
    EXPECT_EQ(items.FindIndexByItemID(longID.right(50)), 1);
    EXPECT_EQ(items.FindIndexByItemID("A8"), -1);

    // The full key has blanks at an end that belong to it. Trimmed, it finds nothing, so keys must
    // be passed on unchanged.
    const QString key = items.GetItemAt(1)->GetID();
    EXPECT_EQ(items.FindIndexByElementID(key), 1);
    EXPECT_EQ(items.FindByElementID(key), items.GetItemAt(1));
    EXPECT_EQ(items.FindIndexByElementID(key.trimmed()), -1);
    EXPECT_EQ(items.FindByElementID("nothing"), nullptr);
}

TEST(Items, FindIDByNamePrefersTheMatchingQuantity)
{
    CItems items;
    items.AddNumbered(OrderKey(), "R", false, Named("Fries", 4));
    // Marked but still at index 0, which is why A and B are read from indexes 1 and 2.
    items.RemoveItem(0, true);
    items.AddNumbered(OrderKey(), "A", false, Named(" Fries ", 1));
    items.AddNumbered(OrderKey(), "B", false, Named("Fries", 2));
    const QString a = items.GetItemAt(1)->GetID();
    const QString b = items.GetItemAt(2)->GetID();
    // Quantity 2 picks B. With -1 the quantity does not matter and the first item not removed
    // wins, A. Quantity 4 fits the removed item alone, so the search falls back to A. The spaces
    // around A's name do not prevent a match.
    EXPECT_EQ(items.FindIDByName("Fries", 2), b);
    EXPECT_EQ(items.FindIDByName("Fries", -1), a);
    EXPECT_EQ(items.FindIDByName("Fries", 4), a);
    EXPECT_EQ(items.FindIDByName("Shake", -1), "");
}

TEST(Items, MarkThenPurge)
{
    CItems items;
    for (const char* name : {"Burger", "Fries", "Shake"}) {
        items.AddNumbered(OrderKey(), "", false, Named(name));
        auto condiment = std::make_unique<CCondiment>();
        items.GetItemAt(items.GetCount() - 1)->AddCondimentNumbered("", std::move(condiment));
        items.GetItemAt(items.GetCount() - 1)->AddCondimentNumbered("", std::make_unique<CCondiment>());
    }
    EXPECT_FALSE(items.RemoveItem(3, true));
    // Marking reaches the item's condiments but shifts nothing: Shake stays at index 2 until the
    // purge.
    ASSERT_TRUE(items.RemoveItem(1, true));
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_TRUE(items.GetItemAt(1)->IsRemoved());
    EXPECT_TRUE(items.GetItemAt(1)->GetCondimentAt(0)->IsRemoved());
    EXPECT_TRUE(items.GetItemAt(1)->GetCondimentAt(1)->IsRemoved());
    items.GetItemAt(2)->RemoveCondiment(0, true);

    items.PurgeRemoved();
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.GetItemAt(1)->GetName(), "Shake");
    EXPECT_EQ(items.GetItemAt(1)->GetCondimentCount(), 1);
    EXPECT_EQ(items.GetItemAt(0)->GetCondimentCount(), 2);

    // With false the item goes at once, without a purge. The counter stays at 3 although one item
    // is left, so numbers already given out are not used again.
    EXPECT_TRUE(items.RemoveItem(0, false));
    EXPECT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetCounterText(), "3");
}

TEST(Items, CopyTakesCountersAndItems)
{
    FakeClock clock(Noon());
    ScopedClock scope(clock);
    CItems source;
    for (int i = 0; i < 3; ++i)
        source.AddNumbered(OrderKey(), "", false, Named("Item"));
    source.SetCounters(7, 2, 1);
    clock.advance(std::chrono::seconds(5));
    source.SetOrderPrepTime(12.5f);

    CItems copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetCounterText(), "7");
    EXPECT_EQ(copy.GetAddonGroupCount(), 2);
    EXPECT_EQ(copy.GetAddonCount(), 1);
    EXPECT_EQ(copy.GetOrderPrepTime(), 12.5f);
    EXPECT_EQ(copy.GetOrderPrepStamp(), Noon().addSecs(5));
    EXPECT_EQ(copy.GetItemAt(2)->GetID(), source.GetItemAt(2)->GetID());
    EXPECT_NE(copy.GetItemAt(2), source.GetItemAt(2));

    std::vector<CItem*> pointers{nullptr};
    copy.CopyPointersTo(pointers);
    ASSERT_EQ(pointers.size(), 3u);
    EXPECT_EQ(pointers[0], copy.GetItemAt(0));
}

// A list long enough to be looked up through its table answers as a search
// from the front would, whatever changed since the last look: the first
// item of an ID, never one that moved, went or took another ID.
TEST(Items, LongListFindsTheFirstItemOfAnIDAfterEveryChange)
{
    CItems items;
    // IDs 0 to 29, then 0 to 9 again at indexes 30 to 39, so ten IDs have a second item to fall
    // back on once the first is gone.
    for (int i = 0; i < 40; ++i)
        items.AddNumbered(OrderKey(), QString::number(i % 30), false, Named("Item"));
    const auto keyOf = [](const QString& id) {
        CElementID key;
        key.SetText(OrderKey());
        key.SetItemID(id);
        return key.GetText();
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps share one list, so an index refers to what the earlier steps left. The front item
    // becomes the first 7, and removing index 1 takes the first 0, leaving the one at 30. Index 3
    // turned into 12 comes ahead of the old 12, index 20 turned into 88 leaves no 20, and copying
    // index 30 onto 2 makes index 2 the first 0.
    const Step steps[] = {
        {"added at the end, an ID already there", [&] { items.AddNumbered(OrderKey(), "5", false, Named("Late")); }},
        {"added at the end, a new ID", [&] { items.AddNumbered(OrderKey(), "77", false, Named("New")); }},
        {"inserted in front", [&] {
             auto front = Named("Front");
             front->SetElementID(keyOf("7"));
             items.InsertAt(0, std::move(front));
         }},
        {"removed, the first of two", [&] { items.RemoveItem(1, false); }},
        {"ID changed in place", [&] { items.GetItemAt(3)->SetItemID("12"); }},
        {"ID written whole in place", [&] { items.GetItemAt(20)->SetElementID(keyOf("88")); }},
        {"copied over in place", [&] { items.GetItemAt(2)->CopyFrom(items.GetItemAt(30)); }},
        {"marked and purged", [&] {
             items.RemoveItem(2, true);
             items.RemoveItem(12, true);
             items.PurgeRemoved();
         }},
        {"taken out and added back in turn", [&] {
             // Detach hands ownership to the caller. After the reversal the last item of a
             // duplicate ID comes first, and release passes each element to one new owner.
             CBaseElements::Elements taken = items.Detach();
             std::reverse(taken.begin(), taken.end());
             for (auto& element : taken)
                 items.AppendLine(std::unique_ptr<CItem>(static_cast<CItem*>(element.release())));
         }},
    };
    QStringList probes{QStringLiteral("404")};
    for (int i = 0; i < 90; ++i)
        probes << QString::number(i);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A look before the change, so that the change meets a table.
        items.FindIndexByItemID(QStringLiteral("0"));
        step.change();
        for (const QString& id : probes) {
            // A plain scan from the front gives the expected index, or -1 for an ID that no item
            // has, such as 404.
            int first = -1;
            for (int i = 0; i < items.GetCount() && first < 0; ++i)
                if (items.GetItemAt(i)->GetElementID().GetItemID() == id)
                    first = i;
            ASSERT_EQ(items.FindIndexByItemID(id), first) << id.toStdString();
        }
    }
}
