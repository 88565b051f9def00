#pragma once

#include "orderdb/CppSQLite3Query.h"
#include "orderdb/SqlRetryPolicy.h"
#include "orderdb/StatementCache.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One connection to a SQLite file over the UTF-16 interface. Every statement
// goes through SqlStatement (orderdb/SqlStatement.h), which binds the values
// and applies the retry policy; the text operations here are statements
// without values.
class CppSQLite3DB {
public:
    CppSQLite3DB();
    virtual ~CppSQLite3DB();
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

    void Open(const QString& path);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    void CheckOpen() const;

    // The total time one statement may wait for a busy file.
    void SetBusyTimeout(int milliseconds);
    void SetRetryPolicy(const SqlRetryPolicy& policy);
    const SqlRetryPolicy& GetRetryPolicy() const { return m_policy; }

    // Compiles the first statement of the text; the caller finalizes it.
    sqlite3_stmt* Prepare(const QString& text);
    // A compiled statement of the text kept from an earlier use, now the
    // caller's; null when none is kept. Give it back with ReturnStatement.
    sqlite3_stmt* TakeStatement(const QString& text);
    void ReturnStatement(const QString& text, sqlite3_stmt* statement);
    std::size_t KeptStatements() const { return m_statements.Size(); }

    // 1 when the command ran, 0 when it was dropped (logged).
    int ExecuteCommand(const QString& text);
    CppSQLite3Query ExecuteQuery(const QString& text);
    int ExecuteScalar(const QString& text);
    bool TableExists(const QString& name);

    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    SqlRetryPolicy m_policy;
    StatementCache m_statements;
};
