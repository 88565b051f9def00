/*
 * Exercises CBackupDB on real SQLite files in a temporary directory, from creating the schema
 * through statements, savepoints and compacting to files that are damaged or cannot be opened.
 * Results are often checked through a second connection, SqliteFile, or through the raw bytes of
 * the file, so that the check does not rest on the class under test. The fixture puts in a fake
 * clock and a recording notifier, which makes waiting times and messages to the user something a
 * test can assert. Where a test uses inner blocks, they end one connection before the next step
 * looks at the file.
 */
#include "FakeClock.h"
#include "LogText.h"
#include "RecordingNotifier.h"
#include "SqliteScript.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include "orderdb/BackupDB.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QDir>

#include <sqlite3.h>
#include <stdexcept>
#include <utility>

namespace {

class BackupDBTest : public TempDirTest {
protected:
    QString dbPath() const { return path(QStringLiteral("backup.db")); }
    // Takes a name inside the test directory, while dbPath() gives the full path. Equal hashes
    // before and after an Open show that it wrote nothing to the main file.
    QByteArray hashOf(const QString& name) const
    {
        return QCryptographicHash::hash(readFile(name), QCryptographicHash::Sha256);
    }

    // The declaration order matters: each scoped member is built from the object declared just
    // before it, and members are destroyed in reverse, so the scope ends before the object it
    // refers to.
    FakeClock clock;
    ScopedClock scopedClock{clock};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{notifier};
};

} // namespace

TEST_F(BackupDBTest, MissingFileIsCreatedWithTheWholeSchema)
{
    {
        // The block ends this object before SqliteFile opens the file, so the checks below see
        // what was stored and not what this connection holds.
        CBackupDB db;
        ASSERT_TRUE(db.Open(dbPath()));
        EXPECT_TRUE(db.IsOpen());
        // NORMAL (1): synchronous off could lose the file in a power cut.
        EXPECT_EQ(db.Scalar(QStringLiteral("PRAGMA synchronous")), 1);
    }
    SqliteFile file(dbPath());
    // The column counts are checked one by one, and the names also build the expected table list,
    // so a table added to the schema without an entry here fails the comparison of names.
    const struct {
        const char* table;
        int columns;
    } tables[] = {{"dbversion", 1},  {"itemscnt", 6},   {"cndmtscnt", 5},     {"orders", 22},
                  {"items", 18},     {"condiments", 15}, {"st_orders", 23},   {"st_items", 19},
                  {"st_condiments", 17}, {"f_items", 13}, {"f_sumname", 4},   {"f_itemcard", 5},
                  {"f_category", 12}, {"f_orders", 204}, {"f_typests", 203}};
    QStringList expected;
    for (const auto& t : tables) {
        expected << QLatin1String(t.table);
        const QString sql = QStringLiteral("select count(*) from pragma_table_info('%1')").arg(QLatin1String(t.table));
        EXPECT_EQ(file.select(sql), QStringList{QString::number(t.columns)}) << t.table;
    }
    // The query sorts by name as well. The names are lower case ASCII with underscores, which Qt
    // and SQLite put in the same order.
    expected.sort();
    EXPECT_EQ(file.select(QStringLiteral(
                  "select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name")),
              expected);
    // Names starting with sqlite_ are not filtered out here, so an automatic index made by a
    // UNIQUE constraint would appear in the list and fail the test.
    EXPECT_EQ(file.select(QStringLiteral("select name from sqlite_master where type='index' order by name")),
              (QStringList{"con_orderid", "orderid", "orders_orderid", "rv_cndmtscnt_station", "rv_condiments_station",
                           "rv_f_items_name", "rv_items_item", "rv_items_station", "rv_itemscnt_station",
                           "rv_orders_key", "rv_st_orders_served_finish", "rv_st_orders_served_station", "rv_st_orders_start",
                           "rv_st_orders_station",
                           "st_orderid"}));
    EXPECT_EQ(file.select(QStringLiteral("select ver from dbversion")), QStringList{"2.5.4.27"});
    // The three seeded rows are compared as text with the columns joined by a bar. vx0, vx117 and
    // vx199 are samples, and the count below covers vx57.
    EXPECT_EQ(file.select(QStringLiteral("select ordty, def, vx0, vx117, vx199 from f_typests order by rowid")),
              (QStringList{"0|0|-1|-1|-1", "1|0|-1|-1|-1", "2|0|-1|-1|-1"}));
    EXPECT_EQ(file.select(QStringLiteral("select count(*) from f_typests where vx57 <> -1")), QStringList{"0"});
    // WAL mode is stored in the file itself, so this other connection reports it without having
    // set it.
    EXPECT_EQ(file.select(QStringLiteral("PRAGMA journal_mode")), QStringList{"wal"});
    EXPECT_TRUE(notifier.messages().isEmpty());
}

