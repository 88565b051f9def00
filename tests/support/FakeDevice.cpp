/*
 * Stands in for a station by logging calls as text and keeping just enough state to answer
 * questions about orders, items and condiments. AddOrder or ReceiveOrder puts an order on the
 * shown list, AddItem needs it there, and the deleting calls take the entries away again. When the
 * device has a database, adding, receiving and deleting orders change its rows too. The log and
 * the bookkeeping have separate mutexes; the code takes one after the other, never nested, and
 * calls the database with neither held.
 */
#include "FakeDevice.h"

#include "common/Clock.h"
#include "orderdb/BackupDB.h"
#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/Order.h"

namespace {

// Lets a null order be logged as "null" instead of being dereferenced.
QString IdOf(const COrder* order)
{
    return order ? order->GetID() : QStringLiteral("null");
}

} // namespace

QStringList FakeDevice::ShownOrders() const
{
    std::lock_guard lock(m_lock);
    return m_shown;
}

void FakeDevice::SetPendingQty(const QString& orderId, int quantity)
{
    std::lock_guard lock(m_lock);
    m_pending[orderId] = quantity;
}

int FakeDevice::ItemColor(const QString& orderId, const QString& itemId) const
{
    std::lock_guard lock(m_lock);
    // The key is "order/item", as AddItem writes it. The entry outlives the item and its order, so
    // the colour can still be asked for after a deletion.
    return m_itemColors.value(orderId + '/' + itemId, -1);
}

void FakeDevice::UpdateOrderMessages(const QString& orderId, const QStringList& lines)
{
    // Message lines share one log line, joined by "|": order 7 with lines "a" and "b" logs as
    // "UpdateOrderMessages(7,a|b)".
    Record(QStringLiteral("UpdateOrderMessages(%1,%2)").arg(orderId, lines.join('|')));
}

void FakeDevice::SetOrderMessages(const QString& orderId, const QStringList& lines)
{
    Record(QStringLiteral("SetOrderMessages(%1,%2)").arg(orderId, lines.join('|')));
}

void FakeDevice::SetHeldOrderCount(int count)
{
    Record(QStringLiteral("SetHeldOrderCount(%1)").arg(count));
}

bool FakeDevice::SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines,
                                    int value)
{
    Record(QStringLiteral("SetItemPremodifier(%1,%2,%3,%4)").arg(orderId, itemId, lines.join('|')).arg(value));
    return true;
}

void FakeDevice::UpdatePreparationTimes(const QString& orderId, CBackupDB*)
{
    Record(QStringLiteral("UpdatePreparationTimes(%1)").arg(orderId));
}

bool FakeDevice::SetOrderParked(const QString& orderId, bool parked)
{
    // The bool is formatted as a number, so parking order 7 logs "SetOrderParked(7,1)" and
    // unparking it "SetOrderParked(7,0)".
    Record(QStringLiteral("SetOrderParked(%1,%2)").arg(orderId).arg(parked));
    return true;
}

void FakeDevice::SetOrderIcon(const QString& orderId, int icon)
{
    Record(QStringLiteral("SetOrderIcon(%1,%2)").arg(orderId).arg(icon));
}

void FakeDevice::OnPrepStationEvent(int sourceStation, COrder* order, CItem*, int code)
{
    Record(QStringLiteral("OnPrepStationEvent(%1,%2,%3)").arg(sourceStation).arg(IdOf(order)).arg(code));
}

void FakeDevice::OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder*, int value)
{
    Record(QStringLiteral("OnMirrorAction(%1,%2,%3,%4,%5)").arg(user).arg(code).arg(orderId, itemId).arg(value));
}

bool FakeDevice::RequestReconnect()
{
    // A call without arguments is logged without brackets; CallNames finds no "(" in it and keeps
    // the whole line as the name.
    Record(QStringLiteral("RequestReconnect"));
    return true;
}

bool FakeDevice::CheckConnection()
{
    Record(QStringLiteral("CheckConnection"));
    return true;
}

