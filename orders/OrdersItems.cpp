// Item and condiment operations of the order list.
#include "orders/Orders.h"

#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderDisplay.h"
#include "orders/PreparationSetting.h"

// Takes no lock, so callers hold the guard for as long as they use the pointer. A missing order
// and a missing item both give null, which lets the callers make a single test.
CItem* COrders::ItemAt(int orderIndex, int itemIndex) const
{
    const COrder* order = OrderAt(orderIndex);
    return order ? order->GetItemAt(itemIndex) : nullptr;
}

// Returns the index the item list reports, or -1 for a null record or an unknown order.
int COrders::AddItem(const CItemXml* record)
{
    if (!record)
        return -1;
    Guard guard(m_lock);
    COrder* order = FindOrder(record->OrderID);
    if (!order)
        return -1;
    CItems& items = order->GetItems();
    bool asAddon = items.HasAddonGroups();
    // Once an order has add-on groups, each further item is added as an add-on. A new group begins
    // only when the present one has expired and the record's ShowingMethod is neither 1 nor 2.
    // With an expired group, method 0 opens another, while method 1 goes in without opening one.
    if (items.IsAddonGroupExpired() && record->ShowingMethod != 1 && record->ShowingMethod != 2) {
        items.BeginAddonGroup();
        asAddon = true;
    }
    const int index = items.AddFromXml(order->GetElementID(), record, asAddon);
    Changed();
    return index;
}

// Unlike AddItem, the result is not an index: -1 for a null record or an unknown item, 0 when the
// item did not take the condiment, 1 when it did. Changed() runs for 0 as well.
int COrders::AddCondiment(const CCondimentXml* record)
{
    if (!record)
        return -1;
    Guard guard(m_lock);
    CItem* item = FindItem(record->OrderID, record->ItemID);
    if (!item)
        return -1;
    const bool added = item->AddCondimentFromXml(record);
    Changed();
    return added ? 1 : 0;
}

// The pointer leads into the list, and this guard ends on return. Callers therefore take the guard
// themselves before calling and keep it while they use the item, which works only because the lock
// can be taken again by the thread that holds it.
CItem* COrders::FindItem(const QString& id, const QString& itemID) const
{
    Guard guard(m_lock);
    const COrder* order = FindOrder(id);
    return order ? order->FindItem(itemID) : nullptr;
}

CCondiment* COrders::FindCondiment(const QString& id, const QString& itemID, const QString& condimentNo) const
{
    Guard guard(m_lock);
    const CItem* item = FindItem(id, itemID);
    return item ? item->GetCondimentAt(item->FindCondimentIndex(condimentNo)) : nullptr;
}

int COrders::FindItemIndex(int orderIndex, const QString& itemID) const
{
    Guard guard(m_lock);
    const COrder* order = OrderAt(orderIndex);
    return order ? order->FindItemIndex(itemID) : -1;
}

int COrders::FindCondimentIndex(int orderIndex, int itemIndex, const QString& condimentNo) const
{
    Guard guard(m_lock);
    const COrder* order = OrderAt(orderIndex);
    return order ? order->FindCondimentIndex(itemIndex, condimentNo) : -1;
}

QString COrders::GetItemElementID(const QString& id, const QString& itemID) const
{
    Guard guard(m_lock);
    const CItem* item = FindItem(id, itemID);
    return item ? item->GetID() : QString();
}

QString COrders::GetCondimentElementID(const QString& id, const QString& itemID,
                                       const QString& condimentNo) const
{
    Guard guard(m_lock);
    const CCondiment* condiment = FindCondiment(id, itemID, condimentNo);
    return condiment ? condiment->GetID() : QString();
}

QString COrders::FindItemIDByName(const QString& id, const QString& name, int qty) const
{
    Guard guard(m_lock);
    const COrder* order = FindOrder(id);
    if (!order)
        return QString();
    CElementID found;
    // The lookup by name and quantity answers with an element ID's text, so it is parsed here and
    // only its item part is returned.
    found.SetText(order->GetItems().FindIDByName(name, qty));
    return found.GetItemID();
}

