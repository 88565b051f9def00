/*
 * Checks the service statistics computed from the history table st_orders: figures over a range, a
 * station's daily average, the purges and the served stamp that tells readers a station's count
 * has changed. History rows come about in two ways: through AddOrder and DeleteOrder under the
 * fake clock, or written directly by SQL over the fixture's separate file connection. The expected
 * values rest on the clock starting at noon on 13 December 2026, which makes that day "today" for
 * the purges. The later tests watch statements and row changes on the database's own connection to
 * pin down when a stamp moves and how often a purge runs.
 */
#include "OrderRowsFixture.h"
#include "StatementTrace.h"

#include "orders/ItemXml.h"

#include <sqlite3.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// The values start at -1, which no query yields, so a test can tell an output left untouched from
// one set to zero.
struct Figures {
    int count = -1;
    float total = -1.0f;
    int counters[4] = {-1, -1, -1, -1};
};

class StatisticsTest : public OrderRowsTest {
protected:
    Figures figures(const QString& destination, const QDateTime& from, const QDateTime& to)
    {
        Figures f;
        // The limits of 5, 10 and 15 minutes split the orders into four counters: up to each limit
        // in turn, and beyond the last.
        EXPECT_TRUE(db.GetServiceStatistic(destination, from, to, 5, 10, 15, f.count, f.total, f.counters[0],
                                           f.counters[1], f.counters[2], f.counters[3]));
        return f;
    }
    static std::vector<int> counters(const Figures& f) { return {f.counters, f.counters + 4}; }

    // A finished history row, written straight into the table.
    void history(int station, const QString& orderID, const QString& dest, const QString& start,
                 const QString& finish)
    {
        SqliteFile& f = *file;
        // The texts are pasted into the statement, so quotes in the order id and destination are
        // doubled. The four texts are filled in by one call, which keeps a percent sign in one of
        // them from being taken as a marker. An empty finish stands for an order still open.
        f.run(QStringLiteral("insert into st_orders(station,user,orderid,dest,stdt,finish_dt) values(%1,0,'%2','%3','%4','%5')")
                  .arg(station)
                  .arg(QString(orderID).replace("'", "''"), QString(dest).replace("'", "''"), start, finish));
    }
};

} // namespace

// The order served on two stations counts once, with its longer time.
TEST_F(StatisticsTest, AnOrderCountsOnceWithItsLongestRow)
{
    CItemXml item;
    item.OrderID = QStringLiteral("42");
    item.ID = QStringLiteral("1");
    for (int station : {1, 2}) {
        ASSERT_EQ(db.AddOrder(station, 0, "42", "", "42", clock.now()), 1);
        ASSERT_TRUE(db.SetOrderDestination(station, 0, "42", "Eat in"));
        ASSERT_TRUE(db.AddItem(station, 0, "s", 0, 0, &item));
    }
    // Removing the order closes its history row at the clock's time: five minutes after arrival at
    // station 1, seven at station 2.
    clock.set(at(13, 12, 5));
    ASSERT_TRUE(db.DeleteOrder(1, 0, "42"));
    clock.set(at(13, 12, 7));
    ASSERT_TRUE(db.DeleteOrder(2, 0, "42"));

    const Figures f = figures("Eat in", at(13, 0), at(14, 0));
    EXPECT_EQ(f.count, 1);
    EXPECT_FLOAT_EQ(f.total, 7.0f);
    // Seven minutes is over the first limit of 5 and within the second of 10, so the second
    // counter gets the order.
    EXPECT_EQ(counters(f), (std::vector<int>{0, 1, 0, 0}));

    int count = 0;
    float average = 0;
    ASSERT_TRUE(db.GetAverageServiceTime(1, at(13, 8), &count, &average));
    EXPECT_EQ(count, 1);
    // The average is per station and in seconds, so station 1 shows its own 5 minutes as 300,
    // while the total above is in minutes.
    EXPECT_FLOAT_EQ(average, 300.0f);
}

