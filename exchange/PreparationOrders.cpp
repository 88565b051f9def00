/*
 * Keeps a list of held orders in memory and mirrors it in the database under one fixed station and
 * user. The Do...Action methods choose by transaction type a method that changes the list first
 * and then the matching rows. LoadFromDatabase fills the list from those rows. Release takes
 * orders from the front, offers each to a replay callback and puts the refused ones back through
 * ReturnFirst. Without a database the list works alone.
 */
#include "exchange/PreparationOrders.h"

#include "common/Log.h"
#include "orderdb/BackupDB.h"
#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderXml.h"
#include "orders/OrdersLock.h"
#include "platform/GuardedCall.h"

namespace {

// Loading and writing must use the same pair, or the rows written here would not be found again at
// the next load.
constexpr int station = CPreparationOrders::GetStation();
constexpr int user = CPreparationOrders::GetUser();

} // namespace

void CPreparationOrders::LoadFromDatabase()
{
    if (m_database)
        m_database->LoadOrders(station, user, &m_orders, nullptr);
}

void CPreparationOrders::DoOrderAction(const COrderXml* order)
{
    if (!order)
        return;
    // A transaction type not listed here is ignored without a log line, as in the two methods
    // below.
    switch (order->TransType) {
    case COrderXml::Add:
        AddOrder(*order);
        break;
    case COrderXml::Delete:
        DeleteOrder(*order);
        break;
    case COrderXml::Modify:
        // False keeps the icon out of a later change; only AddOrder lets it through.
        ModifyOrder(*order, false);
        break;
    default:
        break;
    }
}

void CPreparationOrders::DoItemAction(const COrderXml* order, const CItemXml* item)
{
    // The order is only checked for null. The methods called here find the held order by the
    // item's own OrderID.
    if (!order || !item)
        return;
    switch (item->TransType) {
    case CItemXml::Add:
        AddItem(*item);
        break;
    case CItemXml::Void:
        DeleteItem(*item);
        break;
    case CItemXml::Modify:
        ModifyItem(*item);
        break;
    default:
        break;
    }
}

void CPreparationOrders::DoCondimentAction(const CCondimentXml* condiment)
{
    if (!condiment)
        return;
    switch (condiment->TransType) {
    case CCondimentXml::Add:
        AddCondiment(*condiment);
        break;
    case CCondimentXml::Delete:
        DeleteCondiment(*condiment);
        break;
    case CCondimentXml::Modify:
        ModifyCondiment(*condiment);
        break;
    default:
        break;
    }
}

void CPreparationOrders::AddOrder(const COrderXml& order)
{
    // A negative result means that the list did not take the order; its header is then not applied
    // either.
    const bool added = m_orders.AddOrder(order.ID, order.OrderType) >= 0;
    // The received time is asked of the list after the add, so that the row carries the same time
    // as the held order.
    if (m_database)
        m_database->AddOrder(station, user, order.ID, order.OrderType, order.ID, m_orders.GetReceivedTime(order.ID));
    // A held order is later replayed from what is kept here: the header the
    // POS sent with it must not be lost on the way. A second add of a held
    // order changes nothing.
    if (added)
        ModifyOrder(order, true);
}

void CPreparationOrders::DeleteOrder(const COrderXml& order)
{
    m_orders.DeleteOrder(order.ID);
    if (m_database)
        m_database->DeleteOrder(station, user, order.ID);
}

void CPreparationOrders::ModifyOrder(const COrderXml& order, bool withIcon)
{
    const QString& id = order.ID;
    using ListText = void (COrders::*)(const QString&, const QString&);
    using RowText = bool (CBackupDB::*)(int, int, const QString&, const QString&);
    // Pairs a setter of the list with the setter of the row, so that a text field cannot reach one
    // without the other. A field the message lacks changes neither: a message with only a guest
    // table writes that single value.
    const auto mirrorText = [&](bool has, ListText toList, RowText toRow, const QString& value) {
        if (!has)
            return;
        (m_orders.*toList)(id, value);
        if (m_database)
            (m_database->*toRow)(station, user, id, value);
    };
    // The order of the fields is the order the rows are written in.
    mirrorText(order.HasDestination(), &COrders::SetDestination, &CBackupDB::SetOrderDestination, order.Destination);
    mirrorText(order.HasGuestTable(), &COrders::SetGuestTable, &CBackupDB::SetOrderTable, order.GuestTable);
    // The status is no text and does not fit the helper's setter types, so its two calls are
    // written out; the same goes for the parked flag.
    if (order.HasOrderStatus()) {
        m_orders.SetStatus(id, order.OrderStatus);
        if (m_database)
            m_database->SetOrderStatus(station, user, id, order.OrderStatus);
    }
    mirrorText(order.HasPosTerminal(), &COrders::SetTerminal, &CBackupDB::SetOrderTerminal, order.PosTerminal);
    mirrorText(order.HasUserInfo(), &COrders::SetUserInfo, &CBackupDB::SetOrderUserText, order.UserInfo);
    mirrorText(order.HasOrderType(), &COrders::SetOrderType, &CBackupDB::SetOrderType, order.OrderType);
    mirrorText(order.HasServerName(), &COrders::SetServerName, &CBackupDB::SetOrderServer, order.ServerName);
    if (order.HasParked()) {
        m_orders.SetParked(id, order.Parked);
        if (m_database)
            m_database->SetOrderParked(station, user, id, order.Parked);
    }
    // The messages replace the held ones as a whole. An empty list means "not sent", so a change
    // cannot clear them.
    if (!order.OrderMessages.isEmpty()) {
        m_orders.ReplaceOrderMessages(id, order.OrderMessages);
        if (m_database)
            m_database->SetOrderMessages(station, user, id, order.OrderMessages);
    }
    if (withIcon && order.HasIconIndex()) {
        m_orders.WithOrder(id, [&](COrder& held) { held.SetIconIndex(order.IconIndex); });
        if (m_database)
            m_database->SetOrderIconIndex(station, user, id, order.IconIndex);
    }
}

