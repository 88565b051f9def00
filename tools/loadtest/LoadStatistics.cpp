#include "LoadStatistics.h"

#include "common/Clock.h"
#include "orderdb/BackupDB.h"
#include "orders/ItemXml.h"

#include <algorithm>
#include <cstdio>

namespace {

// A served order's stamp is the clock's time when it is served.
class CSetClock final : public Clock {
public:
    QDateTime now() const override { return m_now; }
    std::chrono::milliseconds steadyNow() const override { return m_system.steadyNow(); }
    void sleep(std::chrono::milliseconds duration) override { m_system.sleep(duration); }
    void Set(const QDateTime& now) { m_now = now; }

private:
    SystemClock m_system;
    QDateTime m_now;
};

// Clear of the load test's own order numbers.
QString orderId(int n)
{
    return QString::number(500001 + n);
}

// One order at every station in one transaction, as the intake stores it.
bool addEverywhere(CBackupDB& db, int stations, const QString& id, const QDateTime& received)
{
    CItemXml item;
    item.OrderID = id;
    item.ID = QStringLiteral("1");
    item.Name = QStringLiteral("Burger");
    item.Quantity = 1;
    item.Category = QStringLiteral("Load%1").arg(stations);
    bool ok = db.BeginTransaction();
    for (int station = 0; station < stations; ++station) {
        item.PrimaryStation = station;
        ok = db.AddOrder(station, 0, id, QString(), id, received) == 1 && ok;
        // The header the intake stores for the load test's orders.
        ok = db.SetOrderTerminal(station, 0, id, QString()) && ok;
        ok = db.SetOrderIconIndex(station, 0, id, -1) && ok;
        ok = db.AddItem(station, 0, id, 0, 0, &item) && ok;
        ok = db.SetItemCounts(station, 0, id, 1, 0, 0) && ok;
    }
    return db.CommitTransaction() && ok;
}

bool serveEverywhere(CBackupDB& db, int stations, const QString& id)
{
    bool ok = db.BeginTransaction();
    for (int station = 0; station < stations; ++station)
        ok = db.DeleteOrder(station, 0, id) && ok;
    return db.CommitTransaction() && ok;
}

} // namespace

bool CLoadStatistics::Store(const QString& database) const
{
    CBackupDB db;
    if (!db.Open(database)) {
        std::printf("FAIL: %s does not open\n", qPrintable(database));
        return false;
    }
    // Every station keeps statistics (the settings say so to the program);
    // storing them here purges nothing, since all rows are of today.
    db.SetStatisticsForAll(true);
    CSetClock clock;
    ScopedClock scoped(clock);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime dayStart(now.date(), QTime(0, 0));
    const qint64 daySoFar = std::max<qint64>(1, dayStart.secsTo(now));
    bool ok = true;
    for (int n = 0; n < m_orders && ok; ++n) {
        // Spread over the day so far, each served a few minutes later.
        const QDateTime received = dayStart.addSecs(daySoFar * n / m_orders);
        clock.Set(std::min(received.addSecs(300), now));
        ok = addEverywhere(db, m_stations, orderId(n), received) && serveEverywhere(db, m_stations, orderId(n));
    }
    const int stored = db.Scalar(QStringLiteral("select count(*) from st_orders where finish_dt<>''"));
    db.Close();
    if (!ok || stored != Rows()) {
        std::printf("FAIL: %d of %d served orders stored in %s\n", stored, Rows(), qPrintable(database));
        return false;
    }
    return true;
}
