/*
 * Checks the SQLite wrapper against a real file in a temporary directory: error codes and texts,
 * bound values, column reads, cursor moves and waiting on a locked file. The fixture opens the
 * database and creates table t, and a fake clock replaces real waiting, so a retry shows up as a
 * recorded pause. Lock tests put a second, direct connection into an exclusive transaction and
 * compare the sum of the pauses with the policy's limit. Two clocks derived from the fake one step
 * in during a wait, one freeing the file and the other shifting the wall time.
 */
#include "FakeClock.h"
#include "LogText.h"
#include "SqliteScript.h"
#include "TempDirTest.h"

#include "orderdb/CppSQLite3DB.h"
#include "orderdb/CppSQLite3Exception.h"
#include "orderdb/SqlStatement.h"

#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

class SqlLayerTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        db.Open(path(QStringLiteral("test.db")));
        db.ExecuteCommand(QStringLiteral("create table t(id integer primary key, name text, qty float, n int)"));
    }
    void TearDown() override
    {
        // The connection is closed before the base class tears down the directory that holds its
        // file.
        db.Close();
        TempDirTest::TearDown();
    }

    int count() { return db.ExecuteScalar(QStringLiteral("select count(*) from t")); }

    // A bound of 300 ms, and another connection holding the file for writing
    // until it commits.
    SqlRetryPolicy holdFileBusy()
    {
        SqlRetryPolicy policy;
        policy.totalWait = std::chrono::milliseconds(300);
        db.SetRetryPolicy(policy);
        busyHolder = std::make_unique<SqliteFile>(path(QStringLiteral("test.db")));
        // Replaces the long timeout set by the SqliteFile constructor: if the holder cannot get
        // its lock, it fails at once.
        sqlite3_busy_timeout(busyHolder->handle(), 0);
        EXPECT_TRUE(busyHolder->run(QStringLiteral("BEGIN EXCLUSIVE; insert into t(name) values('other');")));
        // Handed back so that a caller can work out its upper limit from the pause length.
        return policy;
    }
    static qint64 TotalPause(const FakeClock& paused)
    {
        qint64 total = 0;
        for (auto pause : paused.sleeps())
            total += pause.count();
        return total;
    }

    // Declared before scopedClock, which refers to it, and before db, so that both are destroyed
    // while the clock still exists.
    FakeClock clock;
    ScopedClock scopedClock{clock};
    CppSQLite3DB db;
    std::unique_ptr<SqliteFile> busyHolder;
};

// Expects the callable to throw exactly this code and message text.
void ExpectThrows(const std::function<void()>& call, int code, const QString& message)
{
    try {
        call();
        ADD_FAILURE() << "no exception, expected " << message.toStdString();
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.GetErrorCode(), code);
        EXPECT_EQ(e.GetErrorMessage(), message);
    }
}

} // namespace

TEST(SqlExceptionTest, CodeNamesAndTexts)
{
    // 26, 99 and -1 have no name of their own, whereas 100, 101 and the wrapper's own code 1000
    // do, so the named codes are not one unbroken range.
    const struct {
        int code;
        const char* name;
    } cases[] = {{0, "SQLITE_OK"},       {5, "SQLITE_BUSY"},      {19, "SQLITE_CONSTRAINT"},
                 {25, "SQLITE_RANGE"},   {26, "UNKNOWN_ERROR"},   {99, "UNKNOWN_ERROR"},
                 {-1, "UNKNOWN_ERROR"},  {100, "SQLITE_ROW"},     {101, "SQLITE_DONE"},
                 {1000, "CPPSQLITE_ERROR"}};
    for (const auto& c : cases)
        EXPECT_EQ(CppSQLite3Exception::GetCodeName(c.code), QLatin1String(c.name)) << c.code;

    const CppSQLite3Exception error(1000, QStringLiteral("Database not open"));
    EXPECT_EQ(error.GetErrorMessage(), QStringLiteral("CPPSQLITE_ERROR[1000]: Database not open"));
    const CppSQLite3Exception copy = error;
    EXPECT_EQ(copy.GetErrorMessage(), error.GetErrorMessage());
    EXPECT_STREQ(copy.what(), "CPPSQLITE_ERROR[1000]: Database not open");
    // Without a text the prefix stays complete, including the colon and the blank after it.
    EXPECT_EQ(CppSQLite3Exception(19, QString()).GetErrorMessage(), QStringLiteral("SQLITE_CONSTRAINT[19]: "));
}