TEST_F(BackupDBTest, CommandLineToolReadsTheFile)
{
    // findExecutable gives an empty string when the tool is not on the search path; the test is
    // then skipped, not failed.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        GTEST_SKIP() << "sqlite3 command-line tool not installed";
    {
        CBackupDB db;
        ASSERT_TRUE(db.Open(dbPath()));
    }
    QProcess process;
    // The arguments go to the process without a shell, so the two statements with their spaces and
    // semicolon arrive as one argument.
    process.start(tool, {dbPath(), QStringLiteral("select ver from dbversion; pragma integrity_check;")});
    ASSERT_TRUE(process.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(process.exitCode(), 0);
    // The output ends with a newline, and skipping empty parts drops the empty string after it.
    // integrity_check prints the single row "ok" when it finds no fault.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"2.5.4.27", "ok"}));
}

TEST_F(BackupDBTest, CurrentFileIsLeftAsItIs)
{
    {
        CBackupDB db;
        ASSERT_TRUE(db.Open(dbPath()));
        // The dropped table is the marker: if the second Open built or converted the schema again,
        // f_orders would be back. The version row stays, so the file still counts as current.
        db.ExecuteSql(QStringLiteral("drop table f_orders"));
    }
    // The hash must wait until the first connection is gone. In WAL mode a change may stand in the
    // -wal file until a checkpoint brings it into the main file, and closing the last connection
    // does that.
    const QByteArray before = hashOf(QStringLiteral("backup.db"));
    {
        CBackupDB db;
        ASSERT_TRUE(db.Open(dbPath()));
        EXPECT_FALSE(db.Database().TableExists(QStringLiteral("f_orders")));
        // Still three rows: the seed rows are not inserted a second time.
        EXPECT_EQ(db.Scalar(QStringLiteral("select count(*) from f_typests")), 3);
    }
    EXPECT_EQ(hashOf(QStringLiteral("backup.db")), before);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("backup.dbold"))));
}

// A file of an older build has only the fixed indexes: opening adds the
// lookup indexes and nothing else, and the file stays readable as it was.
TEST_F(BackupDBTest, ExistingFileGainsTheLookupIndexes)
{
    {
        CBackupDB db;
        ASSERT_TRUE(db.Open(dbPath()));
    }
    {
        SqliteFile file(dbPath());
        // The names are read into a list before the first drop. SQLite refuses to drop an index
        // while a select on the same connection is still running.
        for (const QString& name : file.select(QStringLiteral("select name from sqlite_master where type='index' "
                                                              "and name like 'rv_%'")))
            ASSERT_TRUE(file.run(QStringLiteral("drop index %1").arg(name)));
    }
    {
        CBackupDB db;
        ASSERT_TRUE(db.Open(dbPath()));
    }
    SqliteFile file(dbPath());
    // Eleven is the number of rv_ names in the index list of the schema test above; a new lookup
    // index changes both places.
    EXPECT_EQ(file.select(QStringLiteral("select count(*) from sqlite_master where type='index' and name like 'rv_%'")),
              QStringList{"11"});
    EXPECT_EQ(file.select(QStringLiteral("select ver from dbversion")), QStringList{"2.5.4.27"});
    EXPECT_EQ(file.select(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("backup.dbold"))));
}