// The mask's bits are independent, so one call can set several fields. An item that exists gives
// true and a Changed() even when no bit is set or the quantity was already right.
bool COrders::ModifyItemAt(int orderIndex, int itemIndex, int mask, int qty, const QString& name, int attr)
{
    Guard guard(m_lock);
    CItem* item = ItemAt(orderIndex, itemIndex);
    if (!item)
        return false;
    // The comparison is with the current quantity. If that is 2, asking for 2 leaves the item and
    // its changed mark alone, while asking for 3 stores 3, drops the removed count so that it no
    // longer applies to the new figure, and sets the mark.
    if ((mask & ModifyQty) && qty != item->GetCurrentQty()) {
        item->SetQty(qty);
        item->ClearRemovedQty();
        item->SetQtyChanged(true);
    }
    if (mask & ModifyName)
        item->SetName(name);
    if (mask & ModifyAttr)
        item->SetAttr(attr);
    Changed();
    return true;
}

bool COrders::ModifyItem(const QString& id, const QString& itemID, int mask, int qty, const QString& name,
                         int attr)
{
    // One guard spans both lookups and the change, so the indexes cannot go stale in between. The
    // other methods that turn IDs into indexes depend on the same thing. An ID that is not found
    // travels on as an index and is turned down by the index form.
    Guard guard(m_lock);
    const int index = FindIndex(id);
    return ModifyItemAt(index, FindItemIndex(index, itemID), mask, qty, name, attr);
}

bool COrders::ModifyCondimentAt(int orderIndex, int itemIndex, int condimentIndex, int mask,
                                const QString& name, int attr)
{
    Guard guard(m_lock);
    const CItem* item = ItemAt(orderIndex, itemIndex);
    CCondiment* condiment = item ? item->GetCondimentAt(condimentIndex) : nullptr;
    if (!condiment)
        return false;
    // One field per call, unlike ModifyItemAt: a mask of 3 sets only the name, and a mask without
    // the lowest bit, 0 included, sets the attribute.
    if (mask & 0x1)
        condiment->SetName(name);
    else
        condiment->SetAttr(attr);
    Changed();
    return true;
}

bool COrders::ModifyCondiment(const QString& id, const QString& itemID, const QString& condimentNo, int mask,
                              const QString& name, int attr)
{
    Guard guard(m_lock);
    const int index = FindIndex(id);
    const int item = FindItemIndex(index, itemID);
    return ModifyCondimentAt(index, item, FindCondimentIndex(index, item, condimentNo), mask, name, attr);
}

// False can mean that there is no such item or that RemoveItem itself answered false. Changed()
// runs in the second case but not in the first.
bool COrders::RemoveItemAt(int orderIndex, int itemIndex, bool markOnly)
{
    Guard guard(m_lock);
    COrder* order = OrderAt(orderIndex);
    if (!order || !order->GetItemAt(itemIndex))
        return false;
    const bool removed = order->GetItems().RemoveItem(itemIndex, markOnly);
    Changed();
    return removed;
}

bool COrders::RemoveItem(const QString& id, const QString& itemID, bool markOnly)
{
    Guard guard(m_lock);
    const int index = FindIndex(id);
    return RemoveItemAt(index, FindItemIndex(index, itemID), markOnly);
}

bool COrders::RemoveCondimentAt(int orderIndex, int itemIndex, int condimentIndex, bool markOnly)
{
    Guard guard(m_lock);
    CItem* item = ItemAt(orderIndex, itemIndex);
    if (!item || !item->GetCondimentAt(condimentIndex))
        return false;
    const bool removed = item->RemoveCondiment(condimentIndex, markOnly);
    Changed();
    return removed;
}

bool COrders::RemoveCondiment(const QString& id, const QString& itemID, const QString& condimentNo,
                              bool markOnly)
{
    Guard guard(m_lock);
    const int index = FindIndex(id);
    const int item = FindItemIndex(index, itemID);
    return RemoveCondimentAt(index, item, FindCondimentIndex(index, item, condimentNo), markOnly);
}

