/*
 * Loads, clears and removes a user's orders, changes single lines of them and adds up their
 * quantities. A removal or line change goes to the list first and to the database rows only if the
 * list held the order or took the change. Both accept a null database and then change the list
 * alone.
 */
#include "stationusers/KDSUser.h"

#include "orderdb/BackupDB.h"
#include "orders/Order.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"

namespace {

// ModifyItem and ModifyCondiment mask bits.
constexpr int kItemQuantityBit = 1;
constexpr int kItemAttributeBit = 4;
// The attribute has a different bit here than in an item's mask, 2 against 4, so the two constants
// are not interchangeable.
constexpr int kCondimentAttributeBit = 2;

} // namespace

bool CKDSUser::LoadOrdersFromDatabase(CBackupDB* db, int station)
{
    return LoadOrders(db, station, m_userIndex, &m_view.GetMainOrders(), &m_view.GetParkedOrders());
}

// Needs a main list and a database, else returns false and loads nothing. ResortIfAuto returns
// true only after SortOrders has refreshed the page, so the refresh here covers the cases where no
// sort took place.
bool CKDSUser::LoadOrders(CBackupDB* db, int station, int userIndex, COrders* main, COrders* parked)
{
    if (!main || !db)
        return false;
    {
        // The status thread's draw waits for the whole load.
        COrdersLock lock(*main);
        db->LoadOrders(station, userIndex, main, parked);
    }
    // The page shows what came back, whether or not the sort moved it.
    if (!ResortIfAuto())
        RefreshOrders();
    return true;
}

// Empties both lists, then resets what was built on them: the page, the order table, the
// statistics, the key state and the order ID prompt. It takes no database, so rows are the
// caller's concern.
bool CKDSUser::ClearOrders()
{
    m_view.GetMainOrders().RemoveAll();
    m_view.GetParkedOrders().RemoveAll();
    RefreshOrders();
    m_view.GetOrderWindow().SetTableDirty();
    UpdateBumpStatistics(true);
    m_keyEvent.ResetAll();
    ShowOrderIdInput(true);
    return true;
}

// Looks in the main list only: a parked order gives null. The caller owns the order that is
// returned.
std::unique_ptr<COrder> CKDSUser::RemoveOrder(CBackupDB* db, int station, const QString& orderId)
{
    std::unique_ptr<COrder> order = TakeOrderOut(db, station, m_userIndex, m_view.GetMainOrders(), orderId);
    if (order)
        RefreshOrders();
    return order;
}

std::unique_ptr<COrder> CKDSUser::TakeOrderOut(CBackupDB* db, int station, int userIndex, COrders& list,
                                               const QString& orderId)
{
    std::unique_ptr<COrder> order;
    {
        COrdersLock lock(list);
        // Tested under the same lock as the removal, so the order cannot leave in between. An
        // order not in the list returns null with its rows left alone.
        if (!list.HasOrder(orderId))
            return nullptr;
        // The page and the highlight must not stay on an order that left.
        list.StepPastOrder(orderId);
        order = list.RemoveOrder(orderId);
    }
    // The rows are deleted after the list's lock is released, so a draw does not wait for the
    // database.
    if (db)
        db->DeleteOrder(station, userIndex, orderId);
    return order;
}

// The shared path of the line setters. listChange reports whether it changed the line; on false
// neither the rows nor the page are touched and the caller gets false.
template <typename ListChange, typename RowChange>
bool CKDSUser::ChangeLine(const QString& orderId, CBackupDB* db, bool refresh, ListChange listChange,
                          RowChange rowChange)
{
    // Rows change only after the list did.
    if (!listChange(*FindOrderList(orderId)))
        return false;
    if (db)
        rowChange(*db);
    RefreshIf(refresh);
    return true;
}

bool CKDSUser::SetItemColor(CBackupDB* db, int station, const QString& orderId, const QString& itemId, int attribute,
                            bool refresh)
{
    const int user = m_userIndex;
    // The mask selects the attribute alone, so the quantity 0 and the empty text only fill their
    // places.
    return ChangeLine(
        orderId, db, refresh,
        [&](COrders& list) { return list.ModifyItem(orderId, itemId, kItemAttributeBit, 0, QString(), attribute); },
        [&](CBackupDB& rows) { rows.SetItemAttr(station, user, orderId, itemId, attribute); });
}

bool CKDSUser::SetItemQuantity(CBackupDB* db, int station, const QString& orderId, const QString& itemId,
                               int quantity, bool refresh)
{
    const int user = m_userIndex;
    return ChangeLine(
        orderId, db, refresh,
        [&](COrders& list) { return list.ModifyItem(orderId, itemId, kItemQuantityBit, quantity, QString(), 0); },
        [&](CBackupDB& rows) { rows.SetItemQty(station, user, orderId, itemId, quantity); });
}

bool CKDSUser::SetCondimentColor(CBackupDB* db, int station, const QString& orderId, const QString& itemId,
                                 const QString& condimentId, int attribute, bool refresh)
{
    const int user = m_userIndex;
    return ChangeLine(
        orderId, db, refresh,
        [&](COrders& list) {
            return list.ModifyCondiment(orderId, itemId, condimentId, kCondimentAttributeBit, QString(), attribute);
        },
        [&](CBackupDB& rows) { rows.SetCondimentAttr(station, user, orderId, itemId, condimentId, attribute); });
}

// Sums the main list under its lock and leaves parked orders out: orders of 3 and 2 give 5, an
// empty list gives 0.
int CKDSUser::GetPendingQtyTotal()
{
    COrders& main = m_view.GetMainOrders();
    COrdersLock lock(main);
    int total = 0;
    for (int i = 0; i < main.GetCount(); ++i)
        total += main.GetAt(i)->GetTotalQty();
    return total;
}

int CKDSUser::GetOrderPendingQty(const QString& orderId)
{
    // -1 when the list does not hold the order.
    return FindOrderList(orderId)->GetTotalQty(orderId);
}

void CKDSUser::UpdatePreparationTimes(const QString& orderId, CBackupDB* db)
{
    // A layout reads an item's pacing only where preparation is on
    // (COrdersShow::PrepareDisplayCopy).
    m_view.GetMainOrders().UpdatePrepDelays(orderId, db, m_view.GetPreparationSetting().IsEnabled());
}
