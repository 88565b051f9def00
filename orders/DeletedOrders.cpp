/*
 * Keeps removed orders in a vector, oldest at the front, and drops from the front when full. Take
 * searches from the newest end, while RemoveByID and SetItemDone work on the oldest match, so they
 * can reach different entries when an ID occurs twice.
 */
#include "orders/DeletedOrders.h"

CDeletedOrders::~CDeletedOrders()
{
    RemoveAll();
}

void CDeletedOrders::SetCapacity(int capacity)
{
    m_capacity = capacity;
    // The test for 0 ends the loop when the capacity is negative.
    while (GetCount() > 0 && GetCount() > capacity)
        RemoveOldest();
}

COrder* CDeletedOrders::GetOrderAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[size_t(index)]->GetOrder() : nullptr;
}

bool CDeletedOrders::Add(int position, std::unique_ptr<COrder> order)
{
    auto entry = std::make_unique<CDeletedOrder>();
    entry->SetPosition(position);
    entry->SetOrder(std::move(order));
    // Room is made before the push: with capacity 8 and 8 entries, one goes and the new one brings
    // the count back to 8.
    while (GetCount() > 0 && GetCount() >= m_capacity)
        RemoveOldest();
    m_entries.push_back(std::move(entry));
    return true;
}

std::unique_ptr<COrder> CDeletedOrders::Take(const QString& id, int* position)
{
    for (int i = GetCount() - 1; i >= 0; --i) {
        CDeletedOrder& entry = *m_entries[size_t(i)];
        const COrder* order = entry.GetOrder();
        if (!order || (!id.isEmpty() && order->GetID() != id))
            continue;
        // Read before Reset, which sets the position to -1. The caller's variable is left alone
        // when nothing is found.
        if (position)
            *position = entry.GetPosition();
        std::unique_ptr<COrder> taken = entry.Reset();
        m_entries.erase(m_entries.begin() + i);
        return taken;
    }
    return nullptr;
}

int CDeletedOrders::FindOldest(const QString& id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const COrder* order = m_entries[size_t(i)]->GetOrder();
        if (!order)
            return -1;
        if (order->GetID() == id)
            return i;
    }
    return -1;
}

void CDeletedOrders::RemoveByID(const QString& id)
{
    const int index = FindOldest(id);
    if (index >= 0)
        m_entries.erase(m_entries.begin() + index);
}

bool CDeletedOrders::SetItemDone(const QString& id, const QString& itemID, bool done)
{
    const int index = FindOldest(id);
    if (index < 0)
        return false;
    // FindOldest returns only an index whose entry has an order, so GetOrder() is not null here.
    CItem* item = m_entries[size_t(index)]->GetOrder()->FindItem(itemID);
    if (!item)
        return false;
    item->SetDone(done);
    return true;
}

void CDeletedOrders::RemoveOldest()
{
    // Needs a non-empty list; both callers check the count first.
    m_entries.erase(m_entries.begin());
}

void CDeletedOrders::RemoveAll()
{
    m_entries.clear();
}
