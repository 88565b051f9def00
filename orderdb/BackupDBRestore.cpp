/*
 * Turns stored rows back into orders, and writes orders held in memory back to rows. LoadOrders
 * takes the orders of one station and user from TakeRestored or reads each with LoadOrder, then
 * AddLoadedOrders sorts them by row number, spreads equal seconds by milliseconds and hands them
 * to the open or parked list. An order's elements are read in bulk, or key by key when an ID is
 * NULL. Row numbers in orders stand for arrival order, so PlaceOrderRow moves an order by
 * renumbering rows. RestoreOrder goes the other way and inserts only elements not yet stored.
 */
#include "orderdb/BackupDB.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"
#include "common/Log.h"
#include "common/TextHelpers.h"
#include "orders/Order.h"
#include "orderdb/RestoreSnapshot.h"
#include "orders/Orders.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <map>

#include <sqlite3.h>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

const QString orderKey = QStringLiteral("station=? and user=? and orderid=?");

// T is the only text that counts as set; an empty field reads as false.
bool IsFlagSet(const QString& text)
{
    return text == QLatin1String("T");
}

} // namespace

// Returns null when the order has no live row. The row's query ends with its block, before the
// elements are read with queries of their own.
std::unique_ptr<COrder> CBackupDB::LoadOrder(int station, int user, const QString& orderID)
{
    std::unique_ptr<COrder> order;
    {
        CppSQLite3Query row = Query(QStringLiteral("select * from orders where ") + orderKey,
                                    {station, user, orderID});
        if (row.IsEof())
            return nullptr;
        order = OrderFromRow(row, station, orderID);
    }
    LoadOrderElements(station, user, orderID, *order);
    return order;
}

// Builds the order without its elements. Its ID comes from serialid; the orderID parameter serves
// only the log entry.
std::unique_ptr<COrder> CBackupDB::OrderFromRow(const CppSQLite3Query& row, int station, const QString& orderID)
{
    auto order = std::make_unique<COrder>();
    order->SetID(GetTextField(row, QStringLiteral("serialid"), QString()));
    order->SetStatus(GetIntField(row, QStringLiteral("status"), 0));
    order->SetPosTerminal(GetTextField(row, QStringLiteral("terminal"), QString()));
    order->SetOrderType(GetTextField(row, QStringLiteral("ordtype"), QString()));
    QDateTime received = GetDateField(row, QStringLiteral("stdt"));
    if (!received.isValid()) {
        // One unreadable row must not keep the other orders from loading.
        theLog.WriteError(QStringLiteral("order %1 of station %2 has no readable start time; now is taken")
                              .arg(orderID, QString::number(station)));
        received = Clock::current().now();
    }
    order->SetReceivedTime(received);

    COrderCaption& caption = order->GetCaption();
    caption.SetDestination(GetTextField(row, QStringLiteral("dest"), QString()));
    caption.SetServerName(GetTextField(row, QStringLiteral("svrname"), QString()));
    caption.SetGuestTable(GetTextField(row, QStringLiteral("tbl"), QString()));
    caption.SetUserInfo(GetTextField(row, QStringLiteral("usrstr"), QString()));

    order->SetParked(IsFlagSet(GetTextField(row, QStringLiteral("f0"), QString())));
    order->SetIconIndex(TextToInt(GetTextField(row, QStringLiteral("f1"), QString()), -1));
    caption.SetStatusChanged(IsFlagSet(GetTextField(row, QStringLiteral("f2"), QString())));
    const QString prepStart = GetTextField(row, QStringLiteral("f3"), QString());
    order->SetPrepStartTime(prepStart.isEmpty() ? GetNullDate() : ParseDateText(prepStart));
    QStringList messages;
    if (SplitLines(GetTextField(row, QStringLiteral("ordmsg"), QString()), &messages))
        order->SetMessages(messages);
    return order;
}

