// What the stations tell each other through the manager: expediter events,
// mirrored actions, transferred orders, status files; and the clearing of
// every order.
#include "stations/VX7KDS.h"

#include "orders/InfoXml.h"
#include "orders/Order.h"
#include "exchange/XMLNotification.h"

void CVX7KDS::SendPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code)
{
    if (!order)
        return;
    const auto expediter = [&](int n, CSocketDevice& station) {
        return n != sourceStation && station.GetStationFunction() == StationExpediter;
    };
    // Waited for outside the lock: the restore's thread may need it.
    ForEachStation([&](int n, CSocketDevice& station) {
        if (expediter(n, station))
            AwaitOrdersOf(n);
    });
    std::lock_guard lock(m_lock);
    ForEachStation([&](int n, CSocketDevice& station) {
        if (expediter(n, station))
            station.OnPrepStationEvent(sourceStation, order, item, code);
    });
}

void CVX7KDS::SendMirrorAction(int sourceStation, int user, int code, const QString& orderId,
                               const QString& itemId, COrder* order, int value)
{
    // A bump may have made room on the stations. Held orders may go to any
    // station and are back in the list only at the restore's end: the
    // release waits for it.
    if (m_holdEnabled)
        AwaitRestore();
    ReleaseHeldOrders();
    if (m_distributionMode != 2)
        return;
    ForEachStation([&](int n, CSocketDevice& station) {
        if (n == sourceStation || station.GetStationFunction() != StationNormal)
            return;
        AwaitOrdersOf(n);
        station.OnMirrorAction(user, code, orderId, itemId, order, value);
    });
}

bool CVX7KDS::TransferOrder(std::unique_ptr<COrder>& order, int target)
{
    CSocketDevice* station = Device(target);
    if (!order || !station)
        return false;
    // Taken before the station's own orders, the order would come twice.
    AwaitOrdersOf(target);
    return station->ReceiveOrder(order);
}

void CVX7KDS::WriteStatusFile(const QString& orderId, int station, int status)
{
    CSocketDevice* device = Device(station);
    if (!device)
        return;
    const QString text = CXMLNotification::GetStatusText(status, m_statusNames);
    CXMLNotification().WriteStatusFile(device->GetIpAddress(), m_messagePath, orderId, station, text);
}

void CVX7KDS::ClearAllOrders()
{
    // Orders still to restore would come back after the clearing.
    FinishRestore();
    m_database.DeleteAllOrders();
    m_database.DeleteTodayStatistics();
    {
        std::lock_guard lock(m_lock);
        // The rows went with the order tables.
        m_heldOrders.Clear();
    }
    UpdateHeldOrderCount();
    ForEachStation([](int, CSocketDevice& station) { station.ClearOrders(); });
}

void CVX7KDS::ShowStationInfo(const CInfoXml& info)
{
    if (info.Station >= 0) {
        if (CSocketDevice* station = Device(info.Station))
            station->ShowInfoMessage(info.User, info.Text);
        return;
    }
    if (info.Station == -1)
        ForEachStation([&](int, CSocketDevice& station) { station.ShowInfoMessage(info.User, info.Text); });
}