// Any of the output pointers may be null. When the item is missing nothing is written, so the
// callers' variables keep their old values.
bool COrders::GetItemInfoAt(int orderIndex, int itemIndex, int* qty, QString* name, int* attr,
                            QString* category) const
{
    Guard guard(m_lock);
    const CItem* item = ItemAt(orderIndex, itemIndex);
    if (!item)
        return false;
    if (qty)
        *qty = item->GetCurrentQty();
    if (name)
        *name = item->GetName();
    if (attr)
        *attr = item->GetAttr();
    if (category)
        *category = item->GetCategory();
    return true;
}

bool COrders::GetItemInfo(const QString& id, const QString& itemID, int* qty, QString* name, int* attr,
                          QString* category) const
{
    Guard guard(m_lock);
    const int index = FindIndex(id);
    return GetItemInfoAt(index, FindItemIndex(index, itemID), qty, name, attr, category);
}

// A missing item is passed over silently and Changed() does not run. SetItemBumpedAt reports the
// same case with false.
void COrders::SetItemDoneAt(int orderIndex, int itemIndex, bool on)
{
    Guard guard(m_lock);
    if (CItem* item = ItemAt(orderIndex, itemIndex)) {
        item->SetDone(on);
        Changed();
    }
}

void COrders::SetItemDone(const QString& id, const QString& itemID, bool on)
{
    Guard guard(m_lock);
    const int index = FindIndex(id);
    SetItemDoneAt(index, FindItemIndex(index, itemID), on);
}

bool COrders::SetItemBumpedAt(int orderIndex, int itemIndex, bool on)
{
    Guard guard(m_lock);
    CItem* item = ItemAt(orderIndex, itemIndex);
    if (!item)
        return false;
    item->SetBumped(on);
    Changed();
    return true;
}

bool COrders::SetItemBumped(const QString& id, const QString& itemID, bool on)
{
    Guard guard(m_lock);
    const int index = FindIndex(id);
    return SetItemBumpedAt(index, FindItemIndex(index, itemID), on);
}

void COrders::SetItemDoneUnbumpedAt(int orderIndex, int itemIndex, bool on)
{
    Guard guard(m_lock);
    if (CItem* item = ItemAt(orderIndex, itemIndex)) {
        item->SetDoneUnbumped(on);
        Changed();
    }
}

void COrders::SetItemDoneUnbumped(const QString& id, const QString& itemID, bool on)
{
    Guard guard(m_lock);
    const int index = FindIndex(id);
    SetItemDoneUnbumpedAt(index, FindItemIndex(index, itemID), on);
}

// Takes the item's element ID, whereas SetItemBumped takes the plain item ID, so the two arguments
// are not interchangeable. A missing order or item counts as not bumped.
bool COrders::IsItemBumped(const QString& id, const QString& itemElementID) const
{
    Guard guard(m_lock);
    const COrder* order = FindOrder(id);
    const CItem* item = order ? order->GetItems().FindByElementID(itemElementID) : nullptr;
    return item && item->IsBumped();
}

bool COrders::IsItemAddon(const QString& id, const QString& itemID) const
{
    Guard guard(m_lock);
    const CItem* item = FindItem(id, itemID);
    return item && item->IsAddon();
}

bool COrders::SetItemPremodifiers(const QString& id, const QString& itemID, const QStringList& lines)
{
    Guard guard(m_lock);
    CItem* item = FindItem(id, itemID);
    if (!item)
        return false;
    item->SetPremodifiers(lines);
    Changed();
    return true;
}

// One displayed line can stand for several items of the order, and all of them get the same state.
// If the line shows A with B and C folded into it, A, B and C are each set.
bool COrders::BumpItemLine(const QString& id, const CItem* displayItem, bool on)
{
    Guard guard(m_lock);
    const COrder* order = FindOrder(id);
    if (!order)
        return false;
    // Runs for every order found, even when the line is then refused for being null or having a
    // quantity below 1.
    Changed();
    if (!displayItem || displayItem->GetCurrentQty() < 1)
        return false;
    const QString itemID = displayItem->GetElementID().GetItemID();
    // The folded IDs live on the list's own item; a display copy of it
    // does not carry them.
    const CItem* real = order->FindItem(itemID);
    const CItem* folded = displayItem->GetMergedIDCount() > 0 || !real ? displayItem : real;
    // The IDs are gathered first, so the loop that sets the items does not read the folded list
    // while items are being changed. An ID no longer in the order is skipped and the result is
    // still true.
    QStringList merged;
    for (int i = 0; i < folded->GetMergedIDCount(); ++i)
        merged.append(folded->GetMergedIDAt(i));
    SetItemBumped(id, itemID, on);
    for (const QString& other : merged)
        SetItemBumped(id, other, on);
    return true;
}

