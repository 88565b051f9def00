/*
 * Remembers which created indexes an SQLite file has and later drops those that were not among
 * them. Read fills the list and DropOthers compares the file with it, both through Names, so Read
 * must succeed first: against an empty list every created index would be dropped. Each step opens
 * its own connection and closes it on return, and a failure prints a FAIL line and gives false.
 */
#include "LoadSchema.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

// Closes the handle on every way out.
struct Connection {
    sqlite3* db = nullptr;
    // A failed open usually still leaves a handle that must be closed; closing a null one does
    // nothing.
    ~Connection() { sqlite3_close_v2(db); }
};

bool open(const QString& path, Connection& connection)
{
    // Without the create flag a missing file is an error instead of a new, empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &connection.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        return true;
    std::printf("FAIL: cannot open %s: %s\n", qPrintable(path), sqlite3_errmsg(connection.db));
    return false;
}

} // namespace

bool CLoadSchema::Names(const QString& path, QStringList& names)
{
    Connection connection;
    if (!open(path, connection))
        return false;
    sqlite3_stmt* statement = nullptr;
    // Only created indexes: a table's own (autoindex) ones have no text.
    if (sqlite3_prepare_v2(connection.db, "select name from sqlite_master where type='index' and sql is not null",
                           -1, &statement, nullptr)
        != SQLITE_OK) {
        std::printf("FAIL: indexes of %s not read: %s\n", qPrintable(path), sqlite3_errmsg(connection.db));
        return false;
    }
    // The loop ends on an error as well as at the last row, so the final step code tells a full
    // list from a partial one.
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) {
        std::printf("FAIL: indexes of %s not read: %s\n", qPrintable(path), sqlite3_errmsg(connection.db));
        return false;
    }
    return true;
}

bool CLoadSchema::Read(const QString& path)
{
    m_indexes.clear();
    if (!Names(path, m_indexes))
        return false;
    if (m_indexes.isEmpty()) {
        std::printf("FAIL: %s holds no index of the program\n", qPrintable(path));
        return false;
    }
    return true;
}

bool CLoadSchema::DropOthers(const QString& path) const
{
    QStringList now;
    if (!Names(path, now))
        return false;
    Connection connection;
    if (!open(path, connection))
        return false;
    // With a and b in the file and only a remembered, b is dropped. Each drop commits by itself,
    // so a failure leaves the earlier ones done.
    for (const QString& name : now) {
        if (m_indexes.contains(name))
            continue;
        // A name read from the file itself, quoted as an identifier.
        const QByteArray sql = "drop index \"" + name.toUtf8().replace('"', "\"\"") + '"';
        char* message = nullptr;
        if (sqlite3_exec(connection.db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::printf("FAIL: %s: %s\n", sql.constData(), message ? message : "");
            sqlite3_free(message);
            return false;
        }
    }
    return true;
}
