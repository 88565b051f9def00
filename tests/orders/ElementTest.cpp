/*
 * Tests the elements shared by items and condiments: their kind and state bits, the owning lists
 * and the numbering of condiments. An item's flags hold its kind above the state bits, so changes
 * of state must leave the kind alone. Condiments get their IDs from the item's key plus either a
 * given number or the list's counter, and are found again by that number. The later tests change
 * lists by insert, copy, mark and purge, and check that order, numbers and lookups still agree.
 */
#include "orders/Condiments.h"
#include "orders/Item.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The attribute is the same for each condiment made here, so comparisons turn on name, action and
// premodifiers. The ID is left unset; the numbered add or insert fills it in.
std::unique_ptr<CCondiment> MakeCondiment(const QString& name, qint16 action = 0,
                                          const QStringList& premodifiers = {})
{
    auto condiment = std::make_unique<CCondiment>();
    condiment->SetName(name);
    condiment->SetAttr(0x46);
    condiment->SetAction(action);
    condiment->SetPremodifiers(premodifiers);
    return condiment;
}

QString ItemKey()
{
    CElementID id;
    id.SetOrderID("1001");
    id.SetItemID("A7");
    return id.GetText();
}

} // namespace

TEST(BaseElement, KindsOfNewElements)
{
    EXPECT_EQ(CBaseElement().GetKind(), KindNone);
    EXPECT_EQ(CCondiment().GetKind(), KindCondiment);
    EXPECT_EQ(CItem().GetKind(), KindItem);
    // A new item has no state bits set, so 0x0200 is the part that marks the kind.
    EXPECT_EQ(CItem().GetFlags(), 0x0200);
}

TEST(BaseElement, StoredStateKeepsKind)
{
    CItem item;
    // 0x0E sets three of the four low bits and leaves the one for removed clear. The item must
    // still know its kind, since SetState replaces the state bits alone.
    item.SetState(0x0E);
    EXPECT_EQ(item.GetKind(), KindItem);
    EXPECT_EQ(item.GetState(), 0x0E);
    EXPECT_TRUE(item.IsDone());
    EXPECT_TRUE(item.IsBumped());
    EXPECT_TRUE(item.IsDoneUnbumped());
    EXPECT_FALSE(item.IsRemoved());
}

TEST(BaseElement, EachSetterClearsOnlyItsOwnBit)
{
    struct Case {
        const char* what;
        quint8 bit;
        std::function<void(CItem&, bool)> set;
    };
    const std::vector<Case> cases = {
        {"removed", StateRemoved, [](CItem& e, bool on) { e.SetRemoved(on); }},
        {"done", StateDone, [](CItem& e, bool on) { e.CBaseElement::SetDone(on); }},
        {"bumped", StateBumped, [](CItem& e, bool on) { e.SetBumped(on); }},
        {"done unbumped", StateDoneUnbumped, [](CItem& e, bool on) { e.SetDoneUnbumped(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CItem item;
        // Starting from all four bits shows that clearing one spares the others, and starting from
        // none shows that setting one adds nothing else.
        item.SetState(0x0F);
        c.set(item, false);
        EXPECT_EQ(item.GetState(), 0x0F & ~c.bit);
        EXPECT_EQ(item.GetKind(), KindItem);
        item.SetState(0);
        c.set(item, true);
        EXPECT_EQ(item.GetState(), c.bit);
    }
}

TEST(BaseElement, ItemSetDoneClearsBothDoneBitsAndCascades)
{
    CItem item;
    item.SetElementID(ItemKey());
    for (int i = 0; i < 2; ++i)
        item.AddCondimentNumbered("", MakeCondiment("Onion"));
    item.SetDone(true);
    item.SetDoneUnbumped(true);
    item.SetBumped(true);
    for (int i = 0; i < item.GetCondimentCount(); ++i)
        EXPECT_TRUE(item.GetCondimentAt(i)->IsDone());

    // Clearing done has to drop the done-unbumped mark too, or the item would still look finished
    // by that mark. The bumped bit is separate and stays.
    item.SetDone(false);
    EXPECT_FALSE(item.IsDone());
    EXPECT_FALSE(item.IsDoneUnbumped());
    EXPECT_TRUE(item.IsBumped());
    EXPECT_EQ(item.GetKind(), KindItem);
    for (int i = 0; i < item.GetCondimentCount(); ++i)
        EXPECT_FALSE(item.GetCondimentAt(i)->IsDone());

    // Setting done again leaves the done-without-bump mark as it was.
    item.SetDoneUnbumped(true);
    item.SetDone(true);
    EXPECT_TRUE(item.IsDoneUnbumped());
}

TEST(BaseElements, IndexesOutsideTheListGiveNothing)
{
    CCondiments list;
    list.Add(MakeCondiment("Onion"));
    // The valid range is 0 to count minus one. With one element, -1 and 1 give null or false, and
    // the list is left as it was.
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(1), nullptr);
    EXPECT_FALSE(list.RemoveAt(1));
    EXPECT_FALSE(list.RemoveAt(-1));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.GetCount(), 0);
    // Removing never lowers the counter: numbers are not given twice.
    EXPECT_EQ(list.GetCounterText(), "1");
}

TEST(BaseElements, DetachHandsOverTheElements)
{
    CCondiments list;
    list.Add(MakeCondiment("Onion"));
    list.Add(MakeCondiment("Pickle"));
    // Ownership passes to the returned vector in list order, and the list is left empty but
    // usable.
    auto taken = list.Detach();
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1]->GetName(), "Pickle");
}

