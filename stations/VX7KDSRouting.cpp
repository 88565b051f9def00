// The order actions of the intake: each transaction's brackets and its
// order, item and condiment actions by TransType, fanned out over the
// active stations in ascending number.
#include "stations/VX7KDS.h"

#include "orderdb/OrderHeaderRow.h"
#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderXml.h"
#include "platform/WindowMessage.h"

void CVX7KDS::BeginTransaction(const QString& orderId)
{
    {
        std::lock_guard lock(m_lock);
        m_arrivingOrder = orderId;
    }
    m_heldCounts.Open();
    m_database.BeginTransaction();
    m_database.OpenReopenScope();
    // The earlier days' statistics are purged once per transaction, not at
    // each station's new order.
    if (m_passUntouchedBy)
        m_database.OpenPurgeOnceScope();
    // Holding counts the shown orders from the rows, so there every station
    // takes a new order's header at once.
    if (m_passUntouchedBy && !m_holdEnabled)
        m_transaction.Open(orderId);
    ForEachStation([&](int, CSocketDevice& station) { station.BeginTransaction(orderId); });
}

bool CVX7KDS::IsTransactionOpenHere() const
{
    return m_transaction.IsOpenHere();
}

void CVX7KDS::Reach(int n)
{
    if (IsTransactionOpenHere())
        m_transaction.Reach(n);
}

void CVX7KDS::EndTransaction()
{
    CloseTransaction();
    ForEachStation([](int, CSocketDevice& station) { station.FinishTransaction(); });
}

void CVX7KDS::EndTransactionAndRefresh(const QString& orderId, CBackupDB* database)
{
    CloseTransaction();
    UpdatePreparationTimes(orderId, database);
    RefreshStations();
    ForEachStation([](int, CSocketDevice& station) { station.FinishTransaction(); });
}

void CVX7KDS::CloseTransaction()
{
    // A header still held here was never dropped empty (the document broke
    // off before its end): the order stays, with no item yet, on every
    // station, as a new order without items does.
    if (IsTransactionOpenHere()) {
        if (const std::unique_ptr<COrderXml> header = m_transaction.TakeHeader()) {
            ForEachStation([&](int n, CSocketDevice& station) {
                if (!m_transaction.WasReached(n)) {
                    Reach(n);
                    AddOrderToStation(station, *header);
                }
            });
        }
        m_transaction.Close();
    }
    m_database.ClosePurgeOnceScope();
    m_database.CloseReopenScope();
    m_database.CommitTransaction();
    ForEachStation([](int, CSocketDevice& station) { station.EndTransaction(); });
    m_heldCounts.Close();
    std::lock_guard lock(m_lock);
    m_arrivingOrder.clear();
}

void CVX7KDS::PostOrderCount(const QPointer<QObject>& window, int station, int count)
{
    m_heldCounts.Post(window, WM_KDS_ORDER_COUNT_CHANGED, station, count);
}

void CVX7KDS::RemoveOrderIfEmpty(const QString& orderId)
{
    // Within the transaction only a station it reached can hold the order
    // without items. A new order's header passed the others by: they keep
    // what its arrival and removal there would have left behind.
    if (IsTransactionOpenHere() && orderId == m_transaction.OrderId()) {
        // A station the transaction passed by may hold the order from a
        // document that had no items.
        ForEachStation([&](int n, CSocketDevice& station) {
            if (m_transaction.WasReached(n) || station.HasOrder(orderId)) {
                Reach(n);
                station.RemoveOrderIfEmpty(orderId);
            }
        });
        if (const std::unique_ptr<COrderXml> header = m_transaction.TakeHeader()) {
            bool passed = false;
            ForEachStation([&](int n, CSocketDevice& station) {
                if (m_transaction.WasReached(n))
                    return;
                station.PassNewOrderBy(orderId, header->OrderType, header->OrderStatus);
                passed = true;
            });
            // The header stored at a station would have purged the earlier
            // days' statistics; once is as good as at every station.
            if (passed)
                m_database.PurgeStatisticsAsAnOrderArrives();
        }
        return;
    }
    ForEachStation([&](int, CSocketDevice& station) { station.RemoveOrderIfEmpty(orderId); });
}

void CVX7KDS::UpdatePreparationTimes(const QString& orderId, CBackupDB* database)
{
    // Every station holding the order asks the same longest times of its
    // categories: inside a savepoint that writes nothing the database
    // answers a repeated question from its memo.
    const bool together = database && database->BeginTransaction();
    ForEachStation([&](int, CSocketDevice& station) { station.UpdatePreparationTimes(orderId, database); });
    if (together)
        database->CommitTransaction();
}

void CVX7KDS::RefreshStations()
{
    ForEachStation([](int, CSocketDevice& station) { station.Refresh(); });
}

// ---- Orders -----------------------------------------------------------------------