namespace {

// The first row of each key, in ascending key order; the query sorts by key
// then rowid. False when a key is NULL: the caller then reads key by key.
template <typename Make>
bool FirstRowsByKey(CppSQLite3Query& rows, int keyColumn, QStringList& keys, Make make)
{
    for (; !rows.IsEof(); rows.MoveNext()) {
        if (rows.GetFieldType(keyColumn) == SQLITE_NULL)
            return false;
        const QString key = rows.GetFieldText(keyColumn);
        // Sorted rows put equal keys side by side, so comparing with the last key is enough: rows
        // A, A, B make one element from the first A and one from B.
        if (!keys.isEmpty() && keys.constLast() == key)
            continue;
        keys << key;
        make(rows);
    }
    return true;
}

} // namespace

// The order's items, condiments and counters in four statements, giving
// what reading them one key at a time gives: items in ascending ID order,
// condiments in ascending number order, each from the first row of its key.
void CBackupDB::LoadOrderElements(int station, int user, const QString& orderID, COrder& order)
{
    // The elements are gathered here first, and the order is left alone until the three queries
    // below are through. A fallback to LoadOrderElementsByKey halfway therefore starts with an
    // order this method has added nothing to, and no item comes in twice.
    OrderElements elements;
    {
        CppSQLite3Query rows = Query(QStringLiteral("select * from items where ") + orderKey
                                         + QStringLiteral(" order by itemid, rowid"),
                                     {station, user, orderID});
        if (!FirstRowsByKey(rows, rows.FindFieldIndex(QStringLiteral("itemid")), elements.itemIds,
                            [&](const CppSQLite3Query& row) { elements.items.push_back(ItemFromRow(row)); }))
            return LoadOrderElementsByKey(station, user, orderID, order);
    }
    if (elements.itemIds.isEmpty())
        return;

    {
        // Condiments with a NULL item ID belong to no item and are left out; a NULL number,
        // though, sends the whole order to the path that reads key by key.
        CppSQLite3Query rows = Query(QStringLiteral("select * from condiments where ") + orderKey
                                         + QStringLiteral(" and itemid is not null order by itemid, cndmtid, rowid"),
                                     {station, user, orderID});
        const int itemColumn = rows.FindFieldIndex(QStringLiteral("itemid"));
        const int numberColumn = rows.FindFieldIndex(QStringLiteral("cndmtid"));
        QString itemID;
        QStringList numbers;
        for (; !rows.IsEof(); rows.MoveNext()) {
            const QString rowItem = rows.GetFieldText(itemColumn);
            // A new item starts its own list of numbers. Without the clearing, number 1 of the
            // second item would be taken for a repeat if the first item ended with number 1.
            if (rowItem != itemID) {
                itemID = rowItem;
                numbers.clear();
            }
            if (rows.GetFieldType(numberColumn) == SQLITE_NULL)
                return LoadOrderElementsByKey(station, user, orderID, order);
            const QString number = rows.GetFieldText(numberColumn);
            if (!numbers.isEmpty() && numbers.constLast() == number)
                continue;
            numbers << number;
            elements.condiments[itemID].push_back(CondimentFromRow(rows));
        }
    }

    {
        CppSQLite3Query rows = Query(QStringLiteral("select itemid, count from cndmtscnt where ") + orderKey
                                         + QStringLiteral(" and itemid is not null order by rowid"),
                                     {station, user, orderID});
        for (; !rows.IsEof(); rows.MoveNext()) {
            const QString itemID = rows.GetText(0, QString());
            // The first row of an item counts.
            elements.condimentCounts.emplace(itemID, rows.GetInt(1, 0));
        }
    }

    AddOrderElements(elements, order);
    int itemCount = 0, addonGroupCount = 0, addonCount = 0;
    if (GetItemCounts(station, user, orderID, itemCount, addonGroupCount, addonCount))
        order.SetItemCounters(itemCount, addonGroupCount, addonCount);
}

