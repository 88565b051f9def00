#include "orders/OrdersChanged.h"

#include "orders/OrdersLock.h"

void COrdersChanged::Clear()
{
    m_copies.RemoveAll();
    m_pending = 0;
}

bool COrdersChanged::RecordOrder(const QString& orderID, const COrders& source)
{
    return GetOrderCopy(orderID, source) != nullptr;
}

bool COrdersChanged::RecordOrderDeleted(const QString& orderID, const COrders& source)
{
    COrder* copy = GetOrderCopy(orderID, source);
    if (!copy)
        return false;
    copy->SetDeleted(true);
    return true;
}

bool COrdersChanged::RecordItem(const QString& orderID, const QString& itemID, const COrders& source)
{
    return GetItemCopy(orderID, itemID, source) != nullptr;
}

bool COrdersChanged::RecordQtyChange(const QString& orderID, const QString& itemID, int count,
                                     const COrders& source)
{
    CItem* copy = GetItemCopy(orderID, itemID, source);
    if (!copy)
        return false;
    const int removed = count == -1 ? copy->GetCurrentQty() : count;
    copy->ClearRemovedQty();
    copy->AddRemovedQty(removed);
    copy->SetQty(-1);
    return true;
}

COrder* COrdersChanged::GetOrderCopy(const QString& orderID, const COrders& source)
{
    COrdersLock sourceLock(source);
    const COrder* order = source.FindOrder(orderID);
    if (!order)
        return nullptr;
    COrdersLock ownLock(m_copies);
    COrder* copy = m_copies.FindOrder(orderID);
    if (!copy) {
        auto created = std::make_unique<COrder>();
        created->CopyHeader(order);
        m_copies.AddOrMerge(std::move(created), true);
        copy = m_copies.FindOrder(orderID);
    }
    // Recording again refreshes the header and keeps the items so far.
    copy->CopyHeader(order);
    copy->SetDeleted(false);
    return copy;
}

CItem* COrdersChanged::GetItemCopy(const QString& orderID, const QString& itemID, const COrders& source)
{
    COrder* copy = GetOrderCopy(orderID, source);
    if (!copy)
        return nullptr;
    COrdersLock sourceLock(source);
    const COrder* order = source.FindOrder(orderID);
    const CItem* item = order ? order->FindItem(itemID) : nullptr;
    if (!item)
        return nullptr;
    COrdersLock ownLock(m_copies);
    CItem* itemCopy = copy->FindItem(itemID);
    if (!itemCopy) {
        copy->AddItem(std::make_unique<CItem>());
        itemCopy = copy->GetItemAt(copy->GetItemCount() - 1);
    }
    itemCopy->Reset();
    itemCopy->CopyFrom(item);
    return itemCopy;
}
