// Restoring every station's open orders from a handful of statements read
// in one transaction, giving what reading them order by order gives. The
// statements stay open through the restore: each station's orders are built
// when it asks for them, so the first station shows its orders without
// waiting for the others', and no more than one station's rows wait in
// memory beyond the orders themselves.
#include "orderdb/BackupDB.h"

#include "common/Log.h"
#include "orderdb/CppSQLite3Exception.h"
#include "orderdb/ElementColumns.h"
#include "orderdb/RestoreSnapshot.h"
#include "orders/Condiment.h"
#include "orders/Item.h"
#include "orders/Order.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
using Key = RestoreSnapshot::Key;

// A station or user number as "station=?" with an int matches it: an
// integer within int's range. Any other value matches no such query.
bool ReadKey(const CppSQLite3Query& row, Key& key)
{
    return row.GetExactInt(0, key.first) && row.GetExactInt(1, key.second);
}

// Whether the text's bytes, in the file's encoding, hold only ASCII. SQLite
// orders other texts one way through an index and another through a sort,
// so only ASCII IDs are compared here; a station's user with others is read
// order by order.
bool IsAsciiId(QByteArrayView text, bool utf16)
{
    if (!utf16)
        return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    // Code units in the machine's byte order, as the file holds them.
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        char16_t unit = 0;
        std::memcpy(&unit, text.data() + i, sizeof unit);
        if (unit >= 0x80)
            return false;
    }
    return true;
}

// The column's ID when it is a text of ASCII only: the IDs compared across
// the statements.
bool ReadAsciiId(const CppSQLite3Query& row, int column, bool utf16, QByteArrayView& id)
{
    if (row.GetFieldType(column) != SQLITE_TEXT)
        return false;
    id = row.GetFieldBytes(column, utf16);
    return IsAsciiId(id, utf16);
}

