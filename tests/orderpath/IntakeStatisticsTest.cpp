/*
 * Counts the SQL statements a kitchen runs on its statistics table, st_orders, while it takes
 * documents, and checks the rows and status texts that result. A test builds a kitchen in its own
 * folder, attaches a statement trace to the open database handle, feeds documents and then asks
 * the trace how many statements matched a given text. The trace can only be attached once the
 * kitchen exists, and it is cleared before each stretch that is to be counted alone. Time moves
 * only where a test sets the kitchen's clock.
 */
#include "KitchenTest.h"
#include "OrderPathKitchen.h"
#include "StatementTrace.h"

#include "orderdb/BackupDB.h"
#include "stationusers/KDSUser.h"
#include "stationusers/SingleUserMode.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace {

// Cola goes to every station.
QByteArray NewOrder(int id)
{
    return QStringLiteral(R"(<Transaction><Order ID="%1" TransType="1"><Item ID="1" TransType="1" Name="Cola" )"
                          R"(Category="Drinks" Quantity="1"/></Order></Transaction>)")
        .arg(id)
        .toUtf8();
}

// The trace counts by these texts, so they have to match the SQL that the program runs. If its
// wording changes, the counts drop to 0 and the expectations of 1, 4 and at least 3 fail.
const QString purge = QStringLiteral("delete from st_orders where stdt<");
const QString averageRead = QStringLiteral("select stdt, finish_dt from st_orders where station=?");

class IntakeStatisticsTest : public KitchenTest {
protected:
    std::unique_ptr<COrderPathKitchen> Kitchen(const char* name, const KitchenPlan& plan, bool skipUntouched)
    {
        return std::make_unique<COrderPathKitchen>(QDir(path()).filePath(QLatin1String(name)), plan, skipUntouched);
    }
    static CBackupDB& Database(COrderPathKitchen& kitchen) { return *kitchen.Manager().GetBackupDB(); }
    static std::string Bumped(COrderPathKitchen& kitchen, int station)
    {
        // Casting to a reference throws std::bad_cast for a station of another kind, so the plan
        // must give the station user mode 0.
        auto& mode = dynamic_cast<CSingleUserMode&>(kitchen.Mode(station));
        return mode.GetUser().GetView().GetStatusBar().GetBumpedText().toStdString();
    }
};

} // namespace

// Stations that keep only today's statistics: the fast kitchen purges the
// earlier days once per intake transaction, the plain one at each station's
// new order, and both leave the same rows.
TEST_F(IntakeStatisticsTest, AnIntakeTransactionPurgesEarlierDaysOnceAndLeavesTheRowsThePlainPathLeaves)
{
    KitchenPlan plan;
    plan.userModes = {0, 0, 0, 0};
    plan.statisticsForAll = false;
    QStringList rows[2];
    int purges[2] = {0, 0};
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "plain");
        auto kitchen = Kitchen(fast ? "fast" : "plain", plan, fast);
        CBackupDB& db = Database(*kitchen);
        const QString today = kitchen->Time().toString(QStringLiteral("yyyy-MM-dd"));
        const QString yesterday = kitchen->Time().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        // The four rows show that the start decides, not the finish: "overnight" finished today
        // but began yesterday, so it goes with the other two, and only "served today" stays.
        for (const auto& [station, id, start, finish] :
             {std::tuple{1, "served yesterday", yesterday + " 10:00:00", yesterday + " 10:05:00"},
              std::tuple{2, "overnight", yesterday + " 23:50:00", today + " 00:10:00"},
              std::tuple{3, "open since yesterday", yesterday + " 23:30:00", QString()},
              std::tuple{0, "served today", today + " 09:00:00", today + " 09:10:00"}}) {
            ASSERT_TRUE(db.ExecuteSql(QStringLiteral("insert into st_orders(station, user, orderid, stdt, finish_dt) "
                                                     "values(?, 0, ?, ?, ?)"),
                                      {station, QString::fromLatin1(id), start, finish}));
        }
        // Attached after the kitchen is built and the rows are in, so that only the document's own
        // statements are counted.
        StatementTrace trace(db.Database().Handle());
        kitchen->Document(NewOrder(1));
        purges[fast ? 0 : 1] = trace.Count(purge);
        // Each kitchen's clock has its own time: the day's rows are compared
        // without it.
        const auto read = [&](const CppSQLite3Query& row) {
            rows[fast ? 0 : 1] << QStringLiteral("%1 %2 %3").arg(row.GetInt(0, -1)).arg(row.GetText(1, QString()),
                                                                                      row.GetText(2, QString()));
        };
        // A bare date sorts before the same date with a time, so stdt>=? gives 1 for the whole of
        // today and 0 for earlier days.
        ASSERT_TRUE(db.ForEachRow(QStringLiteral("select station, orderid, stdt>=? from st_orders "
                                                 "order by station, orderid"),
                                  {today}, read));
    }
    EXPECT_EQ(purges[0], 1) << "once in the fast kitchen's transaction";
    EXPECT_EQ(purges[1], 4) << "at each station's new order in the plain kitchen";
    EXPECT_EQ(rows[0].join(u',').toStdString(), rows[1].join(u',').toStdString());
    // Comparing the kitchens with each other would also pass if both lost the same rows, so the
    // rows are spelled out too.
    EXPECT_EQ(rows[0].join(u',').toStdString(), "0 1 1,0 served today 1,1 1 1,2 1 1,3 1 1");
}

// A station's bump count and average are read again when a serve or the
// day moves them, never for orders that only arrive or change.
TEST_F(IntakeStatisticsTest, TheBumpCountIsReadWhenAServeOrTheDayMovesItNotForIntake)
{
    KitchenPlan plan;
    plan.userModes = {0, 0, 0};
    auto kitchen = Kitchen("kitchen", plan, true);
    StatementTrace trace(Database(*kitchen).Database().Handle());
    kitchen->Document(NewOrder(1));
    ASSERT_EQ(Bumped(*kitchen, 0), " Bumped:0x0s");

    trace.Clear();
    kitchen->Document(NewOrder(2));
    kitchen->Document(R"(<Transaction><Order ID="1" TransType="3" GuestTable="T4"><Item ID="2" TransType="1" )"
                      R"(Name="Tea" Category="Drinks" Quantity="2"/></Order></Transaction>)");
    EXPECT_EQ(trace.Count(averageRead), 0) << "intake moves no served stamp";

    trace.Clear();
    // Order 1 arrived before this step and is served after it, which makes the average 30 seconds;
    // order 2 stays open and does not count.
    kitchen->SetTime(kitchen->Time().addSecs(30), kitchen->SteadyTime() + std::chrono::seconds(30));
    kitchen->Document(R"(<Transaction><Order ID="1" TransType="2"/></Transaction>)");
    EXPECT_GE(trace.Count(averageRead), 3) << "each station served the order";
    for (int station : {0, 1, 2})
        EXPECT_EQ(Bumped(*kitchen, station), " Bumped:1x30s") << station;

    // Past midnight yesterday's serve no longer counts.
    trace.Clear();
    const QDateTime tomorrow(kitchen->Time().date().addDays(1), QTime(0, 10));
    kitchen->SetTime(tomorrow, kitchen->SteadyTime() + std::chrono::seconds(kitchen->Time().secsTo(tomorrow)));
    kitchen->Document(NewOrder(3));
    EXPECT_GE(trace.Count(averageRead), 3) << "a new day";
    for (int station : {0, 1, 2})
        EXPECT_EQ(Bumped(*kitchen, station), " Bumped:0x0s") << station;
}
