/*
 * Keeps copies of history rows in memory between an Open and a Close on the same thread, keyed by
 * station, user and order ID. Read turns a query's rows into name and value pairs, Keep stores
 * them, Take hands them out once, and PutBack turns one into an update for the caller to run. No
 * lock is taken here.
 */
#include "orderdb/ReopenedHistoryRows.h"

#include "orderdb/CppSQLite3Query.h"

#include <sqlite3.h>

void ReopenedHistoryRows::Open()
{
    m_thread = std::this_thread::get_id();
    m_rows.clear();
}

void ReopenedHistoryRows::Close()
{
    // A Close from another thread leaves the opener's scope and rows as they are.
    if (!IsOpenHere())
        return;
    m_thread = {};
    m_rows.clear();
}

void ReopenedHistoryRows::Keep(int station, int user, const QString& orderID, std::vector<Row> rows)
{
    // Rows kept earlier under the same key are replaced, not added to.
    if (IsOpenHere() && !rows.empty())
        m_rows[{station, user, orderID}] = std::move(rows);
}

std::vector<ReopenedHistoryRows::Row> ReopenedHistoryRows::Take(int station, int user, const QString& orderID)
{
    const auto found = m_rows.find({station, user, orderID});
    if (found == m_rows.end())
        return {};
    std::vector<Row> rows = std::move(found->second);
    m_rows.erase(found);
    return rows;
}

std::vector<ReopenedHistoryRows::Row> ReopenedHistoryRows::Read(CppSQLite3Query& query)
{
    std::vector<Row> rows;
    for (; !query.IsEof(); query.MoveNext()) {
        Row row;
        row.rowid = query.GetInt64(0, 0);
        // Column 0 is the rowid, already taken above.
        for (int i = 1; i < query.GetFieldCount(); ++i) {
            SqlValue value = nullptr;
            switch (query.GetFieldType(i)) {
            case SQLITE_INTEGER: value = query.GetInt64(i, 0); break;
            case SQLITE_FLOAT: value = query.GetDouble(i, 0); break;
            case SQLITE_NULL: break;
            default: value = query.GetFieldText(i); break;
            }
            row.columns.emplace_back(query.GetFieldName(i), std::move(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

SqlCommand ReopenedHistoryRows::PutBack(const Row& row)
{
    SqlCommand command;
    QString assignments;
    for (const auto& [name, value] : row.columns) {
        // The names are the file's own columns; quoted all the same.
        QString quoted = name;
        quoted.replace(u'"', QStringLiteral("\"\""));
        assignments += (assignments.isEmpty() ? QString() : QStringLiteral(",")) + u'"' + quoted + QStringLiteral("\"=?");
        command.values.push_back(value);
    }
    // A row with nothing but its rowid gives an empty command, which IsEmpty reports.
    if (assignments.isEmpty())
        return command;
    command.sql = QStringLiteral("update st_orders set ") + assignments + QStringLiteral(" where rowid=?");
    // Bound last, because its placeholder comes after those of the columns.
    command.values.push_back(row.rowid);
    return command;
}
