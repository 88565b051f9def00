/*
 * Stores, changes and removes orders by station, user and order ID, keeping a live row in orders
 * in step with a history row in st_orders. An add looks for both rows first, inserts the live one,
 * then reopens a recalled order's history row or, with statistics on, inserts a new one. The
 * setters find the history row through the live row's start time, so DeleteOrder settles the
 * history before it removes the live row. The recursive m_lock lets a method that holds it call
 * another that takes it. The reading methods list order IDs and turn stored date text back into
 * times.
 */
#include "orderdb/BackupDB.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"
#include "common/Log.h"

#include <QLocale>

#include <sqlite3.h>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

const QString keyCondition = QStringLiteral("station=? and user=? and orderid=?");

// Of the history rows only the one of the live order's own arrival changes:
// an order ID comes again later, and the served orders of its earlier uses
// keep what they were. The key is bound from parameter `first` on; the live
// row's time is asked inside the statement, never read back and parsed.
QString OwnHistoryRow(int first)
{
    // With first = 2 the key takes ?2, ?3 and ?4, each used twice but bound once. When the live
    // row is gone the inner select gives NULL, and stdt=NULL matches nothing, so the statement
    // changes no history row.
    return QStringLiteral(" where station=?%1 and user=?%2 and orderid=?%3 and stdt="
                          "(select stdt from orders where station=?%1 and user=?%2 and orderid=?%3)")
        .arg(first)
        .arg(first + 1)
        .arg(first + 2);
}

// After the value in ?1.
const QString ownHistoryRow = OwnHistoryRow(2);

// The header columns of a new row, with the values it has until set.
const std::pair<const char*, SqlValue> newRowColumns[] = {
    {"status", -1},        {"terminal", -1},     {"dest", QString()}, {"svrname", QString()}, {"tbl", QString()},
    {"usrstr", QString()}, {"lastf", QString()}, {"ordmsg", QString()}, {"f0", QString()},    {"f1", QString()},
    {"f2", QString()},     {"f3", QString()},    {"f4", QString()},     {"f5", QString()},    {"f6", QString()},
    {"f7", QString()}};

// The insert's column list and its marks after the key's six, made once:
// every station's new order builds the same text.
struct NewRowText {
    QString into = QStringLiteral("(station,user,serialid,orderid,ordtype,stdt");
    QString marks;
    NewRowText()
    {
        // Columns and marks grow in one pass over newRowColumns, so the sixteen names and sixteen
        // marks stay in step with the values AddOrderWithHeader collects from the same array.
        for (const auto& column : newRowColumns) {
            into += u',' + QLatin1String(column.first);
            marks += QStringLiteral(",?");
        }
    }
};

const NewRowText& NewRow()
{
    static const NewRowText text;
    return text;
}

} // namespace

// Binds the values in the order they have in the vector, so that order must match the marks in the
// text. An empty command counts as done and returns before the prep times are forgotten.
bool CBackupDB::ExecuteCommand(const SqlCommand& command)
{
    if (command.IsEmpty())
        return true;
    ForgetLongestPrepTimes();
    SqlStatement statement(m_db, command.sql);
    for (const SqlValue& value : command.values)
        statement.bind(value);
    return statement.execute();
}

