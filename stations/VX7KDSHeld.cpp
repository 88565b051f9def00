// The held-order list: new orders wait there while the Normal stations
// show as many orders as the limit allows, and come out oldest first when
// there is room again.
#include "stations/VX7KDS.h"

#include "orders/CondimentXml.h"
#include "orders/Item.h"
#include "orders/ItemXml.h"
#include "orders/Order.h"
#include "orders/OrderXml.h"

#include <algorithm>

bool CVX7KDS::ShouldHoldOrder(const COrderXml& order)
{
    if (!m_holdEnabled || m_holdLimit <= 0)
        return false;
    // A later transaction of an order already shown is never held.
    if (m_database.IsOrderOnAnyStation(order.ID))
        return false;
    return CountShownOrders() >= m_holdLimit;
}

int CVX7KDS::CountShownOrders()
{
    std::vector<qint16> normal;
    for (int n : m_active) {
        if (!IsExpediterStation(n))
            normal.push_back(qint16(n));
    }
    return m_database.GetOrderIdsOfStations(normal);
}

bool CVX7KDS::IsItemOrderHeld(const CItemXml& item)
{
    std::lock_guard lock(m_lock);
    return m_heldOrders.HasOrder(item.OrderID);
}

bool CVX7KDS::IsCondimentOrderHeld(const CCondimentXml& condiment)
{
    std::lock_guard lock(m_lock);
    return m_heldOrders.HasOrder(condiment.OrderID);
}

int CVX7KDS::ReleaseHeldOrders()
{
    if (!m_holdEnabled)
        return 0;
    {
        std::lock_guard lock(m_lock);
        // Counted under the lock: a release on another thread at the same
        // time must not find the same room.
        const int shown = CountShownOrders();
        const int room = m_holdLimit > 0 ? std::max(0, m_holdLimit - shown) : m_heldOrders.GetCount();
        // An order whose transaction is still arriving would be tried
        // without its items, leave the held orders as having nothing to show
        // and lose the items that follow; it and the orders behind it wait
        // for the intake's release at the transaction's end.
        m_heldOrders.Release(room, [this](const COrder& order) { return ReleaseHeldOrder(order); }, m_arrivingOrder);
    }
    UpdateHeldOrderCount();
    return 1;
}

bool CVX7KDS::ReleaseHeldOrder(const COrder& order)
{
    bool offered = false;
    COrderXml header;
    order.ToOrderXml(&header);
    AddNewOrder(header);
    for (int i = 0; i < order.GetItemCount(); ++i) {
        const CItem* held = order.GetItemAt(i);
        if (!held)
            continue;
        CItemXml item;
        held->ToItemXml(&item);
        item.OrderID = header.ID;
        const std::vector<int> stations = RouteItem(item);
        offered = offered || std::any_of(stations.begin(), stations.end(), [this](int n) { return Device(n); });
        AddItem(item);
        for (int c = 0; c < held->GetCondimentCount(); ++c) {
            const CCondiment* heldCondiment = held->GetCondimentAt(c);
            if (!heldCondiment)
                continue;
            CCondimentXml condiment;
            heldCondiment->ToCondimentXml(&condiment);
            condiment.OrderID = header.ID;
            condiment.ItemID = item.ID;
            condiment.Station = item.PrimaryStation;
            AddCondiment(condiment);
        }
    }
    RemoveOrderIfEmpty(header.ID);
    return offered;
}