int CVX7KDS::DoOrderAction(COrderXml* order)
{
    if (!order)
        return 0;
    std::unique_lock lock(m_lock);
    // Whatever comes for a held order changes the held copy: sent to the
    // stations, a delete would miss it and the copy come back later.
    if (m_heldOrders.HasOrder(order->ID) || ShouldHoldOrder(*order)) {
        m_heldOrders.DoOrderAction(order);
        return 1;
    }
    // A new order keeps the lock until its rows are on the stations: a
    // release on the other thread must not count the same room.
    if (order->TransType != COrderXml::Add)
        lock.unlock();
    switch (order->TransType) {
    case COrderXml::Add:
        return AddNewOrder(*order);
    case COrderXml::Delete:
        DeleteOrder(*order);
        return 1;
    case COrderXml::Modify:
        ModifyOrder(*order);
        return 1;
    case COrderXml::StatusPrompt:
        PromptOrderStatus(*order);
        return 1;
    default:
        return 0;
    }
}

int CVX7KDS::AddNewOrder(const COrderXml& order)
{
    if (m_active.empty())
        return -1;
    // In the intake's transaction a station that does not hold the order
    // takes its header with the first item that reaches it. A new order
    // without items is shown on every station as it is, and one sent parked
    // parks (and tells, and sorts) at every station: each takes it now.
    if (IsTransactionOpenHere() && order.ID == m_transaction.OrderId() && order.ItemsFollow && !order.Parked) {
        ForEachStation([&](int n, CSocketDevice& station) {
            if (!station.HasOrder(order.ID))
                return;
            Reach(n);
            AddOrderToStation(station, order);
        });
        m_transaction.HoldHeader(order);
        return int(m_active.size());
    }
    ForEachStation([&](int n, CSocketDevice& station) {
        Reach(n);
        AddOrderToStation(station, order);
    });
    return int(m_active.size());
}

void CVX7KDS::AddOrderToStation(CSocketDevice& station, const COrderXml& order)
{
    const QString& id = order.ID;
    // Where untouched stations are passed by, the new row takes the header
    // in its insert; the setters still change the lists.
    if (PassesUntouchedStationsBy())
        station.AddOrderWithHeader(id, order.OrderType, OrderHeaderRow::OfNewOrder(order));
    else
        station.AddOrder(id, order.OrderType, false);
    station.SetDestination(id, order.Destination, false);
    station.SetServerName(id, order.ServerName, false);
    station.SetTable(id, order.GuestTable, false);
    station.SetUserInfo(id, order.UserInfo, false);
    station.SetTerminal(id, order.PosTerminal, false);
    station.SetOrderStatus(id, order.OrderStatus);
    station.SetOrderMessages(id, order.OrderMessages);
    station.SetOrderParked(id, order.Parked);
    station.SetOrderIcon(id, order.IconIndex);
}

void CVX7KDS::DeleteOrder(const COrderXml& order)
{
    ForEachStation([&](int n, CSocketDevice& station) {
        if (!station.HasOrder(order.ID))
            return;
        Reach(n);
        station.DeleteOrder(order.ID, true, true, 0);
    });
}

void CVX7KDS::ModifyOrder(const COrderXml& order)
{
    const QString& id = order.ID;
    ForEachStation([&](int n, CSocketDevice& station) {
        if (!station.HasOrder(id))
            return;
        Reach(n);
        if (order.HasDestination())
            station.SetDestination(id, order.Destination, false);
        if (order.HasGuestTable())
            station.SetTable(id, order.GuestTable, false);
        if (order.HasOrderStatus())
            station.SetOrderStatus(id, order.OrderStatus);
        if (order.HasPosTerminal())
            station.SetTerminal(id, order.PosTerminal, false);
        if (order.HasUserInfo())
            station.SetUserInfo(id, order.UserInfo, false);
        if (order.HasOrderType())
            station.SetOrderType(id, order.OrderType, false);
        if (order.HasServerName())
            station.SetServerName(id, order.ServerName, false);
        if (order.HasParked())
            station.SetOrderParked(id, order.Parked);
        if (order.HasIconIndex())
            station.SetOrderIcon(id, order.IconIndex);
        if (!order.OrderMessages.isEmpty())
            station.UpdateOrderMessages(id, order.OrderMessages);
        station.Refresh();
    });
}

void CVX7KDS::PromptOrderStatus(const COrderXml& order)
{
    ForEachStation([&](int n, CSocketDevice& station) {
        if (station.GetStationFunction() != StationNormal || !station.HasOrder(order.ID))
            return;
        Reach(n);
        station.PromptOrderStatus(order.ID);
    });
}

// ---- Items ------------------------------------------------------------------------

int CVX7KDS::DoItemAction(COrderXml* order, CItemXml* item)
{
    if (!order || !item)
        return 0;
    {
        std::lock_guard lock(m_lock);
        if (IsItemOrderHeld(*item)) {
            m_heldOrders.DoItemAction(order, item);
            return 1;
        }
    }
    switch (item->TransType) {
    case CItemXml::Add:
        return AddItem(*item) ? 2 : 1;
    case CItemXml::Void:
        VoidItem(*item);
        return 1;
    case CItemXml::Modify:
        ModifyItem(*item);
        return 1;
    case 4:
    case 5:
        return 1;
    default:
        return 0;
    }
}