// Returns 1 when the order was added, 0 when it is already live, and -1 when the live row could
// not be inserted. In the last two cases the history is left alone and no purge runs.
int CBackupDB::AddOrder(int station, int user, const QString& orderID, const QString& orderType,
                        const QString& serial, const QDateTime& received)
{
    // Test and insert under one lock: two threads must not both insert.
    Guard guard(m_lock);
    // The start text is made once and used for the lookup and for both rows, because the history
    // row is later found by comparing the two stdt texts for equality.
    const QString start = FormatDateTime(received);
    const auto [live, history] = FindOrderRows(station, user, orderID, start);
    if (live)
        return 0;
    const bool inserted = ExecuteSql(
        QStringLiteral("insert into orders(station,user,serialid,orderid,status,terminal,ordtype,stdt,dest,svrname,"
                       "tbl,usrstr,lastf,ordmsg,f0,f1,f2,f3,f4,f5,f6,f7) "
                       "values(?,?,?,?,-1,-1,?,?,'','','','','','','','','','','','','','')"),
        {station, user, serial, orderID, orderType, start});
    if (!inserted) {
        theLog.WriteError(QStringLiteral("order %1 of station %2 not stored").arg(orderID, QString::number(station)));
        return -1;
    }
    // A recalled order keeps its history row, so its time counts from its
    // first arrival.
    if (history) {
        ReopenHistoryRow(station, user, orderID, start);
    } else if (IsStatisticsOn(station)) {
        ExecuteSql(QStringLiteral("insert into st_orders(station,user,serialid,orderid,status,terminal,ordtype,stdt,"
                                  "dest,svrname,tbl,usrstr,lastf,ordmsg,f0,f1,f2,f3,f4,f5,f6,f7,finish_dt) "
                                  "values(?,?,?,?,-1,-1,?,?,'','','','','','','','','','','','','','','')"),
                   {station, user, serial, orderID, orderType, start});
    }
    PurgeStatisticsAsAnOrderArrives(start);
    return 1;
}

// Does the work of AddOrder with the header's columns already in the insert, so no setter calls
// have to follow for them. The results 1, 0 and -1 mean the same.
int CBackupDB::AddOrderWithHeader(int station, int user, const QString& orderID, const QString& orderType,
                                  const QString& serial, const QDateTime& received, const OrderHeaderRow& header)
{
    Guard guard(m_lock);
    const QString start = FormatDateTime(received);
    const auto [live, history] = FindOrderRows(station, user, orderID, start);
    if (live)
        return 0;
    // The first six values follow the six fixed columns in NewRowText::into and the next sixteen
    // follow newRowColumns, 22 in all. The history insert appends an empty finish_dt as the 23rd.
    std::vector<SqlValue> values{station, user, serial, orderID, orderType, start};
    for (const auto& [column, fallback] : newRowColumns) {
        const SqlValue* given = header.Find(column);
        values.push_back(given ? *given : fallback);
    }
    const QString& into = NewRow().into;
    const QString& marks = NewRow().marks;
    if (!ExecuteSqlWith(QStringLiteral("insert into orders") + into + QStringLiteral(") values(?,?,?,?,?,?") + marks
                            + u')',
                        values)) {
        theLog.WriteError(QStringLiteral("order %1 of station %2 not stored").arg(orderID, QString::number(station)));
        return -1;
    }
    // A recalled order's history row takes the header's columns as it
    // takes them from the setters; the others keep what it had.
    if (history) {
        QString changes;
        std::vector<SqlValue> changed;
        for (const OrderColumnValue& column : header.Columns()) {
            // Each part starts with a comma since ReopenHistoryRow joins it on behind
            // finish_dt=''. Two columns give, for example, ",tbl=?,f0=?" with two values in the
            // same order.
            changes += QStringLiteral(",%1=?").arg(QLatin1String(column.column));
            changed.push_back(column.value);
        }
        ReopenHistoryRow(station, user, orderID, start, changes, std::move(changed));
    } else if (IsStatisticsOn(station)) {
        values.push_back(QString());
        ExecuteSqlWith(QStringLiteral("insert into st_orders") + into + QStringLiteral(",finish_dt) values(?,?,?,?,?,?")
                           + marks + QStringLiteral(",?)"),
                       values);
    }
    PurgeStatisticsAsAnOrderArrives(start);
    return 1;
}

