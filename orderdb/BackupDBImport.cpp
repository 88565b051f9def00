/*
 * Takes the item filter of an old order database over into the open one. ImportFromOldFile picks a
 * reader by code: ImportFilter for tables that hold station lists, ImportOldestFilter for tables
 * with a column per station. Both copy items first and categories second, with a savepoint around
 * the inserts of each table, then close the old file and remove it. A reader that finds no usable
 * file returns false before copying, and a CppSQLite3Exception leaves by way of the log; in both
 * cases the removal is not reached.
 */
#include "orderdb/BackupDB.h"

#include "common/Log.h"
#include "orderdb/CppSQLite3Exception.h"
#include "orderdb/DatabaseFiles.h"

#include <vector>

namespace {

const int stationColumns = 200;

// Released however the block ends: a savepoint left open would hold every
// later statement of the connection in one transaction.
class LoadDataSavepoint {
public:
    explicit LoadDataSavepoint(CBackupDB& db) : m_db(db)
    {
        m_db.BeginSavepoint(QStringLiteral("loaddata"), 255);
    }
    ~LoadDataSavepoint() { m_db.ReleaseSavepoint(QStringLiteral("loaddata"), 255); }
    // Not copyable: a second object would release the same savepoint again.
    LoadDataSavepoint(const LoadDataSavepoint&) = delete;
    LoadDataSavepoint& operator=(const LoadDataSavepoint&) = delete;

private:
    CBackupDB& m_db;
};

// FindFieldIndex reports an unknown name by throwing, so the exception is turned into the answer
// here. It looks at the columns of the result, not at a row's values.
bool HasColumn(const CppSQLite3Query& rows, const QString& name)
{
    try {
        rows.FindFieldIndex(name);
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

// A per-station column of an old table: its station and its index.
struct StationColumn {
    int station;
    int index;
};

// The per-station columns vx0..vx199 that the old table has.
std::vector<StationColumn> StationColumns(const CppSQLite3Query& rows)
{
    // The indices are looked up once per query, so that StationList need not search up to 200
    // names again for every row. Station 7 pairs with the index of "vx7"; a name the table lacks
    // is left out.
    std::vector<StationColumn> columns;
    for (int station = 0; station < stationColumns; ++station) {
        const QString name = QStringLiteral("vx") + QString::number(station);
        if (HasColumn(rows, name))
            columns.push_back({station, rows.FindFieldIndex(name)});
    }
    return columns;
}

// The stations whose column is set (not negative), in column order, as a
// station-list text: the column says where the item goes, not its value.
QString StationList(const CppSQLite3Query& row, const std::vector<StationColumn>& columns)
{
    QStringList stations;
    for (const StationColumn& column : columns) {
        // The fallback -1 counts as not set, while 0 counts as set. With vx0 = -1, vx3 = 0 and vx7
        // = 5 the list holds stations 3 and 7.
        if (row.GetInt(column.index, -1) >= 0)
            stations << QString::number(column.station);
    }
    return stations.join(CBackupDB::GetListSeparator());
}

} // namespace

// Has no result: success, nothing to take over and a database exception differ only in the log.
// The exception ends here, so a failed import does not stop the caller.
void CBackupDB::ImportFromOldFile(const QString& oldPath, int code)
{
    try {
        bool done = false;
        switch (code) {
        // Only this code also carries r0 of the categories over; the three below use the same
        // reader without it. Other codes, positive ones included, go to the oldest layout.
        case -5:
            done = ImportOldFilterV26(oldPath);
            break;
        case -4:
        case -3:
        case -2:
            done = ImportOldFilter(oldPath);
            break;
        default:
            done = ImportOldestFilter(oldPath);
            break;
        }
        if (done)
            theLog.Write(QStringLiteral("item filter taken over from the old order database"));
        else
            theLog.Write(QStringLiteral("no item filter taken over; old order database kept as ") + oldPath);
    } catch (const CppSQLite3Exception& e) {
        theLog.WriteError(QStringLiteral("item filter not taken over from %1 (kept): %2").arg(oldPath, e.GetErrorMessage()));
    }
}

bool CBackupDB::ImportOldFilterV26(const QString& oldPath)
{
    return ImportFilter(oldPath, true);
}

bool CBackupDB::ImportOldFilter(const QString& oldPath)
{
    return ImportFilter(oldPath, false);
}

// Copies named columns only, so further columns of the old tables are ignored. withCategoryDelay
// says whether f_category of the old file is read for r0 as well.
bool CBackupDB::ImportFilter(const QString& oldPath, bool withCategoryDelay)
{
    // Tested before Open, since opening a missing path in SQLite can create an empty database
    // there.
    if (!FileExists(oldPath))
        return false;
    CppSQLite3DB old;
    old.Open(oldPath);
    {
        // The block ends the query before old.Close() below: SQLite does not fully close a
        // connection that still has open statements.
        CppSQLite3Query rows = old.ExecuteQuery(QStringLiteral("select * from f_items;"));
        LoadDataSavepoint savepoint(*this);
        for (; !rows.IsEof(); rows.MoveNext()) {
            ExecuteSql(QStringLiteral("insert into f_items(name, category, ptm, factor,  p_station, s_station) values(?, ?,?, ?, ?, ?) "),
                       {GetTextField(rows, QStringLiteral("name"), QString()),
                        GetTextField(rows, QStringLiteral("category"), QString()),
                        rows.GetDoubleByName(QStringLiteral("ptm"), 0),
                        rows.GetDoubleByName(QStringLiteral("factor"), 0),
                        GetTextField(rows, QStringLiteral("p_station"), QString()),
                        GetTextField(rows, QStringLiteral("s_station"), QString())});
        }
    }
    {
        CppSQLite3Query rows = old.ExecuteQuery(QStringLiteral("select * from f_category"));
        LoadDataSavepoint savepoint(*this);
        for (; !rows.IsEof(); rows.MoveNext()) {
            const QString name = GetTextField(rows, QStringLiteral("name"), QString());
            const int bg = GetIntField(rows, QStringLiteral("bg"), 0);
            const int fg = GetIntField(rows, QStringLiteral("fg"), 0);
            const QString primary = GetTextField(rows, QStringLiteral("p_station"), QString());
            const QString secondary = GetTextField(rows, QStringLiteral("s_station"), QString());
            // Without the flag r0 is left out of the insert, so the new row gets the column's
            // default instead of an empty text.
            if (withCategoryDelay)
                ExecuteSql(QStringLiteral("insert into f_category(name, bg,  fg, p_station, s_station, r0) values(?, ?,?, ?, ?, ?) "),
                           {name, bg, fg, primary, secondary, GetTextField(rows, QStringLiteral("r0"), QString())});
            else
                ExecuteSql(QStringLiteral("insert into f_category(name, bg,  fg, p_station, s_station) values(?, ?,?, ?, ?) "),
                           {name, bg, fg, primary, secondary});
        }
    }
    old.Close();
    // Comes last, after the file is closed, so an exception thrown while reading leaves the old
    // file where it is.
    DatabaseFiles::Remove(oldPath);
    return true;
}

// The oldest files keep a station per column (vx0..vx199) instead of lists.
bool CBackupDB::ImportOldestFilter(const QString& oldPath)
{
    if (!FileExists(oldPath))
        return false;
    CppSQLite3DB old;
    old.Open(oldPath);
    if (!old.TableExists(QStringLiteral("f_category")))
        return false;
    CppSQLite3Query categories = old.ExecuteQuery(QStringLiteral("select * from f_category"));
    // The highest station column marks this layout. A table without it is not taken over, and the
    // false result keeps the file.
    if (!HasColumn(categories, QStringLiteral("vx199")))
        return false;
    // f_items may be missing; the categories are then still taken over.
    if (old.TableExists(QStringLiteral("f_items"))) {
        CppSQLite3Query rows = old.ExecuteQuery(QStringLiteral("select * from f_items"));
        const std::vector<StationColumn> columns = StationColumns(rows);
        LoadDataSavepoint savepoint(*this);
        for (; !rows.IsEof(); rows.MoveNext()) {
            const QString name = GetTextField(rows, QStringLiteral("name"), QString());
            const QString category = GetTextField(rows, QStringLiteral("category"), QString());
            const QString stations = StationList(rows, columns);
            // With no station set, p_station is left out of the insert and takes the column's
            // default rather than an empty text.
            if (stations.isEmpty())
                ExecuteSql(QStringLiteral("insert into f_items(name, category) values(?, ?) "), {name, category});
            else
                ExecuteSql(QStringLiteral("insert into f_items(name, category,  p_station) values(?, ?, ?) "),
                           {name, category, stations});
        }
    }
    {
        // The query opened for the layout test is still at its first row, so it is read on here
        // instead of being run again.
        const std::vector<StationColumn> columns = StationColumns(categories);
        LoadDataSavepoint savepoint(*this);
        for (; !categories.IsEof(); categories.MoveNext()) {
            const QString name = GetTextField(categories, QStringLiteral("name"), QString());
            const int bg = GetIntField(categories, QStringLiteral("bg"), 0);
            const int fg = GetIntField(categories, QStringLiteral("fg"), 0);
            const QString stations = StationList(categories, columns);
            if (stations.isEmpty())
                ExecuteSql(QStringLiteral("insert into f_category(name, bg,  fg) values(?, ?,?) "), {name, bg, fg});
            else
                ExecuteSql(QStringLiteral("insert into f_category(name, bg,  fg, p_station) values(?, ?,?, ?) "),
                           {name, bg, fg, stations});
        }
    }
    // This query lives as long as the function, so it is finalized by hand; otherwise it would
    // still be open when the connection closes.
    categories.Finalize();
    old.Close();
    DatabaseFiles::Remove(oldPath);
    return true;
}
