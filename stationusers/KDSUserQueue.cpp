#include "stationusers/KDSUser.h"

#include "orderdb/BackupDB.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "screen/OrdersShow.h"
#include "stations/StationTypes.h"
#include "stationusers/OrderCopy.h"

#include <memory>

namespace {

// The order of the list that arrived first after the one at index, by
// received time and, of one time, arrival: the one a sort by waiting time
// puts next to it on its newer side; empty for none. Under the list's lock.
QString arrivedNext(const COrders& list, int index)
{
    const ArrivalKey arrived = list.GetAt(index)->GetArrivalKey();
    const COrder* next = nullptr;
    ArrivalKey nextArrived;
    for (int i = 0; i < list.GetCount(); ++i) {
        const COrder* order = list.GetAt(i);
        const ArrivalKey key = order->GetArrivalKey();
        if (key > arrived && (!next || key < nextArrived)) {
            next = order;
            nextArrived = key;
        }
    }
    return next ? next->GetID() : QString();
}

} // namespace

bool CKDSUser::FocusOrder(const QString& orderId)
{
    COrders* main = m_view.FindOrderList(QString());
    if (!main)
        return false;
    const bool hadItem = !main->GetSelectedItemID().isEmpty();
    // A panel page that ends in a condiment line may have cut the order's
    // last lines off.
    const int format = m_view.GetPanelFormat();
    const bool cut = !orderId.isEmpty() && COrdersShow::IsPanelFormat(format) &&
                     orderId == m_view.GetLastShownOrderId() && !m_view.IsLastCellNotCondiment();
    main->SetSelectedOrderID(orderId);
    bool refresh = hadItem;
    if (!m_view.IsOrderOnPage(orderId) || cut) {
        main->SetCurrentID(orderId);
        refresh = true;
    }
    if (refresh)
        RefreshOrders();
    return true;
}

bool CKDSUser::SortOrders(int sortKey, int descending)
{
    COrders& main = m_view.GetMainOrders();
    if (!main.Sort(sortKey, descending == 1, m_settings.rushOnTop))
        return false;
    const QString first = main.GetFirstID();
    if (!first.isEmpty()) {
        main.SetCurrentID(first);
        FocusOrder(first);
    }
    RefreshOrders();
    return true;
}

bool CKDSUser::IsKeptSorted() const
{
    return m_settings.sortMode == Settings::kAutoSort && COrders::IsSortMode(m_settings.sortBy);
}

bool CKDSUser::ResortIfAuto()
{
    if (m_settings.sortMode != Settings::kAutoSort)
        return false;
    return SortOrders(m_settings.sortBy, m_settings.sortDescending);
}

void CKDSUser::PlaceOrderRow(CBackupDB* db, int station, const QString& orderId, COrders& list)
{
    if (!db)
        return;
    CBackupDB::OrderRowPlace place;
    {
        COrdersLock lock(list);
        const int index = list.FindIndex(orderId);
        if (index < 0)
            return;
        // A sorted list puts the order back by its key, whatever its rows;
        // the rows rank only the orders of one second, by their arrival. A
        // list the automatic sort leaves as it is (no key it knows) comes
        // back in the order of its rows.
        if (&list == &m_view.GetMainOrders() && IsKeptSorted())
            place = {arrivedNext(list, index), true};
        else
            place = {list.GetIDAt(index + 1), false};
    }
    db->PlaceOrderRow(station, m_userIndex, orderId, place);
}

void CKDSUser::ParkOrder(CVX7100* device, CBackupDB* db, int station, const QString& orderId, bool notify)
{
    // An order the main list does not hold still gets its row marked and
    // the notices, with no order.
    m_view.MoveOrder(orderId, true);
    UpdateBumpStatistics(true);
    RefreshOrders();
    if (db && RowLacks(orderId, OrderColumnValue::Parked(true)))
        db->SetOrderParked(station, m_userIndex, orderId, true);
    PlaceOrderRow(db, station, orderId, m_view.GetParkedOrders());
    // The notices get a copy: the listed order may move on once the lock
    // is released.
    COrders& parked = m_view.GetParkedOrders();
    std::unique_ptr<COrder> copy;
    parked.WithOrder(orderId, [&](COrder& order) {
        order.SetParked(true);
        copy = CopyOrder(order);
    });
    if (notify)
        NotifyPeers(device, m_userIndex, MirrorParkOrder, orderId, QString(), copy.get(), 0);
    NotifyExpediters(device, station, copy.get(), nullptr, PrepOrderParked);
    ResortIfAuto();
}
