/*
 * Runs SQL straight through SQLite's C interface and turns errors into test failures; each object
 * owns one connection from constructor to destructor and waits up to kWaitLimitMs for a lock.
 */
#include "SqliteScript.h"

#include "WaitLimit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

SqliteFile::SqliteFile(const QString& path)
{
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &m_db), SQLITE_OK);
    sqlite3_busy_timeout(m_db, kWaitLimitMs);
}

SqliteFile::~SqliteFile()
{
    sqlite3_close(m_db);
}

bool SqliteFile::run(const QString& script)
{
    char* error = nullptr;
    const int result = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(result, SQLITE_OK) << (error ? error : "") << " in " << script.left(200).toStdString();
    // SQLite allocates the message and leaves freeing to the caller; after success the pointer is
    // null, which sqlite3_free accepts.
    sqlite3_free(error);
    return result == SQLITE_OK;
}

QStringList SqliteFile::select(const QString& sql)
{
    QStringList rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(m_db);
    // A failed prepare leaves the statement null, so the loop is skipped and the result is empty.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = sqlite3_column_text(statement, i);
            columns << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QStringLiteral("<null>"));
        }
        rows << columns.join(u'|');
    }
    sqlite3_finalize(statement);
    return rows;
}

void MakeDatabase(const QString& path, const QString& script)
{
    SqliteFile file(path);
    file.run(script);
}