int CVX7KDS::AddItem(CItemXml& item)
{
    const std::vector<int> stations = RouteItem(item);
    item.PrepTime = m_database.GetItemPrepTime(item.Category, item.Name);
    item.Factor = m_database.GetItemFactor(item.Category, item.Name);
    if (item.CategoryDelay < 0) {
        item.CategoryDelay = m_database.GetCategoryDelay(item.Category);
        item.DelayFromCategory = 1;
    }
    // Each station gets the POS colour or the category's by its own
    // setting, whatever the stations before it use.
    const int posColor = item.Color;
    const COrderXml* header = IsTransactionOpenHere() ? m_transaction.HeaderOf(item.OrderID) : nullptr;
    QStringList refusedBy;
    bool taken = false;
    for (int n : stations) {
        CSocketDevice* station = Device(n);
        if (!station)
            continue;
        const bool holds = station->HasOrder(item.OrderID);
        if (!holds && !header) {
            refusedBy << QString::number(n);
            continue;
        }
        taken = true;
        Reach(n);
        if (!holds)
            AddOrderToStation(*station, *header);
        item.Color = posColor;
        m_database.ApplyCategoryColor(item, station->UsesPosColors());
        station->AddItem(&item, false);
    }
    // Only stations that show the order take its items, so a resent order
    // skips the stations that bumped it; an item no station took at all is
    // lost to the kitchen, and the log says so.
    if (!taken && !refusedBy.isEmpty()) {
        const QString line = QStringLiteral("item %1 of order %2 dropped: none of the stations it goes to (%3) "
                                            "shows the order")
                                 .arg(item.ID, item.OrderID, refusedBy.join(QStringLiteral(", ")));
        m_droppedItems.WriteError(line, line);
    }
    const bool newItem = m_database.AddFilterItem(item.Name, item.Category);
    const bool newCategory = m_database.AddCategory(item.Category, 0, 0);
    return newItem || newCategory ? 1 : 0;
}

void CVX7KDS::VoidItem(const CItemXml& item)
{
    ForEachStation([&](int n, CSocketDevice& station) {
        if (!station.HasOrder(item.OrderID))
            return;
        Reach(n);
        station.VoidItem(item.OrderID, item);
    });
}

void CVX7KDS::ModifyItem(const CItemXml& item)
{
    const QString& orderId = item.OrderID;
    ForEachStation([&](int n, CSocketDevice& station) {
        if (!station.HasItem(orderId, item.ID))
            return;
        Reach(n);
        if (item.HasColor())
            station.SetItemColor(orderId, item.ID, item.Color, false);
        if (item.HasName())
            station.SetItemName(orderId, item.ID, item.Name, false);
        if (item.HasQuantity())
            station.SetItemQuantity(orderId, item.ID, item.Quantity, false);
        if (item.HasPreModifier())
            station.SetItemPremodifier(orderId, item.ID, item.PreModifiers, false);
    });
}

// ---- Condiments -------------------------------------------------------------------

int CVX7KDS::DoCondimentAction(CCondimentXml* condiment)
{
    if (!condiment)
        return 0;
    {
        std::lock_guard lock(m_lock);
        if (IsCondimentOrderHeld(*condiment)) {
            m_heldOrders.DoCondimentAction(condiment);
            return 1;
        }
    }
    switch (condiment->TransType) {
    case CCondimentXml::Add:
        AddCondiment(*condiment);
        return 1;
    case CCondimentXml::Delete:
        DeleteCondiment(*condiment);
        return 1;
    case CCondimentXml::Modify:
        ModifyCondiment(*condiment);
        return 1;
    case 5:
        return 1;
    default:
        return 0;
    }
}

void CVX7KDS::AddCondiment(CCondimentXml& condiment)
{
    ForEachStation([&](int n, CSocketDevice& station) {
        // A condiment of an item with a station of its own goes there and
        // to the expediters only.
        const bool restricted = condiment.Station >= 0 && n != condiment.Station
                                && station.GetStationFunction() != StationExpediter;
        if (restricted || !station.HasItem(condiment.OrderID, condiment.ItemID))
            return;
        Reach(n);
        station.AddCondiment(&condiment, false);
    });
}

void CVX7KDS::DeleteCondiment(const CCondimentXml& condiment)
{
    ForEachStation([&](int n, CSocketDevice& station) {
        if (!station.HasOrder(condiment.OrderID) || !station.HasItem(condiment.OrderID, condiment.ItemID))
            return;
        Reach(n);
        station.DeleteCondiment(condiment.OrderID, condiment.ItemID, condiment.ID, true);
    });
}

void CVX7KDS::ModifyCondiment(const CCondimentXml& condiment)
{
    const QString& orderId = condiment.OrderID;
    ForEachStation([&](int n, CSocketDevice& station) {
        if (!station.HasCondiment(orderId, condiment.ItemID, condiment.ID))
            return;
        Reach(n);
        if (condiment.HasColor())
            station.SetCondimentColor(orderId, condiment.ItemID, condiment.ID, condiment.Color, false);
        if (condiment.HasName())
            station.SetCondimentName(orderId, condiment.ItemID, condiment.ID, condiment.Name, false);
    });
}