// Moves each item out of elements into the order, so elements is good for one call. An item gets
// its condiments first, since its pointer is given away in AddItem; condiments whose item ID
// matches no item are left behind.
void CBackupDB::AddOrderElements(OrderElements& elements, COrder& order)
{
    for (qsizetype i = 0; i < elements.itemIds.size(); ++i) {
        std::unique_ptr<CItem>& item = elements.items[size_t(i)];
        const auto found = elements.condiments.find(elements.itemIds.at(i));
        if (found != elements.condiments.end() && !found->second.empty()) {
            for (std::unique_ptr<CCondiment>& condiment : found->second)
                item->AddCondiment(std::move(condiment));
            // The counter is set only for items with condiments, and is 0 when cndmtscnt has no
            // row for the item.
            const auto count = elements.condimentCounts.find(elements.itemIds.at(i));
            item->SetCondimentCounter(count == elements.condimentCounts.end() ? 0 : count->second);
        }
        order.AddItem(std::move(item));
    }
}

// Rows with a NULL ID: read as before, one key at a time.
void CBackupDB::LoadOrderElementsByKey(int station, int user, const QString& orderID, COrder& order)
{
    QStringList itemIDs;
    if (GetItemIds(station, user, orderID, itemIDs) <= 0)
        return;
    for (const QString& itemID : itemIDs) {
        if (auto item = LoadItem(station, user, orderID, itemID))
            order.AddItem(std::move(item));
    }
    int itemCount = 0, addonGroupCount = 0, addonCount = 0;
    if (GetItemCounts(station, user, orderID, itemCount, addonGroupCount, addonCount))
        order.SetItemCounters(itemCount, addonGroupCount, addonCount);
}

// Returns how many orders the orders list holds at the end, which includes those it held before
// and leaves out those sent to parked. With nothing to load the result is 0, whatever the list
// holds.
int CBackupDB::LoadOrders(int station, int user, COrders* orders, COrders* parked)
{
    if (!orders)
        return 0;
    // One read snapshot for the whole load, when no transaction is open.
    const bool ownSnapshot = IsOpen() && sqlite3_get_autocommit(m_db.Handle()) != 0
                             && ExecuteSql(QStringLiteral("savepoint restore_read"));
    // The guard runs on each return below, so a savepoint opened here is ended however the load
    // ends, while a transaction that was already open is left alone.
    const auto release = qScopeGuard([&] {
        if (ownSnapshot)
            ExecuteSql(QStringLiteral("release savepoint restore_read"));
    });
    std::vector<LoadedOrder> loaded;
    QHash<QString, int> ranks;
    // A true result settles the matter even with no orders in loaded: the table is then not read.
    if (TakeRestored(station, user, loaded)) {
        if (loaded.empty())
            return 0;
        {
            Guard guard(m_lock);
            // The ranks are copied under the lock for use after it is released. If m_restore is
            // empty by now they stay empty too, and no order gets extra milliseconds.
            if (m_restore)
                ranks = m_restore->arrivalRanks;
        }
        return AddLoadedOrders(loaded, ranks, orders, parked);
    }
    // Each ID with its first row, the one LoadOrder reads.
    std::vector<std::pair<QString, qint64>> ids;
    {
        CppSQLite3Query rows = Query(QStringLiteral("select orderid, min(rowid) from orders where station=? and "
                                                    "user=? group by orderid"),
                                     {station, user});
        for (; !rows.IsEof(); rows.MoveNext())
            ids.emplace_back(rows.GetText(0, QString()), rows.GetInt64(1, 0));
    }
    if (ids.empty())
        return 0;
    for (const auto& [id, row] : ids)
        loaded.push_back({row, LoadOrder(station, user, id)});
    const std::pair<int, int> key{station, user};
    ReadArrivalRanks(ranks, &key);
    return AddLoadedOrders(loaded, ranks, orders, parked);
}

// Numbers the orders of one second by their first row, counting from 0, and stores only ranks
// above 0, so a missing key means first or alone. Of orders A, B and C stored in that order with
// the same stdt, A gets no entry, B gets 1 and C gets 2. Grouping by stdt and orderid lets an
// order that stands on several stations take one number.
bool CBackupDB::ReadArrivalRanks(QHash<QString, int>& ranks, const std::pair<int, int>* stationUser)
{
    const QString select = QStringLiteral("select stdt, orderid from orders where orderid is not null and ");
    const QString group = QStringLiteral(" group by stdt, orderid order by stdt, min(rowid)");
    QString second;
    int rank = 0;
    const auto take = [&](const CppSQLite3Query& row) {
        const QString stdt = row.GetText(0, QString());
        rank = stdt == second ? rank + 1 : 0;
        second = stdt;
        if (rank > 0)
            ranks.insert(RestoreSnapshot::ArrivalKey(stdt, row.GetText(1, QString())), rank);
    };
    if (!stationUser)
        return ForEachRow(select + QStringLiteral("stdt is not null") + group, {}, take);
    // The pair limits the seconds, not the stations: orders of other stations in those seconds
    // still count, so the ranks are the same as in a reading of the whole table.
    return ForEachRow(select + QStringLiteral("stdt in (select stdt from orders where station=? and user=?)") + group,
                      {stationUser->first, stationUser->second}, take);
}

