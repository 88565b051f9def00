/*
 * Measures how long the real program takes from launch until its stations are connected, and until
 * an order is visible when its database is full. Both runs use one simulated kitchen and the same
 * folder: the first finds no orders, then the database is filled while the program is stopped, and
 * the second restores them. Each run also samples the program's peak memory.
 */
#include "StartupBench.h"

#include "BenchTable.h"
#include "RestoreBench.h"

#include "orderdb/BackupDB.h"
#include "tools/kitchensim/ProcessUsage.h"
#include "tools/kitchensim/SimKitchen.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The note in RunStartupBench spells out 200 stations and 10000 orders as text, so a change here
// needs one there.
constexpr int kStations = 200;
constexpr int kOrders = 10000;
constexpr int kWaitMs = 60000;

// Seconds stay negative until the awaited state was reached, which is how the caller tells a
// failed or timed-out run from a fast one.
struct Run {
    double seconds = -1.0;
    long peakKilobytes = 0;
};

// Starts the program in the kitchen and serves the controllers until done()
// holds; the time from the start to then.
Run Measure(CSimKitchen& kitchen, const std::function<bool()>& done)
{
    QProcess& program = kitchen.Process();
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    // Started before the launch, so creating the process is part of the figure.
    QElapsedTimer timer;
    timer.start();
    Run run;
    if (!kitchen.Start())
        return run;
    // Wraps a condition so that each check first takes a memory sample. The inner function copies
    // until, since that parameter is gone once sampled returns; run and kitchen outlive it and are
    // held by reference.
    const auto sampled = [&](const std::function<bool()>& until) {
        return [&, until] {
            run.peakKilobytes = std::max(run.peakKilobytes, long(CProcessUsage(kitchen.Pid()).PeakRssKb()));
            return until();
        };
    };
    if (kitchen.ServeUntil(sampled(done), kWaitMs))
        run.seconds = timer.nsecsElapsed() / 1e9;
    // A moment more for the memory the rest of the restore takes.
    kitchen.ServeUntil(sampled([] { return false; }), 1000);
    // Frees the kitchen for the next run and lets the database be filled with no program using it.
    kitchen.Kill();
    return run;
}

QString Megabytes(long kilobytes)
{
    return QString::number(kilobytes / 1024.0, 'f', 0) + QStringLiteral(" MB");
}

} // namespace

bool RunStartupBench(const QString& folder, const QString& program, BenchTable& table)
{
    CSimKitchen kitchen(folder + QStringLiteral("/startup"), kStations);
    CRailviewFolder::Settings settings;
    settings.intake = CRailviewFolder::Intake::Files;
    if (!QDir().mkpath(kitchen.Folder().Folder()) || !kitchen.Prepare(program, settings)) {
        std::fprintf(stderr, "Error: the program's folder could not be prepared from %s\n", qPrintable(program));
        return false;
    }
    // Has to come before FillOrders, or this run would restore orders too.
    const Run connected = Measure(kitchen, [&] { return kitchen.AllConnected(); });

    // Every station shows orders "R000000".. of its own: station n the
    // first order is index n.
    {
        // The block closes this database object before the program is started on the same file.
        CBackupDB db;
        if (!db.Open(kitchen.Folder().Database()) || !FillOrders(db, kOrders)) {
            std::fprintf(stderr, "Error: the orders to restore could not be stored\n");
            return false;
        }
    }
    const auto orderShown = [&] {
        // One station showing its first order is enough; the others may still be restoring.
        for (int n = 0; n < kStations; ++n) {
            if (kitchen.Controller(n).Screen().Dump().contains(GeneratedOrderId(n)))
                return true;
        }
        return false;
    };
    const Run shown = Measure(kitchen, orderShown);
    if (connected.seconds < 0 || shown.seconds < 0) {
        std::fprintf(stderr, "Error: the program did not connect every station or show an order in time\n");
        return false;
    }
    table.AddNote(QStringLiteral("   start of the program: all 200 stations connected after %1 s (peak %2); "
                                 "with 10000 open orders the first shown after %3 s (peak %4)")
                      .arg(connected.seconds, 0, 'f', 2)
                      .arg(Megabytes(connected.peakKilobytes))
                      .arg(shown.seconds, 0, 'f', 2)
                      .arg(Megabytes(shown.peakKilobytes)));
    return true;
}
