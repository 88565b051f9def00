// Restoring every station's open orders from a handful of statements read
// in one transaction, giving what reading them order by order gives.
#include "orderdb/BackupDB.h"

#include "common/Log.h"
#include "orderdb/RestoreSnapshot.h"
#include "orders/Condiment.h"
#include "orders/Item.h"
#include "orders/Order.h"

#include <QScopeGuard>

#include <sqlite3.h>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
using Key = RestoreSnapshot::Key;

// The station and user of a row, as "station=? and user=?" with integers
// matches them. False for a row whose numbers are stored otherwise: the
// whole restore then goes order by order.
bool ReadKey(const CppSQLite3Query& row, Key& key)
{
    if (row.GetFieldType(0) != SQLITE_INTEGER || row.GetFieldType(1) != SQLITE_INTEGER)
        return false;
    key = {row.GetInt(0, 0), row.GetInt(1, 0)};
    return true;
}

QString OrderKey(const Key& key, const QString& orderId)
{
    return QString::number(key.first) + QLatin1Char(' ') + QString::number(key.second) + QLatin1Char(' ') + orderId;
}

// One order while its rows come in.
struct Building {
    COrder* order = nullptr;
    OrderElements elements;
    QStringList lastCondimentNumbers;
    QString lastCondimentItem;
    bool hasItemCounts = false;
    int itemCount = 0;
    int addonGroupCount = 0;
    int addonCount = 0;
};

} // namespace

bool CBackupDB::BeginRestore()
{
    Guard guard(m_lock);
    m_restore.reset();
    if (!IsOpen())
        return false;
    const bool ownSnapshot = sqlite3_get_autocommit(m_db.Handle()) != 0
                             && ExecuteSql(QStringLiteral("savepoint bulk_restore"));
    const auto release = qScopeGuard([&] {
        if (ownSnapshot)
            ExecuteSql(QStringLiteral("release savepoint bulk_restore"));
    });
    // Every page is read once and the sorts spill to temporary files beyond
    // the cache: the connection's large cache would only add its size to the
    // peak memory of the start.
    const int cachePages = Scalar(QStringLiteral("PRAGMA cache_size"));
    ExecuteSql(QStringLiteral("PRAGMA cache_size = -2048"));
    const auto recache = qScopeGuard([&] { ExecuteSql(QStringLiteral("PRAGMA cache_size = %1").arg(cachePages)); });
    auto snapshot = std::make_unique<RestoreSnapshot>();
    if (!ReadSnapshot(*snapshot)) {
        theLog.Write(QStringLiteral("orders restored one by one: the rows could not be read in bulk"), true);
        return false;
    }
    snapshot->changes = sqlite3_total_changes64(m_db.Handle());
    snapshot->dataVersion = Scalar(QStringLiteral("PRAGMA data_version"));
    m_restore = std::move(snapshot);
    return true;
}

void CBackupDB::EndRestore()
{
    Guard guard(m_lock);
    m_restore.reset();
}

bool CBackupDB::IsRestoreCurrent()
{
    if (m_restore && (sqlite3_total_changes64(m_db.Handle()) != m_restore->changes
                      || Scalar(QStringLiteral("PRAGMA data_version")) != m_restore->dataVersion)) {
        theLog.Write(QStringLiteral("the file changed during the restore; the rest is read order by order"), true);
        m_restore.reset();
    }
    return m_restore != nullptr;
}

bool CBackupDB::TakeRestored(int station, int user, std::vector<std::unique_ptr<COrder>>& taken)
{
    if (!IsRestoreCurrent() || m_restore->irregular.count({station, user}))
        return false;
    const auto found = m_restore->orders.find({station, user});
    if (found != m_restore->orders.end()) {
        taken = std::move(found->second);
        m_restore->orders.erase(found);
    }
    return true;
}

bool CBackupDB::RestoredLongestPrepTime(const QString& orderId, const QString& category, QString& itemId,
                                        float& minutes)
{
    if (!m_restore || sqlite3_total_changes64(m_db.Handle()) != m_restore->changes)
        return false;
    const auto found = m_restore->longest.constFind(RestoreSnapshot::LongestKey(orderId, category));
    itemId = found == m_restore->longest.cend() ? QString() : found->itemId;
    minutes = found == m_restore->longest.cend() ? 0.0f : found->minutes;
    return true;
}