TEST_F(BackupDBTest, SharedStatementHelpers)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    // Station 3 is inserted twice with the same order ID, which the table accepts, so the count
    // below is 2. The quote in the ID goes in as a bound value and needs no escaping.
    for (int station : {3, 3, 4})
        db.ExecuteSql(QStringLiteral("insert into orders(station, user, orderid) values(?, 0, ?)"),
                      {station, QStringLiteral("O'1")});
    EXPECT_EQ(db.Scalar(QStringLiteral("select count(*) from orders where station=?"), {3}), 2);
    // The user is part of the match: the rows were stored with user 0, so asking for user 1 finds
    // nothing.
    EXPECT_TRUE(db.OrderExists(4, 0, QStringLiteral("O'1")));
    EXPECT_FALSE(db.OrderExists(4, 1, QStringLiteral("O'1")));
    // Every single quote is doubled on its own: one becomes two, and the pair after b becomes
    // four.
    EXPECT_EQ(CBackupDB::EscapeQuotes(QStringLiteral("a'b''")), QStringLiteral("a''b''''"));
    EXPECT_EQ(CBackupDB::FormatDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("2026-01-02 03:04:05"));

    // 2.75 has an exact binary form, so the way from double through the file to float loses
    // nothing.
    db.ExecuteSql(QStringLiteral("insert into f_items(name, ptm) values('a', ?)"), {2.75});
    CppSQLite3Query row = db.Query(QStringLiteral("select ptm from f_items where name=?"), {QStringLiteral("a")});
    EXPECT_FLOAT_EQ(CBackupDB::GetFloatField(row, QStringLiteral("ptm"), 0), 2.75f);
    // There is one row, so this moves past the end, and from there the field helper answers with
    // the default passed in.
    row.MoveNext();
    EXPECT_FLOAT_EQ(CBackupDB::GetFloatField(row, QStringLiteral("ptm"), 4), 4.0f) << "end of rows gives the default";
}

TEST_F(BackupDBTest, SavepointsNestAndRelease)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    EXPECT_TRUE(db.BeginTransaction());
    // The name and the number together identify the savepoint, so the release below must repeat
    // both.
    EXPECT_TRUE(db.BeginSavepoint(QStringLiteral("delitm"), 7));
    EXPECT_TRUE(db.ExecuteSql(QStringLiteral("insert into orders(station, orderid) values(1, 'A')")));
    EXPECT_TRUE(db.ReleaseSavepoint(QStringLiteral("delitm"), 7));
    // SQLite leaves autocommit mode when a savepoint is opened outside a transaction and returns
    // to it when the outermost one is released. Releasing the inner one merges its changes into
    // the outer one and commits nothing.
    EXPECT_FALSE(sqlite3_get_autocommit(db.Database().Handle())) << "the outer savepoint is still open";
    EXPECT_TRUE(db.CommitTransaction());
    EXPECT_TRUE(sqlite3_get_autocommit(db.Database().Handle()));
    // A second connection sees the row only after a real commit, which the flag on the first
    // connection would not prove alone.
    SqliteFile other(dbPath());
    EXPECT_EQ(other.select(QStringLiteral("select orderid from orders")), QStringList{"A"});

    EXPECT_FALSE(db.CommitTransaction()) << "no savepoint open";
    db.Close();
    EXPECT_FALSE(db.BeginTransaction());
    EXPECT_FALSE(db.CommitTransaction());
}

