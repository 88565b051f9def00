#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

// The calls a stand-in heard, one readable line each; safe to write from
// several threads while a test reads.
class CallLog {
public:
    void Record(const QString& call)
    {
        std::lock_guard lock(m_lock);
        m_calls << call;
    }
    QStringList Calls() const
    {
        std::lock_guard lock(m_lock);
        return m_calls;
    }
    // The calls' names alone, for sequence checks.
    QStringList CallNames() const
    {
        QStringList names;
        for (const QString& call : Calls())
            names << call.left(call.indexOf(QLatin1Char('(')));
        return names;
    }
    bool Heard(const QString& call) const { return Calls().contains(call); }
    void ClearCalls()
    {
        std::lock_guard lock(m_lock);
        m_calls.clear();
    }

private:
    mutable std::mutex m_lock;
    QStringList m_calls;
};
