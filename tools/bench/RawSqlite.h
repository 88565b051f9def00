#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The reference side of the benchmark: SQLite used directly, one connection
// and prepared statements, nothing in between.
class RawSqlite {
public:
    RawSqlite() = default;
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    // Opens the file with the order database's journal and cache settings
    // (WAL, synchronous NORMAL, 32 MB of page cache).
    bool Open(const QString& path);
    bool Execute(const char* sql);
    // Null (reported on stderr) when the text does not prepare.
    sqlite3_stmt* Prepare(const char* sql);
    int Count(const char* sql);

    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// A prepared statement, finalized when it goes.
class RawStatement {
public:
    RawStatement(RawSqlite& db, const char* sql) : m_statement(db.Prepare(sql)) {}
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    bool IsValid() const { return m_statement != nullptr; }
    // Texts are bound without a copy: they must outlive the step.
    void BindText(int index, const QByteArray& text);
    void BindInt(int index, int value);
    // True for a row, false when done (an error is reported on stderr).
    bool StepRow();
    // Runs a statement that returns no row and resets it; false on error.
    bool Run();
    void Reset();
    // Column text as UTF-8, empty for NULL.
    QByteArray Text(int column) const;
    int Columns() const;

private:
    sqlite3_stmt* m_statement;
};