bool FakeDevice::Disconnect()
{
    Record(QStringLiteral("Disconnect"));
    return true;
}

bool FakeDevice::Connect()
{
    Record(QStringLiteral("Connect"));
    return true;
}

bool FakeDevice::AddCondiment(CCondimentXml* condiment, int value)
{
    if (!condiment)
        return false;
    // The null check has to come first, as the log line reads the record's fields. A null
    // condiment therefore leaves no line at all.
    Record(QStringLiteral("AddCondiment(%1,%2,%3,%4)").arg(condiment->OrderID, condiment->ItemID, condiment->ID).arg(value));
    std::lock_guard lock(m_lock);
    // The order need not be shown: operator[] makes an empty set for an unknown order ID. Item and
    // condiment are joined to one key, so condiment 5 of item 2 is "2/5", the form HasCondiment
    // looks up.
    m_condiments[condiment->OrderID].insert(condiment->ItemID + '/' + condiment->ID);
    return true;
}

bool FakeDevice::DeleteOrder(const QString& orderId, int first, int second, int fourth)
{
    Record(QStringLiteral("DeleteOrder(%1,%2,%3,%4)").arg(orderId).arg(first).arg(second).arg(fourth));
    {
        // The block ends the lock before the database is called, so other threads can go on asking
        // about orders meanwhile. removeAll also covers an ID that ReceiveOrder listed twice.
        std::lock_guard lock(m_lock);
        m_shown.removeAll(orderId);
        m_items.remove(orderId);
        m_condiments.remove(orderId);
    }
    // A device without a database keeps its lists only; the call succeeds either way, even for an
    // order it never had.
    if (CBackupDB* database = GetDatabase())
        database->DeleteOrder(GetStationNumber(), 0, orderId);
    return true;
}

bool FakeDevice::ApplySettings(CVXSetting& setting, int user)
{
    Record(QStringLiteral("ApplySettings(%1)").arg(user));
    // Unlike the other overrides, this one passes the call on to the base class and returns its
    // result, so the settings really take effect in CSocketDevice.
    return CSocketDevice::ApplySettings(setting, user);
}

void FakeDevice::VoidItem(const QString& orderId, const CItemXml& item)
{
    Record(QStringLiteral("VoidItem(%1,%2)").arg(orderId, item.ID));
}

bool FakeDevice::DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int third)
{
    Record(QStringLiteral("DeleteItem(%1,%2,%3,%4,%5)").arg(orderId, itemId).arg(first).arg(second).arg(third));
    std::lock_guard lock(m_lock);
    // Only the item goes: its condiment keys and its colour stay, and the order remains shown even
    // when this was its last item.
    m_items[orderId].remove(itemId);
    return true;
}

bool FakeDevice::DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId, int value)
{
    Record(QStringLiteral("DeleteCondiment(%1,%2,%3,%4)").arg(orderId, itemId, condimentId).arg(value));
    std::lock_guard lock(m_lock);
    m_condiments[orderId].remove(itemId + '/' + condimentId);
    return true;
}