TEST_F(StatisticsTest, ServiceFiguresOfARange)
{
    history(1, "a", "D'1", "2026-12-13 12:00:00", "2026-12-13 12:04:59"); // 299 s: 4 minutes
    history(1, "b", "D'1", "2026-12-13 11:00:00", "2026-12-13 12:00:00"); // at the start: in
    history(1, "c", "D'1", "2026-12-13 12:00:00", "2026-12-13 13:00:00"); // at the end: out
    history(1, "d", "D'1", "2026-12-12 17:00:00", "2026-12-13 12:00:00"); // 19 hours
    history(1, "e", "D'1", "2026-12-13 12:30:00", "2026-12-13 12:20:00"); // clock set back: 0
    history(1, "f", "D'1", "2026-12-13 12:30:00", "");                    // still live
    history(1, "g", "Other", "2026-12-13 12:00:00", "2026-12-13 12:10:00");

    // Rows are picked by their finish, with the start of the range included and its end left out.
    // That takes a, b, d and e; c finishes exactly at the end, f has no finish and g belongs to
    // another destination.
    const Figures f = figures("D'1", at(13, 12), at(13, 13));
    EXPECT_EQ(f.count, 4);
    // 299 + 3600 + 68400 + 0 seconds.
    EXPECT_FLOAT_EQ(f.total, float(72299 / 60.0));
    // Rows a (4 minutes) and e (0) fall within the first limit; b (60 minutes) and d (1140) lie
    // beyond the last.
    EXPECT_EQ(counters(f), (std::vector<int>{2, 0, 0, 2}));

    // Nothing in range: count and total are zero, the counters untouched.
    const Figures none = figures("D'1", at(10, 0), at(11, 0));
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.total, 0.0f);
    EXPECT_EQ(counters(none), (std::vector<int>{-1, -1, -1, -1}));

    // The destinations are appended to what the list already holds, and the result counts that
    // entry too: one kept and two found make 3.
    QStringList destinations{"kept"};
    EXPECT_EQ(db.GetStatisticDestinations(destinations), 3);
    EXPECT_EQ(destinations, (QStringList{"kept", "D'1", "Other"}));
}

