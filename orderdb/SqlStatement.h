#pragma once

#include "orderdb/CppSQLite3Query.h"

#include <QString>
#include <cstddef>
#include <initializer_list>
#include <variant>
#include <vector>

class CppSQLite3DB;
struct SqlStepResult;
struct sqlite3_stmt;

// A value bound to one "?" of a statement; nullptr binds NULL.
using SqlValue = std::variant<std::nullptr_t, int, qint64, double, QString>;

// One statement of the program's own constant text with "?" placeholders;
// every value reaches SQLite through sqlite3_bind_*, never through the text.
//
//   SqlStatement(db, "update orders set status=? where orderid=?", {status, id}).execute();
//   CppSQLite3Query rows = SqlStatement(db, "select * from items where orderid=?", {id}).query();
//   while (!rows.IsEof()) { ...; rows.MoveNext(); }
//
// Stepping follows the connection's SqlRetryPolicy: a busy or locked file is
// tried again within its bounds; any other result is final at once.
//
// The compiled statement comes from the connection's cache when one of the
// same text is kept, and goes back there afterwards. A kept statement that
// fails on its first step is compiled afresh and run once more, so a changed
// schema gives the compiler's own error, as a fresh statement would.
class SqlStatement {
public:
    // Compiles the text; throws CppSQLite3Exception when it does not compile
    // or the connection is closed.
    SqlStatement(CppSQLite3DB& db, const QString& sql);
    SqlStatement(CppSQLite3DB& db, const QString& sql, std::initializer_list<SqlValue> values);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Binds the next placeholder (first call: the first "?").
    SqlStatement& bind(const SqlValue& value);
    // Binds placeholder number index, counted from 1.
    SqlStatement& bind(int index, const SqlValue& value);

    // Runs a command. False when it failed or stayed busy past the bounds: the
    // command is dropped and the log names its code and SQLite's message.
    bool execute();
    // Runs a query: a cursor on its first row, or at end when there is none.
    // Throws when the query fails or stays busy past the bounds.
    CppSQLite3Query query();
    // The first column of the first row read as a decimal integer (leading
    // digits; 0 for none or NULL). Throws 1000 "Invalid scalar query" for no
    // row or no column.
    int scalar();

    // Rows changed by the last execute().
    int changes() const { return m_changes; }

private:
    struct Outcome;
    Outcome run();
    SqlStepResult firstStep();
    void bindValue(int index, const SqlValue& value);

    CppSQLite3DB& m_db;
    QString m_sql;
    sqlite3_stmt* m_statement = nullptr;
    int m_next = 1;
    int m_changes = 0;
    bool m_kept = false;
    std::vector<SqlValue> m_values; // as bound, for compiling afresh
};
