#pragma once

#include "orderdb/SqlRetryPolicy.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One step's result with the connection's message taken at the same moment,
// so another thread's statement cannot replace the message in between.
struct SqlStepResult {
    int code = 0;
    QString message;
    int changes = 0;
};

SqlStepResult StepStatement(sqlite3* db, sqlite3_stmt* statement);
QString ConnectionMessage(sqlite3* db);

// SQLite's busy handler for our connections: waits through Clock in pauses
// and gives up when the running statement's deadline has passed. The
// argument is the connection's SqlRetryPolicy.
int WaitWhileBusy(void* policy, int count);

// The deadline of one statement on the calling thread, covering all of its
// attempts and SQLite's own busy waiting. Nests: an inner statement gets its
// own deadline and the outer one comes back afterwards.
class StatementDeadline {
public:
    explicit StatementDeadline(const SqlRetryPolicy& policy);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline&) = delete;
    StatementDeadline& operator=(const StatementDeadline&) = delete;

    bool Expired() const;

private:
    qint64 m_previous;
};