void CPreparationOrders::AddItem(const CItemXml& item)
{
    // The new item's key is read and stored before another change can come.
    COrdersLock lock(m_orders);
    // An item the list did not take gets no row.
    if (m_orders.AddItem(&item) < 0 || !m_database)
        return;
    // The element ID exists only once the item is in the list, hence the row comes second.
    m_database->AddItem(station, user, m_orders.GetItemElementID(item.OrderID, item.ID), 0, 0, &item);
}

void CPreparationOrders::DeleteItem(const CItemXml& item)
{
    m_orders.RemoveItem(item.OrderID, item.ID, false);
    if (m_database)
        m_database->DeleteItem(station, user, item.OrderID, item.ID);
}

void CPreparationOrders::ModifyItem(const CItemXml& item)
{
    const QString& id = item.OrderID;
    if (item.HasColor()) {
        // Each call changes one field: the kind names it, and the remaining value arguments are
        // fillers. A message with several fields makes one call for each.
        m_orders.ModifyItem(id, item.ID, ModifyAttr, 0, QString(), item.Color);
        if (m_database)
            m_database->SetItemAttr(station, user, id, item.ID, item.Color);
    }
    if (item.HasName()) {
        m_orders.ModifyItem(id, item.ID, ModifyName, 0, item.Name, 0);
        if (m_database)
            m_database->SetItemName(station, user, id, item.ID, item.Name);
    }
    if (item.HasQuantity()) {
        m_orders.ModifyItem(id, item.ID, ModifyQty, item.Quantity, QString(), 0);
        if (m_database)
            m_database->SetItemQty(station, user, id, item.ID, item.Quantity);
    }
}

void CPreparationOrders::AddCondiment(const CCondimentXml& condiment)
{
    if (m_orders.AddCondiment(&condiment) < 0 || !m_database)
        return;
    // Read after the add, because the list holds the condiment's element ID only from then on.
    const QString serial = m_orders.GetCondimentElementID(condiment.OrderID, condiment.ItemID, condiment.ID);
    m_database->AddCondiment(station, user, serial, &condiment);
    // The counter comes from the held item, not from the message, so the item's row follows the
    // list.
    m_orders.WithItem(condiment.OrderID, condiment.ItemID, [&](const CItem& item) {
        m_database->SetCondimentCount(station, user, condiment.OrderID, condiment.ItemID,
                                      item.GetCondiments().GetCounter());
    });
}

void CPreparationOrders::DeleteCondiment(const CCondimentXml& condiment)
{
    m_orders.RemoveCondiment(condiment.OrderID, condiment.ItemID, condiment.ID, false);
    if (m_database)
        m_database->DeleteCondiment(station, user, condiment.OrderID, condiment.ItemID, condiment.ID);
}

void CPreparationOrders::ModifyCondiment(const CCondimentXml& condiment)
{
    const QString& id = condiment.OrderID;
    if (condiment.HasColor()) {
        // The flag goes with the field being changed, 0x2 with the colour and 0x1 with the name
        // below; the other argument is a filler.
        m_orders.ModifyCondiment(id, condiment.ItemID, condiment.ID, 0x2, QString(), condiment.Color);
        if (m_database)
            m_database->SetCondimentAttr(station, user, id, condiment.ItemID, condiment.ID, condiment.Color);
    }
    if (condiment.HasName()) {
        m_orders.ModifyCondiment(id, condiment.ItemID, condiment.ID, 0x1, condiment.Name, 0);
        if (m_database)
            m_database->SetCondimentName(station, user, id, condiment.ItemID, condiment.ID, condiment.Name);
    }
}