TEST_F(BackupDBTest, SavepointNamesArePlainIdentifiersOnly)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    // The name has to stand in the SQL text, since SQLite cannot bind an identifier as a
    // parameter. The cases are an empty name, a leading digit, a dash, a space, a second
    // statement, a letter outside ASCII and a percent sign.
    for (const char* name : {"", "7up", "a-b", "a b", "x_1; drop table orders", "sp\u00e4", "a%1"}) {
        const QString text = QString::fromUtf8(name);
        EXPECT_FALSE(db.BeginSavepoint(text, 1)) << name;
        EXPECT_FALSE(db.ReleaseSavepoint(text, 1)) << name;
        EXPECT_TRUE(LogText().contains(QStringLiteral("Error:savepoint refused, the name is no plain identifier: ") + text))
            << name;
    }
    EXPECT_TRUE(sqlite3_get_autocommit(db.Database().Handle())) << "a refused name opened a savepoint";
    EXPECT_TRUE(db.Database().TableExists(QStringLiteral("orders")));
    // The accepted forms: a lone underscore, letters mixed with digits and underscore, and a digit
    // after the first letter.
    for (const char* name : {"_", "Trsact_2", "z9"}) {
        EXPECT_TRUE(db.BeginSavepoint(QString::fromLatin1(name), 3)) << name;
        EXPECT_TRUE(db.ReleaseSavepoint(QString::fromLatin1(name), 3)) << name;
    }
}

// The shared statements answer every failure with their documented value and
// an "Error:" line; none of them throws.
TEST_F(BackupDBTest, FailedStatementsAnswerWithoutThrowing)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    const QString noTable = QStringLiteral("select * from missing");
    EXPECT_FALSE(db.ExecuteSql(QStringLiteral("insert into missing values(?)"), {1}));
    EXPECT_TRUE(db.Query(noTable).IsEof());
    // Scalar gives 0 for a failed statement and also for a result without rows, so a caller cannot
    // tell either from a stored 0; the log line marks the failure.
    EXPECT_EQ(db.Scalar(noTable), 0);
    EXPECT_EQ(db.Scalar(QStringLiteral("select orderid from orders")), 0) << "no row";
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:SQL statement failed: SQLITE_ERROR[1]: no such table: missing in: ")
                                   + noTable));

    db.Close();
    EXPECT_FALSE(db.ExecuteSql(QStringLiteral("delete from orders")));
    // On a closed database Query still returns a usable object: it is at its end, has no columns,
    // and the field helpers give their default.
    CppSQLite3Query rows = db.Query(QStringLiteral("select * from orders"));
    EXPECT_TRUE(rows.IsEof());
    EXPECT_EQ(rows.GetFieldCount(), 0);
    EXPECT_EQ(CBackupDB::GetTextField(rows, QStringLiteral("orderid"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(db.Scalar(QStringLiteral("select count(*) from orders")), 0);
    EXPECT_FALSE(db.OrderExists(1, 0, QStringLiteral("A")));
    EXPECT_TRUE(LogText().contains(
        QStringLiteral("Error:SQL statement failed: CPPSQLITE_ERROR[1000]: Database not open in: delete from orders")));
}

// Another connection holds the file for writing past the retry bound: the
// statements give up after the bound, measured on the injected clock.
TEST_F(BackupDBTest, BusyFileGivesTheFailureAfterTheBound)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    // The limits come from the policy in force, so the test still holds when the retry times are
    // changed.
    const qint64 bound = db.Database().GetRetryPolicy().totalWait.count();
    const qint64 pause = db.Database().GetRetryPolicy().pause.count();
    SqliteFile other(dbPath());
    // With no busy timeout this connection fails at once on a lock and does not wait in real time.
    sqlite3_busy_timeout(other.handle(), 0);
    // In WAL mode an exclusive transaction blocks other writers but not readers, so both
    // statements tried below have to be writes.
    ASSERT_TRUE(other.run(QStringLiteral("BEGIN EXCLUSIVE; insert into orders(station, orderid) values(9, 'other');")));

    const auto waited = [&](const auto& statement) {
        const auto start = clock.steadyNow();
        statement();
        return (clock.steadyNow() - start).count();
    };
    const qint64 queryWait = waited([&] {
        CppSQLite3Query rows =
            db.Query(QStringLiteral("insert into orders(station, orderid) values(1, 'mine') returning orderid"));
        EXPECT_TRUE(rows.IsEof());
    });
    EXPECT_GE(queryWait, bound);
    // Waiting goes on in pauses, so the end may overshoot the bound. With a bound of 100 and a
    // pause of 30, four pauses make 120, within the 160 accepted here.
    EXPECT_LE(queryWait, bound + 2 * pause);
    const qint64 commandWait =
        waited([&] { EXPECT_FALSE(db.ExecuteSql(QStringLiteral("delete from orders where station=9"))); });
    EXPECT_GE(commandWait, bound);
    EXPECT_LE(commandWait, bound + 2 * pause);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:SQL statement failed: SQLITE_BUSY[5]")));

    ASSERT_TRUE(other.run(QStringLiteral("COMMIT")));
    // The one row is the other connection's: the insert of 'mine' was not carried out late, and
    // the delete for station 9 did not run.
    EXPECT_EQ(db.Scalar(QStringLiteral("select count(*) from orders")), 1);
}

// A clock that fails once, as any call below the statement layer might.
class FailingClock : public FakeClock {
public:
    std::chrono::milliseconds steadyNow() const override
    {
        // std::exchange returns the old value and stores false, so the first call throws and later
        // calls answer as the base class does.
        if (std::exchange(m_fail, false))
            throw std::runtime_error("clock failed");
        return FakeClock::steadyNow();
    }

private:
    // Mutable because steadyNow() is const and still has to note that it has failed.
    mutable bool m_fail = true;
};

TEST_F(BackupDBTest, BeginTransactionCatchesEveryFailure)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    {
        // The database was opened before this clock is put in, so its single failure is left for
        // BeginTransaction.
        FailingClock failing;
        ScopedClock scope(failing);
        EXPECT_FALSE(db.BeginTransaction());
    }
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:begin transaction: clock failed")));
    // Autocommit is still on, so the failed begin left no savepoint behind that would swallow
    // later writes.
    EXPECT_TRUE(sqlite3_get_autocommit(db.Database().Handle()));
}