// Marks the history row of this exact start time as unfinished again by emptying finish_dt, and
// sets the columns named in changes. The caller passes one value in changed for each mark in
// changes.
void CBackupDB::ReopenHistoryRow(int station, int user, const QString& orderID, const QString& start,
                                 const QString& changes, std::vector<SqlValue> changed)
{
    const QString row = QStringLiteral(" where ") + keyCondition + QStringLiteral(" and stdt=?");
    // The rows are copied before the update overwrites them. DeleteOrder puts the copies back when
    // the order goes again without items, so the earlier serve keeps its finish time.
    if (m_reopened.IsOpenHere()) {
        CppSQLite3Query rows =
            Query(QStringLiteral("select rowid, * from st_orders") + row, {station, user, orderID, start});
        m_reopened.Keep(station, user, orderID, ReopenedHistoryRows::Read(rows));
    }
    // The key's values go behind the changed ones because the where clause stands last: two
    // changed columns give two values, then station, user, order ID and start.
    changed.insert(changed.end(), {station, user, orderID, start});
    ExecuteSqlWith(QStringLiteral("update st_orders set finish_dt=''") + changes + row, changed);
    TouchServed(station);
}

void CBackupDB::OpenReopenScope()
{
    Guard guard(m_lock);
    m_reopened.Open();
}

void CBackupDB::CloseReopenScope()
{
    Guard guard(m_lock);
    m_reopened.Close();
}

// The select yields one row of two 0/1 values whatever the tables hold, so it is read without an
// end test. The history test also compares stdt, so an ID used again at another time is a new
// order, not a recalled one.
CBackupDB::OrderRowsFound CBackupDB::FindOrderRows(int station, int user, const QString& orderID,
                                                   const QString& start)
{
    // Both tests in one statement: the live row, and the history row of a
    // recalled order.
    CppSQLite3Query row = Query(QStringLiteral("select exists(select 1 from orders where ") + keyCondition
                                    + QStringLiteral("), exists(select 1 from st_orders where ") + keyCondition
                                    + QStringLiteral(" and stdt=?)"),
                                {station, user, orderID, station, user, orderID, start});
    return {row.GetInt(0, 0) != 0, row.GetInt(1, 0) != 0};
}

// Settles the history in one of three ways before removing the live rows: with items the history
// row gets the present time as its finish, without items it is deleted, and without items but with
// kept copies the copies are written back. A failing step turns the result false but does not stop
// the later ones.
bool CBackupDB::DeleteOrder(int station, int user, const QString& orderID)
{
    Guard guard(m_lock);
    const int items = CountRows(QStringLiteral("items"), keyCondition, {station, user, orderID});
    // An order bumped with items has been served; one without never was,
    // unless its add reopened the row of an earlier serve.
    // The history row goes first: it is found through the live row.
    const std::vector<ReopenedHistoryRows::Row> reopened = m_reopened.Take(station, user, orderID);
    bool all = true;
    if (items > 0) {
        all = ExecuteSql(QStringLiteral("update st_orders set finish_dt=?1") + ownHistoryRow,
                         {FormatDateTime(Clock::current().now()), station, user, orderID});
    } else if (reopened.empty()) {
        all = ExecuteSql(QStringLiteral("delete from st_orders") + OwnHistoryRow(1), {station, user, orderID});
    } else {
        for (const ReopenedHistoryRows::Row& row : reopened)
            all = ExecuteCommand(ReopenedHistoryRows::PutBack(row)) && all;
    }
    TouchServed(station);
    // The call stands left of "&& all", so it runs even after an earlier failure; the other way
    // round, one failure would skip the rest.
    all = ExecuteSql(QStringLiteral("delete from orders where ") + keyCondition, {station, user, orderID}) && all;
    static const char* const tables[] = {"items", "condiments", "itemscnt", "cndmtscnt"};
    for (const char* table : tables)
        all = ExecuteSql(QStringLiteral("delete from %1 where ").arg(QLatin1String(table)) + keyCondition,
                         {station, user, orderID})
              && all;
    return all;
}

// Empties the live tables for every station and user; st_orders is not in the list, so the history
// stays.
bool CBackupDB::DeleteAllOrders()
{
    static const char* const tables[] = {"itemscnt", "cndmtscnt", "orders", "items", "condiments"};
    bool all = true;
    for (const char* table : tables)
        all = ExecuteSql(QStringLiteral("delete from %1").arg(QLatin1String(table))) && all;
    return all;
}