// A history table without its time columns (an older file) cannot answer:
// that is a failure, not an empty range, and the outputs stay as they were.
TEST_F(StatisticsTest, AFailedQueryIsNoEmptyRange)
{
    // Without stdt and finish_dt the query cannot be compiled, although a row for the destination
    // exists.
    file->run("drop table st_orders");
    file->run("create table st_orders(orderid text, dest text)");
    file->run("insert into st_orders values('a', 'D')");
    Figures f;
    EXPECT_FALSE(db.GetServiceStatistic("D", at(13, 0), at(14, 0), 5, 10, 15, f.count, f.total, f.counters[0],
                                        f.counters[1], f.counters[2], f.counters[3]));
    EXPECT_EQ(f.count, -1);
    EXPECT_EQ(f.total, -1.0f);
    EXPECT_EQ(counters(f), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(StatisticsTest, AverageOfAStationDay)
{
    history(1, "a", "", "2026-12-13 23:50:00", "2026-12-13 23:59:59"); // 599 s, last second of the day
    history(1, "a", "", "2026-12-13 23:58:00", "2026-12-13 23:59:59"); // same order, second row: 119 s
    history(1, "b", "", "2026-12-13 23:00:00", "2026-12-14 00:00:00"); // next day
    history(1, "c", "", "2026-12-12 23:00:00", "2026-12-13 00:00:00"); // 3600 s, first second
    history(2, "d", "", "2026-12-13 10:00:00", "2026-12-13 10:01:00");
    int count = -1;
    float average = -1;
    // The time of day passed in does not matter: the day runs from its midnight up to, but not
    // including, the next one. Unlike the range figures, the average takes each row, so order "a"
    // counts twice.
    ASSERT_TRUE(db.GetAverageServiceTime(1, at(13, 15), &count, &average));
    EXPECT_EQ(count, 3);
    EXPECT_FLOAT_EQ(average, (599 + 119 + 3600) / 3.0f);

    count = -1;
    // A day without rows, a negative station and a missing output all return false and leave the
    // count alone.
    EXPECT_FALSE(db.GetAverageServiceTime(1, at(10, 0), &count, &average));
    EXPECT_FALSE(db.GetAverageServiceTime(-1, at(13, 0), &count, &average));
    EXPECT_FALSE(db.GetAverageServiceTime(1, at(13, 0), nullptr, &average));
    EXPECT_EQ(count, -1);
}

TEST_F(StatisticsTest, SecondsBetweenTexts)
{
    // An end before the start and texts that are not dates give 0, never a negative duration.
    const struct {
        const char* start;
        const char* end;
        int seconds;
    } cases[] = {
        {"2026-12-13 12:00:00", "2026-12-13 12:04:59", 299},
        {"2026-12-12 17:00:00", "2026-12-13 12:00:00", 68400},
        {"2026-12-13 12:00:00", "2026-12-13 11:00:00", 0},
        {"not a date", "2026-12-13 12:00:00", 0},
        {"", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBackupDB::GetSecondsBetween(c.start, c.end), c.seconds) << c.start << " " << c.end;
}

TEST_F(StatisticsTest, Purges)
{
    // The rows differ in which side of midnight they start and finish on, and each purge below
    // draws its line differently, so the table is refilled before each one.
    const auto fill = [this] {
        file->run("delete from st_orders");
        history(1, "old", "", "2026-12-12 10:00:00", "2026-12-12 10:05:00");
        history(1, "overnight", "", "2026-12-12 23:00:00", "2026-12-13 00:30:00");
        history(1, "old live", "", "2026-12-12 23:30:00", "");
        history(1, "today", "", "2026-12-13 09:00:00", "2026-12-13 09:10:00");
        history(1, "today live", "", "2026-12-13 11:00:00", "");
        history(1, "tomorrow", "", "2026-12-14 00:00:00", "");
    };
    const QString remaining = QStringLiteral("select orderid from st_orders order by rowid");

    fill();
    EXPECT_TRUE(db.DeleteStatisticsBeforeToday());
    // A start before today's midnight is enough to be removed: "overnight" goes although it
    // finished today, and so does "old live", which never finished.
    EXPECT_EQ(rows(remaining), (QStringList{"today", "today live", "tomorrow"}));

    fill();
    // The limit itself is kept: "overnight" starts exactly at 23:00:00 and stays, while "old",
    // begun at 10:00, goes.
    EXPECT_TRUE(db.DeleteStatisticsBefore(at(12, 23, 0)));
    EXPECT_EQ(rows(remaining), (QStringList{"overnight", "old live", "today", "today live", "tomorrow"}));

    fill();
    EXPECT_TRUE(db.DeleteTodayStatistics());
    // A row goes if it started or finished today, which takes "overnight" as well; "old live" has
    // neither time in today, and "tomorrow" starts exactly at the next midnight.
    EXPECT_EQ(rows(remaining), (QStringList{"old", "old live", "tomorrow"}));
}

// A station's bump count reads these rows: a purge that takes a row of a
// station moves that station's served stamp, and only once the row is gone.
TEST_F(StatisticsTest, PurgesMoveTheServedStampOfTheStationsTheyTouch)
{
    const struct {
        const char* name;
        std::function<bool(CBackupDB&)> purge;
    } purges[] = {
        {"before today", [](CBackupDB& d) { return d.DeleteStatisticsBeforeToday(); }},
        {"before a time", [](CBackupDB& d) { return d.DeleteStatisticsBefore(at(13, 0)); }},
    };
    for (const auto& p : purges) {
        SCOPED_TRACE(p.name);
        file->run("delete from st_orders");
        // Started before midnight and served after it: today's count has it.
        history(1, "overnight", "", "2026-12-12 23:50:00", "2026-12-13 00:10:00");
        // Lies wholly within today, so no purge here takes it and station 2's stamp has to stand
        // still.
        history(2, "today", "", "2026-12-13 09:00:00", "2026-12-13 09:10:00");
        int count = 0;
        float average = 0;
        ASSERT_TRUE(db.GetAverageServiceTime(1, at(13, 12), &count, &average));
        const quint32 first = db.GetServedStamp(1);
        const quint32 second = db.GetServedStamp(2);

        EXPECT_TRUE(p.purge(db));
        // The overnight row was station 1's one served row of the day; with it gone there is
        // nothing left to average.
        EXPECT_FALSE(db.GetAverageServiceTime(1, at(13, 12), &count, &average));
        EXPECT_NE(db.GetServedStamp(1), first);
        EXPECT_EQ(db.GetServedStamp(2), second);

        // Nothing left to take: no count changes, no stamp moves.
        const quint32 after = db.GetServedStamp(1);
        EXPECT_TRUE(p.purge(db));
        EXPECT_EQ(db.GetServedStamp(1), after);
        EXPECT_EQ(db.GetServedStamp(2), second);
    }
}

namespace {

// The served stamp of one station as it stood at each change of a history
// row, seen from inside the statement that changed it.
class StampAtHistoryWrites {
public:
    StampAtHistoryWrites(CBackupDB& db, int station) : m_db(db), m_station(station)
    {
        // SQLite calls the hook for each row changed over this connection and keeps one hook per
        // connection, so a hook set elsewhere would be replaced. It holds this object's address,
        // which is why the destructor removes it and copying is forbidden.
        sqlite3_update_hook(m_db.Database().Handle(), &StampAtHistoryWrites::Changed, this);
    }
    ~StampAtHistoryWrites() { sqlite3_update_hook(m_db.Database().Handle(), nullptr, nullptr); }
    StampAtHistoryWrites(const StampAtHistoryWrites&) = delete;
    StampAtHistoryWrites& operator=(const StampAtHistoryWrites&) = delete;

    std::vector<quint32> seen;

private:
    // Called while the changing statement is still running. SQLite does not allow statements to be
    // run on the same connection from here, so code added to this callback must not do so.
    static void Changed(void* self, int, const char*, const char* table, sqlite3_int64)
    {
        auto& writes = *static_cast<StampAtHistoryWrites*>(self);
        if (QLatin1String(table) == QLatin1String("st_orders"))
            writes.seen.push_back(writes.m_db.GetServedStamp(writes.m_station));
    }

    CBackupDB& m_db;
    int m_station;
};

} // namespace

// A count read under a new stamp must see the row the stamp announces: every
// writer of a history row moves the stamp after the row, never before it.
TEST_F(StatisticsTest, EveryHistoryWriterMovesTheServedStampAfterTheRow)
{
    CItemXml item;
    item.OrderID = QStringLiteral("42");
    item.ID = QStringLiteral("1");
    // A failed ASSERT inside this lambda leaves the lambda, not the test, which then carries on
    // with its next step.
    const auto arrive = [&](bool withItem) {
        ASSERT_EQ(db.AddOrder(1, 0, "42", "", "42", clock.now()), 1);
        if (withItem) {
            ASSERT_TRUE(db.AddItem(1, 0, "s", 0, 0, &item));
        }
    };
    const struct {
        const char* name;
        std::function<void()> before;
        std::function<void()> write;
    } writers[] = {
        {"a bump of an order with items", [&] { arrive(true); }, [&] { db.DeleteOrder(1, 0, "42"); }},
        {"a removal of an order without items", [&] { arrive(false); }, [&] { db.DeleteOrder(1, 0, "42"); }},
        {"a recall reopening the history row",
         [&] {
             arrive(true);
             db.DeleteOrder(1, 0, "42");
         },
         [&] { db.AddOrder(1, 0, "42", "", "42", clock.now()); }},
        {"clearing today's statistics", [&] { arrive(true); }, [&] { db.DeleteTodayStatistics(); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        file->run("delete from orders; delete from items; delete from st_orders");
        w.before();
        // Taken after the preparation, because the bump that comes before a recall moves the stamp
        // too.
        const quint32 stamp = db.GetServedStamp(1);
        StampAtHistoryWrites writes(db, 1);
        w.write();
        // Without a recorded change the comparison below would match two empty lists and prove
        // nothing.
        ASSERT_FALSE(writes.seen.empty());
        // Each changed row must still have seen the old stamp: two changes under stamp 8 give {8,
        // 8}, and a different stamp is read once the write has returned.
        EXPECT_EQ(writes.seen, std::vector<quint32>(writes.seen.size(), stamp));
        EXPECT_NE(db.GetServedStamp(1), stamp);
    }
}

TEST_F(StatisticsTest, StationFlags)
{
    // A station counts as on through the setting for all stations or through its own flag; once
    // the first is off, the station's own flag decides. A negative station stays off even after
    // being switched on.
    EXPECT_TRUE(db.IsStatisticsOn(7));
    db.SetStatisticsForAll(false);
    EXPECT_FALSE(db.IsStatisticsOn(7));
    db.SetStationStatistics(7, true);
    EXPECT_TRUE(db.IsStatisticsOn(7));
    EXPECT_TRUE(db.GetStationStatistics(7));
    db.SetStationStatistics(7, false);
    EXPECT_FALSE(db.IsStatisticsOn(7));
    db.SetStationStatistics(-1, true);
    EXPECT_FALSE(db.IsStatisticsOn(-1));
    EXPECT_TRUE(db.CheckBeforeClear());
}

namespace {

// One order stored at a station, received at that time, on the test's own
// thread or on another.
struct Arrival {
    int station;
    QDateTime received;
    bool otherThread = false;
};

} // namespace

// Without statistics for every station, each order stored purges the rows
// started or finished before today. In a purge-once scope (an intake
// transaction) the purge runs once, yet takes the same rows: a history row
// stored older than the day's start is purged again, and another thread's
// orders purge as ever.
TEST_F(StatisticsTest, ThePurgeOnceInAScopeTakesTheRowsOfThePurgeAtEachOrder)
{
    const struct {
        const char* name;
        const char* start;
        const char* finish; // null: NULL
        // A row stays if it started no earlier than today's midnight and has no finish before it.
        // An empty or NULL finish does not count as earlier, but an empty start does.
        bool kept;
    } stored[] = {
        {"served yesterday", "2026-12-12 10:00:00", "2026-12-12 10:05:00", false},
        {"overnight", "2026-12-12 23:50:00", "2026-12-13 00:10:00", false},
        {"open since yesterday", "2026-12-12 23:30:00", "", false},
        {"finished before it started", "2026-12-13 08:00:00", "2026-12-12 09:00:00", false},
        {"no start", "", "2026-12-13 09:00:00", false},
        {"served today", "2026-12-13 09:00:00", "2026-12-13 09:10:00", true},
        {"open today", "2026-12-13 11:00:00", "", true},
        {"finish NULL", "2026-12-13 11:30:00", nullptr, true},
        {"at midnight", "2026-12-13 00:00:00", "2026-12-13 00:00:00", true},
        {"tomorrow", "2026-12-14 00:00:00", "", true},
    };
    const QDateTime now = clock.now();
    const QDateTime yesterday = at(12, 22);
    const struct {
        const char* name;
        std::vector<Arrival> arrivals;
        // The first order purges once. Each of the two rows received yesterday adds one purge in
        // the second case, and each of the two orders from other threads adds one in the third: 1
        // + 2 = 3.
        int purgesInScope;
    } cases[] = {
        {"one order at four stations", {{1, now}, {2, now}, {3, now}, {4, now}}, 1},
        {"a history row older than the day", {{1, now}, {2, yesterday}, {3, now}, {4, yesterday}}, 3},
        {"another thread's order", {{1, now}, {2, now, true}, {3, now}, {4, now, true}}, 3},
    };
    // Plays the arrivals against the same stored rows, with or without the scope, and returns what
    // is left as "station order"; purges receives the number of purge statements run.
    const auto run = [&](const std::vector<Arrival>& arrivals, bool scoped, int& purges) {
        file->run("delete from orders; delete from st_orders");
        for (const auto& r : stored) {
            file->run(QStringLiteral("insert into st_orders(station, user, orderid, stdt, finish_dt) "
                                     "values(1, 0, '%1', '%2', %3)")
                          .arg(QLatin1String(r.name), QLatin1String(r.start),
                               r.finish ? QStringLiteral("'%1'").arg(QLatin1String(r.finish)) : QStringLiteral("NULL")));
        }
        StatementTrace trace(db.Database().Handle());
        if (scoped)
            db.OpenPurgeOnceScope();
        for (const Arrival& a : arrivals) {
            const auto add = [&] { EXPECT_EQ(db.AddOrder(a.station, 0, "N", "", "N", a.received), 1); };
            if (a.otherThread)
                std::thread(add).join();
            else
                add();
        }
        if (scoped)
            db.ClosePurgeOnceScope();
        // The purge is recognised by its text, so rewording that statement means changing this one
        // as well.
        purges = trace.Count(QStringLiteral("delete from st_orders where stdt<"));
        return rows(QStringLiteral("select station || ' ' || orderid from st_orders order by rowid"));
    };
    db.SetStatisticsForAll(false);
    // With the setting for all stations off, each station needs its own flag to have its orders
    // recorded in the history.
    for (int station : {1, 2, 3, 4})
        db.SetStationStatistics(station, true);
    QStringList kept;
    for (const auto& r : stored) {
        if (r.kept)
            kept << QStringLiteral("1 ") + QLatin1String(r.name);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int atEachOrder = 0;
        const QStringList plain = run(c.arrivals, false, atEachOrder);
        EXPECT_EQ(atEachOrder, int(c.arrivals.size()));
        QStringList expected = kept;
        for (const Arrival& a : c.arrivals) {
            // An order received yesterday is purged along with the old rows, so it is missing from
            // the result; the others follow the stored rows in the order of their arrival.
            if (a.received >= at(13, 0))
                expected << QStringLiteral("%1 N").arg(a.station);
        }
        EXPECT_EQ(plain.join(u',').toStdString(), expected.join(u',').toStdString());

        int inScope = 0;
        // The scope may save purges but must not change the outcome, so the rows left are compared
        // with those of the run without it.
        EXPECT_EQ(run(c.arrivals, true, inScope).join(u',').toStdString(), plain.join(u',').toStdString());
        EXPECT_EQ(inScope, c.purgesInScope);
    }
}
