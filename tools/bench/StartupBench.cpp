#include "StartupBench.h"

#include "BenchTable.h"
#include "RestoreBench.h"

#include "orderdb/BackupDB.h"
#include "tools/vxsim/VxSimulator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kStations = 200;
constexpr int kOrders = 10000;
constexpr int kWaitMs = 60000;

using Simulators = std::vector<std::unique_ptr<CVxSimulator>>;

bool WriteSettings(const QString& folder, const Simulators& simulators)
{
    QString settings = QStringLiteral("<Setting Version=\"1.0.0.2\"><System ShowPass=\"0\" AutoRun=\"1\" DsType=\"0\" "
                                      "DBPath=\"%1\"/>")
                           .arg((folder + QStringLiteral("/inbox")).toHtmlEscaped());
    for (int n = 0; n < kStations; ++n)
        settings += QStringLiteral("<VX%1 StnIp=\"127.0.0.1\" StnPort=\"%2\"/>").arg(n).arg(simulators[size_t(n)]->Port());
    settings += QStringLiteral("</Setting>");
    const QByteArray bytes = settings.toUtf8();
    QSaveFile file(folder + QStringLiteral("/zentabo.xml"));
    return QDir().mkpath(folder + QStringLiteral("/inbox")) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size() && file.commit();
}

// The program's peak resident set so far, in kB; 0 once it has gone.
long PeakKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

struct Run {
    double seconds = -1.0;
    long peakKilobytes = 0;
};

// Starts the program's copy in the folder and serves the simulators until
// done() holds; the time from the start to then.
Run Measure(const QString& folder, const std::function<bool()>& done)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("RAILVIEW_LOCK_FILE"), folder + QStringLiteral("/instance.lock"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    program.start(folder + QStringLiteral("/railview"), {});
    Run run;
    if (!program.waitForStarted(kWaitMs))
        return run;
    const QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired() && program.state() == QProcess::Running && !done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        run.peakKilobytes = std::max(run.peakKilobytes, PeakKilobytes(program.processId()));
    }
    if (done())
        run.seconds = timer.nsecsElapsed() / 1e9;
    // A moment more for the memory the rest of the restore takes.
    const QDeadlineTimer settle(1000);
    while (!settle.hasExpired() && program.state() == QProcess::Running) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        run.peakKilobytes = std::max(run.peakKilobytes, PeakKilobytes(program.processId()));
    }
    program.kill();
    program.waitForFinished(kWaitMs);
    return run;
}

QString Megabytes(long kilobytes)
{
    return QString::number(kilobytes / 1024.0, 'f', 0) + QStringLiteral(" MB");
}

} // namespace

bool RunStartupBench(const QString& folder, const QString& program, BenchTable& table)
{
    const QString work = folder + QStringLiteral("/startup");
    Simulators simulators;
    for (int n = 0; n < kStations; ++n) {
        simulators.push_back(std::make_unique<CVxSimulator>());
        if (!simulators.back()->Listen()) {
            std::fprintf(stderr, "Error: simulated controller %d could not listen\n", n);
            return false;
        }
    }
    if (!QDir().mkpath(work) || !QFile::copy(program, work + QStringLiteral("/railview"))
        || !WriteSettings(work, simulators)) {
        std::fprintf(stderr, "Error: the program's folder could not be prepared from %s\n", qPrintable(program));
        return false;
    }
    const auto allConnected = [&] {
        for (const auto& simulator : simulators) {
            if (!simulator->HasHost())
                return false;
        }
        return true;
    };
    const Run connected = Measure(work, allConnected);

    // Every station shows orders "R000000".. of its own: station n the
    // first order is index n.
    {
        CBackupDB db;
        if (!db.Open(work + QStringLiteral("/backup.db")) || !FillOrders(db, kOrders)) {
            std::fprintf(stderr, "Error: the orders to restore could not be stored\n");
            return false;
        }
    }
    const auto orderShown = [&] {
        for (int n = 0; n < kStations; ++n) {
            if (simulators[size_t(n)]->Screen().Dump().contains(GeneratedOrderId(n)))
                return true;
        }
        return false;
    };
    const Run shown = Measure(work, orderShown);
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