// column is one of this file's own names.
bool CBackupDB::SetOrderColumn(int station, int user, const QString& orderID, const OrderColumnValue& column)
{
    Guard guard(m_lock);
    if (!OrderExists(station, user, orderID))
        return false;
    const QString name = QLatin1String(column.column);
    bool all = ExecuteSql(QStringLiteral("update orders set %1=? where ").arg(name) + keyCondition,
                          {column.value, station, user, orderID});
    all = ExecuteSql(QStringLiteral("update st_orders set %1=?1").arg(name) + ownHistoryRow,
                     {column.value, station, user, orderID})
          && all;
    return all;
}

bool CBackupDB::SetOrderType(int station, int user, const QString& orderID, const QString& type)
{
    return SetOrderColumn(station, user, orderID, {"ordtype", type});
}

bool CBackupDB::SetOrderUserText(int station, int user, const QString& orderID, const QString& text)
{
    return SetOrderColumn(station, user, orderID, OrderColumnValue::UserText(text));
}

bool CBackupDB::SetOrderTable(int station, int user, const QString& orderID, const QString& text)
{
    return SetOrderColumn(station, user, orderID, OrderColumnValue::Table(text));
}

bool CBackupDB::SetOrderDestination(int station, int user, const QString& orderID, const QString& text)
{
    return SetOrderColumn(station, user, orderID, OrderColumnValue::Destination(text));
}

bool CBackupDB::SetOrderServer(int station, int user, const QString& orderID, const QString& text)
{
    return SetOrderColumn(station, user, orderID, OrderColumnValue::Server(text));
}

bool CBackupDB::SetOrderParked(int station, int user, const QString& orderID, bool parked)
{
    return SetOrderColumn(station, user, orderID, OrderColumnValue::Parked(parked));
}

bool CBackupDB::SetOrderIconIndex(int station, int user, const QString& orderID, int icon)
{
    return SetOrderColumn(station, user, orderID, OrderColumnValue::IconIndex(icon));
}

bool CBackupDB::SetOrderStatusChanged(int station, int user, const QString& orderID, bool changed)
{
    return SetOrderColumn(station, user, orderID, OrderColumnValue::StatusChanged(changed));
}

bool CBackupDB::SetOrderPrepStartTime(int station, int user, const QString& orderID, const QDateTime& time)
{
    return SetOrderColumn(station, user, orderID, {"f3", FormatDateTime(time)});
}

bool CBackupDB::SetOrderTerminal(int station, int user, const QString& orderID, const QString& text)
{
    return SetOrderColumn(station, user, orderID, OrderColumnValue::Terminal(text));
}

bool CBackupDB::SetOrderMessages(int station, int user, const QString& orderID, const QStringList& lines)
{
    return SetOrderColumn(station, user, orderID, OrderColumnValue::Messages(lines));
}

// Does what SetOrderColumn does for ordmsg but takes no lock, so a caller that needs the test and
// both updates to be one step must hold m_lock itself.
bool CBackupDB::SetOrderMessagesNoLock(int station, int user, const QString& orderID, const QStringList& lines)
{
    if (!OrderExists(station, user, orderID))
        return false;
    const QString text = JoinLines(lines);
    const bool live = ExecuteSql(QStringLiteral("update orders set ordmsg=? where ") + keyCondition,
                                 {text, station, user, orderID});
    const bool history = ExecuteSql(QStringLiteral("update st_orders set ordmsg=?1") + ownHistoryRow,
                                    {text, station, user, orderID});
    return live && history;
}

// Has two modes. Without a batch it checks for the live row and runs both updates. With one it
// checks and runs nothing: it empties the batch, fills it with the live and the history update,
// returns true and leaves running them to the caller.
bool CBackupDB::SetOrderStatus(int station, int user, const QString& orderID, int status,
                               std::vector<SqlCommand>* batch)
{
    if (!batch && !OrderExists(station, user, orderID))
        return false;
    SqlCommand live{QStringLiteral("update orders set status=? where ") + keyCondition,
                    {status, station, user, orderID}};
    SqlCommand history{QStringLiteral("update st_orders set status=?1") + ownHistoryRow,
                       {status, station, user, orderID}};
    if (batch) {
        batch->clear();
        batch->push_back(std::move(live));
        batch->push_back(std::move(history));
        return true;
    }
    const bool liveDone = ExecuteCommand(live);
    return ExecuteCommand(history) && liveDone;
}