bool FakeDevice::SetServerName(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetServerName(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

bool FakeDevice::ReceiveOrder(std::unique_ptr<COrder>& order)
{
    // Logged before the null check, so a null order still leaves "ReceiveOrder(null)" in the log
    // although the call fails.
    Record(QStringLiteral("ReceiveOrder(%1)").arg(IdOf(order.get())));
    if (!order)
        return false;
    {
        std::lock_guard lock(m_lock);
        // Only the order's ID is kept. Items inside it are not entered in m_items, so
        // GetOrderItemCount does not count them.
        m_shown << order->GetID();
    }
    // The database gets a raw pointer, so this must come before the reset below destroys the
    // order.
    if (CBackupDB* database = GetDatabase())
        database->RestoreOrder(GetStationNumber(), 0, order.get());
    // Success takes the order from the caller, whose pointer is empty afterwards.
    order.reset();
    return true;
}

int FakeDevice::PassOrderText(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("PassOrderText(%1,%2,%3)").arg(orderId, text).arg(value));
    // The answer is a fixed -1, whatever the order or text; only the log shows that the call came.
    return -1;
}

int FakeDevice::AddOrder(const QString& orderId, const QString& orderType, bool refresh)
{
    Record(QStringLiteral("AddOrder(%1,%2,%3)").arg(orderId, orderType).arg(refresh));
    {
        // Checking and appending share one lock, so two threads adding the same ID cannot both
        // succeed. A duplicate or refused order returns from here, before a database row is
        // written.
        std::lock_guard lock(m_lock);
        if (m_shown.contains(orderId) || refusedOrders.contains(orderId))
            return -1;
        m_shown << orderId;
    }
    // The row's time comes from the current Clock, so a test that installs its own clock decides
    // it.
    if (CBackupDB* database = GetDatabase())
        database->AddOrder(GetStationNumber(), 0, orderId, orderType, QString(), Clock::current().now());
    return 1;
}

bool FakeDevice::Refresh()
{
    Record(QStringLiteral("Refresh"));
    return true;
}

bool FakeDevice::SetUserInfo(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetUserInfo(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

bool FakeDevice::SetTerminal(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetTerminal(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

void FakeDevice::SetOrderStatus(const QString& orderId, int status)
{
    Record(QStringLiteral("SetOrderStatus(%1,%2)").arg(orderId).arg(status));
}

bool FakeDevice::SetTable(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetTable(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

bool FakeDevice::SetDestination(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetDestination(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

bool FakeDevice::SetOrderType(const QString& orderId, const QString& text, int value)
{
    Record(QStringLiteral("SetOrderType(%1,%2,%3)").arg(orderId, text).arg(value));
    return true;
}

bool FakeDevice::SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value)
{
    Record(QStringLiteral("SetItemQuantity(%1,%2,%3,%4)").arg(orderId, itemId).arg(quantity).arg(value));
    return true;
}

bool FakeDevice::SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value)
{
    Record(QStringLiteral("SetItemName(%1,%2,%3,%4)").arg(orderId, itemId, name).arg(value));
    return true;
}

bool FakeDevice::SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value)
{
    // The attribute is logged in hexadecimal: 31 appears as "0x1f". Nothing is stored, so
    // ItemColor still gives the colour that came with AddItem.
    Record(QStringLiteral("SetItemColor(%1,%2,0x%3,%4)").arg(orderId, itemId).arg(attribute, 0, 16).arg(value));
    return true;
}

bool FakeDevice::HasItem(const QString& orderId, const QString& itemId)
{
    std::lock_guard lock(m_lock);
    // value() gives an empty set for an unknown order and, unlike operator[], adds no entry by
    // asking.
    return m_items.value(orderId).contains(itemId);
}

bool FakeDevice::SetCondimentName(const QString& orderId, const QString& itemId, const QString& condimentId,
                                  const QString& name, int value)
{
    Record(QStringLiteral("SetCondimentName(%1,%2,%3,%4,%5)").arg(orderId, itemId, condimentId, name).arg(value));
    return true;
}

bool FakeDevice::SetCondimentColor(const QString& orderId, const QString& itemId, const QString& condimentId,
                                   int attribute, int value)
{
    Record(QStringLiteral("SetCondimentColor(%1,%2,%3,0x%4,%5)")
               .arg(orderId, itemId, condimentId)
               .arg(attribute, 0, 16)
               .arg(value));
    return true;
}

bool FakeDevice::HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId)
{
    std::lock_guard lock(m_lock);
    return m_condiments.value(orderId).contains(itemId + '/' + condimentId);
}

void FakeDevice::ExpoMarkOrder(COrder* order, int sourceStation)
{
    Record(QStringLiteral("ExpoMarkOrder(%1,%2)").arg(IdOf(order)).arg(sourceStation));
}

void FakeDevice::ExpoUnmarkOrder(COrder* order, int sourceStation)
{
    Record(QStringLiteral("ExpoUnmarkOrder(%1,%2)").arg(IdOf(order)).arg(sourceStation));
}

void FakeDevice::PromptOrderStatus(const QString& orderId)
{
    Record(QStringLiteral("PromptOrderStatus(%1)").arg(orderId));
}

QString FakeDevice::GetIpAddress()
{
    // Read without a lock, which is why the address must be set before other threads start.
    return address;
}

void FakeDevice::LoadOrdersFromDatabase()
{
    Record(QStringLiteral("LoadOrdersFromDatabase"));
}

int FakeDevice::GetOrderCount()
{
    std::lock_guard lock(m_lock);
    return int(m_shown.size());
}

void FakeDevice::ShowInfoMessage(int user, const QString& text)
{
    // The text is filled in last, so a "%1" inside it stays as it is and does not swallow the user
    // number.
    Record(QStringLiteral("ShowInfoMessage(%1,%2)").arg(user).arg(text));
}

void FakeDevice::RemoveOrderIfEmpty(const QString& orderId)
{
    Record(QStringLiteral("RemoveOrderIfEmpty(%1)").arg(orderId));
    {
        // The test for emptiness and the removal happen under one lock, so no item can slip in
        // between. An order that is unknown or has items returns here and keeps its rows; the call
        // is in the log all the same.
        std::lock_guard lock(m_lock);
        if (!m_shown.contains(orderId) || !m_items.value(orderId).isEmpty())
            return;
        m_shown.removeAll(orderId);
        m_items.remove(orderId);
        m_condiments.remove(orderId);
    }
    if (CBackupDB* database = GetDatabase())
        database->DeleteOrder(GetStationNumber(), 0, orderId);
}

bool FakeDevice::ClearOrders()
{
    Record(QStringLiteral("ClearOrders"));
    // Empties the lists in memory only. Database rows stay, unlike after DeleteOrder, and so do
    // pending quantities and item colours.
    std::lock_guard lock(m_lock);
    m_shown.clear();
    m_items.clear();
    m_condiments.clear();
    return true;
}

void FakeDevice::BeginTransaction(const QString& orderId)
{
    Record(QStringLiteral("BeginTransaction(%1)").arg(orderId));
}

void FakeDevice::EndTransaction()
{
    Record(QStringLiteral("EndTransaction"));
}

void FakeDevice::ResetPrinter()
{
    Record(QStringLiteral("ResetPrinter"));
}

bool FakeDevice::AddItem(CItemXml* item, int value)
{
    if (!item)
        return false;
    Record(QStringLiteral("AddItem(%1,%2,%3)").arg(item->OrderID, item->ID).arg(value));
    std::lock_guard lock(m_lock);
    // An item for an order that is not shown is refused, yet its call has already been logged.
    // Tests must add the order first.
    if (!m_shown.contains(item->OrderID))
        return false;
    m_items[item->OrderID].insert(item->ID);
    // Adding the same item ID again leaves the count unchanged but replaces the colour.
    m_itemColors[item->OrderID + '/' + item->ID] = item->Color;
    return true;
}

int FakeDevice::GetOrderItemCount(const QString& orderId)
{
    std::lock_guard lock(m_lock);
    return int(m_items.value(orderId).size());
}

int FakeDevice::GetOrderPendingQty(const QString& orderId)
{
    std::lock_guard lock(m_lock);
    // Gives 0 for an order without a set quantity.
    return m_pending.value(orderId);
}

bool FakeDevice::HasOrder(const QString& orderId)
{
    std::lock_guard lock(m_lock);
    return m_shown.contains(orderId);
}

bool FakeDevice::ExpoMarkItem(COrder* order, CItem*)
{
    Record(QStringLiteral("ExpoMarkItem(%1)").arg(IdOf(order)));
    return true;
}

void FakeDevice::SetStatusBarPicture(const QByteArray& picture, int which)
{
    // Only the picture's size is logged, which keeps the line readable; pictures of equal size
    // look the same in the log.
    Record(QStringLiteral("SetStatusBarPicture(%1 bytes,%2)").arg(picture.size()).arg(which));
}
