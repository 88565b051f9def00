#include "OrderRowsFixture.h"
#include "StatementTrace.h"

#include "orders/Condiment.h"
#include "orders/CondimentXml.h"
#include "orders/Item.h"
#include "orders/ItemXml.h"
#include "orders/Order.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

const QStringList stationTables{"orders", "items", "condiments", "itemscnt", "cndmtscnt", "st_orders"};

// Three stations hold order 7 with an item and a condiment each, so that
// every statement below has rows of other stations beside its own.
class StationKeyPlansTest : public OrderRowsTest {
protected:
    void SetUp() override
    {
        OrderRowsTest::SetUp();
        item.OrderID = QStringLiteral("7");
        item.ID = QStringLiteral("1");
        item.Name = QStringLiteral("Steak");
        condiment.OrderID = QStringLiteral("7");
        condiment.ItemID = QStringLiteral("1");
        condiment.ID = QStringLiteral("1");
        for (int station : {1, 2, 3}) {
            ASSERT_EQ(db.AddOrder(station, 0, "7", "", "7", clock.now()), 1);
            ASSERT_TRUE(db.AddItem(station, 0, "s", 0, 0, &item));
            ASSERT_TRUE(db.AddCondiment(station, 0, "s", &condiment));
            ASSERT_TRUE(db.SetItemCounts(station, 0, "7", 1, 0, 0));
            ASSERT_TRUE(db.SetCondimentCount(station, 0, "7", "1", 1));
        }
    }

    // The plan's lines, each "SEARCH ..." or "SCAN ..." and the like.
    QStringList Plan(const QString& statement)
    {
        QStringList lines;
        for (const QString& row : file->select(QStringLiteral("explain query plan ") + statement))
            lines << row.section(u'|', 3);
        return lines;
    }

    CItemXml item;
    CCondimentXml condiment;
};

// Where a plan line reads one of the tables keyed by station, user and
// order, what is wrong with it; empty when it seeks that key.
QString StationKeyFault(const QString& line)
{
    static const QRegularExpression access(QStringLiteral("^(SCAN|SEARCH) (\\w+)\\b(.*)$"));
    const QRegularExpressionMatch match = access.match(line);
    if (!match.hasMatch() || !stationTables.contains(match.captured(2)))
        return QString();
    if (match.captured(1) == QLatin1String("SCAN"))
        return QStringLiteral("reads the whole table");
    static const QRegularExpression index(QStringLiteral("^ USING (COVERING )?INDEX \\w+ \\((.*)\\)$"));
    const QRegularExpressionMatch used = index.match(match.captured(3));
    if (!used.hasMatch())
        return QStringLiteral("no index");
    const QStringList constraints = used.captured(2).split(QStringLiteral(" AND "));
    for (const char* column : {"orderid=?", "station=?", "user=?"}) {
        if (!constraints.contains(QLatin1String(column)))
            return QStringLiteral("seeks without ") + QLatin1String(column);
    }
    return QString();
}

} // namespace