// Hands the oldest held order to the caller, or null when there is none. Its row is deleted at
// once, so the returned pointer is then the only hold on the order: a caller that does not pass it
// on must give it to ReturnFirst, or it is lost.
std::unique_ptr<COrder> CPreparationOrders::ReleaseFirst()
{
    std::unique_ptr<COrder> order = m_orders.RemoveAt(0);
    if (order && m_database)
        m_database->DeleteOrder(station, user, order->GetID());
    return order;
}

void CPreparationOrders::ReturnFirst(std::unique_ptr<COrder> order)
{
    if (!order)
        return;
    // Read now, since the order is moved into the list below.
    const QString id = order->GetID();
    {
        // Held until the rows are written, because the list is emptied for a moment and others
        // must not see it that way.
        COrdersLock lock(m_orders);
        std::vector<std::unique_ptr<COrder>> others;
        // The list is rebuilt to get the order in front: with B and C held and A returned, both
        // are taken out, then A, B and C are added in turn, and next is B.
        while (m_orders.GetCount() > 0)
            others.push_back(m_orders.RemoveAt(0));
        m_orders.AddOrMerge(std::move(order), false);
        // Has to be read before the loop moves the others away.
        const QString next = others.empty() ? QString() : others.front()->GetID();
        for (auto& other : others)
            m_orders.AddOrMerge(std::move(other), false);
        if (m_database) {
            // The others' rows were never deleted, so only the returned order is stored again.
            m_orders.WithOrder(id, [this](const COrder& held) { StoreOrder(held); });
            // In front of the others' rows too: a restart loads it first.
            m_database->PlaceOrderRow(station, user, id, {next, false});
        }
    }
}

// The caller must have checked m_database; it is used here without a test.
void CPreparationOrders::StoreOrder(const COrder& order)
{
    const QString id = order.GetID();
    // Comes first, because the calls after it address the restored order and its items by ID.
    m_database->RestoreOrder(station, user, &order);
    m_database->SetOrderTerminal(station, user, id, order.GetPosTerminal());
    m_database->SetOrderMessages(station, user, id, order.GetMessages());
    m_database->SetOrderIconIndex(station, user, id, order.GetIconIndex());
    const CItems& items = order.GetItems();
    // The counters are taken over as they stand and not recounted from the items present.
    m_database->SetItemCounts(station, user, id, items.GetCounter(), items.GetAddonGroupCount(),
                              items.GetAddonCount());
    for (int i = 0; i < order.GetItemCount(); ++i) {
        const CItem* item = order.GetItemAt(i);
        m_database->SetCondimentCount(station, user, id, item->GetElementID().GetItemID(),
                                      item->GetCondiments().GetCounter());
    }
}

int CPreparationOrders::Release(int count, const std::function<bool(const COrder&)>& replay, const QString& stopAt)
{
    int released = 0;
    std::vector<std::unique_ptr<COrder>> refused;
    // An empty or unknown stopAt sets no limit. With A, B, C and D held and stopAt C, the index is
    // 2, so only A and B are tried; at index 0 nothing is.
    const int stop = stopAt.isEmpty() ? -1 : m_orders.FindIndex(stopAt);
    // Each held order in front of stopAt is tried once: one that no station
    // takes never keeps the orders behind it from the kitchen.
    for (int tries = stop >= 0 ? stop : GetCount(); released < count && tries > 0; --tries) {
        std::unique_ptr<COrder> order = ReleaseFirst();
        if (!order)
            break;
        const QString id = order->GetID();
        // These values stand if the replay fails before it returns: the order then counts as
        // offered but not taken, and stays held.
        bool offered = true;
        bool taken = false;
        GuardedCall(QStringLiteral("held order %1 not released").arg(id), [&] {
            offered = !replay || replay(*order);
            // The database decides whether an order was taken, not the callback's answer. Without
            // a database every order counts as taken.
            taken = !m_database || m_database->IsOrderOnAnyStation(id);
        });
        if (taken) {
            ++released;
        } else if (!offered) {
            // Nothing is put back: ReleaseFirst has deleted the row, and the order itself goes at
            // the end of this pass.
            theLog.Write(QStringLiteral("Held order %1 has nothing for any station and leaves the held orders").arg(id));
        } else {
            // Deleting it would lose the order; it waits for the next release.
            theLog.Write(QStringLiteral("Held order %1 was taken by no station and stays held").arg(id));
            refused.push_back(std::move(order));
        }
    }
    // The refused orders go back in front, oldest first, with their rows.
    for (auto it = refused.rbegin(); it != refused.rend(); ++it)
        ReturnFirst(std::move(*it));
    // Orders dropped because they had nothing for any station are not counted.
    return released;
}
