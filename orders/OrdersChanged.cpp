/*
 * Keeps private copies of orders, and of the items touched in them, as a source list holds them
 * when a change is recorded. The recording and lookup calls go through WithOrderCopy or
 * WithItemCopy, which find or create the copy, refresh it from the source and then run a small
 * function on it. A later recording overwrites the earlier state of the same copy.
 */
#include "orders/OrdersChanged.h"

#include "orders/OrdersLock.h"

void COrdersChanged::Clear()
{
    m_copies.RemoveAll();
    m_pending = 0;
}

bool COrdersChanged::RecordOrder(const QString& orderID, const COrders& source)
{
    return WithOrderCopy(orderID, source, [](COrder&) {});
}

bool COrdersChanged::RecordOrderDeleted(const QString& orderID, const COrders& source)
{
    return WithOrderCopy(orderID, source, [](COrder& copy) { copy.SetDeleted(true); });
}

bool COrdersChanged::RecordItem(const QString& orderID, const QString& itemID, const COrders& source)
{
    return WithItemCopy(orderID, itemID, source, [](CItem&) {});
}

bool COrdersChanged::RecordQtyChange(const QString& orderID, const QString& itemID, int count,
                                     const COrders& source)
{
    return WithItemCopy(orderID, itemID, source, [count](CItem& copy) {
        // Read before the calls below alter the copy's quantities. With 3 current, a count of -1
        // gives removed 3, and a count of 2 gives removed 2. A repeated change replaces the
        // earlier count instead of adding to it.
        const int removed = count == -1 ? copy.GetCurrentQty() : count;
        copy.ClearRemovedQty();
        copy.AddRemovedQty(removed);
        copy.SetQty(-1);
    });
}

COrder* COrdersChanged::GetOrderCopy(const QString& orderID, const COrders& source)
{
    COrder* result = nullptr;
    WithOrderCopy(orderID, source, [&](COrder& copy) { result = &copy; });
    return result;
}

CItem* COrdersChanged::GetItemCopy(const QString& orderID, const QString& itemID, const COrders& source)
{
    CItem* result = nullptr;
    WithItemCopy(orderID, itemID, source, [&](CItem& copy) { result = &copy; });
    return result;
}

template <typename Fn> bool COrdersChanged::WithOrderCopy(const QString& orderID, const COrders& source, Fn fn)
{
    COrdersPairLock lock(source, m_copies);
    const COrder* order = source.FindOrder(orderID);
    if (!order)
        return false;
    COrder* copy = m_copies.FindOrder(orderID);
    if (!copy) {
        auto created = std::make_unique<COrder>();
        created->CopyHeader(order);
        copy = created.get();
        m_copies.AddOrMerge(std::move(created), true);
    }
    // Recording again refreshes the header and keeps the items so far.
    copy->CopyHeader(order);
    // Clears a deletion recorded earlier. This must come before fn, which is where
    // RecordOrderDeleted sets the mark.
    copy->SetDeleted(false);
    fn(*copy);
    return true;
}

template <typename Fn>
bool COrdersChanged::WithItemCopy(const QString& orderID, const QString& itemID, const COrders& source, Fn fn)
{
    // WithOrderCopy's own lock ends when it returns, so this outer one keeps itemCopy valid until
    // fn has run.
    COrdersPairLock lock(source, m_copies);
    // The order's copy is made even when the item turns out to be missing.
    CItem* itemCopy = nullptr;
    WithOrderCopy(orderID, source, [&](COrder& copy) {
        const CItem* item = source.FindItem(orderID, itemID);
        if (!item)
            return;
        itemCopy = copy.FindItem(itemID);
        if (itemCopy) {
            itemCopy->Reset();
            itemCopy->CopyFrom(item);
            return;
        }
        // Added with its ID, so the copy's lookup by ID holds.
        auto created = std::make_unique<CItem>();
        created->CopyFrom(item);
        copy.AddItem(std::move(created));
        itemCopy = copy.GetItemAt(copy.GetItemCount() - 1);
    });
    // Covers a missing order as well as a missing item, which is why WithOrderCopy's result is not
    // looked at.
    if (!itemCopy)
        return false;
    fn(*itemCopy);
    return true;
}