int CBackupDB::AddLoadedOrders(std::vector<LoadedOrder>& loaded, const QHash<QString, int>& ranks,
                               COrders* orders, COrders* parked)
{
    // The lists show the orders as they arrived, as before the restart.
    std::stable_sort(loaded.begin(), loaded.end(),
                     [](const LoadedOrder& a, const LoadedOrder& b) { return a.row < b.row; });
    // The file keeps received times to the second, so orders of one second
    // would tie in a sort by waiting time. Each gets a millisecond for every
    // order that arrived before it in that second, on any station: the same
    // order has the same time everywhere, the orders keep the order they
    // had, and the time stays within the second the file holds. They arrive
    // again in the order of their rows, which tells apart the orders of a
    // second past its thousandth too.
    for (LoadedOrder& entry : loaded) {
        if (!entry.order)
            continue;
        entry.order->SetArrival(OrderArrival::Next());
        const QDateTime received = entry.order->GetReceivedTime();
        if (received.time().msec() != 0)
            continue;
        const int rank = ranks.value(RestoreSnapshot::ArrivalKey(FormatDateTime(received), entry.order->GetID()));
        // Rank 2 turns 12:00:05.000 into 12:00:05.002. From rank 999 on the times tie at .999, as
        // one millisecond more would spill into the next second.
        if (rank > 0)
            entry.order->SetReceivedTime(received.addMSecs(std::min(rank, 999)));
    }
    for (LoadedOrder& entry : loaded) {
        std::unique_ptr<COrder>& order = entry.order;
        if (!order)
            continue;
        // Without a parked list the parked orders go to orders like the others.
        if (order->IsParked() && parked) {
            parked->AddOrMerge(std::move(order), true);
        } else {
            // This has to come before AddOrMerge, since the move leaves the pointer empty.
            order->UpdatePrepDelays(this);
            orders->AddOrMerge(std::move(order), true);
        }
    }
    return orders->GetCount();
}

// Renumbers rows so that the order comes last, when place.before is empty, or takes the place of
// the order named there. Nothing changes, and the result is true, when either row is missing or
// the order already stands where it should or ahead of it.
bool CBackupDB::PlaceOrderRow(int station, int user, const QString& orderID, const OrderRowPlace& place)
{
    Guard guard(m_lock);
    const QString own = QStringLiteral("select (select max(rowid) from orders where station=?1 and user=?2 and "
                                       "orderid=?3), ");
    qint64 row = 0;
    qint64 front = 0;
    {
        // The second number is the table's highest row number when the order is to come last,
        // otherwise the first row of the order to get ahead of. By arrival, that row may stand on
        // any station, as long as its start time is the one the named order has on this station.
        CppSQLite3Query found =
            place.before.isEmpty() ? Query(own + QStringLiteral("(select max(rowid) from orders)"),
                                           {station, user, orderID})
            : place.byArrival
                ? Query(own + QStringLiteral("(select min(rowid) from orders where orderid=?4 and stdt="
                                             "(select stdt from orders where station=?1 and user=?2 and orderid=?4))"),
                        {station, user, orderID, place.before})
                : Query(own + QStringLiteral("(select min(rowid) from orders where station=?1 and user=?2 and "
                                             "orderid=?4)"),
                        {station, user, orderID, place.before});
        row = found.GetInt64(0, 0);
        front = found.GetInt64(1, 0);
    }
    // A subquery that finds nothing gives NULL, read as 0, and then there is nothing to move.
    if (row <= 0 || front <= 0)
        return true;
    // Last: one past the last row.
    if (place.before.isEmpty())
        return front == row || ExecuteSql(QStringLiteral("update orders set rowid=? where rowid=?"), {front + 1, row});
    if (front >= row)
        return true;
    // A row's number is unique at every step: the rows from the front on
    // step aside below zero, the order's row takes the front, and they come
    // back one further on, into the place the order's row left.
    return RunAllOrNothing(QStringLiteral("place_order_row"), [&] {
        // With front 3 and row 5, rows 3 and 4 become -4 and -5, row 5 becomes 3, and the range -5
        // to -4 turns back into 4 and 5. A plain rowid+1 could run into a number still in use
        // during the update.
        return ExecuteSql(QStringLiteral("update orders set rowid=-rowid-1 where rowid>=? and rowid<?"), {front, row})
               && ExecuteSql(QStringLiteral("update orders set rowid=? where rowid=?"), {front, row})
               && ExecuteSql(QStringLiteral("update orders set rowid=-rowid where rowid>=? and rowid<=?"),
                             {-row, -(front + 1)});
    });
}