TEST(Condiments, NumberedFromTheCounterAndRestartAfterDeleteAll)
{
    CItem item;
    item.SetElementID(ItemKey());
    // An empty ID asks for a number from the counter, which starts at 0; the order and item parts
    // come from the item's own ID.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(item.AddCondimentNumbered("", MakeCondiment("C")));
    for (int i = 0; i < 3; ++i) {
        const CElementID& id = item.GetCondimentAt(i)->GetElementID();
        EXPECT_EQ(id.GetCondimentNo(), QString::number(i));
        EXPECT_EQ(id.GetItemID(), "A7");
        EXPECT_EQ(id.GetOrderID(), "1001");
    }
    EXPECT_EQ(item.FindCondimentIndex("2"), 2);

    // DeleteAll sets the counter back to 0, unlike removing single elements, so numbering starts
    // again.
    item.GetCondiments().DeleteAll();
    ASSERT_TRUE(item.AddCondimentNumbered("", MakeCondiment("C")));
    EXPECT_EQ(item.GetCondimentAt(0)->GetElementID().GetCondimentNo(), "0");

    // After a reload the counter goes on from the stored count.
    item.SetCondimentCounter(9);
    item.AddCondimentNumbered("", MakeCondiment("C"));
    EXPECT_EQ(item.GetCondimentAt(1)->GetElementID().GetCondimentNo(), "9");
}

TEST(Condiments, LongPosIDIsFoundByItsLastTwoCharacters)
{
    CItem item;
    item.SetElementID(ItemKey());
    // The field holds two characters, so "12345" is stored as "45". The search shortens its
    // argument in the same way, which is why "345" and "12345" find it too. Two IDs that end in
    // the same two characters therefore cannot be told apart.
    item.AddCondimentNumbered("7", MakeCondiment("Onion"));
    item.AddCondimentNumbered("12345", MakeCondiment("Pickle"));
    EXPECT_EQ(item.GetCondimentAt(1)->GetElementID().GetCondimentNo(), "45");
    EXPECT_EQ(item.FindCondimentIndex("45"), 1);
    EXPECT_EQ(item.FindCondimentIndex("345"), 1);
    EXPECT_EQ(item.FindCondimentIndex("12345"), 1);
    EXPECT_EQ(item.FindCondimentIndex("7"), 0);
    EXPECT_EQ(item.FindCondimentIndex("8"), -1);
}

TEST(Condiments, InsertKeepsTheCounterAndAppendsPastTheEnd)
{
    CCondiments list;
    list.AddNumbered(ItemKey(), "", MakeCondiment("A"));
    // B brings its own ID and leaves the counter at 1. C has none, so it draws 1 and raises the
    // counter to 2. Its index 5 lies past the end, and it is appended at index 2 instead of being
    // refused.
    ASSERT_TRUE(list.InsertNumbered(0, ItemKey(), "X1", MakeCondiment("B")));
    EXPECT_EQ(list.GetAt(0)->GetName(), "B");
    EXPECT_EQ(list.GetCounterText(), "1");
    ASSERT_TRUE(list.InsertNumbered(5, ItemKey(), "", MakeCondiment("C")));
    EXPECT_EQ(list.GetAt(2)->GetName(), "C");
    EXPECT_EQ(list.GetAt(2)->GetElementID().GetCondimentNo(), "1");
    EXPECT_EQ(list.GetCounterText(), "2");
}

TEST(Condiments, SameAsComparesPairsInOrder)
{
    // The given action goes to the last condiment and the others get 0, so the list with action 3
    // differs in its final pair and a comparison that stopped early would miss it.
    auto fill = [](CCondiments& list, const QStringList& names, qint16 lastAction) {
        for (int i = 0; i < names.size(); ++i)
            list.AddNumbered(ItemKey(), "", MakeCondiment(names[i], i + 1 == names.size() ? lastAction : 0,
                                                          {"LIGHT"}));
    };
    CCondiments a, same, reordered, otherAction, otherPremod;
    fill(a, {"Onion", "Pickle"}, 0);
    fill(same, {"Onion", "Pickle"}, 0);
    fill(reordered, {"Pickle", "Onion"}, 0);
    fill(otherAction, {"Onion", "Pickle"}, 3);
    fill(otherPremod, {"Onion", "Pickle"}, 0);
    // Differs in letter case alone, so premodifiers are compared case-sensitively.
    otherPremod.GetAt(0)->SetPremodifiers({"light"});
    EXPECT_TRUE(a.IsSameAs(same));
    EXPECT_FALSE(a.IsSameAs(reordered));
    EXPECT_FALSE(a.IsSameAs(otherAction));
    EXPECT_FALSE(a.IsSameAs(otherPremod));
}