TEST_F(BackupDBTest, CompactHonoursTheThreshold)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    db.BeginTransaction();
    // The rows hold 160,000 characters of premod text, enough to fill many pages; deleting them
    // puts pages on the free list, which the next assertion makes sure of.
    for (int i = 0; i < 400; ++i)
        db.ExecuteSql(QStringLiteral("insert into items(station, premod) values(?, ?)"), {i, QString(400, u'x')});
    db.CommitTransaction();
    db.ExecuteSql(QStringLiteral("delete from items"));
    auto freePages = [&] { return db.Scalar(QStringLiteral("PRAGMA freelist_count")); };
    ASSERT_GT(freePages(), 0);

    // 5242880 is 5 * 1024 * 1024. The size that counts is that of the file named in the call, not
    // of the database: at exactly this size, or with no such file, Compact answers true and leaves
    // the free pages.
    writeFile(QStringLiteral("at.bin"), QByteArray(5242880, '\0'));
    EXPECT_TRUE(db.Compact(path(QStringLiteral("at.bin"))));
    EXPECT_TRUE(db.Compact(path(QStringLiteral("absent.bin"))));
    EXPECT_GT(freePages(), 0);

    // One byte more is over the threshold, and the free pages are gone afterwards.
    writeFile(QStringLiteral("above.bin"), QByteArray(5242881, '\0'));
    EXPECT_TRUE(db.Compact(path(QStringLiteral("above.bin"))));
    EXPECT_EQ(freePages(), 0);

    db.ExecuteSql(QStringLiteral("insert into items(station) values(1)"));
    db.ExecuteSql(QStringLiteral("delete from items"));
    // An empty path is accepted too. The answer is true while the database is open and false for
    // the same call once it is closed.
    EXPECT_TRUE(db.Compact(QString()));
    EXPECT_EQ(freePages(), 0);
    db.Close();
    EXPECT_FALSE(db.Compact(QString())) << "never throws";
}

