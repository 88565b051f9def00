/*
 * Adds, voids, renames and deletes items and condiments in the list that FindOrderList gives for
 * the order, and repeats each change in the database. The list is changed first, and if it
 * refuses, the method returns before writing a row, so the rows follow the list. The database and
 * the change record are optional and are skipped when null. Locks cover the steps that read or
 * alter items through pointers and are released before the screen is refreshed.
 */
#include "stationusers/KDSUser.h"

#include "orderdb/BackupDB.h"
#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/Orders.h"
#include "orders/OrdersChanged.h"
#include "orders/OrdersLock.h"

#include <cmath>

// Stores totals counted afresh from the list instead of adjusting the old ones, so it must run
// after the list has changed. It uses db unchecked, so the caller has to pass a non-null one, as
// AddItem does.
void CKDSUser::WriteItemCounts(CBackupDB* db, int station, COrders& list, const QString& orderId)
{
    list.WithOrder(orderId, [&](const COrder& order) {
        const CItems& items = order.GetItems();
        db->SetItemCounts(station, m_userIndex, orderId, items.GetCount(), items.GetAddonGroupCount(),
                          items.GetAddonCount());
    });
}

int CKDSUser::AddItem(CBackupDB* db, int station, COrdersChanged* changes, CItemXml* item, bool refresh)
{
    if (!item)
        return -1;
    // The mode is written into the caller's own item, before the list and the database receive it.
    item->ShowingMethod = m_view.GetItemShowingMode();
    COrders& list = *FindOrderList(item->OrderID);
    const int index = list.AddItem(item);
    // Zero is a valid position here, so only a negative index means that the item was not added.
    if (index < 0)
        return -1;
    const bool addon = list.IsItemAddon(item->OrderID, item->ID);
    if (db) {
        // Holding the lock from the element ID through to the counts keeps other holders of it
        // from changing the list between these writes.
        COrdersLock lock(list);
        const QString serial = list.GetItemElementID(item->OrderID, item->ID);
        db->AddItem(station, m_userIndex, serial, addon ? 1 : 0, 0, item);
        // The delay is cut to whole units and anything negative becomes -1. A delay of 2.9 is
        // stored as 2, and -0.5 as -1, where plain truncation would have given 0.
        const int delay = item->CategoryDelay < 0 ? -1 : int(std::trunc(item->CategoryDelay));
        db->SetItemDelay(station, m_userIndex, item->OrderID, item->ID, delay);
        WriteItemCounts(db, station, list, item->OrderID);
    }
    RefreshIf(refresh);
    if (changes)
        changes->RecordItem(item->OrderID, item->ID, list);
    return index;
}

// Finds the item by its ID and voids all that is left of it, whatever quantity the request
// carries. The item itself stays in the list. Returns 1, or 0 for a null or unknown item.
int CKDSUser::VoidWholeItem(CBackupDB* db, int station, COrdersChanged* changes, const CItemXml* item,
                            bool refresh)
{
    if (!item)
        return 0;
    COrders& list = *FindOrderList(item->OrderID);
    {
        COrdersLock lock(list);
        CItem* found = list.FindItem(item->OrderID, item->ID);
        if (!found)
            return 0;
        // The whole current quantity is added to the removed quantity: an item with 3 left gets 3
        // more removed.
        found->AddRemovedQty(found->GetCurrentQty());
        list.SetChanged(true);
        // The quantity is read again after the removal, so the row gets the new value and not the
        // one voided.
        if (db)
            db->SetItemQty(station, m_userIndex, item->OrderID, item->ID, found->GetCurrentQty());
        if (changes)
            changes->RecordQtyChange(item->OrderID, item->ID, -1, list);
    }
    RefreshIf(refresh);
    return 1;
}

// Unlike VoidWholeItem, this finds its items by name and condiments and voids only the requested
// quantity. A request of zero or less still returns 1 if a match exists, though no quantity
// changes.
int CKDSUser::VoidItem(CBackupDB* db, int station, COrdersChanged* changes, const CItemXml* item, bool refresh)
{
    if (!item)
        return 0;
    COrders& list = *FindOrderList(item->OrderID);
    bool matched = false;
    {
        // VoidMatches works with pointers into the list, so the lock must cover the whole call. It
        // ends before the refresh.
        COrdersLock lock(list);
        matched = VoidMatches(db, station, changes, list, *item);
    }
    if (!matched)
        return 0;
    RefreshIf(refresh);
    return 1;
}