// Each station's rows of an order are found by one seek on the order and
// the station, never by walking the other stations' rows of the order: a
// statement of the order path that names a station (as its code runs it)
// reads each keyed table through an index with the order, the station and
// the user.
TEST_F(StationKeyPlansTest, OrderPathStatementsSeekTheStationsRows)
{
    COrder restored;
    restored.SetID(QStringLiteral("8"));
    restored.SetReceivedTime(clock.now());
    const struct {
        const char* name;
        std::function<void()> calls;
    } cases[] = {
        {"a new order", [&] { db.AddOrder(4, 0, "7", "", "7", clock.now()); }},
        {"a header field", [&] { db.SetOrderDestination(2, 0, "7", "Patio"); }},
        {"the status", [&] { db.SetOrderStatus(2, 0, "7", 3); }},
        {"the messages", [&] { db.SetOrderMessagesNoLock(2, 0, "7", {"Allergy"}); }},
        {"an item", [&] {
             CItemXml next = item;
             next.ID = QStringLiteral("2");
             db.AddItem(2, 0, "s", 0, 0, &next);
         }},
        {"a condiment", [&] {
             CCondimentXml next = condiment;
             next.ID = QStringLiteral("2");
             db.AddCondiment(2, 0, "s", &next);
         }},
        {"the counters", [&] {
             db.SetItemCounts(2, 0, "7", 2, 0, 0);
             db.SetCondimentCount(2, 0, "7", "1", 2);
             db.SetItemCounts(5, 0, "7", 1, 0, 0);
             db.SetCondimentCount(5, 0, "7", "1", 1);
         }},
        {"an item's fields", [&] {
             db.SetItemAttr(2, 0, "7", "1", 3);
             db.SetItemName(2, 0, "7", "1", "Burger");
             db.SetItemPremod(2, 0, "7", "1", {"Rare"});
             db.SetItemQty(2, 0, "7", "1", 2);
             db.SetItemDone(2, 0, "7", "1", true);
             db.SetItemBumped(2, 0, "7", "1", true);
             db.ExecuteCommand(db.MakeItemDoneUnbumpedSql(2, 0, "7", "1", true));
             db.SetItemDelay(2, 0, "7", "1", 4);
         }},
        {"a condiment's fields", [&] {
             db.SetCondimentAttr(2, 0, "7", "1", "1", 5);
             db.SetCondimentName(2, 0, "7", "1", "1", "No salt");
         }},
        {"reads of the order", [&] {
             QStringList ids;
             int a = 0, b = 0, c = 0;
             db.OrderExists(2, 0, "7");
             db.GetOrderStartTime(2, 0, "7");
             db.ItemExists(2, 0, "7", "1");
             db.CondimentExists(2, 0, "7", "1", "1");
             db.ItemCountExists(2, 0, "7");
             db.CondimentCountExists(2, 0, "7", "1");
             db.GetItemMarked(2, 0, "7", "1");
             db.GetItemDelay(2, 0, "7", "1");
             db.GetItemCounts(2, 0, "7", a, b, c);
             db.GetCondimentCount(2, 0, "7", "1");
             db.GetItemIds(2, 0, "7", ids);
             db.GetCondimentIds(2, 0, "7", "1", ids);
             db.IsLastInsertedItem(2, 0, "7", "1");
             db.GetCondimentNames(2, 0, "7", "1", ids);
         }},
        {"an order loaded", [&] {
             db.LoadOrder(2, 0, "7");
             db.LoadItem(2, 0, "7", "1");
         }},
        {"a void", [&] {
             db.DeleteCondiment(3, 0, "7", "1", "1");
             db.DeleteItem(3, 0, "7", "1");
         }},
        {"a bump and a recall", [&] {
             db.DeleteOrder(1, 0, "7");
             db.AddOrder(1, 0, "7", "", "7", clock.now());
         }},
        {"a resend in its second, dropped in the intake's transaction", [&] {
             db.DeleteOrder(2, 0, "7");
             db.OpenReopenScope();
             db.AddOrder(2, 0, "7", "", "7", clock.now());
             db.DeleteOrder(2, 0, "7");
             db.CloseReopenScope();
         }},
        {"a removal without items", [&] { db.DeleteOrder(3, 0, "7"); }},
        {"a restore", [&] { db.RestoreOrder(2, 0, &restored); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatementTrace trace(db.Database().Handle());
        c.calls();
        int keyed = 0;
        for (const QString& statement : trace.Statements()) {
            if (!statement.contains(QLatin1String("station=?")))
                continue;
            ++keyed;
            const QStringList plan = Plan(statement);
            for (const QString& line : plan) {
                const QString fault = StationKeyFault(line);
                EXPECT_TRUE(fault.isEmpty()) << fault.toStdString() << ": " << line.toStdString() << "\n  in "
                                             << statement.toStdString();
            }
        }
        EXPECT_GT(keyed, 0) << "no statement of the station's key ran";
    }
}

// The statistics statements that pick history rows by their times find them
// through an index for each side of their condition, never by reading every
// history row: the purge of earlier days runs with every new order, and the
// served rows' indexes hold the served rows only.
TEST_F(StationKeyPlansTest, TheStatisticsStatementsSeekTheirRows)
{
    const QDateTime now = clock.now();
    const struct {
        const char* name;
        const char* statement;
        int searches;
        std::function<bool(CBackupDB&)> run;
    } cases[] = {
        {"the purge of earlier days", "delete from st_orders", 2,
         [](CBackupDB& db) { return db.DeleteStatisticsBeforeToday(); }},
        {"the removal of today's rows", "delete from st_orders", 2,
         [](CBackupDB& db) { return db.DeleteTodayStatistics(); }},
        {"the service report", "from st_orders", 1,
         [now](CBackupDB& db) {
             int count = 0, within1 = 0, within2 = 0, within3 = 0, over3 = 0;
             float minutes = 0;
             db.GetServiceStatistic(QString(), now.addDays(-1), now, 1, 2, 3, count, minutes, within1, within2,
                                    within3, over3);
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatementTrace trace(db.Database().Handle());
        ASSERT_TRUE(c.run(db));
        const QStringList statements = trace.Statements().filter(QLatin1String(c.statement));
        ASSERT_EQ(statements.size(), 1);
        const QStringList plan = Plan(statements.first());
        EXPECT_TRUE(plan.filter(QStringLiteral("SCAN st_orders")).isEmpty()) << plan.join(u'\n').toStdString();
        EXPECT_EQ(plan.filter(QRegularExpression(QStringLiteral("^SEARCH st_orders USING (COVERING )?INDEX"))).size(),
                  c.searches)
            << plan.join(u'\n').toStdString();
    }
}

// Every serve asks each station for its average of the day: the served
// index answers it without reading each served row of the day.
TEST_F(StationKeyPlansTest, AStationsAverageOfTheDayReadsTheServedIndexAlone)
{
    ASSERT_TRUE(db.ExecuteSql(QStringLiteral("update st_orders set finish_dt=stdt")));
    StatementTrace trace(db.Database().Handle());
    int count = 0;
    float average = 0;
    ASSERT_TRUE(db.GetAverageServiceTime(2, clock.now(), &count, &average));
    EXPECT_EQ(count, 1);
    const QStringList averages = trace.Statements().filter(QStringLiteral("from st_orders"));
    ASSERT_EQ(averages.size(), 1);
    const QStringList plan = Plan(averages.first());
    static const QRegularExpression covered(QStringLiteral(
        "^SEARCH st_orders USING COVERING INDEX \\w+ \\(station=\\? AND finish_dt>\\? AND finish_dt<\\?\\)$"));
    EXPECT_EQ(plan.filter(covered).size(), 1) << plan.join(u'\n').toStdString();
}

namespace {

// backup-326f043.db was written by the order database code of 326f043, the
// build before the station's indexes: yesterday's and today's served orders
// (stations 1 and 2), order 101 open at both stations with items,
// condiments and counters, 102 at station 1.
class PreviousBuildFileTest : public TempDirTest {
protected:
    QString dbPath() const { return path(QStringLiteral("backup.db")); }

    QStringList Rows()
    {
        SqliteFile file(dbPath());
        QStringList rows;
        for (const QString& table : stationTables)
            rows << table + u':' + file.select(QStringLiteral("select * from %1 order by rowid").arg(table)).join(u'\n');
        return rows;
    }
    QStringList Indexes()
    {
        return SqliteFile(dbPath()).select(QStringLiteral("select name from sqlite_master where type='index' order by name"));
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
};

} // namespace

TEST_F(PreviousBuildFileTest, OpensAndGainsTheStationsIndexesWithItsRowsIntact)
{
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("orderdb/backup-326f043.db")), dbPath()));
    QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    const QStringList before = Rows();
    ASSERT_EQ(before.size(), stationTables.size());
    ASSERT_TRUE(before.filter(QStringLiteral("101")).size() >= 5) << "the fixture's orders are there";
    ASSERT_TRUE(Indexes().contains(QStringLiteral("rv_condiments_condiment")));

    {
        CBackupDB db;
        ASSERT_TRUE(db.Open(dbPath()));
        // Read and written through the new indexes.
        const std::unique_ptr<COrder> order = db.LoadOrder(2, 0, QStringLiteral("101"));
        ASSERT_TRUE(order);
        ASSERT_EQ(order->GetItemCount(), 2);
        EXPECT_EQ(order->GetItemAt(0)->GetCondimentCount(), 2);
        EXPECT_TRUE(db.ItemExists(1, 0, QStringLiteral("102"), QStringLiteral("1")));
    }

    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Indexes(), (QStringList{"con_orderid", "orderid", "orders_orderid", "rv_cndmtscnt_station",
                                      "rv_condiments_station", "rv_f_items_name", "rv_items_item",
                                      "rv_items_station", "rv_itemscnt_station", "rv_orders_key",
                                      "rv_st_orders_served_finish", "rv_st_orders_served_station", "rv_st_orders_start",
                                      "rv_st_orders_station",
                                      "st_orderid"}));
    SqliteFile file(dbPath());
    EXPECT_EQ(file.select(QStringLiteral("select ver from dbversion")), QStringList{"2.5.4.27"});
    EXPECT_EQ(file.select(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
    EXPECT_FALSE(QFile::exists(dbPath() + QStringLiteral("old")));
}
