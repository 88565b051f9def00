/*
 * Steps a statement, sorts its result code and limits the waiting for a busy file.
 * StatementDeadline sets an end time per thread; the caller's retry loop reads it through Expired
 * and SQLite's busy handler through WaitWhileBusy, so both draw on one allowance.
 */
#include "orderdb/SqlStep.h"

#include "common/Clock.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

// Steady milliseconds by Clock; no deadline while no statement runs.
constexpr qint64 kNoDeadline = std::numeric_limits<qint64>::min();
thread_local qint64 t_deadline = kNoDeadline;
thread_local qint64 t_episodeEnd = 0;

// Holds the connection's own mutex for a scope. That mutex is recursive, so sqlite3_step can enter
// it again inside; for a null mutex SQLite makes enter and leave do nothing.
class ConnectionMutex {
public:
    explicit ConnectionMutex(sqlite3* db) : m_mutex(db ? sqlite3_db_mutex(db) : nullptr)
    {
        sqlite3_mutex_enter(m_mutex);
    }
    ~ConnectionMutex() { sqlite3_mutex_leave(m_mutex); }
    ConnectionMutex(const ConnectionMutex&) = delete;
    ConnectionMutex& operator=(const ConnectionMutex&) = delete;

private:
    sqlite3_mutex* m_mutex;
};

} // namespace

StepOutcome ClassifyStep(int result)
{
    switch (result & 0xff) {
    case SQLITE_ROW:
        return StepOutcome::Row;
    case SQLITE_DONE:
        return StepOutcome::Done;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_SCHEMA:
        return StepOutcome::Retry;
    default:
        return StepOutcome::Fail;
    }
}

QString ConnectionMessage(sqlite3* db)
{
    if (!db)
        return {};
    const auto* text = static_cast<const char16_t*>(sqlite3_errmsg16(db));
    return text ? QString::fromUtf16(text) : QString();
}

SqlStepResult StepStatement(sqlite3* db, sqlite3_stmt* statement)
{
    ConnectionMutex lock(db);
    SqlStepResult result;
    result.code = sqlite3_step(statement);
    if (result.code == SQLITE_DONE || result.code == SQLITE_ROW)
        result.changes = sqlite3_changes(db);
    else
        result.message = ConnectionMessage(db);
    return result;
}

int WaitWhileBusy(void* policy, int count)
{
    const auto& retry = *static_cast<const SqlRetryPolicy*>(policy);
    Clock& clock = Clock::current();
    const qint64 now = clock.steadyMsecs();
    // SQLite counts from 0 for each new wait on a lock, so the first call fixes the end: the
    // running statement's deadline, or the full wait from now when there is none.
    if (count == 0)
        t_episodeEnd = t_deadline != kNoDeadline ? t_deadline : now + retry.totalWait.count();
    if (now >= t_episodeEnd)
        return 0;
    // At least 1 ms, so a clock that only moves by sleeping still gets there.
    const auto left = std::chrono::milliseconds(t_episodeEnd - now);
    // With a pause of 10 ms and 4 ms left it sleeps 4. The check above leaves at least 1 ms, which
    // keeps the clamp's bounds in order.
    clock.sleep(std::clamp(retry.pause, std::chrono::milliseconds(1), left));
    // Nonzero tells SQLite to try the lock again; 0 makes it give up.
    return 1;
}

StatementDeadline::StatementDeadline(const SqlRetryPolicy& policy) : m_previous(t_deadline)
{
    t_deadline = Clock::current().steadyMsecs() + policy.totalWait.count();
}

StatementDeadline::~StatementDeadline()
{
    t_deadline = m_previous;
}

bool StatementDeadline::Expired() const
{
    return Clock::current().steadyMsecs() >= t_deadline;
}