TEST(Condiments, CopyAppendsIndependentCopiesWithTheirIDs)
{
    CCondiments source;
    source.AddNumbered(ItemKey(), "", MakeCondiment("Onion", 2, {"NO"}));
    source.GetAt(0)->SetDone(true);
    CCondiments target;
    target.Add(MakeCondiment("Existing"));
    // Copies are added behind what the target already holds, and they keep the ID and done state
    // of the source instead of being numbered anew.
    ASSERT_TRUE(target.CopyFrom(source));
    ASSERT_EQ(target.GetCount(), 2);
    const CCondiment* copy = target.GetAt(1);
    EXPECT_EQ(copy->GetID(), source.GetAt(0)->GetID());
    EXPECT_TRUE(copy->IsSameAs(*source.GetAt(0)));
    EXPECT_TRUE(copy->IsDone());
    EXPECT_EQ(copy->GetKind(), KindCondiment);
    // Changing the source afterwards shows that the copy has its own data.
    source.GetAt(0)->SetName("Changed");
    EXPECT_EQ(copy->GetName(), "Onion");
    EXPECT_FALSE(CCondiment().CopyFrom(nullptr));
}

TEST(Condiments, MarkThenPurge)
{
    CItem item;
    item.SetElementID(ItemKey());
    for (const char* name : {"A", "B", "C"})
        item.AddCondimentNumbered("", MakeCondiment(name));
    EXPECT_FALSE(item.RemoveCondiment(3, true));
    // With true the condiment is just marked and keeps its place, so the indexes of the others
    // stay valid until the purge. With false it is taken out at once.
    EXPECT_TRUE(item.RemoveCondiment(1, true));
    EXPECT_EQ(item.GetCondimentCount(), 3);
    EXPECT_TRUE(item.GetCondimentAt(1)->IsRemoved());
    item.PurgeRemovedCondiments();
    ASSERT_EQ(item.GetCondimentCount(), 2);
    EXPECT_EQ(item.GetCondimentAt(0)->GetName(), "A");
    EXPECT_EQ(item.GetCondimentAt(1)->GetName(), "C");
    EXPECT_TRUE(item.RemoveCondiment(0, false));
    EXPECT_EQ(item.GetCondimentCount(), 1);
}

// A long condiment list is looked up through its table; a purge or a number
// changed in place is seen at the next look.
TEST(Condiments, LongListFindsTheFirstCondimentOfANumberAfterChanges)
{
    CItem item;
    item.SetElementID(ItemKey());
    // Numbers repeat after 30, so 0 to 9 occur twice, at 0 to 9 and again at 30 to 39. The lookup
    // must give the first.
    for (int i = 0; i < 40; ++i)
        item.AddCondimentNumbered(QString::number(i % 30), MakeCondiment("C"));
    // Compares each lookup with a plain scan from the front. Numbers up to 44 are tried, so some
    // are absent and must give -1.
    const auto expectFirst = [&] {
        for (int number = 0; number < 45; ++number) {
            const QString wanted = QString::number(number);
            int first = -1;
            for (int i = 0; i < item.GetCondimentCount() && first < 0; ++i)
                if (item.GetCondimentAt(i)->GetElementID().GetCondimentNo() == wanted)
                    first = i;
            ASSERT_EQ(item.FindCondimentIndex(wanted), first) << number;
        }
    };
    expectFirst();
    // Purging two condiments moves the later ones down by two. Number 4 is then found at its
    // second holder, which moves from index 34 to 32, and number 6 moves from 6 to 4. A table kept
    // from before the purge would give the old places.
    item.RemoveCondiment(4, true);
    item.RemoveCondiment(5, true);
    item.PurgeRemovedCondiments();
    expectFirst();
    CElementID renumbered;
    // Number 0 becomes 41 on the element itself, so 41 must now be found at index 0 and 0 at its
    // second holder. The CopyFrom below also overwrites a condiment in place. Neither change
    // passes through the list's add or remove, so the lookup cannot rely on those to learn that
    // its table is out of date.
    renumbered.SetText(item.GetCondimentAt(0)->GetID());
    renumbered.SetCondimentNo(QStringLiteral("41"));
    item.GetCondimentAt(0)->SetElementID(renumbered.GetText());
    item.GetCondimentAt(20)->CopyFrom(item.GetCondimentAt(3));
    expectFirst();
}
