// The choice of the stations that show an item: its own station, the
// filter tables, the default station and the distribution mode.
#include "stations/VX7KDS.h"

#include "orders/ItemXml.h"

#include <algorithm>

namespace {

// Works out which stations receive an item, narrowing step by step. A station named on the item
// settles it at once; otherwise the filter tables give the candidates, with the default station
// standing in when no active station is listed. Distribution mode 2 keeps all candidates, while
// the other modes keep the expediters and at most one normal station. The two Find methods serve
// mode 1 and return -1 when no candidate qualifies, which moves RouteItem to its next fallback.
bool contains(const std::vector<int>& list, int n)
{
    return std::find(list.begin(), list.end(), n) != list.end();
}

} // namespace

std::vector<int> CVX7KDS::RouteItem(const CItemXml& item)
{
    std::vector<int> route;
    // If the named station is not active, only the expediters get the item; the default station is
    // not tried.
    if (item.PrimaryStation >= 0) {
        for (int n : m_active) {
            if (n == item.PrimaryStation || IsExpediterStation(n))
                route.push_back(n);
        }
        return route;
    }

    std::vector<int> candidates;
    std::vector<int> expediters;
    bool hit = false;
    const std::vector<int> listed = m_database.GetItemStations(item);
    for (int n : m_active) {
        // The binary search relies on the listed stations being in ascending order.
        const bool routed = std::binary_search(listed.begin(), listed.end(), n);
        // A listed expediter counts as a hit too: an item listed only there does not go to the
        // default station.
        hit = hit || routed;
        if (IsExpediterStation(n)) {
            candidates.push_back(n);
            expediters.push_back(n);
        } else if (routed) {
            candidates.push_back(n);
        }
    }
    if (!hit) {
        route = expediters;
        // An expediter named as the default shows the item once.
        if (m_defaultStation != -1 && !contains(route, m_defaultStation))
            route.push_back(m_defaultStation);
        return route;
    }
    if (candidates.size() <= 1 || m_distributionMode == 2)
        return candidates;

    int primary = -1;
    for (int n : candidates) {
        if (m_database.IsItemPrimaryStation(item.Category, item.Name, n)) {
            primary = n;
            break;
        }
    }

    if (m_distributionMode == 1) {
        // Staying with the order's station comes before balancing the load; the primary is used
        // last, without asking whether it is connected.
        int chosen = FindStationWithOrder(candidates, item.OrderID);
        if (chosen == -1)
            chosen = FindLeastLoadedStation(candidates);
        if (chosen == -1)
            chosen = primary;
        for (int n : m_active) {
            if (n == chosen || IsExpediterStation(n))
                route.push_back(n);
        }
        return route;
    }

    // Order transfer: the primary station, or a connected stand-in for it.
    if (primary != -1 && IsStationConnected(primary)) {
        for (int n : candidates) {
            if (n == primary || IsExpediterStation(n))
                route.push_back(n);
        }
        return route;
    }
    int substitute = -1;
    for (int n : candidates) {
        if (n != primary && !IsExpediterStation(n) && IsStationConnected(n)) {
            substitute = n;
            break;
        }
    }
    route = expediters;
    if (substitute != -1)
        route.push_back(substitute);
    else if (primary != -1)
        route.push_back(primary);
    return route;
}

// Connection is not checked here, so an order can keep drawing items to a disconnected station.
int CVX7KDS::FindStationWithOrder(const std::vector<int>& candidates, const QString& orderId)
{
    int chosen = -1;
    int largest = 0;
    for (int n : candidates) {
        CSocketDevice* station = Device(n);
        if (!station || station->GetStationFunction() != StationNormal || !station->HasOrder(orderId))
            continue;
        const int pending = station->GetOrderPendingQty(orderId);
        // Starting from 0, a station with nothing pending is never chosen, and ties keep the
        // earlier one: 0, 4, 4 picks the second.
        if (pending > largest) {
            largest = pending;
            chosen = n;
        }
    }
    return chosen;
}

int CVX7KDS::FindLeastLoadedStation(const std::vector<int>& candidates)
{
    int chosen = -1;
    int smallest = 999999;
    for (int n : candidates) {
        CSocketDevice* station = Device(n);
        if (!station || station->GetStationFunction() != StationNormal || !IsStationConnected(n))
            continue;
        const int load = station->GetPendingQtyTotal();
        if (chosen == -1 || load < smallest) {
            chosen = n;
            smallest = std::min(smallest, load);
        }
    }
    return chosen;
}
