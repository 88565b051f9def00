#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

#include <sqlite3.h>

// The text of every statement a connection runs while it lives, as the
// code wrote it (parameters unbound), from whichever thread runs it.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3* db) : m_db(db)
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::Ran, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    QStringList Statements() const
    {
        std::lock_guard lock(m_mutex);
        return m_statements;
    }
    // How many of them begin so.
    int Count(const QString& start) const
    {
        std::lock_guard lock(m_mutex);
        int count = 0;
        for (const QString& statement : m_statements)
            count += statement.startsWith(start) ? 1 : 0;
        return count;
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_statements.clear();
    }

private:
    static int Ran(unsigned, void* self, void* statement, void*)
    {
        auto& trace = *static_cast<StatementTrace*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        std::lock_guard lock(trace.m_mutex);
        trace.m_statements << QString::fromUtf8(sql ? sql : "");
        return 0;
    }

    sqlite3* m_db;
    mutable std::mutex m_mutex;
    QStringList m_statements;
};