// Spreads the requested quantity over the matching items in the order they were found. The caller
// must hold the lock on list. False means that the order or a match is missing, while true does
// not promise that the full quantity could be voided.
bool CKDSUser::VoidMatches(CBackupDB* db, int station, COrdersChanged* changes, COrders& list, const CItemXml& item)
{
    const COrder* order = list.FindOrder(item.OrderID);
    if (!order)
        return false;
    QStringList condimentNames;
    for (const CCondimentXml& condiment : item.Condiments)
        condimentNames.append(condiment.Name);
    QStringList matches;
    if (order->FindItemsByNameAndCondiments(item.Name, condimentNames, matches) == 0)
        return false;
    // A void of nothing, or of less than nothing, leaves every quantity alone.
    const int requested = item.Quantity;
    if (requested <= 0)
        return true;
    int total = 0;
    for (const QString& elementId : matches) {
        CItem* match = order->GetItemAt(order->FindItemIndexByElementID(elementId));
        if (!match)
            continue;
        const QString itemId = match->GetElementID().GetItemID();
        // Takes what the item has left or what is still to be voided, whichever is less. For a
        // request of 5 and matches holding 2 and 4, the first gives 2 and the second 3, which
        // reaches 5 and ends the loop. If the matches hold only 4 in all, 4 are voided and the
        // rest of the request is dropped.
        const int voided = std::min(match->GetCurrentQty(), requested - total);
        match->AddRemovedQty(voided);
        list.SetChanged(true);
        if (db)
            db->SetItemQty(station, m_userIndex, item.OrderID, itemId, match->GetCurrentQty());
        // The record gets the part taken from this item, not the whole request; VoidWholeItem and
        // DeleteItem pass -1 in this place.
        if (changes)
            changes->RecordQtyChange(item.OrderID, itemId, voided, list);
        total += voided;
        if (total == requested)
            break;
    }
    return true;
}

bool CKDSUser::DeleteItem(CBackupDB* db, int station, COrdersChanged* changes, const QString& orderId,
                          QString itemId, const QString& name, int quantity, bool refresh)
{
    COrders& list = *FindOrderList(orderId);
    // An ID of "-1" asks for a search by name and quantity. The ID found replaces the parameter,
    // so the removal, the row and the record below all use the real one.
    if (itemId == QLatin1String("-1")) {
        itemId = list.FindItemIDByName(orderId, name, quantity);
        if (itemId.isEmpty())
            return false;
    }
    if (!list.RemoveItem(orderId, itemId, false))
        return false;
    if (db)
        db->DeleteItem(station, m_userIndex, orderId, itemId);
    RefreshIf(refresh);
    if (changes)
        changes->RecordQtyChange(orderId, itemId, -1, list);
    return true;
}

// There is no change record among the parameters, so a rename reaches the list, the row and the
// screen but is not recorded here.
bool CKDSUser::SetItemName(CBackupDB* db, int station, const QString& orderId, const QString& itemId,
                           const QString& name, bool refresh)
{
    if (!FindOrderList(orderId)->ModifyItem(orderId, itemId, ModifyName, 0, name, 0))
        return false;
    if (db)
        db->SetItemName(station, m_userIndex, orderId, itemId, name);
    RefreshIf(refresh);
    return true;
}

bool CKDSUser::SetItemPremodifier(CBackupDB* db, int station, const QString& orderId, const QString& itemId,
                                  const QStringList& lines, bool refresh)
{
    if (!FindOrderList(orderId)->SetItemPremodifiers(orderId, itemId, lines))
        return false;
    if (db)
        db->SetItemPremod(station, m_userIndex, orderId, itemId, lines);
    RefreshIf(refresh);
    return true;
}

// Returns the condiment's position within its item, or -1 on failure.
int CKDSUser::AddCondiment(CBackupDB* db, int station, COrdersChanged* changes, const CCondimentXml* condiment,
                           bool refresh)
{
    if (!condiment)
        return -1;
    COrders& list = *FindOrderList(condiment->OrderID);
    // Success is a positive result here, so zero counts as a failure, unlike the index from the
    // list's AddItem.
    if (list.AddCondiment(condiment) <= 0)
        return -1;
    const int user = m_userIndex;
    int index = -1;
    {
        COrdersLock lock(list);
        if (db) {
            const QString serial =
                list.GetCondimentElementID(condiment->OrderID, condiment->ItemID, condiment->ID);
            db->AddCondiment(station, user, serial, condiment);
        }
        const CItem* item = list.FindItem(condiment->OrderID, condiment->ItemID);
        if (!item)
            return -1;
        // The position and the count below are read under one lock, so both describe the same
        // state of the item.
        index = item->FindCondimentIndex(condiment->ID);
        if (db)
            db->SetCondimentCount(station, user, condiment->OrderID, condiment->ItemID, item->GetCondimentCount());
    }
    RefreshIf(refresh);
    if (changes)
        changes->RecordItem(condiment->OrderID, condiment->ItemID, list);
    return index;
}

bool CKDSUser::DeleteCondiment(CBackupDB* db, int station, COrdersChanged* changes, const QString& orderId,
                               const QString& itemId, const QString& condimentId, bool refresh)
{
    COrders& list = *FindOrderList(orderId);
    if (!list.RemoveCondiment(orderId, itemId, condimentId, false))
        return false;
    if (db)
        db->DeleteCondiment(station, m_userIndex, orderId, itemId, condimentId);
    RefreshIf(refresh);
    // The record is given the parent item, as when a condiment is added; the removed condiment is
    // not named in it.
    if (changes)
        changes->RecordItem(orderId, itemId, list);
    return true;
}

bool CKDSUser::SetCondimentName(CBackupDB* db, int station, const QString& orderId, const QString& itemId,
                                const QString& condimentId, const QString& name, bool refresh)
{
    if (!FindOrderList(orderId)->ModifyCondiment(orderId, itemId, condimentId, 0x1, name, 0))
        return false;
    if (db)
        db->SetCondimentName(station, m_userIndex, orderId, itemId, condimentId, name);
    RefreshIf(refresh);
    return true;
}
