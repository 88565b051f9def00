#include "stationusers/KDSUser.h"

#include "orders/Orders.h"
#include "orders/OrdersLock.h"

#include <chrono>

namespace {

// Whole minutes, the elapsed time rounded to the second first.
int AgeMinutes(std::chrono::milliseconds elapsed)
{
    const qint64 ms = elapsed.count();
    // Integer division truncates toward zero, as the age is meant to.
    return int((ms >= 0 ? ms + 500 : ms - 500) / 60000);
}

// The IDs of the orders that have waited at least the minutes; when reset
// is set their timers start again. The caller holds no lock.
QStringList CollectDue(COrders& list, int minutes, bool reset)
{
    QStringList due;
    COrdersLock lock(list);
    for (int i = 0; i < list.GetCount(); ++i) {
        COrder* order = list.GetAt(i);
        if (!order || AgeMinutes(order->GetElapsedTime()) < minutes)
            continue;
        due.append(order->GetID());
        if (reset)
            order->ResetReceivedTime();
    }
    if (reset && !due.isEmpty())
        list.SetChanged(true);
    return due;
}

// The newest history entry of that ID.
COrder* FindInHistory(const CDeletedOrders& history, const QString& orderId)
{
    for (int i = history.GetCount() - 1; i >= 0; --i) {
        COrder* order = history.GetOrderAt(i);
        if (order && order->GetID() == orderId)
            return order;
    }
    return nullptr;
}

} // namespace

int CKDSUser::AutoBumpOrders(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station)
{
    if (!m_settings.autoBumpEnabled)
        return 0;
    COrders& main = m_view.GetMainOrders();
    // Collected under the lock, bumped after it: the bumps tell the other
    // stations, whose manager lock comes first.
    const QStringList due = CollectDue(main, m_settings.autoBumpMinutes, false);
    int bumped = 0;
    for (const QString& orderId : due) {
        if (!BumpOrderById(device, printer, db, station, orderId, true))
            continue;
        ++bumped;
        COrdersLock lock(main);
        if (!m_settings.autoBumpRestore) {
            main.ForgetDeleted(orderId);
        } else if (COrder* kept = FindInHistory(main.GetDeletedOrders(), orderId)) {
            // A later recall starts its timer afresh.
            kept->ResetReceivedTime();
        }
    }
    if (bumped > 0) {
        ResortIfAuto();
        RefreshOrders();
    }
    return bumped;
}

int CKDSUser::AutoBumpParkedOrders(CVX7100* device, CBackupDB* db, int station)
{
    COrders& parked = m_view.GetParkedOrders();
    if (!m_settings.autoBumpParkedEnabled || parked.GetCount() == 0)
        return 0;
    // For parked orders the restore setting works the other way round: the
    // bumped entry leaves the parked history.
    const bool restore = m_settings.autoBumpRestore;
    const QStringList due = CollectDue(parked, m_settings.autoBumpParkedMinutes, restore);
    for (const QString& orderId : due) {
        BumpOrder(device, nullptr, db, station, &parked, orderId, true);
        if (restore)
            parked.ForgetDeleted(orderId);
    }
    if (!due.isEmpty())
        UpdateBumpStatistics(true);
    return int(due.size());
}

void CKDSUser::BumpParkedForPeer(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station,
                                 const QString& orderId)
{
    COrders& parked = m_view.GetParkedOrders();
    const bool restore = m_settings.autoBumpRestore;
    const bool found = parked.WithOrder(orderId, [&](COrder& order) {
        if (restore)
            order.ResetReceivedTime();
    });
    if (!found)
        return;
    BumpOrder(device, printer, db, station, &parked, orderId, false);
    if (!restore)
        parked.ForgetDeleted(orderId);
    UpdateBumpStatistics(true);
}