TEST(SqlClosedTest, EveryStatementNeedsAnOpenConnection)
{
    CppSQLite3DB db;
    const QString closed = QStringLiteral("CPPSQLITE_ERROR[1000]: Database not open");
    ExpectThrows([&] { db.ExecuteCommand(QStringLiteral("select 1")); }, 1000, closed);
    ExpectThrows([&] { db.ExecuteQuery(QStringLiteral("select 1")); }, 1000, closed);
    ExpectThrows([&] { db.ExecuteScalar(QStringLiteral("select 1")); }, 1000, closed);
    // Closing a connection that was never opened is allowed, unlike running a statement on it.
    EXPECT_NO_THROW(db.Close());
}

TEST_F(SqlLayerTest, ConstraintFailureIsFinalAfterOneAttempt)
{
    ASSERT_EQ(db.ExecuteCommand(QStringLiteral("insert into t(id, name) values(1, 'a')")), 1);
    // Id 1 is already taken, so this insert breaks the primary key. Waiting cannot cure that,
    // hence false after one attempt and no recorded pause.
    SqlStatement insert(db, QStringLiteral("insert into t(id, name) values(?, ?)"), {1, QStringLiteral("b")});
    EXPECT_FALSE(insert.execute());
    EXPECT_TRUE(clock.sleeps().empty()) << "retried a constraint failure";
    EXPECT_EQ(db.ExecuteQuery(QStringLiteral("select name from t")).GetFieldText(0), QStringLiteral("a"));
    EXPECT_EQ(db.ExecuteCommand(QStringLiteral("insert into t(id) values(1)")), 0);
    // The dropped command is logged with its code and SQLite's message.
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Error:SQL command dropped: SQLITE_CONSTRAINT[")));
    EXPECT_TRUE(log.contains(QStringLiteral("UNIQUE constraint failed: t.id"))) << log.toStdString();
}

TEST_F(SqlLayerTest, CommandYieldingRowsRunsOnce)
{
    // The returning clause makes the insert yield a row before it is done. The command must still
    // report one change, and a second run would leave two rows in the table.
    EXPECT_EQ(db.ExecuteCommand(QStringLiteral("insert into t(name) values('x') returning id")), 1);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(clock.sleeps().empty());
}

// A statement that cannot be compiled throws, whereas one that fails on a constraint while running
// reports 0 or false.
TEST_F(SqlLayerTest, CompileErrorsThrowWithSqliteCode)
{
    try {
        db.ExecuteCommand(QStringLiteral("insert into missing values(1)"));
        FAIL() << "no exception";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.GetErrorCode(), SQLITE_ERROR);
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("SQLITE_ERROR[1]: no such table: missing"));
    }
    EXPECT_THROW(db.ExecuteQuery(QStringLiteral("select nothing from t")), CppSQLite3Exception);
}

TEST_F(SqlLayerTest, BoundValuesStoreExactly)
{
    // Quotes, a semicolon, a comment marker and non-ASCII letters would break or alter a statement
    // built by pasting text; as a bound value they must come back unchanged.
    const QString name = QStringLiteral("Joe's \"Grill\" ; drop table t; -- Größe 寿司");
    SqlStatement insert(db, QStringLiteral("insert into t(name, qty, n) values(?, ?, ?)"));
    insert.bind(name).bind(2.25).bind(nullptr);
    ASSERT_TRUE(insert.execute());
    EXPECT_EQ(insert.changes(), 1);
    ASSERT_TRUE(SqlStatement(db, QStringLiteral("insert into t(name, qty, n) values(?, ?, ?)"),
                             {QString(""), qint64(7), 5}).execute());

    // The SqlStatement is a temporary that is gone after this line, so the cursor has to keep the
    // compiled statement alive by itself.
    CppSQLite3Query rows =
        SqlStatement(db, QStringLiteral("select name, qty, n, typeof(name) from t order by id")).query();
    ASSERT_FALSE(rows.IsEof());
    EXPECT_EQ(rows.GetTextByName(QStringLiteral("name"), QString()), name);
    EXPECT_DOUBLE_EQ(rows.GetDoubleByName(QStringLiteral("qty"), 0), 2.25);
    EXPECT_EQ(rows.GetIntByName(QStringLiteral("n"), -9), -9);
    rows.MoveNext();
    ASSERT_FALSE(rows.IsEof());
    EXPECT_EQ(rows.GetText(3, QString()), QStringLiteral("text")) << "an empty text must not become NULL";
    // The float column stores the bound integer 7 as 7.0, which reads back as 7.
    EXPECT_EQ(rows.GetInt(1, 0), 7);
    rows.MoveNext();
    EXPECT_TRUE(rows.IsEof());

    // Two values for one placeholder are refused with an exception, not cut down to the first.
    EXPECT_THROW(SqlStatement(db, QStringLiteral("select ?"), {1, 2}), CppSQLite3Exception);
}