TEST_F(BackupDBTest, SetStationUserMovesEveryTableOfTheStation)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    const QStringList tables{"orders", "items", "condiments", "itemscnt", "cndmtscnt", "st_orders"};
    // Every table gets the same three rows in the same order, so one expected list serves them
    // all. The table name is put into the text because it cannot be bound.
    for (const QString& table : tables)
        for (int station : {3, 4, -255})
            db.ExecuteSql(QStringLiteral("insert into %1(station, user) values(?, ?)").arg(table),
                          {station, station == -255 ? -1 : 1});

    EXPECT_TRUE(db.SetStationUser(3, -1)); // two users: rows go to the first user
    SqliteFile file(dbPath());
    // The row of station 3 goes from user 1 to 0, while those of stations 4 and -255 keep their
    // user.
    for (const QString& table : tables)
        EXPECT_EQ(file.select(QStringLiteral("select station, user from %1 order by rowid").arg(table)),
                  (QStringList{"3|0", "4|1", "-255|-1"}))
            << table.toStdString();

    EXPECT_TRUE(db.SetStationUser(4, 0));
    EXPECT_EQ(file.select(QStringLiteral("select user from items where station=4")), QStringList{"0"});
}

TEST_F(BackupDBTest, DamagedFileIsKeptAsideAndReplaced)
{
    const QByteArray garbage = QByteArray("this is not a database, just bytes\n").repeated(200);
    writeFile(QStringLiteral("backup.db"), garbage);
    // The first choice of name is taken, so the damaged file has to go to the next one,
    // backup.db.damaged1, and this earlier file must survive.
    writeFile(QStringLiteral("backup.db.damaged"), "an earlier one");

    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    EXPECT_EQ(db.Scalar(QStringLiteral("select count(*) from dbversion where ver=?"), {QStringLiteral("2.5.4.27")}), 1);
    EXPECT_TRUE(db.ExecuteSql(QStringLiteral("insert into orders(station, orderid) values(1, 'A')")));
    EXPECT_EQ(readFile(QStringLiteral("backup.db.damaged1")), garbage);
    EXPECT_EQ(readFile(QStringLiteral("backup.db.damaged")), QByteArray("an earlier one"));
    ASSERT_EQ(notifier.messages().size(), 1);
    EXPECT_TRUE(notifier.messages().first().contains(QStringLiteral("backup.db.damaged1")));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("is damaged"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("damaged order database kept as ")));
}

TEST_F(BackupDBTest, DamagedPagesAreKeptAsideAndReplaced)
{
    {
        CBackupDB db;
        ASSERT_TRUE(db.Open(dbPath()));
    }
    // Overwrite the schema page after the 100-byte header.
    QByteArray bytes = readFile(QStringLiteral("backup.db"));
    // The loop below writes up to byte 4095 and needs a file longer than that.
    ASSERT_GT(bytes.size(), 4096);
    for (int i = 100; i < 4096; ++i)
        bytes[i] = char(0xA5);
    writeFile(QStringLiteral("backup.db"), bytes);

    // The header still marks the file as a database, so the damage comes to light when the schema
    // is read, unlike the plain text of the test before.
    CBackupDB db;
    ASSERT_TRUE(db.Open(dbPath()));
    EXPECT_EQ(db.Scalar(QStringLiteral("select count(*) from f_typests")), 3);
    EXPECT_EQ(readFile(QStringLiteral("backup.db.damaged")), bytes);
    EXPECT_EQ(notifier.messages().size(), 1);
}

TEST_F(BackupDBTest, UnopenableFileLeavesTheProgramRunning)
{
    // A folder stands at the path, which SQLite cannot open as a database file. Open answers
    // false, and later statements fail with a value and do not throw.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder"))));
    CBackupDB db;
    EXPECT_FALSE(db.Open(path(QStringLiteral("folder"))));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.ExecuteSql(QStringLiteral("select 1")));
}
