/*
 * Checks one COrder and its COrderCaption in memory: the tests fill an order through its setters
 * and the builders, then compare what the getters, lookups and copies return. Where a result
 * depends on time, a FakeClock set to build::Noon() is put in place by ScopedClock before the
 * order is built, so received and elapsed times come out the same on each run. Items have two IDs
 * here: the short one given to AddItem, such as "1", and the element ID that GetID() returns and
 * the item cursor works with.
 */
#include "FakeClock.h"
#include "OrderBuilders.h"
#include "orders/OrderXml.h"

#include <gtest/gtest.h>

using build::AddItem;

TEST(Order, ElapsedTextRoundsAndSwitchesToHours)
{
    // The elapsed time is rounded to whole seconds before the format is chosen: 3,599,400 ms gives
    // 3599 s and "59:59", while 3,599,600 ms gives 3600 s and "1:00:00". Hours run on past a day,
    // so 26 hours stay "26:00:00".
    struct Case {
        qint64 elapsedMs;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00"},
        {75'000, "01:15"},
        {59 * 60'000 + 59'400, "59:59"},
        {59 * 60'000 + 59'600, "1:00:00"},
        {2 * 3'600'000 + 5'000, "2:00:05"},
        {26 * 3'600'000, "26:00:00"},
    };
    FakeClock clock(build::Noon());
    ScopedClock scoped(clock);
    for (const Case& c : cases) {
        COrder order;
        order.SetReceivedTime(build::Noon().addMSecs(-c.elapsedMs));
        EXPECT_EQ(order.GetElapsedText(), QString::fromLatin1(c.text)) << c.elapsedMs;
    }
}

TEST(Order, NewOrderDefaults)
{
    FakeClock clock(build::Noon());
    ScopedClock scoped(clock);
    COrder order;
    EXPECT_FALSE(order.HasPrepStartTime());
    EXPECT_EQ(order.GetIconIndex(), -1);
    EXPECT_EQ(order.GetStatus(), -1);
    EXPECT_EQ(order.GetElapsedText(), "00:00");
    order.SetPrepStartNow();
    EXPECT_TRUE(order.HasPrepStartTime());
}

TEST(OrderCaption, StatusChangedOnlyFromAnEarlierValidStatus)
{
    COrderCaption caption;
    // A new caption has status -1, so the first real status is not a change: -1 to 2 leaves the
    // flag down, 2 to 2 as well, and 2 to 3 raises it.
    caption.SetStatus(2);
    EXPECT_FALSE(caption.IsStatusChanged());
    caption.SetStatus(2);
    EXPECT_FALSE(caption.IsStatusChanged());
    caption.SetStatus(3);
    EXPECT_TRUE(caption.IsStatusChanged());
    // A later status never clears it; only the setter or a reset does.
    caption.SetStatus(3);
    caption.SetStatus(-1);
    EXPECT_TRUE(caption.IsStatusChanged());
    caption.SetStatusChanged(false);
    EXPECT_FALSE(caption.IsStatusChanged());
    caption.SetStatus(3);
    caption.Reset();
    EXPECT_FALSE(caption.IsStatusChanged());
    EXPECT_EQ(caption.GetStatus(), -1);
}

TEST(Order, RushIgnoresLetterCaseButNotBlanks)
{
    const std::pair<const char*, bool> cases[] = {
        {"RUSH", true}, {"rush", true}, {"Rush", true}, {" RUSH", false}, {"RUSH ", false}, {"", false},
    };
    for (const auto& [type, rush] : cases) {
        COrder order;
        order.SetOrderType(QString::fromLatin1(type));
        EXPECT_EQ(order.IsRush(), rush) << type;
    }
}

TEST(Order, LongIDKeepsItsTailInTheElementID)
{
    COrder order;
    // The ID has 60 characters, ten more than the element ID takes from it. The last 50 are kept,
    // so the "b" part must survive and the "a" part must go.
    const QString id = QString(10, u'a') + QString(50, u'b');
    order.SetID(id);
    EXPECT_EQ(order.GetID(), id);
    EXPECT_EQ(order.GetElementID().left(50), QString(50, u'b'));
    EXPECT_EQ(order.GetElementID().at(107), u'0');
}

TEST(Order, LinesQuantitiesAndLookups)
{
    COrder order;
    order.SetID("7");
    CItem* a = AddItem(order, "1", "Burger", 2);
    build::AddCondiment(*a, "1", "Salt");
    build::AddCondiment(*a, "2", "Pepper");
    CItem* b = AddItem(order, "2", "Fries", 3);
    // The removed Fries still take a line and still add their 3 to the total, which is why 4 lines
    // and a quantity of 5 are expected below.
    b->SetRemoved(true);

    struct Line {
        int line, result, item, condiment;
    };
    // Lines run through an item and then its condiments: 0 is Burger, 1 Salt, 2 Pepper, 3 Fries.
    // The result is 0 for an item line, 1 for a condiment line and -1 when there is no such line.
    for (const Line& l : {Line{0, 0, 0, -1}, Line{1, 1, 0, 0}, Line{2, 1, 0, 1}, Line{3, 0, 1, -1}}) {
        // Starting at -9, which is no valid index, shows that LocateLine wrote the value itself.
        // The condiment index is compared just for condiment lines.
        int item = -9, condiment = -9;
        EXPECT_EQ(order.LocateLine(l.line, &item, &condiment), l.result) << l.line;
        EXPECT_EQ(item, l.item) << l.line;
        if (l.result == 1) {
            EXPECT_EQ(condiment, l.condiment) << l.line;
        }
    }
    int item = 0, condiment = 0;
    EXPECT_EQ(order.LocateLine(4, &item, &condiment), -1);
    EXPECT_EQ(order.LocateLine(0, nullptr, &condiment), -1);
    EXPECT_EQ(order.GetLineCount(), 4);
    // Removed items still count with their current quantity.
    EXPECT_EQ(order.GetTotalQty(), 5);
    EXPECT_EQ(order.GetItemIDAt(1), "2");
    EXPECT_EQ(order.GetItemIDAt(5), "");
    EXPECT_EQ(order.FindCondimentIndex(0, "2"), 1);
    EXPECT_EQ(order.FindCondimentIndex(9, "2"), -1);
    EXPECT_EQ(order.AddItem(nullptr), -1);

    QStringList ids;
    // Blanks around the name are dropped and the condiments may come in another order than on the
    // item.
    EXPECT_EQ(order.FindItemsByNameAndCondiments(" Burger ", {"Pepper", "Salt"}, ids), 1);
    EXPECT_EQ(ids.value(0), a->GetID());
    ids.clear();
    // One Salt on the item cannot answer for two in the request, even though both sides have two
    // condiments. Letter case counts too.
    EXPECT_EQ(order.FindItemsByNameAndCondiments("Burger", {"Salt", "Salt"}, ids), 0);
    EXPECT_EQ(order.FindItemsByNameAndCondiments("Burger", {"salt", "Pepper"}, ids), 0);
}

TEST(Order, ItemCursorSkipsAlikeItems)
{
    COrder order;
    order.SetID("7");
    const QString a = AddItem(order, "1", "Soup")->GetID();
    const QString a2 = AddItem(order, "2", "Soup")->GetID();
    const QString b = AddItem(order, "3", "Salad")->GetID();

    // An empty ID starts the walk from outside: forward gives the first item, backward the last.
    // With the second argument true, items like the starting one are passed over, so from the
    // first Soup the next is Salad.
    EXPECT_EQ(order.GetNextItemID("", false, false), a);
    EXPECT_EQ(order.GetNextItemID(a, false, false), a2);
    EXPECT_EQ(order.GetNextItemID(a, true, false), b);
    EXPECT_EQ(order.GetNextItemID(b, true, false), "");
    EXPECT_EQ(order.GetPrevItemID("", false, false), b);
    EXPECT_EQ(order.GetPrevItemID(b, false, false), a2);
    EXPECT_EQ(order.GetPrevItemID(a, false, false), "");
    // Skipping back past the first item wraps to the last.
    EXPECT_EQ(order.GetPrevItemID(a2, true, false), b);

    COrder empty;
    EXPECT_EQ(empty.GetNextItemID("", false, false), "");
    EXPECT_EQ(empty.GetPrevItemID("", false, false), "");
}

TEST(Order, CopyIsIndependent)
{
    FakeClock clock(build::Noon());
    ScopedClock scoped(clock);
    COrder order;
    order.SetID("42");
    order.SetStatus(2);
    order.SetParked(true);
    order.SetIconIndex(3);
    order.SetMessages({"No onions"});
    order.SetPrepStartNow();
    order.SetReceivedTime(build::Noon().addSecs(-90));
    AddItem(order, "1", "Burger");
    AddItem(order, "2", "Fries");

    COrder copy;
    ASSERT_TRUE(copy.Copy(&order));
    // A null source is refused and must leave the earlier copy whole, since the checks below still
    // read it.
    EXPECT_FALSE(copy.Copy(nullptr));
    EXPECT_EQ(copy.GetID(), "42");
    EXPECT_EQ(copy.GetElementID(), order.GetElementID());
    EXPECT_EQ(copy.GetStatus(), 2);
    EXPECT_TRUE(copy.IsParked());
    EXPECT_EQ(copy.GetIconIndex(), 3);
    EXPECT_EQ(copy.GetMessages(), order.GetMessages());
    EXPECT_EQ(copy.GetReceivedTime(), order.GetReceivedTime());
    EXPECT_EQ(copy.GetPrepStartTime(), order.GetPrepStartTime());
    ASSERT_EQ(copy.GetItemCount(), 2);
    EXPECT_EQ(copy.GetItemAt(1)->GetID(), order.GetItemAt(1)->GetID());
    // The copy owns its items: renaming one there must not reach the source, although both carry
    // the same element ID.
    copy.GetItemAt(0)->SetName("Changed");
    EXPECT_EQ(order.GetItemAt(0)->GetName(), "Burger");
}

TEST(Order, ReplaysAsAnAddRecord)
{
    COrder order;
    order.SetID("42");
    order.SetStatus(1);
    order.SetOrderType("Rush");
    order.GetCaption().SetGuestTable("T4");
    order.SetMessages({"Allergy"});
    COrderXml record;
    // The mask is filled beforehand so that the zero expected below can come only from ToOrderXml
    // clearing it.
    record.OrderFieldMask = 0xFF;
    ASSERT_TRUE(order.ToOrderXml(&record));
    EXPECT_EQ(record.TransType, COrderXml::Add);
    EXPECT_EQ(record.ID, "42");
    EXPECT_EQ(record.OrderStatus, 1);
    EXPECT_EQ(record.OrderType, "Rush");
    EXPECT_EQ(record.GuestTable, "T4");
    EXPECT_EQ(record.OrderMessages, QStringList{"Allergy"});
    EXPECT_EQ(record.OrderFieldMask, 0u);
    EXPECT_FALSE(order.ToOrderXml(nullptr));
}
