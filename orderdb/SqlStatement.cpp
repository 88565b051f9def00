/*
 * Takes one SQL text from compiling to its result. The constructor takes a kept statement or
 * compiles one, bind fills the placeholders, and execute or query step it through run, which tries
 * again within the connection's policy. The destructor gives the statement back to the connection
 * unless query has passed it on to a cursor.
 */
#include "orderdb/SqlStatement.h"

#include "common/Clock.h"
#include "common/Log.h"
#include "common/TextHelpers.h"
#include "orderdb/CppSQLite3DB.h"
#include "orderdb/CppSQLite3Exception.h"
#include "orderdb/SqlStep.h"

#include <sqlite3.h>

#include <utility>

struct SqlStatement::Outcome {
    StepOutcome kind;
    SqlStepResult step;
};

SqlStatement::SqlStatement(CppSQLite3DB& db, const QString& sql)
    : m_db(db)
    , m_sql(sql)
{
    m_db.CheckOpen();
    m_statement = m_db.TakeStatement(sql);
    // Only a statement from the cache can be out of date, so this flag decides whether values are
    // recorded and whether a failed first step compiles again.
    m_kept = m_statement != nullptr;
    if (!m_statement)
        m_statement = m_db.Prepare(sql);
}

SqlStatement::SqlStatement(CppSQLite3DB& db, const QString& sql, std::initializer_list<SqlValue> values)
    : SqlStatement(db, sql)
{
    for (const SqlValue& value : values)
        bind(value);
}

SqlStatement::~SqlStatement()
{
    if (m_statement)
        m_db.ReturnStatement(m_sql, m_statement);
}

SqlStatement& SqlStatement::bind(const SqlValue& value)
{
    return bind(m_next, value);
}

SqlStatement& SqlStatement::bind(int index, const SqlValue& value)
{
    // An explicit index moves the counter too: after bind(3, x) the next bind(value) fills
    // placeholder 4.
    m_next = index + 1;
    if (!m_statement)
        throw CppSQLite3Exception(CppSQLite3Exception::kLayerError, QStringLiteral("Null Virtual Machine pointer"));
    bindValue(index, value);
    if (m_kept) {
        // Binding out of order leaves null entries between: number 3 bound first gives three
        // entries, the first two NULL, just as SQLite treats unbound placeholders.
        if (index > int(m_values.size()))
            m_values.resize(size_t(index));
        m_values[size_t(index - 1)] = value;
    }
    return *this;
}

void SqlStatement::bindValue(int index, const SqlValue& value)
{
    int result = SQLITE_OK;
    if (const auto* text = std::get_if<QString>(&value)) {
        // Empty texts stay texts, not NULL.
        static const char16_t empty = 0;
        const void* data = text->isNull() ? &empty : static_cast<const void*>(text->utf16());
        // The length is in bytes, so "abc" passes 6. SQLITE_TRANSIENT makes SQLite copy the text,
        // as the caller's value may be gone before the step.
        result = sqlite3_bind_text16(m_statement, index, data, int(text->size() * sizeof(char16_t)),
                                     SQLITE_TRANSIENT);
    } else if (const auto* number = std::get_if<int>(&value)) {
        result = sqlite3_bind_int(m_statement, index, *number);
    } else if (const auto* wide = std::get_if<qint64>(&value)) {
        result = sqlite3_bind_int64(m_statement, index, *wide);
    } else if (const auto* real = std::get_if<double>(&value)) {
        result = sqlite3_bind_double(m_statement, index, *real);
    } else {
        result = sqlite3_bind_null(m_statement, index);
    }
    if (result != SQLITE_OK)
        throw CppSQLite3Exception(result, ConnectionMessage(m_db.Handle()) + QStringLiteral(" in: ") + m_sql);
}

// A kept statement whose schema changed beyond what SQLite recompiles by
// itself is dropped and compiled afresh, through the path that reports
// compile errors.
SqlStepResult SqlStatement::firstStep()
{
    SqlStepResult step = StepStatement(m_db.Handle(), m_statement);
    if (!m_kept)
        return step;
    // Cleared before the result is looked at, so one object gets this second chance once; later
    // binds are no longer recorded.
    m_kept = false;
    // The low byte is the primary code: 261, an extended busy code, gives 5, SQLITE_BUSY, which is
    // left to the loop in run.
    const int code = step.code & 0xff;
    if (code != SQLITE_SCHEMA && code != SQLITE_ERROR)
        return step;
    // The member is null before Prepare runs; if that throws, the destructor does not give a
    // finalized statement back.
    sqlite3_finalize(std::exchange(m_statement, nullptr));
    m_statement = m_db.Prepare(m_sql);
    for (size_t i = 0; i < m_values.size(); ++i)
        bindValue(int(i + 1), m_values[i]);
    m_values.clear();
    return StepStatement(m_db.Handle(), m_statement);
}

SqlStatement::Outcome SqlStatement::run()
{
    m_db.CheckOpen();
    const SqlRetryPolicy policy = m_db.GetRetryPolicy();
    // One deadline spans all attempts, and the busy handler inside each step reads the same one.
    StatementDeadline deadline(policy);
    for (int attempt = 1;; ++attempt) {
        Outcome outcome{StepOutcome::Done,
                        attempt == 1 ? firstStep() : StepStatement(m_db.Handle(), m_statement)};
        outcome.kind = ClassifyStep(outcome.step.code);
        if (outcome.kind != StepOutcome::Retry || attempt >= policy.maxAttempts || deadline.Expired())
            return outcome;
        // The step starts over from the beginning; a reset keeps the bound values.
        sqlite3_reset(m_statement);
        Clock::current().sleep(policy.pause);
    }
}

bool SqlStatement::execute()
{
    if (!m_statement)
        return true; // nothing but blanks or a comment
    const Outcome outcome = run();
    // Ends the statement's hold on the file at once; code, message and change count are already
    // copied into the outcome.
    sqlite3_reset(m_statement);
    // A command that yields a row counts as run, though its further rows are not stepped through.
    if (outcome.kind == StepOutcome::Row || outcome.kind == StepOutcome::Done) {
        m_changes = outcome.step.changes;
        return true;
    }
    m_changes = 0;
    theLog.WriteError(QStringLiteral("SQL command dropped: %1[%2] %3 in: %4")
                          .arg(CppSQLite3Exception::GetCodeName(outcome.step.code & 0xff))
                          .arg(outcome.step.code)
                          .arg(outcome.step.message, m_sql));
    return false;
}

CppSQLite3Query SqlStatement::query()
{
    if (!m_statement)
        return {};
    const Outcome outcome = run();
    if (outcome.kind != StepOutcome::Row && outcome.kind != StepOutcome::Done)
        throw CppSQLite3Exception(outcome.step.code & 0xff, outcome.step.message);
    // The cursor takes the statement over, so the destructor finds null and gives nothing back.
    // When the throw above is taken, the statement is still held here and goes back normally.
    sqlite3_stmt* statement = std::exchange(m_statement, nullptr);
    return CppSQLite3Query(m_db, m_sql, statement, outcome.kind == StepOutcome::Done);
}

int SqlStatement::scalar()
{
    CppSQLite3Query rows = query();
    if (!rows.HasStatement() || rows.IsEof() || rows.GetFieldCount() < 1)
        throw CppSQLite3Exception(CppSQLite3Exception::kLayerError, QStringLiteral("Invalid scalar query"));
    return LeadingInt(rows.GetFieldText(0));
}