// Writes an order held in memory back to the tables, its own row first and then its elements. The
// ID serves as both order ID and serial, so a row added here gives OrderFromRow the same ID back
// from serialid.
bool CBackupDB::RestoreOrder(int station, int user, const COrder* order)
{
    if (!order)
        return false;
    const QString id = order->GetID();
    // A row that is still live makes this return 0 and stays; the steps below then write the
    // order's present values over it.
    AddOrder(station, user, id, order->GetOrderType(), id, order->GetReceivedTime());
    SetOrderParked(station, user, id, order->IsParked());

    std::vector<SqlCommand> status;
    SetOrderStatus(station, user, id, order->GetStatus(), &status);
    for (const SqlCommand& command : status)
        ExecuteCommand(command);
    const COrderCaption& caption = order->GetCaption();
    for (const char* table : {"orders", "st_orders"}) {
        ExecuteSql(QStringLiteral("update %1 set dest=?, svrname=?, tbl=?, usrstr=? where ")
                           .arg(QLatin1String(table))
                       + orderKey,
                   {caption.GetDestination(), caption.GetServerName(), caption.GetGuestTable(),
                    caption.GetUserInfo(), station, user, id});
    }

    for (int i = 0; i < order->GetItemCount(); ++i) {
        const CItem* item = order->GetItemAt(i);
        if (!item || item->IsRemoved())
            continue;
        const QString itemID = item->GetElementID().GetItemID();
        // Released on every way out, a failing statement included.
        Guard guard(m_lock);
        // A restore over rows that are still there adds nothing twice.
        if (!ItemExists(station, user, id, itemID)) {
            ExecuteSql(QStringLiteral("insert into items(station,user,orderid,serialid,itemid,addon,qty,category,"
                                      "name,attr,marked,premod) values(?,?,?,?,?,?,?,?,?,?,?,?)"),
                       {station, user, id, item->GetID(), itemID, item->IsAddon() ? 1 : 0, item->GetCurrentQty(),
                        item->GetCategory(), item->GetName(), item->GetAttr(), int(item->GetState()),
                        JoinLines(item->GetPremodifiers())});
        }
        // This also runs for an item that was already stored, so condiments missing from it are
        // added.
        for (int c = 0; c < item->GetCondimentCount(); ++c) {
            const CCondiment* condiment = item->GetCondimentAt(c);
            if (!condiment)
                continue;
            const QString number = condiment->GetElementID().GetCondimentNo();
            if (CondimentExists(station, user, id, itemID, number))
                continue;
            ExecuteSql(QStringLiteral("insert into condiments(station,user,orderid,itemid,serialid,cndmtid,action,"
                                      "name,attr,premsg) values(?,?,?,?,?,?,?,?,?,?)"),
                       {station, user, id, itemID, condiment->GetID(), number, int(condiment->GetAction()),
                        condiment->GetName(), condiment->GetAttr(), JoinLines(condiment->GetPremodifiers())});
        }
    }
    return true;
}
