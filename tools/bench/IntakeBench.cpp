/*
 * Measures what it costs to store and remove an order as the number of live orders grows, and as
 * one order goes to more stations. Each measurement opens a database file of its own, fills it
 * with generated orders and then times store-and-remove rounds through MeasureRate. A failed round
 * only sets a flag, because the callback returns nothing; the loop runs on and the failure is
 * reported afterwards. The larger case is passed as ours and the smaller as the reference, so a
 * ratio below 1 means that the cost grew.
 */
#include "IntakeBench.h"

#include "BenchTable.h"
#include "RestoreBench.h"

#include "orderdb/BackupDB.h"
#include "orders/ItemXml.h"

#include <cstdio>

namespace {

const double minSeconds = 3.0;
const long minOrders = 100;
const long maxOrders = 100000;

// Orders of the generated kind taken in and removed again on a file that
// holds that many live orders.
bool MeasureIntake(const QString& path, int liveOrders, BenchRate& rate)
{
    CBackupDB db;
    if (!db.Open(path) || !FillOrders(db, liveOrders)) {
        std::fprintf(stderr, "Error: cannot fill %s\n", path.toUtf8().constData());
        return false;
    }
    const QDateTime received = QDateTime(QDate(2024, 5, 2), QTime(11, 0));
    bool failed = false;
    rate = MeasureRate(
        [&](long index) {
            // Continues after the filled orders 0 to liveOrders - 1, so no ID is used twice: with
            // 250 live orders the first round stores order 250 as R000250 at station 50.
            const int order = liveOrders + int(index);
            // The delete finds the order by the same station and ID functions the store used.
            // After a failed store it is skipped.
            if (!StoreGeneratedOrder(db, order, received)
                || !db.DeleteOrder(GeneratedOrderStation(order), 0, GeneratedOrderId(order)))
                failed = true;
        },
        minSeconds, minOrders, maxOrders);
    if (failed)
        std::fprintf(stderr, "Error: taking in an order failed at %d live orders\n", liveOrders);
    return !failed;
}

QString SpreadOrderId(long index)
{
    // The S keeps these IDs apart from the R IDs of the filled orders; index 12 gives S0000012.
    return QStringLiteral("S%1").arg(index, 7, 10, QLatin1Char('0'));
}

// A one-item order stored at every station it reaches in one transaction,
// as the intake stores it, then removed from all of them in another.
bool StoreAndRemoveEverywhere(CBackupDB& db, int stations, const QString& orderId, const QDateTime& received)
{
    CItemXml item;
    item.OrderID = orderId;
    item.ID = QStringLiteral("1");
    item.Name = QStringLiteral("Burger");
    item.Category = QStringLiteral("Grill");
    item.Quantity = 1;
    // Each later call stands to the left of && ok, so it runs even after a failure: both
    // transactions reach their commit, and one failure still makes the result false.
    bool ok = db.BeginTransaction();
    for (int station = 0; station < stations; ++station) {
        item.PrimaryStation = station;
        ok = db.AddOrder(station, 0, orderId, QStringLiteral("Dine In"), orderId, received) == 1 && ok;
        ok = db.AddItem(station, 0, orderId, 0, 0, &item) && ok;
        ok = db.SetItemCounts(station, 0, orderId, 1, 0, 0) && ok;
    }
    ok = db.CommitTransaction() && ok;
    ok = db.BeginTransaction() && ok;
    for (int station = 0; station < stations; ++station)
        ok = db.DeleteOrder(station, 0, orderId) && ok;
    return db.CommitTransaction() && ok;
}

// Orders to that many stations each, beside 250 live orders, in a kitchen
// that keeps no statistics; the rate counts order-stations.
bool MeasureSpread(const QString& path, int stations, BenchRate& rate)
{
    CBackupDB db;
    if (!db.Open(path) || !FillOrders(db, 250)) {
        std::fprintf(stderr, "Error: cannot fill %s\n", path.toUtf8().constData());
        return false;
    }
    // Set after the fill and before the timing, so the measured rounds run with the setting.
    db.SetStatisticsForAll(false);
    const QDateTime received = QDateTime::currentDateTime();
    bool failed = false;
    rate = MeasureRate(
        [&](long index) {
            if (!StoreAndRemoveEverywhere(db, stations, SpreadOrderId(index), received))
                failed = true;
        },
        minSeconds, 2000 / stations, maxOrders);
    // MeasureRate counted orders; from here the units are order-stations, so MsPerOrder needs the
    // station count to get back to orders.
    rate.units *= stations;
    if (failed)
        std::fprintf(stderr, "Error: taking in an order for %d stations failed\n", stations);
    return !failed;
}

// Milliseconds per order of a rate whose units are orders times that.
QString MsPerOrder(const BenchRate& rate, int unitsPerOrder = 1)
{
    // For example, 2 s for 2000 units at 50 units per order is 2 * 1000 * 50 / 2000 = 50 ms per
    // order. The units must not be 0.
    return QString::number(rate.seconds * 1000.0 * unitsPerOrder / double(rate.units), 'f', 3);
}

} // namespace

bool RunIntakeBench(const QString& folder, BenchTable& table)
{
    BenchRate few;
    BenchRate many;
    if (!MeasureIntake(folder + QStringLiteral("/intake-250.db"), 250, few)
        || !MeasureIntake(folder + QStringLiteral("/intake-2000.db"), 2000, many))
        return false;
    table.AddRow(QStringLiteral("4. intake per order at 2,000 live orders (reference: at 250)"),
                 QStringLiteral("orders"), many, few);
    table.AddNote(QStringLiteral("   intake per order: %1 ms at 250 live orders, %2 ms at 2,000")
                      .arg(MsPerOrder(few), MsPerOrder(many)));
    BenchRate fifty;
    BenchRate all;
    if (!MeasureSpread(folder + QStringLiteral("/intake-50.db"), 50, fifty)
        || !MeasureSpread(folder + QStringLiteral("/intake-200.db"), 200, all))
        return false;
    table.AddRow(QStringLiteral("4b. intake per order-station, orders to all 200 stations (reference: to 50)"),
                 QStringLiteral("order-stations"), all, fifty);
    table.AddNote(QStringLiteral("   intake of a one-item order: %1 ms to 50 stations, %2 ms to 200")
                      .arg(MsPerOrder(fifty, 50), MsPerOrder(all, 200)));
    return true;
}
