#pragma once

#include "orders/Orders.h"

class CItem;
class COrder;

// What one POS transaction changed in orders the kitchen already had: a copy
// of each changed order (its header and only the items recorded), at most
// one per order ID, taken from the source list at the moment of the change,
// so that change tickets can be printed at the transaction's end. Each
// recording holds the source list's lock and the own list's together.
class COrdersChanged {
public:
    COrdersChanged() = default;
    COrdersChanged(const COrdersChanged&) = delete;
    COrdersChanged& operator=(const COrdersChanged&) = delete;

    void Clear();
    void SetPending(bool on) { m_pending = on ? 1 : 0; }
    bool IsPending() const { return m_pending != 0; }
    // The copies, for the change tickets.
    COrders& GetCopies() { return m_copies; }

    // False when the source has no such order (or item).
    bool RecordOrder(const QString& orderID, const COrders& source);
    bool RecordOrderDeleted(const QString& orderID, const COrders& source);
    bool RecordItem(const QString& orderID, const QString& itemID, const COrders& source);
    // The copy shows the quantity taken away: ordered -1, removed the count,
    // or all of the item's current quantity for a count of -1.
    bool RecordQtyChange(const QString& orderID, const QString& itemID, int count, const COrders& source);

    // The copy, created or refreshed from the source; null when the source
    // lacks the order or item. Hold GetCopies()'s lock while using it.
    COrder* GetOrderCopy(const QString& orderID, const COrders& source);
    CItem* GetItemCopy(const QString& orderID, const QString& itemID, const COrders& source);

private:
    // Refreshes the copy and runs fn on it with both lists locked; false
    // when the source lacks the order (or item).
    template <typename Fn> bool WithOrderCopy(const QString& orderID, const COrders& source, Fn fn);
    template <typename Fn>
    bool WithItemCopy(const QString& orderID, const QString& itemID, const COrders& source, Fn fn);

    COrders m_copies;
    quint8 m_pending = 0;
};