// As SQLite orders ASCII texts: bytes, then length.
int CompareText(QByteArrayView a, QByteArrayView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const int bytes = common > 0 ? std::memcmp(a.data(), b.data(), size_t(common)) : 0;
    if (bytes != 0)
        return bytes;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Where a row stands against the order (and item) being built. Skip: it
// matches no order's key; Odd: a row of the order whose item ID is not a
// text, which only the order-by-order read takes as it should.
enum class Place { Skip, Before, Same, After, Odd };

int Compare(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

Place PlaceOf(const CppSQLite3Query& row, const Key& key, QByteArrayView orderId, const QByteArray* itemId,
              bool utf16)
{
    Key rowKey;
    if (!ReadKey(row, rowKey) || row.GetFieldType(2) != SQLITE_TEXT)
        return Place::Skip;
    int order = rowKey.first != key.first ? Compare(rowKey.first, key.first) : Compare(rowKey.second, key.second);
    if (order == 0) {
        QByteArrayView rowOrderId;
        if (!ReadAsciiId(row, 2, utf16, rowOrderId))
            return Place::Odd;
        order = CompareText(rowOrderId, orderId);
    }
    if (order == 0 && itemId) {
        QByteArrayView rowItemId;
        if (!ReadAsciiId(row, 3, utf16, rowItemId))
            return Place::Odd;
        order = CompareText(rowItemId, *itemId);
    }
    return order < 0 ? Place::Before : (order == 0 ? Place::Same : Place::After);
}

// Moves the rows on past those before the order (or its item); true while
// they stand on one of its rows.
bool MoveTo(CppSQLite3Query& rows, const Key& key, QByteArrayView orderId, const QByteArray* itemId,
            RestoreSnapshot& snapshot)
{
    for (; !rows.IsEof(); rows.MoveNext()) {
        switch (PlaceOf(rows, key, orderId, itemId, snapshot.utf16)) {
        case Place::Same:
            return true;
        case Place::After:
            return false;
        case Place::Odd:
            snapshot.irregular.insert(key);
            break;
        case Place::Skip:
        case Place::Before:
            break;
        }
    }
    return false;
}

} // namespace

bool CBackupDB::BeginRestore()
{
    Guard guard(m_lock);
    EndRestore();
    if (!IsOpen())
        return false;
    // The statements sort texts by the bytes of the file's encoding, and the
    // rows are compared here in that encoding as read.
    const QString encoding = Query(QStringLiteral("PRAGMA encoding")).GetText(0, QString());
    const bool utf16 = encoding == QLatin1String(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16le" : "UTF-16be");
    if (!utf16 && encoding != QLatin1String("UTF-8")) {
        theLog.Write(QStringLiteral("orders restored one by one: the file holds %1").arg(encoding), true);
        return false;
    }
    m_restoreSavepoint = sqlite3_get_autocommit(m_db.Handle()) != 0
                         && ExecuteSql(QStringLiteral("savepoint bulk_restore"));
    // Every page is read once and the sorts spill to temporary files beyond
    // the cache: the connection's large cache would only add its size to the
    // peak memory of the start.
    m_restoreCachePages = Scalar(QStringLiteral("PRAGMA cache_size"));
    ExecuteSql(QStringLiteral("PRAGMA cache_size = -2048"));
    auto snapshot = std::make_unique<RestoreSnapshot>();
    snapshot->utf16 = utf16;
    if (!OpenRestoreRows(*snapshot) || !ReadLongestPrepTimes(*snapshot)
        || !ReadArrivalRanks(snapshot->arrivalRanks, nullptr)) {
        theLog.Write(QStringLiteral("orders restored one by one: the rows could not be read in bulk"), true);
        EndRestore();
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
    if (m_restoreCachePages != 0) {
        ExecuteSql(QStringLiteral("PRAGMA cache_size = %1").arg(m_restoreCachePages));
        m_restoreCachePages = 0;
    }
    if (m_restoreSavepoint) {
        m_restoreSavepoint = false;
        ExecuteSql(QStringLiteral("release savepoint bulk_restore"));
    }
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

bool CBackupDB::TakeRestored(int station, int user, std::vector<LoadedOrder>& taken)
{
    Guard guard(m_lock);
    const Key key{station, user};
    if (!IsRestoreCurrent())
        return false;
    if (!ReadRestoredThrough(key)) {
        m_restore.reset();
        return false;
    }
    if (m_restore->irregular.count(key))
        return false;
    const auto found = m_restore->orders.find(key);
    if (found != m_restore->orders.end()) {
        taken = std::move(found->second);
        m_restore->orders.erase(found);
    }
    return true;
}

bool CBackupDB::RestoredLongestPrepTime(const QString& orderId, const QString& category, QString& itemId,
                                        float& minutes)
{
    // The restore may end or drop its rows on the thread that restores.
    Guard guard(m_lock);
    if (!m_restore || sqlite3_total_changes64(m_db.Handle()) != m_restore->changes)
        return false;
    const auto found = m_restore->longest.constFind(RestoreSnapshot::LongestKey(orderId, category));
    itemId = found == m_restore->longest.cend() ? QString() : found->itemId;
    minutes = found == m_restore->longest.cend() ? 0.0f : found->minutes;
    return true;
}

// Each statement sorts by station, user and order ID as the order-by-order
// read does within an order, so that the first row of a key is the one that
// read takes. Items, condiments and counters are read from the table in its
// own order and sorted ("+orderid" keeps SQLite off the order-id index,
// which would fetch every row by a seek of its own).
bool CBackupDB::OpenRestoreRows(RestoreSnapshot& snapshot)
{
    snapshot.orderRows = Query(QStringLiteral("select station, user, orderid, rowid, * from orders "
                                              "where station is not null and user is not null "
                                              "order by station, user, orderid, rowid"));
    // Only the columns an element is built from: the sorts hold every row.
    snapshot.itemRows = Query(QStringLiteral("select station, user, orderid, itemid, serialid, addon, qty, name, "
                                             "attr, marked, category, kdsstation, r0, r1, premod, r3 from items "
                                             "where station is not null and user is not null and +orderid is not null "
                                             "order by station, user, orderid, itemid, rowid"));
    snapshot.condimentRows = Query(
        QStringLiteral("select station, user, orderid, itemid, cndmtid, serialid, action, name, attr, premsg "
                       "from condiments "
                       "where station is not null and user is not null and +orderid is not null "
                       "and itemid is not null order by station, user, orderid, itemid, cndmtid, rowid"));
    snapshot.condimentCountRows = Query(
        QStringLiteral("select station, user, orderid, itemid, count from cndmtscnt "
                       "where station is not null and user is not null and +orderid is not null "
                       "and itemid is not null order by station, user, orderid, itemid, rowid"));
    snapshot.itemCountRows = Query(
        QStringLiteral("select station, user, orderid, itemcount, adongrpcnt, adoncnt from itemscnt "
                       "where station is not null and user is not null and +orderid is not null "
                       "order by station, user, orderid, rowid"));
    for (const CppSQLite3Query* rows : {&snapshot.orderRows, &snapshot.itemRows, &snapshot.condimentRows,
                                        &snapshot.condimentCountRows, &snapshot.itemCountRows}) {
        if (!rows->HasStatement())
            return false;
    }
    try {
        snapshot.itemColumns = std::make_unique<ItemColumns>(snapshot.itemRows);
        snapshot.condimentColumns = std::make_unique<CondimentColumns>(snapshot.condimentRows);
    } catch (const CppSQLite3Exception& e) {
        theLog.WriteError(QStringLiteral("restoring orders: ") + e.GetErrorMessage());
        return false;
    }
    return true;
}

// Reads on until every station and user up to the key is read; false when a
// row could not be read.
bool CBackupDB::ReadRestoredThrough(const Key& wanted)
{
    RestoreSnapshot& snapshot = *m_restore;
    if (snapshot.readThrough && wanted <= *snapshot.readThrough)
        return true;
    try {
        CppSQLite3Query& rows = snapshot.orderRows;
        while (!rows.IsEof()) {
            Key key;
            if (!ReadKey(rows, key)) {
                rows.MoveNext();
                continue;
            }
            if (key > wanted)
                break;
            ReadRestoredOrders(key);
        }
        snapshot.readThrough = rows.IsEof() ? Key{INT_MAX, INT_MAX} : wanted;
        return true;
    } catch (const CppSQLite3Exception& e) {
        theLog.WriteError(QStringLiteral("restoring orders: %1; the rest is read order by order")
                              .arg(e.GetErrorMessage()));
    }
    return false;
}

// The orders of one station and user: those of the order rows on which the
// statement stands.
void CBackupDB::ReadRestoredOrders(const Key& key)
{
    RestoreSnapshot& snapshot = *m_restore;
    CppSQLite3Query& rows = snapshot.orderRows;
    RestoreSnapshot::Orders& orders = snapshot.orders[key];
    QByteArray lastId;
    for (; !rows.IsEof(); rows.MoveNext()) {
        Key rowKey;
        if (!ReadKey(rows, rowKey))
            continue;
        if (rowKey != key)
            break;
        QByteArrayView id;
        if (!ReadAsciiId(rows, 2, snapshot.utf16, id)) {
            snapshot.irregular.insert(key);
            continue;
        }
        // The first row of an ID counts.
        if (!orders.empty() && CompareText(id, lastId) == 0)
            continue;
        lastId = id.toByteArray();
        orders.push_back({rows.GetInt64(3, 0), OrderFromRow(rows, key.first, rows.GetFieldText(2))});
        ReadRestoredItems(key, lastId, *orders.back().order);
    }
    // Read again order by order when its station asks: nothing to keep.
    if (snapshot.irregular.count(key))
        snapshot.orders.erase(key);
}

// The order's items in ascending ID order, each from the first row of its
// ID, with their condiments, and the order's counters.
void CBackupDB::ReadRestoredItems(const Key& key, const QByteArray& orderId, COrder& order)
{
    RestoreSnapshot& snapshot = *m_restore;
    CppSQLite3Query& rows = snapshot.itemRows;
    QByteArray lastId;
    bool any = false;
    while (MoveTo(rows, key, orderId, nullptr, snapshot)) {
        QByteArrayView id;
        if (!ReadAsciiId(rows, 3, snapshot.utf16, id)) {
            snapshot.irregular.insert(key);
            rows.MoveNext();
            continue;
        }
        if (any && CompareText(id, lastId) == 0) {
            rows.MoveNext();
            continue;
        }
        any = true;
        lastId = id.toByteArray();
        std::unique_ptr<CItem> item = ItemFromRow(rows, *snapshot.itemColumns, snapshot.texts);
        rows.MoveNext();
        ReadRestoredCondiments(key, orderId, lastId, *item);
        order.AddItem(std::move(item));
    }
    if (any && MoveTo(snapshot.itemCountRows, key, orderId, nullptr, snapshot)) {
        const CppSQLite3Query& counts = snapshot.itemCountRows;
        order.SetItemCounters(counts.GetInt(3, 0), counts.GetInt(4, 0), counts.GetInt(5, 0));
    }
}

// The item's condiments in ascending number order, each from the first row
// of its number, and their counter when it has any.
void CBackupDB::ReadRestoredCondiments(const Key& key, const QByteArray& orderId, const QByteArray& itemId,
                                       CItem& item)
{
    RestoreSnapshot& snapshot = *m_restore;
    CppSQLite3Query& rows = snapshot.condimentRows;
    QByteArray lastNumber;
    bool any = false;
    for (; MoveTo(rows, key, orderId, &itemId, snapshot); rows.MoveNext()) {
        if (rows.GetFieldType(4) != SQLITE_TEXT) {
            snapshot.irregular.insert(key);
            continue;
        }
        if (any && CompareText(rows.GetFieldBytes(4, snapshot.utf16), lastNumber) == 0)
            continue;
        any = true;
        lastNumber = rows.GetFieldBytes(4, snapshot.utf16).toByteArray();
        item.AddCondiment(CondimentFromRow(rows, *snapshot.condimentColumns, snapshot.texts));
    }
    if (!any)
        return;
    const bool counted = MoveTo(snapshot.condimentCountRows, key, orderId, &itemId, snapshot);
    item.SetCondimentCounter(counted ? snapshot.condimentCountRows.GetInt(4, 0) : 0);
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
