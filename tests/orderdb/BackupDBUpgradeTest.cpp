/*
 * Opens order databases of older forms and checks what reaches the new file: the item and category
 * filter is carried over, orders are not. Cases() pairs a script for an old file with the filter
 * rows expected afterwards, and one test runs them in turn through MakeDatabase, CBackupDB::Open
 * and a separate reading connection. Two more tests cover the step of moving the old file aside,
 * which must not overwrite a file already there.
 */
#include "FakeClock.h"
#include "RecordingNotifier.h"
#include "SqliteScript.h"
#include "TempDirTest.h"

#include "orderdb/BackupDB.h"
#include "orderdb/DatabaseFiles.h"

#include <QFile>

namespace {

// The item filter tables of the list form, with quotes in the names.
const char* const listFilter = R"(
create table f_items(sid INTEGER PRIMARY KEY AUTOINCREMENT, name text(50), category text(40), ptm float, factor float, p_station text(200), s_station text(200), printable integer);
insert into f_items(name, category, ptm, factor, p_station, s_station, printable) values('Joe''s "Big" Burger', 'Grill', 2.5, 1.25, '3; 7', '9', 0);
insert into f_items(name, category) values('Soup', 'Pot');
create table f_category(sid INTEGER PRIMARY KEY AUTOINCREMENT, name text(50), bg long, fg long, p_station text(200), s_station text(200), r0 text(20), r1 text(20));
insert into f_category(name, bg, fg, p_station, s_station, r0, r1) values('Chef''s Grill', 1, 2, '3', '', '1.50', '1');
create table orders(station short, orderid text(128));
insert into orders values(1, 'old order');
)";

// Soup was stored without times or stations. On the way over from the list form, missing numbers
// become 0.0 and missing station lists become empty text, not null.
const QStringList listItems{"Joe's \"Big\" Burger|Grill|2.5|1.25|3; 7|9", "Soup|Pot|0.0|0.0||"};

// Gives ", vx0 short default -1" up to vx199. The leading comma lets the text follow directly on
// the last fixed column of a create statement.
QString PerStationColumns()
{
    QString columns;
    for (int i = 0; i < 200; ++i)
        columns += QStringLiteral(", vx%1 short default -1").arg(i);
    return columns;
}

// The oldest form: one column per station instead of station lists; a
// column that is not negative names its station.
QString StationColumnFilter()
{
    // The placeholder stands in both create statements and one arg call fills both. Stations come
    // out in column order, not insert order: vx7 and vx3 give "3; 7". For the category, vx12 holds
    // 0 and counts, vx0 holds -2 and does not, so the result is "2; 12".
    return QStringLiteral("create table f_items(sid INTEGER PRIMARY KEY AUTOINCREMENT, name text(50), category text(40)%1);"
                          "insert into f_items(name, category, vx7, vx3) values('Joe''s \"Big\" Burger', 'Grill', 1, 1);"
                          "insert into f_items(name, category) values('Soup', 'Pot');"
                          "create table f_category(sid INTEGER PRIMARY KEY AUTOINCREMENT, name text(50), bg long, fg long%1);"
                          "insert into f_category(name, bg, fg, vx2, vx12, vx0) values('Chef''s Grill', 1, 2, 5, 0, -2);")
        .arg(PerStationColumns());
}

struct UpgradeCase {
    const char* name;
    QString script;
    // Each string is one row as SqliteFile::select gives it, with the columns joined by a bar and
    // a null shown as <null>.
    QStringList items;      // name|category|ptm|factor|p_station|s_station
    QStringList categories; // name|bg|fg|p_station|s_station|r0
    // False where nothing could be carried over: the old file then stays beside the new one with
    // "old" added to its name.
    bool oldRemoved;
};

std::vector<UpgradeCase> Cases()
{
    const QString filter = QString::fromUtf8(listFilter);
    const QString version = QStringLiteral("create table dbversion(ver text(128));insert into dbversion values('%1');");
    // The category column r0 is kept from version 26 alone; the other list forms lose it and show
    // <null>. The station column form has no ptm or factor, so these are null and not 0.0. In the
    // last case f_items has no s_station and there is no f_category, and nothing is carried over,
    // not even the row that is there.
    return {
        {"version 26", version.arg("2.5.4.26") + filter, listItems, {"Chef's Grill|1|2|3||1.50"}, true},
        {"version 25", version.arg("2.5.4.25") + filter, listItems, {"Chef's Grill|1|2|3||<null>"}, true},
        {"other version", version.arg("2.4.9.1") + filter, listItems, {"Chef's Grill|1|2|3||<null>"}, true},
        {"empty dbversion", QStringLiteral("create table dbversion(ver text(128));") + filter, listItems,
         {"Chef's Grill|1|2|3||<null>"}, true},
        {"f_sumname only", QStringLiteral("create table f_sumname(sid integer, itemid integer);") + filter, listItems,
         {"Chef's Grill|1|2|3||<null>"}, true},
        {"station columns", StationColumnFilter(),
         {"Joe's \"Big\" Burger|Grill|<null>|<null>|3; 7|<null>", "Soup|Pot|<null>|<null>|<null>|<null>"},
         {"Chef's Grill|1|2|2; 12|<null>|<null>"}, true},
        {"no marker", QStringLiteral("create table misc(a text);"), {}, {}, false},
        {"column missing", version.arg("2.5.4.25") +
             QStringLiteral("create table f_items(name text, category text, ptm float, factor float, p_station text);"
                            "insert into f_items values('A', 'B', 1, 1, '1');"),
         {}, {}, false},
    };
}

