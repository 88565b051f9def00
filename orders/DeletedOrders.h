#pragma once

#include "orders/DeletedOrder.h"

#include <QString>

#include <memory>
#include <vector>

// The recall history of an order list: bumped orders with their former
// positions, oldest first, bounded by a capacity. It has no lock of its own;
// it is only reached under its list's lock.
class CDeletedOrders {
public:
    static constexpr int kDefaultCapacity = 8;

    CDeletedOrders() = default;
    ~CDeletedOrders();
    CDeletedOrders(const CDeletedOrders&) = delete;
    CDeletedOrders& operator=(const CDeletedOrders&) = delete;

    int GetCapacity() const { return m_capacity; }
    // Drops the oldest entries beyond the new capacity at once.
    void SetCapacity(int capacity);
    int GetCount() const { return int(m_entries.size()); }
    // The order of entry i (0 = oldest), still owned by the history.
    COrder* GetOrderAt(int index) const;

    // Drops the oldest entry when full.
    bool Add(int position, std::unique_ptr<COrder> order);
    // The newest entry of that ID (of all entries for ""), handed to the
    // caller with its position; null when none.
    std::unique_ptr<COrder> Take(const QString& id, int* position);
    void RemoveByID(const QString& id);
    bool SetItemDone(const QString& id, const QString& itemID, bool done);
    void RemoveAll();

private:
    void RemoveOldest();
    // The oldest entry of that ID; the search stops at an entry without an
    // order.
    int FindOldest(const QString& id) const;

    std::vector<std::unique_ptr<CDeletedOrder>> m_entries;
    int m_capacity = kDefaultCapacity;
};