TEST_F(SqlLayerTest, NullColumnsGiveTheDefaults)
{
    db.ExecuteCommand(QStringLiteral("insert into t(id) values(1)"));
    CppSQLite3Query row = db.ExecuteQuery(QStringLiteral("select name, qty, n from t"));
    EXPECT_EQ(row.GetFieldType(0), SQLITE_NULL);
    // The defaults here differ from an empty text and from 0, so a NULL converted to its type's
    // zero value would be noticed.
    EXPECT_EQ(row.GetTextByName(QStringLiteral("name"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_DOUBLE_EQ(row.GetDoubleByName(QStringLiteral("qty"), 1.5), 1.5);
    EXPECT_EQ(row.GetIntByName(QStringLiteral("n"), 42), 42);
    EXPECT_EQ(row.GetInt(2, -1), -1);
}

TEST_F(SqlLayerTest, ColumnLookupErrors)
{
    db.ExecuteCommand(QStringLiteral("insert into t(id, name) values(1, 'a')"));
    CppSQLite3Query row = db.ExecuteQuery(QStringLiteral("select name from t"));
    const QString badName = QStringLiteral("CPPSQLITE_ERROR[1000]: Invalid field name requested");
    const QString badIndex = QStringLiteral("CPPSQLITE_ERROR[1000]: Invalid field index requested");
    // Names are matched with their case: "Name" is unknown although the column "name" exists.
    ExpectThrows([&] { row.FindFieldIndex(QStringLiteral("Name")); }, 1000, badName);
    ExpectThrows([&] { row.GetFieldText(1); }, 1000, badIndex);
    ExpectThrows([&] { row.GetFieldType(-1); }, 1000, badIndex);
    EXPECT_EQ(row.FindFieldIndex(QStringLiteral("name")), 0);
}

TEST_F(SqlLayerTest, ScalarAndTableExists)
{
    // The table is empty, so there is no row to take a value from; that throws, while a row
    // holding NULL gives 0 below.
    ExpectThrows([&] { db.ExecuteScalar(QStringLiteral("select id from t")); }, 1000,
                 QStringLiteral("CPPSQLITE_ERROR[1000]: Invalid scalar query"));
    // Leading blanks are skipped and reading stops at the first character that is not a digit: "
    // -42abc" gives -42, and "abc" gives 0.
    EXPECT_EQ(db.ExecuteScalar(QStringLiteral("select ' -42abc'")), -42);
    EXPECT_EQ(db.ExecuteScalar(QStringLiteral("select 'abc'")), 0);
    EXPECT_EQ(db.ExecuteScalar(QStringLiteral("select null")), 0);

    db.ExecuteCommand(QStringLiteral("create view v as select * from t"));
    EXPECT_TRUE(db.TableExists(QStringLiteral("t")));
    EXPECT_FALSE(db.TableExists(QStringLiteral("v")));
    // Pasted into the lookup's SQL, this name would make its condition true; it has to be compared
    // as a plain value.
    EXPECT_FALSE(db.TableExists(QStringLiteral("x' or '1'='1")));
}

TEST_F(SqlLayerTest, CursorMovesItsStatement)
{
    db.ExecuteCommand(QStringLiteral("insert into t(name) values('a')"));
    CppSQLite3Query source = db.ExecuteQuery(QStringLiteral("select name from t"));
    CppSQLite3Query target = db.ExecuteQuery(QStringLiteral("select id from t"));
    // The target gives up its own statement on id and takes over the one on name, so it reads "a"
    // and not 1. The source is left without a statement and throws on use.
    target = std::move(source);
    EXPECT_EQ(target.GetFieldText(0), QStringLiteral("a"));
    ExpectThrows([&] { source.IsEof(); }, 1000, QStringLiteral("CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"));
    CppSQLite3Query empty;
    EXPECT_THROW(empty.MoveNext(), CppSQLite3Exception);
}

// Another connection holds the file for writing: a statement waits within the
// bounds on the clock, then gives up; a query throws SQLITE_BUSY.
TEST_F(SqlLayerTest, BusyFileGivesUpAfterTheBound)
{
    const SqlRetryPolicy policy = holdFileBusy();

    EXPECT_EQ(db.ExecuteCommand(QStringLiteral("insert into t(name) values('mine')")), 0);
    const qint64 waited = TotalPause(clock);
    EXPECT_GE(waited, 300);
    // The wait may overrun the limit by at most two pauses: with a pause of 50 ms, the total would
    // have to lie between 300 and 400 ms.
    EXPECT_LE(waited, 300 + 2 * policy.pause.count());

    try {
        db.ExecuteQuery(QStringLiteral("insert into t(name) values('mine') returning id"));
        FAIL() << "no exception";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.GetErrorCode(), SQLITE_BUSY);
    }
    busyHolder->run(QStringLiteral("COMMIT"));
    // The one row is the holder's "other"; neither abandoned insert has left anything behind.
    EXPECT_EQ(count(), 1);
}

namespace {
// A clock whose pauses let the other connection finish after a few of them.
class ReleasingClock : public FakeClock {
public:
    std::function<void()> release;
    int pauses = 0;
    void sleep(std::chrono::milliseconds duration) override
    {
        FakeClock::sleep(duration);
        // The counter passes 5 once, so the release runs a single time however long the waiting
        // goes on.
        if (++pauses == 5 && release)
            release();
    }
};
} // namespace

TEST_F(SqlLayerTest, BusyFileIsRetriedUntilFree)
{
    ReleasingClock releasing;
    ScopedClock scoped(releasing);
    SqliteFile other(path(QStringLiteral("test.db")));
    ASSERT_TRUE(other.run(QStringLiteral("BEGIN EXCLUSIVE; insert into t(name) values('other');")));
    // Runs inside the pause of the waiting statement, on the same thread, so the next attempt
    // finds the file free.
    releasing.release = [&] { other.run(QStringLiteral("COMMIT")); };
    EXPECT_EQ(db.ExecuteCommand(QStringLiteral("insert into t(name) values('mine')")), 1);
    EXPECT_EQ(count(), 2);
}

namespace {
// A clock whose wall time is set off by the given seconds at its third pause,
// as when the system time is corrected while a statement waits.
class JumpingClock : public FakeClock {
public:
    explicit JumpingClock(qint64 jumpSeconds) : m_jumpSeconds(jumpSeconds) {}
    void sleep(std::chrono::milliseconds duration) override
    {
        // The pause is recorded before the wall time moves, so the sum of the pauses is not
        // affected by the jump.
        FakeClock::sleep(duration);
        if (++m_pauses == 3)
            set(now().addSecs(m_jumpSeconds));
    }

private:
    qint64 m_jumpSeconds;
    int m_pauses = 0;
};
} // namespace

TEST_F(SqlLayerTest, BusyRetryKeepsItsBoundWhenTheWallClockJumps)
{
    const SqlRetryPolicy policy = holdFileBusy();
    // A limit measured by wall time would fail both ways: an hour back would stretch the wait far
    // beyond 300 ms, and an hour forward would end it after the third pause.
    for (qint64 jump : {-3600, 3600}) {
        SCOPED_TRACE(jump);
        // A new clock for each jump starts with no recorded pauses, so the totals do not add up
        // across the two rounds.
        JumpingClock jumping(jump);
        ScopedClock scoped(jumping);
        EXPECT_EQ(db.ExecuteCommand(QStringLiteral("insert into t(name) values('mine')")), 0);
        EXPECT_GE(TotalPause(jumping), 300);
        EXPECT_LE(TotalPause(jumping), 300 + 2 * policy.pause.count());
    }
}
