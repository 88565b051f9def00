// Order cursors and sorting of the order list.
#include "orders/Orders.h"

#include <algorithm>

bool COrders::Counts(const COrder& order) const
{
    return m_selectMode == SelectByPosition || order.GetStatus() == 1;
}

void COrders::SetCurrentID(const QString& id)
{
    Guard guard(m_lock);
    if (id != m_currentID) {
        m_currentID = id;
        Moved();
    }
    if (m_selectedOrderID.isEmpty())
        SetSelectedOrderID(id);
}

QString COrders::GetCurrentID()
{
    Guard guard(m_lock);
    if (m_selectMode == SelectByPosition)
        return m_currentID;
    if (m_selectMode != SelectByStatus)
        return QString();
    const COrder* current = FindOrder(m_currentID);
    if (!current || current->GetStatus() != 1) {
        // The cursor moves on to the first paid order and stays there. No
        // count moves: every read answered that order before the repair too,
        // and what changes the answer later (a status, an order gone)
        // counts itself.
        const QString first = GetFirstID();
        if (!first.isEmpty())
            m_currentID = first;
    }
    return m_currentID;
}

void COrders::SetSelectedOrderID(const QString& id)
{
    Guard guard(m_lock);
    if (id == m_selectedOrderID)
        return;
    m_selectedItemID.clear();
    m_selectedOrderID = id;
    Moved();
}

QString COrders::GetSelectedOrderID() const
{
    Guard guard(m_lock);
    return m_selectedOrderID;
}

void COrders::SetSelectedItemID(const QString& elementID)
{
    Guard guard(m_lock);
    if (elementID == m_selectedItemID)
        return;
    m_selectedItemID = elementID;
    Moved();
}

QString COrders::GetSelectedItemID() const
{
    Guard guard(m_lock);
    return m_selectedItemID;
}

QString COrders::GetFirstID() const
{
    Guard guard(m_lock);
    if (m_selectMode != SelectByPosition && m_selectMode != SelectByStatus)
        return QString();
    for (const auto& order : m_orders)
        if (Counts(*order))
            return order->GetID();
    return QString();
}

QString COrders::GetLastID() const
{
    Guard guard(m_lock);
    if (m_selectMode != SelectByPosition && m_selectMode != SelectByStatus)
        return QString();
    for (auto it = m_orders.rbegin(); it != m_orders.rend(); ++it)
        if (Counts(**it))
            return (*it)->GetID();
    return QString();
}

QString COrders::GetFollowingID(const QString& id) const
{
    Guard guard(m_lock);
    if (m_selectMode != SelectByPosition && m_selectMode != SelectByStatus)
        return QString();
    const int index = FindIndex(id);
    if (index < 0)
        return QString();
    for (size_t i = size_t(index) + 1; i < m_orders.size(); ++i)
        if (Counts(*m_orders[i]))
            return m_orders[i]->GetID();
    return QString();
}

QString COrders::GetNextID(const QString& id) const
{
    Guard guard(m_lock);
    if (m_selectMode != SelectByPosition && m_selectMode != SelectByStatus)
        return QString();
    const QString next = GetFollowingID(id);
    return next.isEmpty() ? GetFirstID() : next;
}

QString COrders::GetPrevID(const QString& id) const
{
    Guard guard(m_lock);
    if (m_selectMode != SelectByPosition && m_selectMode != SelectByStatus)
        return QString();
    for (int i = FindIndex(id) - 1; i >= 0; --i)
        if (Counts(*m_orders[size_t(i)]))
            return m_orders[size_t(i)]->GetID();
    return GetLastID();
}

QString COrders::StepPastOrder(const QString& id)
{
    Guard guard(m_lock);
    QString result;
    if (m_selectedOrderID == id) {
        const QString next = GetNextID(id);
        if (next != id) {
            SetSelectedOrderID(next);
            result = next;
        } else {
            SetSelectedOrderID(QString());
        }
    }
    if (GetCurrentID() == id) {
        const QString next = GetNextID(id);
        result = next != id ? next : QString();
        SetCurrentID(result);
    }
    return result;
}

bool COrders::IsSortMode(int mode)
{
    return mode >= 0 && mode <= 2;
}

bool COrders::Sort(int mode, bool descending, bool rushFirst)
{
    if (!IsSortMode(mode))
        return false;
    // Each order's key is made once, not at every comparison: a local time
    // to milliseconds goes through the C library's zone, and a padded ID
    // is a new string. Each mode is a total order (ties fall back to the
    // unique order IDs), so the result is the one any sort gives.
    struct Entry {
        ArrivalKey arrived;
        QString paddedId;
        std::unique_ptr<COrder> order;
    };
    const auto compare = [mode](const Entry& a, const Entry& b) -> int {
        if (mode == 0) {
            // Longer waiting sorts later: the later arrival comes first. Of
            // one instant the later arrival counts as the later time, as a
            // restart ranks them.
            if (a.arrived != b.arrived)
                return a.arrived > b.arrived ? -1 : 1;
        } else if (mode == 1) {
            return a.paddedId.compare(b.paddedId);
        } else if (a.order->GetItemCount() != b.order->GetItemCount()) {
            return a.order->GetItemCount() < b.order->GetItemCount() ? -1 : 1;
        }
        return a.order->GetID().compare(b.order->GetID());
    };
    Guard guard(m_lock);
    const QString blanks(128, u' ');
    std::vector<const COrder*> before;
    std::vector<Entry> entries;
    entries.reserve(m_orders.size());
    for (const auto& order : m_orders) {
        before.push_back(order.get());
        Entry& entry = entries.emplace_back();
        if (mode == 0)
            entry.arrived = order->GetArrivalKey();
        else if (mode == 1)
            entry.paddedId = (blanks + order->GetID()).right(128);
    }
    // The keys, which may throw, are all made before an order leaves the list.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].order = std::move(m_orders[i]);
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int result = compare(a, b);
        return descending ? result > 0 : result < 0;
    });
    for (size_t i = 0; i < entries.size(); ++i)
        m_orders[i] = std::move(entries[i].order);
    if (rushFirst)
        MoveRushFirst();
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] != m_orders[i].get()) {
            Moved();
            return true;
        }
    }
    return false;
}

void COrders::MoveRushFirst()
{
    Guard guard(m_lock);
    if (m_orders.size() < 2)
        return;
    const auto rush = [](const auto& order) { return order->IsRush(); };
    if (std::is_partitioned(m_orders.begin(), m_orders.end(), rush))
        return;
    std::stable_partition(m_orders.begin(), m_orders.end(), rush);
    Moved();
}