// Takes no lock; the callers hold the guard. Merging comes before the preparation setting, so the
// setting is applied to the merged lines. Both steps are also handed the list's own order, not
// just the copy.
std::unique_ptr<COrderDisplay> COrders::MakeWalkCopy(const QString& id, bool merge, bool strict,
                                                     const CPreparationSetting* setting) const
{
    COrder* order = FindOrder(id);
    if (!order)
        return nullptr;
    auto copy = std::make_unique<COrderDisplay>(*order);
    if (merge)
        copy->MergeIdenticalItems(strict, order);
    if (setting && setting->IsEnabled())
        copy->ApplyPreparation(order, setting);
    return copy;
}

QString COrders::StepItem(const QString& id, const QString& itemElementID, bool merge, bool strict,
                          const CPreparationSetting* setting, bool forward) const
{
    Guard guard(m_lock);
    const COrder* order = FindOrder(id);
    // Declared outside the block because order may point into it until the step is done. Without
    // merging or an enabled setting no copy is made and the list's own order is walked.
    std::unique_ptr<COrderDisplay> copy;
    if (order && (merge || (setting && setting->IsEnabled()))) {
        copy = MakeWalkCopy(id, merge, strict, setting);
        order = copy.get();
    }
    if (!order)
        return QString();
    return forward ? order->GetNextItemID(itemElementID, false, strict)
                   : order->GetPrevItemID(itemElementID, false, strict);
}

QString COrders::GetNextItemID(const QString& id, const QString& itemElementID, bool merge, bool strict,
                               const CPreparationSetting* setting) const
{
    return StepItem(id, itemElementID, merge, strict, setting, true);
}

QString COrders::GetPrevItemID(const QString& id, const QString& itemElementID, bool merge, bool strict,
                               const CPreparationSetting* setting) const
{
    return StepItem(id, itemElementID, merge, strict, setting, false);
}

// True while the last item, after sorting by preparation time, has a time below the order's. With
// an order time of 10, a last item at 6 gives true and one at 10 gives false. An order time of
// zero or less gives false before any copy is made.
bool COrders::IsPreparationPending(const QString& id, bool merge, bool strict) const
{
    Guard guard(m_lock);
    const COrder* order = FindOrder(id);
    if (!order)
        return false;
    const float orderPrepTime = order->GetItems().GetOrderPrepTime();
    if (orderPrepTime <= 0)
        return false;
    std::unique_ptr<COrderDisplay> copy = MakeWalkCopy(id, merge, strict, nullptr);
    copy->SortItemsByPrepTime();
    const int count = copy->GetItemCount();
    return count > 0 && copy->GetItemAt(count - 1)->GetPrepTime() < orderPrepTime;
}

void COrders::AdvancePreparation(const QString& id, bool merge)
{
    Guard guard(m_lock);
    COrder* order = FindOrder(id);
    if (!order)
        return;
    // Fractions are dropped both here and on the result: an order time of 7.5 asks for the time
    // below 7, and an answer of 5.5 is stored as 5. An order time of 0.5 becomes 0, so no copy is
    // made and 0 is stored.
    const int whole = int(order->GetItems().GetOrderPrepTime());
    float next = 0;
    if (whole > 0) {
        std::unique_ptr<COrderDisplay> copy = MakeWalkCopy(id, merge, false, nullptr);
        copy->SortItemsByPrepTime();
        next = copy->GetPrepTimeBelow(float(whole));
    }
    order->SetOrderPrepTime(int(next));
    Changed();
}

void COrders::UpdatePrepDelays(const QString& id, IItemPrepStore* store, bool shown)
{
    Guard guard(m_lock);
    COrder* order = FindOrder(id);
    // The order of the tests matters: the delays are updated even when shown is false, and shown
    // decides only whether a reported difference leads to Moved().
    if (order && order->UpdatePrepDelays(store) && shown)
        Moved();
}