// Each statement sorts as the order-by-order read does, so that the first
// row of a key is the one that read takes. Items and condiments are read
// from the table in its own order and sorted ("+orderid" keeps SQLite off
// the order-id index, which would fetch every row by a seek of its own). False when a statement failed or
// a row's station or user is not stored as a number.
bool CBackupDB::ReadSnapshot(RestoreSnapshot& snapshot)
{
    std::vector<Building> building;
    QHash<QString, size_t> index;
    bool regular = true;
    Key key;
    // The row's order, when its station and user read as numbers. Rows come
    // sorted by order, so most are of the order the previous row found.
    Key lastKey;
    QString lastOrderId;
    Building* last = nullptr;
    const auto find = [&](const CppSQLite3Query& row) -> Building* {
        if (!regular || !ReadKey(row, key)) {
            regular = false;
            return nullptr;
        }
        const QString orderId = row.GetFieldText(2);
        if (last && key == lastKey && orderId == lastOrderId)
            return last;
        const auto found = index.constFind(OrderKey(key, orderId));
        last = found == index.cend() ? nullptr : &building[*found];
        lastKey = key;
        lastOrderId = orderId;
        return last;
    };
    bool read = ForEachRow(QStringLiteral("select station, user, orderid, * from orders "
                                          "where station is not null and user is not null "
                                          "order by station, user, orderid, rowid"),
                           {}, [&](const CppSQLite3Query& row) {
                               if (!regular || !ReadKey(row, key)) {
                                   regular = false;
                                   return;
                               }
                               if (row.GetFieldType(2) == SQLITE_NULL) {
                                   snapshot.irregular.insert(key);
                                   return;
                               }
                               const QString orderId = row.GetFieldText(2);
                               const QString name = OrderKey(key, orderId);
                               if (index.contains(name))
                                   return;
                               index.insert(name, building.size());
                               RestoreSnapshot::Orders& orders = snapshot.orders[key];
                               orders.push_back(OrderFromRow(row, key.first, orderId));
                               building.emplace_back();
                               building.back().order = orders.back().get();
                           });
    read = read && regular
           && ForEachRow(QStringLiteral("select station, user, orderid, itemid, * from items "
                                        "where station is not null and user is not null and +orderid is not null "
                                        "order by station, user, orderid, itemid, rowid"),
                         {}, [&](const CppSQLite3Query& row) {
                             Building* order = find(row);
                             if (!order)
                                 return;
                             if (row.GetFieldType(3) == SQLITE_NULL) {
                                 snapshot.irregular.insert(key);
                                 return;
                             }
                             QStringList& ids = order->elements.itemIds;
                             const QString itemId = row.GetFieldText(3);
                             if (!ids.isEmpty() && ids.constLast() == itemId)
                                 return;
                             ids << itemId;
                             order->elements.items.push_back(ItemFromRow(row));
                         });
    read = read && regular
           && ForEachRow(QStringLiteral("select station, user, orderid, itemid, cndmtid, * from condiments "
                                        "where station is not null and user is not null and +orderid is not null "
                                        "and itemid is not null order by station, user, orderid, itemid, cndmtid, rowid"),
                         {}, [&](const CppSQLite3Query& row) {
                             Building* order = find(row);
                             if (!order)
                                 return;
                             if (row.GetFieldType(4) == SQLITE_NULL) {
                                 snapshot.irregular.insert(key);
                                 return;
                             }
                             const QString itemId = row.GetFieldText(3);
                             if (itemId != order->lastCondimentItem) {
                                 order->lastCondimentItem = itemId;
                                 order->lastCondimentNumbers.clear();
                             }
                             const QString number = row.GetFieldText(4);
                             QStringList& numbers = order->lastCondimentNumbers;
                             if (!numbers.isEmpty() && numbers.constLast() == number)
                                 return;
                             numbers << number;
                             order->elements.condiments[itemId].push_back(CondimentFromRow(row));
                         });
    read = read && regular
           && ForEachRow(QStringLiteral("select station, user, orderid, itemid, count from cndmtscnt "
                                        "where station is not null and user is not null and orderid is not null "
                                        "and itemid is not null order by rowid"),
                         {}, [&](const CppSQLite3Query& row) {
                             Building* order = find(row);
                             const QString itemId = row.GetText(3, QString());
                             if (order)
                                 order->elements.condimentCounts.emplace(itemId, row.GetInt(4, 0));
                         });
    read = read && regular
           && ForEachRow(QStringLiteral("select station, user, orderid, itemcount, adongrpcnt, adoncnt from itemscnt "
                                        "where station is not null and user is not null and orderid is not null "
                                        "order by rowid"),
                         {}, [&](const CppSQLite3Query& row) {
                             Building* order = find(row);
                             if (!order || order->hasItemCounts)
                                 return;
                             order->hasItemCounts = true;
                             order->itemCount = row.GetInt(3, 0);
                             order->addonGroupCount = row.GetInt(4, 0);
                             order->addonCount = row.GetInt(5, 0);
                         });
    if (!read || !regular)
        return false;
    for (Building& order : building) {
        if (order.elements.itemIds.isEmpty())
            continue;
        AddOrderElements(order.elements, *order.order);
        if (order.hasItemCounts)
            order.order->SetItemCounters(order.itemCount, order.addonGroupCount, order.addonCount);
    }
    return ReadLongestPrepTimes(snapshot);
}

// Every order's categories in one statement, answering as the per-order
// query does: the largest time, and of equal times the row that query
// meets first.
bool CBackupDB::ReadLongestPrepTimes(RestoreSnapshot& snapshot)
{
    QString lastKey;
    return ForEachRow(QStringLiteral("select b.orderid, b.category, a.ptm as m, b.itemid as id "
                                     "from items as b, f_items as a where a.name=b.name and b.qty>0 "
                                     "and b.orderid is not null and b.category is not null "
                                     "order by b.orderid, b.category, m desc, b.rowid, a.category, a.sid"),
                      {}, [&](const CppSQLite3Query& row) {
                          const QString key = RestoreSnapshot::LongestKey(row.GetFieldText(0), row.GetFieldText(1));
                          if (key == lastKey)
                              return;
                          lastKey = key;
                          snapshot.longest.insert(key, {GetFloatField(row, QStringLiteral("m"), 0),
                                                        GetTextField(row, QStringLiteral("id"), QString())});
                      });
}
