#include "IntakeBench.h"

#include "BenchTable.h"
#include "RestoreBench.h"

#include "orderdb/BackupDB.h"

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
            const int order = liveOrders + int(index);
            if (!StoreGeneratedOrder(db, order, received)
                || !db.DeleteOrder(GeneratedOrderStation(order), 0, GeneratedOrderId(order)))
                failed = true;
        },
        minSeconds, minOrders, maxOrders);
    if (failed)
        std::fprintf(stderr, "Error: taking in an order failed at %d live orders\n", liveOrders);
    return !failed;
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
                      .arg(few.seconds * 1000.0 / double(few.units), 0, 'f', 3)
                      .arg(many.seconds * 1000.0 / double(many.units), 0, 'f', 3));
    return true;
}