class BackupDBUpgradeTest : public TempDirTest {
protected:
    QString dbPath() const { return path(QStringLiteral("backup.db")); }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{notifier};
};

} // namespace

TEST_F(BackupDBUpgradeTest, EveryOldFormCarriesTheFilterOver)
{
    for (const UpgradeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Both files of the previous case must go. A leftover backup.dbold would keep the next
        // Open from moving the old file aside and make it fail.
        DatabaseFiles::Remove(dbPath());
        DatabaseFiles::Remove(dbPath() + "old");
        MakeDatabase(dbPath(), c.script);
        {
            CBackupDB db;
            ASSERT_TRUE(db.Open(dbPath()));
            // The insert shows that the converted file takes writes, and gives the order check
            // below a row that differs from 'old order' in the script.
            EXPECT_TRUE(db.ExecuteSql(QStringLiteral("insert into orders(station, orderid) values(2, 'new')")));
        }
        SqliteFile file(dbPath());
        EXPECT_EQ(file.select(QStringLiteral("select ver from dbversion")), QStringList{"2.5.4.27"});
        EXPECT_EQ(file.select(QStringLiteral("select count(*) from f_typests")), QStringList{"3"});
        EXPECT_EQ(file.select(QStringLiteral("select orderid from orders")), QStringList{"new"}) << "orders stay behind";
        EXPECT_EQ(file.select(QStringLiteral(
                      "select name, category, ptm, factor, p_station, s_station from f_items order by sid")),
                  c.items);
        EXPECT_EQ(file.select(QStringLiteral("select name, bg, fg, p_station, s_station, r0 from f_category order by sid")),
                  c.categories);
        // The old burger row has 0 in printable, so a count of 0 here shows that the column was
        // left behind and not copied.
        EXPECT_EQ(file.select(QStringLiteral("select count(*) from f_items where printable is not null or r0 is not null")),
                  QStringList{"0"});
        EXPECT_EQ(QFile::exists(dbPath() + "old"), !c.oldRemoved);
        // The user gets no message even when the filter could not be carried over.
        EXPECT_TRUE(notifier.messages().isEmpty());
    }
}

TEST_F(BackupDBUpgradeTest, OldFileStaysWhenTheOldNameIsTaken)
{
    MakeDatabase(dbPath(), QStringLiteral("create table dbversion(ver text(128));"
                                          "insert into dbversion values('2.5.4.26');") +
                               QString::fromUtf8(listFilter));
    writeFile(QStringLiteral("backup.dbold"), "an earlier old file");
    // Read before Open, so the comparison below covers whatever Open might do to the file.
    const QByteArray current = readFile(QStringLiteral("backup.db"));

    CBackupDB db;
    // With the old name taken, Open gives up: it reports the failure once, stays closed and leaves
    // both files byte for byte as they were.
    EXPECT_FALSE(db.Open(dbPath()));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(notifier.messages(), QStringList{"Can not convert old database to new!"});
    EXPECT_EQ(readFile(QStringLiteral("backup.db")), current);
    EXPECT_EQ(readFile(QStringLiteral("backup.dbold")), QByteArray("an earlier old file"));
    EXPECT_FALSE(QFile::exists(dbPath() + "-wal"));
}

TEST_F(BackupDBUpgradeTest, MovingAsideTakesTheCompanionsAndNeverReplaces)
{
    writeFile(QStringLiteral("a.db"), "main");
    writeFile(QStringLiteral("a.db-wal"), "wal");
    writeFile(QStringLiteral("a.db-shm"), "shm");
    // A write-ahead log belongs to one database file. If this stale one stayed beside the moved
    // file, SQLite could take it for that file's own log, so the move has to replace it.
    writeFile(QStringLiteral("b.db-wal"), "stale wal of a file that is gone");
    ASSERT_TRUE(DatabaseFiles::MoveAside(path("a.db"), path("b.db")));
    EXPECT_EQ(readFile("b.db"), QByteArray("main"));
    EXPECT_EQ(readFile("b.db-wal"), QByteArray("wal"));
    EXPECT_EQ(readFile("b.db-shm"), QByteArray("shm"));
    EXPECT_FALSE(QFile::exists(path("a.db")) || QFile::exists(path("a.db-wal")) || QFile::exists(path("a.db-shm")));

    writeFile(QStringLiteral("c.db"), "other");
    // Here the target itself exists, so the move is refused and neither file changes.
    EXPECT_FALSE(DatabaseFiles::MoveAside(path("c.db"), path("b.db")));
    EXPECT_EQ(readFile("b.db"), QByteArray("main"));
    EXPECT_EQ(readFile("c.db"), QByteArray("other"));
}
