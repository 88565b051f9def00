/*
 * A thin layer over the SQLite C interface, in which one class owns the connection and the other a
 * statement prepared on it. Errors in opening, preparing and stepping go to stderr, and the caller
 * gets false, null or -1. Open must come before any statement, and a statement must pass IsValid
 * before it is used.
 */
#include "RawSqlite.h"

#include <sqlite3.h>

#include <cstdio>

RawSqlite::~RawSqlite()
{
    // SQLite mostly leaves a handle even when opening fails, and it has to be closed too. The v2
    // close lets statements that are still alive be finalized later.
    if (m_db)
        sqlite3_close_v2(m_db);
}

bool RawSqlite::Open(const QString& path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        std::fprintf(stderr, "Error: cannot open %s\n", path.toUtf8().constData());
        return false;
    }
    return Execute("PRAGMA journal_mode=WAL") && Execute("PRAGMA synchronous = NORMAL")
           && Execute("PRAGMA cache_size = -32768");
}

bool RawSqlite::Execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "Error: %s: %s\n", sql, message ? message : "");
    sqlite3_free(message);
    return false;
}

sqlite3_stmt* RawSqlite::Prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "Error: %s: %s\n", sql, sqlite3_errmsg(m_db));
        return nullptr;
    }
    return statement;
}

int RawSqlite::Count(const char* sql)
{
    RawStatement statement(*this, sql);
    // -1 means an error or no row, so it can be told from a count of 0.
    if (!statement.IsValid() || !statement.StepRow())
        return -1;
    return statement.Text(0).toInt();
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_statement);
}

void RawStatement::BindText(int index, const QByteArray& text)
{
    sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_STATIC);
}

void RawStatement::BindInt(int index, int value)
{
    sqlite3_bind_int(m_statement, index, value);
}

bool RawStatement::StepRow()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
        std::fprintf(stderr, "Error: %s\n", sqlite3_errmsg(sqlite3_db_handle(m_statement)));
    return false;
}

bool RawStatement::Run()
{
    const int code = sqlite3_step(m_statement);
    // Resetting before the result is checked leaves the statement ready for another run even after
    // an error. Bound values survive the reset.
    sqlite3_reset(m_statement);
    if (code == SQLITE_DONE)
        return true;
    std::fprintf(stderr, "Error: %s\n", sqlite3_errmsg(sqlite3_db_handle(m_statement)));
    return false;
}

void RawStatement::Reset()
{
    sqlite3_reset(m_statement);
}

QByteArray RawStatement::Text(int column) const
{
    // The text is fetched before its length, since the fetch may convert the value and change its
    // size. The copy is needed because SQLite's pointer ends with the next step.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? QByteArray(text, sqlite3_column_bytes(m_statement, column)) : QByteArray();
}

int RawStatement::Columns() const
{
    return sqlite3_column_count(m_statement);
}
