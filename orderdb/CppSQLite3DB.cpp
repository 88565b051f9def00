/*
 * Holds one SQLite handle together with the retry policy and the compiled statements kept for it.
 * Open puts the busy handler on the new handle, and the text operations each build a temporary
 * SqlStatement on this connection. The kept statements belong to the handle, so Close empties the
 * cache before it closes the file.
 */
#include "orderdb/CppSQLite3DB.h"

#include "common/Log.h"
#include "orderdb/CppSQLite3Exception.h"
#include "orderdb/SqlStatement.h"
#include "orderdb/SqlStep.h"

#include <sqlite3.h>

CppSQLite3DB::CppSQLite3DB() = default;

CppSQLite3DB::~CppSQLite3DB()
{
    // An exception leaving a destructor would end the program, so a failed close is only logged.
    try {
        Close();
    } catch (const CppSQLite3Exception& e) {
        theLog.WriteError(QStringLiteral("closing database: ") + e.GetErrorMessage());
    }
}

void CppSQLite3DB::Open(const QString& path)
{
    Close();
    sqlite3* db = nullptr;
    const int result = sqlite3_open16(path.utf16(), &db);
    if (result != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; the message is read from it
        // before it is closed.
        const QString message = ConnectionMessage(db);
        sqlite3_close(db);
        throw CppSQLite3Exception(result, message);
    }
    m_db = db;
    // Needs m_db set: a policy chosen before Open reaches SQLite only here.
    SetRetryPolicy(m_policy);
}

void CppSQLite3DB::Close()
{
    if (!m_db)
        return;
    // sqlite3_close refuses while statements are unfinalized. If a cursor still holds one, Close
    // throws and m_db stays set, so the connection still counts as open.
    m_statements.Clear();
    const int result = sqlite3_close(m_db);
    if (result != SQLITE_OK)
        throw CppSQLite3Exception(result, ConnectionMessage(m_db));
    m_db = nullptr;
}

void CppSQLite3DB::CheckOpen() const
{
    if (!m_db)
        throw CppSQLite3Exception(CppSQLite3Exception::kLayerError, QStringLiteral("Database not open"));
}

void CppSQLite3DB::SetBusyTimeout(int milliseconds)
{
    SqlRetryPolicy policy = m_policy;
    policy.totalWait = std::chrono::milliseconds(milliseconds);
    SetRetryPolicy(policy);
}

void CppSQLite3DB::SetRetryPolicy(const SqlRetryPolicy& policy)
{
    m_policy = policy;
    // SQLite's busy waiting goes through Clock as well, bounded by the
    // statement's deadline.
    if (m_db)
        sqlite3_busy_handler(m_db, &WaitWhileBusy, &m_policy);
}

sqlite3_stmt* CppSQLite3DB::Prepare(const QString& text)
{
    CheckOpen();
    // Held over both calls so that another thread on this connection can not replace the error
    // message before it is read.
    sqlite3_mutex* mutex = sqlite3_db_mutex(m_db);
    sqlite3_mutex_enter(mutex);
    sqlite3_stmt* statement = nullptr;
    // The length is in bytes: 10 UTF-16 units are passed as 20.
    const int result = sqlite3_prepare16_v2(m_db, text.utf16(), int(text.size() * sizeof(char16_t)),
                                            &statement, nullptr);
    const QString message = result == SQLITE_OK ? QString() : ConnectionMessage(m_db);
    sqlite3_mutex_leave(mutex);
    if (result != SQLITE_OK)
        throw CppSQLite3Exception(result, message);
    return statement;
}

sqlite3_stmt* CppSQLite3DB::TakeStatement(const QString& text)
{
    return m_db ? m_statements.Take(text) : nullptr;
}

void CppSQLite3DB::ReturnStatement(const QString& text, sqlite3_stmt* statement)
{
    if (m_db)
        m_statements.Give(text, statement);
    else
        sqlite3_finalize(statement);
}

int CppSQLite3DB::ExecuteCommand(const QString& text)
{
    // Tells whether the command ran, not how many rows it changed.
    return SqlStatement(*this, text).execute() ? 1 : 0;
}

CppSQLite3Query CppSQLite3DB::ExecuteQuery(const QString& text)
{
    return SqlStatement(*this, text).query();
}

int CppSQLite3DB::ExecuteScalar(const QString& text)
{
    return SqlStatement(*this, text).scalar();
}

bool CppSQLite3DB::TableExists(const QString& name)
{
    return SqlStatement(*this,
                        QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                        {name})
               .scalar()
        > 0;
}
