/*
 * Compares the rate at which a large and a smaller order are taken in along the path from a
 * dropped file to database rows. For each size TakeOrder writes settings and an order document
 * into a folder of its own, starts a station manager there, lets the reader poll the folder once
 * and counts the stored rows. The current folder belongs to the whole process: TakeOrder changes
 * it, and RunLargeOrderBench puts it back after both runs.
 */
#include "LargeOrderBench.h"

#include "BenchTable.h"

#include "exchange/DBXML.h"
#include "orderdb/BackupDB.h"
#include "stations/VX7KDS.h"
#include "stationusers/UserModes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// Used for the settings and for the items' KDSStation alike, so each item names a station that the
// settings declare.
constexpr int kStations = 4;
constexpr int kCondiments = 10;
constexpr int kLargeItems = 10000;
constexpr int kReferenceItems = 1000;

// Items spread over the stations by their own station; a few dishes, so the
// filter tables stay small.
QByteArray OrderDocument(const QString& orderId, int items)
{
    QString text = QStringLiteral("<Transaction><Order ID=\"%1\" TransType=\"1\" OrderType=\"Dine In\">").arg(orderId);
    // Item 5, for example, is Dish 5 of Group 0 at station 1.
    for (int i = 1; i <= items; ++i) {
        text += QStringLiteral("<Item ID=\"%1\" TransType=\"1\" Name=\"Dish %2\" Category=\"Group %3\" Quantity=\"1\" "
                               "KDSStation=\"%4\">")
                    .arg(i)
                    .arg(i % 20)
                    .arg(i % 5)
                    .arg(i % kStations);
        // Condiment IDs start again at 1 in each item, so they are unique only within their item.
        for (int c = 1; c <= kCondiments; ++c)
            text += QStringLiteral("<Condiment ID=\"%1\" TransType=\"1\" Name=\"Extra %1\"/>").arg(c);
        text += QStringLiteral("</Item>");
    }
    text += QStringLiteral("</Order></Transaction>");
    return text.toUtf8();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure; the file is closed when it goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The stations (on a port nobody answers) of a program folder of their own.
bool WriteSettings(const QString& folder)
{
    QString settings = QStringLiteral("<Setting Version=\"1.0.0.2\">");
    for (int n = 0; n < kStations; ++n)
        settings += QStringLiteral("<VX%1 StnIp=\"127.0.0.1\" StnPort=\"1\"/>").arg(n);
    settings += QStringLiteral("</Setting>");
    return WriteFile(folder + QStringLiteral("/zentabo.xml"), settings.toUtf8());
}

// The seconds from the document's drop to its removal by the intake; -1
// when the order's rows are not all there.
double TakeOrder(const QString& folder, int items)
{
    const QString in = folder + QStringLiteral("/in");
    // The settings are written and the folder entered before the manager is built.
    if (!QDir().mkpath(in) || !WriteSettings(folder) || !QDir::setCurrent(folder))
        return -1.0;
    CVX7KDS manager(folder + QStringLiteral("/backup.db"));
    CVX7KDS::ReloadFlags flags{};
    manager.Start(false, flags);
    CDBXML intake;
    intake.SetSink(&manager);
    intake.SetFolder(in);
    const QString document = in + QStringLiteral("/order.xml");
    // The document is built and written before the timer starts, so the figure holds only the
    // intake.
    if (!WriteFile(document, OrderDocument(QStringLiteral("L1"), items)))
        return -1.0;
    QElapsedTimer timer;
    timer.start();
    intake.PollOnce();
    const double seconds = timer.nsecsElapsed() / 1e9;
    CBackupDB& db = *manager.GetBackupDB();
    // The counts must match exactly, 1,000 items with 10,000 condiments for the reference, so the
    // database must hold no other orders. They are taken after the clock was read.
    const bool whole = !QFile::exists(document)
                       && db.Scalar(QStringLiteral("select count(*) from items")) == items
                       && db.Scalar(QStringLiteral("select count(*) from condiments")) == items * kCondiments;
    manager.Stop();
    return whole ? seconds : -1.0;
}

} // namespace

bool RunLargeOrderBench(const QString& folder, BenchTable& table)
{
    // Done once, before the first station manager is built.
    InstallUserModes();
    const QString previous = QDir::currentPath();
    // The folder should be an absolute path: the first run changes the current folder, and the
    // second would resolve a relative one from there.
    const double reference = TakeOrder(folder + QStringLiteral("/order-%1").arg(kReferenceItems), kReferenceItems);
    const double large = TakeOrder(folder + QStringLiteral("/order-%1").arg(kLargeItems), kLargeItems);
    // Comes before the results are checked, so the caller gets its folder back after a failed run
    // too.
    QDir::setCurrent(previous);
    if (reference < 0 || large < 0) {
        std::fprintf(stderr, "Error: a large order was not stored whole\n");
        return false;
    }
    table.AddRow(QStringLiteral("5. one order of 10,000 items x 10 condiments (reference: 1,000 items)"), QStringLiteral("items"),
                 BenchRate{kLargeItems, large}, BenchRate{kReferenceItems, reference});
    table.AddNote(QStringLiteral("   one order through the folder intake, 4 stations: 10,000 items x 10 condiments "
                                 "%1 s, 1,000 items x 10 %2 s")
                      .arg(large, 0, 'f', 2)
                      .arg(reference, 0, 'f', 2));
    return true;
}
