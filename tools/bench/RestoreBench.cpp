/*
 * Measures how long the station manager takes to restore stored orders and how much memory that
 * needs, against plain reads of the same rows. RunRestoreBench fills a database file and then
 * starts the given program once for each side. RunRestoreChild does the work of such a child
 * process and hands its figures back as one line on stdout, which RunChild reads. The functions
 * that generate orders also serve the intake benchmark, so a change to their IDs, stations or
 * contents reaches both.
 */
#include "RestoreBench.h"

#include "BenchTable.h"
#include "RawSqlite.h"

#include "orderdb/BackupDB.h"
#include "orders/Condiment.h"
#include "orders/Item.h"
#include "orders/ItemXml.h"
#include "orders/Order.h"
#include "orders/Orders.h"
#include "stations/MVDevice.h"
#include "stations/VX7KDS.h"
#include "stationusers/UserModes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>

namespace {

const int stations = 200;
const int itemsPerOrder = 10;
const int condimentsPerItem = 2;

long PeakKilobytes()
{
    // The peak is the high-water mark of the whole process and never falls, which is why each
    // measurement gets a process of its own. Linux gives it in kilobytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

QString GeneratedOrderId(int index)
{
    // Order 42 becomes R000042; the padding makes the IDs sort as text in number order up to
    // 999999.
    return QStringLiteral("R%1").arg(index, 6, 10, QLatin1Char('0'));
}

int GeneratedOrderStation(int index)
{
    // Deals the orders out in turn: order 250 goes to station 50, and 1,000 orders put 5 at each
    // station.
    return index % stations;
}

bool StoreGeneratedOrder(CBackupDB& db, int index, const QDateTime& received)
{
    const int station = GeneratedOrderStation(index);
    const QString orderId = GeneratedOrderId(index);
    // The whole order, 10 items and 20 condiments with their counters, goes into one transaction.
    // Each call after this one runs even when an earlier one failed, so the commit is always
    // reached.
    bool ok = db.BeginTransaction();
    // Each order is received one second after the one before it: order 250 comes 4 min 10 s after
    // the given time.
    ok = db.AddOrder(station, 0, orderId, QStringLiteral("Dine In"), orderId, received.addSecs(index)) == 1 && ok;
    for (int i = 0; i < itemsPerOrder; ++i) {
        CItemXml item;
        item.OrderID = orderId;
        item.ID = QString::number(i + 1);
        item.Name = QStringLiteral("Item %1").arg(i + 1);
        item.Category = QStringLiteral("Category %1").arg(i % 4);
        item.Quantity = 1 + i % 3;
        item.PrimaryStation = station;
        ok = db.AddItem(station, 0, orderId, 0, 0, &item) && ok;
        for (int c = 0; c < condimentsPerItem; ++c) {
            CCondimentXml condiment;
            condiment.OrderID = orderId;
            condiment.ItemID = item.ID;
            condiment.ID = QString::number(c + 1);
            condiment.Name = QStringLiteral("Condiment %1").arg(c + 1);
            condiment.Action = 1;
            ok = db.AddCondiment(station, 0, orderId, &condiment) && ok;
        }
        // The counters are stored by calls of their own, so they must agree with the rows added: 2
        // condiments for each item here, 10 items for the order below.
        ok = db.SetCondimentCount(station, 0, orderId, item.ID, condimentsPerItem) && ok;
    }
    ok = db.SetItemCounts(station, 0, orderId, itemsPerOrder, 0, 0) && ok;
    return db.CommitTransaction() && ok;
}

namespace {

// The reference: the rows restore needs, read with one statement per table
// in the order the program reads them, into plain texts. It runs on the
// same file, so it has the same indexes to use.
long ReadRaw(RawSqlite& db)
{
    RawStatement orders(db, "select * from orders order by station, user, orderid, rowid");
    RawStatement items(db, "select * from items order by station, user, orderid, itemid, rowid");
    RawStatement condiments(db, "select * from condiments order by station, user, orderid, itemid, cndmtid, rowid");
    RawStatement counters(db, "select * from cndmtscnt order by rowid");
    RawStatement itemCounters(db, "select * from itemscnt order by rowid");
    // -1 sets a failure apart from a database without orders, which gives 0.
    if (!orders.IsValid() || !items.IsValid() || !condiments.IsValid() || !counters.IsValid()
        || !itemCounters.IsValid())
        return -1;
    // Holds the rows of all five tables until the function returns, so the reference's peak memory
    // includes the data it read.
    std::vector<std::vector<QByteArray>> kept;
    long count = 0;
    for (RawStatement* statement : {&orders, &items, &condiments, &counters, &itemCounters}) {
        while (statement->StepRow()) {
            std::vector<QByteArray> row;
            for (int column = 0; column < statement->Columns(); ++column)
                row.push_back(statement->Text(column));
            kept.push_back(std::move(row));
            // Only order rows count, so that the result can be compared with the number of orders
            // stored.
            if (statement == &orders)
                ++count;
        }
    }
    return count;
}

// The program's way: the station manager starts its 200 stations (on a port
// nobody answers) and restores every station's orders into its views.
long RestoreThroughStations(const QString& path, double& seconds)
{
    // The settings go beside the database and that folder becomes the current one. The path should
    // be absolute, as the manager opens it after the change.
    const QString folder = QFileInfo(path).absolutePath();
    QString settings = QStringLiteral("<Setting Version=\"1.0.0.2\">");
    for (int n = 0; n < stations; ++n)
        settings += QStringLiteral("<VX%1 StnIp=\"127.0.0.1\" StnPort=\"1\"/>").arg(n);
    settings += QStringLiteral("</Setting>");
    QFile file(folder + QStringLiteral("/zentabo.xml"));
    if (!QDir::setCurrent(folder) || !file.open(QIODevice::WriteOnly) || file.write(settings.toUtf8()) < 0)
        return -1;
    // Closing writes out what the file object still buffers, before the manager is built.
    file.close();
    InstallUserModes();
    CVX7KDS manager(path);
    CVX7KDS::ReloadFlags flags{};
    QElapsedTimer timer;
    timer.start();
    manager.Start(true, flags);
    // Only Start is timed; building the manager, counting the orders and stopping stay outside.
    seconds = timer.nsecsElapsed() / 1e9;
    long count = 0;
    for (int n = 0; n < stations; ++n) {
        if (CMVDevice* station = manager.GetStation(n))
            count += std::max(0, station->GetOrderCount());
    }
    manager.Stop();
    return count;
}

// What a child process reported; ok stays false, and the figures zero, on each early return of
// RunChild.
struct ChildResult {
    double seconds = 0.0;
    long peakKilobytes = 0;
    long orders = 0;
    bool ok = false;
};

ChildResult RunChild(const QString& program, const QString& path, bool reference)
{
    QProcess child;
    child.start(program, {reference ? QStringLiteral("--restore-reference") : QStringLiteral("--restore"), path});
    ChildResult result;
    // Waits up to ten minutes. A child that did not start, ran over or gave an exit code other
    // than 0 counts as failed.
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return result;
    const QStringList fields = QString::fromUtf8(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    // The line must hold exactly seconds, peak and orders, such as 0.1234 51200 1000. Anything
    // else the child prints to stdout makes the result invalid.
    if (fields.size() != 3)
        return result;
    result.seconds = fields[0].toDouble();
    result.peakKilobytes = fields[1].toLong();
    result.orders = fields[2].toLong();
    result.ok = true;
    return result;
}

QString Megabytes(long kilobytes)
{
    // 51200 kilobytes give 50 MB, rounded to a whole number.
    return QString::number(kilobytes / 1024.0, 'f', 0) + QStringLiteral(" MB");
}

} // namespace

bool FillOrders(CBackupDB& db, int orders)
{
    const QDateTime received = QDateTime(QDate(2024, 5, 1), QTime(11, 0));
    bool ok = true;
    // Goes on after a failed order, and the result is still false. The indexes start at 0, so a
    // caller that adds more orders starts at the number filled.
    for (int index = 0; index < orders; ++index)
        ok = StoreGeneratedOrder(db, index, received) && ok;
    return ok;
}

QString DumpRestoredOrders(CBackupDB& db)
{
    QString text;
    // The text is grouped by station, not by index: order 200 follows order 0 under station 0.
    for (int station = 0; station < stations; ++station) {
        COrders orders;
        db.LoadOrders(station, 0, &orders, nullptr);
        for (int o = 0; o < orders.GetCount(); ++o) {
            const COrder* order = orders.GetAt(o);
            const CItems& items = order->GetItems();
            // The arg calls fill the markers in ascending order: the station takes %1, the next
            // three texts %2 to %4, and so on. A new field must be put in at the matching place in
            // both the text and the calls.
            text += QStringLiteral("order %1 %2 %3 %4 %5 %6 %7 counters %8 %9 %10\n")
                        .arg(station)
                        .arg(order->GetID(), order->GetOrderType(), order->GetPosTerminal())
                        .arg(order->GetStatus())
                        .arg(order->GetReceivedTime().toString(Qt::ISODateWithMs),
                             order->GetPrepStartTime().toString(Qt::ISODateWithMs))
                        .arg(items.GetCounter())
                        .arg(items.GetAddonGroupCount())
                        .arg(items.GetAddonCount());
            for (int i = 0; i < order->GetItemCount(); ++i) {
                const CItem* item = order->GetItemAt(i);
                text += QStringLiteral("  item %1 %2 %3 %4 %5 %6 %7 %8 %9 counter %10\n")
                            .arg(item->GetID(), item->GetName(), item->GetCategory())
                            .arg(item->GetQty())
                            .arg(item->GetAttr())
                            .arg(int(item->GetState()))
                            .arg(item->GetPrepTime())
                            .arg(item->GetDelay())
                            .arg(item->GetKdsStation())
                            .arg(item->GetCondiments().GetCounter());
                for (int c = 0; c < item->GetCondimentCount(); ++c) {
                    const CCondiment* condiment = item->GetCondimentAt(c);
                    text += QStringLiteral("    condiment %1 %2 %3\n")
                                .arg(condiment->GetID(), condiment->GetName())
                                .arg(condiment->GetAttr());
                }
            }
        }
    }
    return text;
}

int RunRestoreChild(const QString& path, bool reference)
{
    double seconds = 0.0;
    long count = 0;
    if (reference) {
        RawSqlite raw;
        if (!raw.Open(path))
            return 1;
        // Opening the file is not timed, but ReadRaw also prepares its statements, so that is.
        QElapsedTimer timer;
        timer.start();
        count = ReadRaw(raw);
        seconds = timer.nsecsElapsed() / 1e9;
    } else {
        count = RestoreThroughStations(path, seconds);
    }
    std::fflush(stdout);
    // RunChild takes these fields by position, so both ends must change together. The peak still
    // covers rows that have been freed by now.
    std::printf("%.4f %ld %ld\n", seconds, PeakKilobytes(), count);
    // A count of -1 becomes exit code 1, and RunChild then drops the printed figures.
    return count >= 0 ? 0 : 1;
}

bool RunRestoreBench(const QString& folder, const QString& program, BenchTable& table)
{
    // The same start with no order to restore: the part of each row that
    // the reference does not pay (settings, screens and users of 200 stations).
    const QString empty = folder + QStringLiteral("/restore-0.db");
    ChildResult bare;
    {
        // The block ends the life of this connection before the child process opens the same file.
        CBackupDB db;
        if (db.Open(empty))
            bare.ok = true;
    }
    // Until here ok says only that the empty file could be opened; from here it is the child's own
    // result.
    if (bare.ok)
        bare = RunChild(program, empty, false);
    if (!bare.ok) {
        std::fprintf(stderr, "Error: the start of the stations without orders failed\n");
        return false;
    }
    table.AddNote(QStringLiteral("   restore rows include the start of the 200 stations: %1 s, peak %2, with no order")
                      .arg(bare.seconds, 0, 'f', 3)
                      .arg(Megabytes(bare.peakKilobytes)));
    for (int orders : {1000, 10000}) {
        const QString path = folder + QStringLiteral("/restore-%1.db").arg(orders);
        {
            CBackupDB db;
            if (!db.Open(path) || !FillOrders(db, orders)) {
                std::fprintf(stderr, "Error: the orders to restore could not be stored\n");
                return false;
            }
        }
        // Both children read the same file one after the other, so they find the same rows and
        // indexes.
        const ChildResult ours = RunChild(program, path, false);
        const ChildResult reference = RunChild(program, path, true);
        // Each side must report exactly the number of orders stored; a partial restore would
        // otherwise pass for a faster one.
        if (!ours.ok || !reference.ok || ours.orders != orders || reference.orders != orders) {
            std::fprintf(stderr, "Error: restoring %d orders failed (%ld, %ld restored)\n", orders, ours.orders,
                         reference.orders);
            return false;
        }
        table.AddRow(QStringLiteral("restore %1 orders (200 stations, 10 x 2)").arg(orders), QStringLiteral("orders"),
                     BenchRate{orders, ours.seconds}, BenchRate{orders, reference.seconds});
        table.AddNote(QStringLiteral("   restore %1: %2 s, peak %3 (reference %4 s, peak %5)")
                          .arg(orders)
                          .arg(ours.seconds, 0, 'f', 3)
                          .arg(Megabytes(ours.peakKilobytes))
                          .arg(reference.seconds, 0, 'f', 3)
                          .arg(Megabytes(reference.peakKilobytes)));
    }
    return true;
}