bool CBackupDB::OrderExists(int station, int user, const QString& orderID)
{
    return CountRows(QStringLiteral("orders"), keyCondition, {station, user, orderID}) > 0;
}

bool CBackupDB::IsOrderOnAnyStation(const QString& orderID)
{
    return Scalar(QStringLiteral("select count(*) from orders where orderid=? and station>=0"), {orderID}) > 0;
}

// Appends to ids without clearing it, unlike GetOrderIdsOfStations, and counts only what this call
// added. Grouping gives an ID once even if it has several rows.
int CBackupDB::GetOrderIds(int station, int user, QStringList& ids)
{
    CppSQLite3Query rows = Query(
        QStringLiteral("select orderid from orders where station=? and user=? group by orderid"), {station, user});
    int count = 0;
    for (; !rows.IsEof(); rows.MoveNext(), ++count)
        ids.append(rows.GetText(0, QString()));
    return count;
}

int CBackupDB::GetOrderIdsOfStations(const std::vector<qint16>& stations, QStringList* ids)
{
    if (ids)
        ids->clear();
    // No station would leave the where clause empty, which is not valid SQL.
    if (stations.empty())
        return 0;
    QStringList conditions;
    for (size_t i = 0; i < stations.size(); ++i)
        conditions << QStringLiteral("station=?");
    SqlStatement statement(m_db, QStringLiteral("select orderid from orders where %1 group by orderid")
                                     .arg(conditions.join(QStringLiteral(" or "))));
    for (qint16 station : stations)
        statement.bind(int(station));
    CppSQLite3Query rows = statement.query();
    int count = 0;
    for (; !rows.IsEof(); rows.MoveNext(), ++count) {
        if (ids)
            ids->append(rows.GetText(0, QString()));
    }
    return count;
}

// An order with no live row yields the present time, so the result does not tell whether the order
// exists.
QDateTime CBackupDB::GetOrderStartTime(int station, int user, const QString& orderID)
{
    CppSQLite3Query row = Query(QStringLiteral("select stdt from orders where ") + keyCondition,
                                {station, user, orderID});
    if (row.IsEof())
        return Clock::current().now();
    return GetDateField(row, QStringLiteral("stdt"));
}

QString CBackupDB::GetOrderStartText(int station, int user, const QString& orderID)
{
    return FormatDateTime(GetOrderStartTime(station, user, orderID));
}

// A NULL field counts as the present time, passed through text like a stored one. Text that cannot
// be read gives an invalid time, which goes on to the caller.
QDateTime CBackupDB::GetDateField(const CppSQLite3Query& row, const QString& column)
{
    const int index = row.FindFieldIndex(column);
    const QString text = row.GetFieldType(index) == SQLITE_NULL ? FormatDateTime(Clock::current().now())
                                                                 : row.GetFieldText(index);
    return ParseDateText(text);
}

// Tries a fixed form in the C locale first, then ISO, as with a T between date and time, and the
// default locale's short form last, since its reading varies with that locale. An empty text gives
// an invalid time with no log entry; other unreadable text is logged.
QDateTime CBackupDB::ParseDateText(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDateTime time = QLocale::c().toDateTime(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!time.isValid())
        time = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!time.isValid())
        time = QLocale().toDateTime(trimmed, QLocale::ShortFormat);
    if (!time.isValid() && !trimmed.isEmpty())
        theLog.WriteError(QStringLiteral("not a date in the order database: ") + trimmed);
    return time;
}

QString CBackupDB::JoinLines(const QStringList& lines)
{
    return OrderColumnValue::JoinLines(lines);
}
