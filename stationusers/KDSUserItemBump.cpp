/*
 * Bumps or recalls one item line of an order in the main list and carries the result outward.
 * BumpFocusedItem takes the current selection, ToggleItemBump picks the direction from the item's
 * present state and stores it in the database, and BumpItem changes the list, writes the bump file
 * and notifies the expediters. A false result from a lower step ends the step above it, so rows
 * and mirror stations are reached only after the list has accepted the change.
 */
#include "stationusers/KDSUser.h"

#include "orderdb/BackupDB.h"
#include "orders/ElementID.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "exchange/XMLNotification.h"
#include "stations/StationTypes.h"
#include "stationusers/BumpNotification.h"
#include "stationusers/OrderCopy.h"

#include <memory>

namespace {

const QString kMergedSavepoint = QStringLiteral("delitm");

} // namespace

bool CKDSUser::BumpItem(CVX7100* device, CBackupDB* /*db*/, int station, const QString& orderId,
                        const QString& elementId, bool bump)
{
    COrders& main = m_view.GetMainOrders();
    // These copies outlive the lock taken below, so the expediters are notified after its release
    // and without pointers into the list.
    std::unique_ptr<COrder> orderCopy;
    std::unique_ptr<CItem> itemCopy;
    {
        COrdersLock lock(main);
        COrder* order = main.FindOrder(orderId);
        CItem* item = order ? order->GetItemAt(order->FindItemIndexByElementID(elementId)) : nullptr;
        if (!item)
            return false;
        // The POS hears of the bump only once the line really changed.
        if (!main.BumpItemLine(orderId, item, bump))
            return false;
        WriteBumpFile(device, order, item, bump ? CXMLNotification::ItemBumped : CXMLNotification::ItemRecalled,
                      bump ? CXMLNotification::ExpediterItemBumped : CXMLNotification::ExpediterItemRecalled);
        orderCopy = CopyOrder(*order);
        itemCopy = CopyItem(*item);
    }
    // An Expediter sends nothing itself.
    NotifyExpediters(device, station, orderCopy.get(), itemCopy.get(), bump ? PrepItemBumped : PrepItemUnbumped);
    return true;
}

bool CKDSUser::ToggleItemBump(CVX7100* device, CBackupDB* db, int station, const QString& orderId,
                              const QString& elementId)
{
    if (elementId.isEmpty())
        return false;
    COrders& main = m_view.GetMainOrders();
    const bool bump = !main.IsItemBumped(orderId, elementId);
    if (!BumpItem(device, db, station, orderId, elementId, bump))
        return false;
    if (!db)
        return true;
    CElementID element;
    element.SetText(elementId);
    // The selection names an element, while the rows are addressed by item ID. An element without
    // an item ID is addressed by its addon number instead.
    QString itemId = element.GetItemID();
    if (itemId.isEmpty())
        itemId = element.GetAddonNo();
    if (!itemId.isEmpty())
        db->SetItemBumped(station, m_userIndex, orderId, itemId, bump);
    QStringList merged;
    // The merged IDs are only collected here, so the database writes run after the callback has
    // returned.
    const bool found = main.WithItem(orderId, itemId, [&](const CItem& item) {
        for (int i = 0; i < item.GetMergedIDCount(); ++i)
            merged.append(item.GetMergedIDAt(i));
    });
    if (!found)
        return false;
    if (!merged.isEmpty()) {
        // One savepoint spans all merged rows: with three merged IDs, three writes fall between a
        // single begin and release, each with the same bump value as the item.
        db->BeginSavepoint(kMergedSavepoint, station);
        for (const QString& other : merged)
            db->SetItemBumped(station, m_userIndex, orderId, other, bump);
        db->ReleaseSavepoint(kMergedSavepoint, station);
    }
    return true;
}

void CKDSUser::BumpFocusedItem(CVX7100* device, CBackupDB* db, int station, int /*whichKey*/)
{
    COrders& main = m_view.GetMainOrders();
    const QString orderId = main.GetSelectedOrderID();
    const QString itemId = main.GetSelectedItemID();
    const bool toggled = ToggleItemBump(device, db, station, orderId, itemId);
    RefreshOrders();
    // The mirror stations toggle only what changed here.
    if (!toggled)
        return;
    std::unique_ptr<COrder> copy;
    main.WithOrder(orderId, [&](const COrder& order) { copy = CopyOrder(order); });
    NotifyPeers(device, m_userIndex, MirrorBumpItem, orderId, itemId, copy.get(), 0);
}
