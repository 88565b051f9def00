// Speed of the order path against SQLite (and Qt's DOM) used directly.
// Prints one table; exits non-zero when a figure could not be measured.

#include "BenchTable.h"
#include "IntakeBench.h"
#include "LargeOrderBench.h"
#include "ParseBench.h"
#include "RestoreBench.h"
#include "RoutingBench.h"
#include "StartupBench.h"
#include "StoreBench.h"

#include "orderdb/BackupDB.h"
#include "platform/LocalTimeZone.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    // As the program's main does: restored orders convert many local times.
    PinLocalTimeZone();
    // The stations and the simulated controllers draw off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Child modes: one restore measured in a process of its own.
    if (arguments.size() == 3 && arguments[1].startsWith(QLatin1String("--restore")))
        return RunRestoreChild(arguments[2], arguments[1] == QLatin1String("--restore-reference"));
    // Dumps what restoring a generated file of that many orders gives.
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--dump-restore")) {
        CBackupDB db;
        if (!db.Open(arguments[2]) || (db.Scalar(QStringLiteral("select count(*) from orders")) == 0
                                       && !FillOrders(db, arguments[3].toInt())))
            return 1;
        std::printf("%s", DumpRestoredOrders(db).toUtf8().constData());
        return 0;
    }
    // The program whose start is measured; without it that figure is left out.
    // "--only parse,store,route,intake,large,restore,start" runs just those rows.
    QString program;
    QStringList only;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--railview"))
            program = QFileInfo(arguments[i + 1]).absoluteFilePath();
        else if (arguments[i] == QLatin1String("--only"))
            only = arguments[i + 1].split(u',', Qt::SkipEmptyParts);
    }
    const auto wanted = [&](const char* row) { return only.isEmpty() || only.contains(QLatin1String(row)); };
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "Error: no temporary folder\n");
        return 1;
    }
    // Whatever the program's layers write below the current folder (the log)
    // goes with the temporary folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());

    BenchTable table;
    bool ok = true;
    std::printf("running (about a minute)...\n");
    std::fflush(stdout);
    if (wanted("parse"))
        ok = RunParseBench(table) && ok;
    if (wanted("store"))
        ok = RunStoreBench(folder.path(), table) && ok;
    if (wanted("route"))
        ok = RunRoutingBench(folder.path(), table) && ok;
    if (wanted("intake"))
        ok = RunIntakeBench(folder.path(), table) && ok;
    if (wanted("restore"))
        ok = RunRestoreBench(folder.path(), QCoreApplication::applicationFilePath(), table) && ok;
    if (!program.isEmpty() && wanted("start"))
        ok = RunStartupBench(folder.path(), program, table) && ok;
    else if (program.isEmpty())
        table.AddNote(QStringLiteral("   start of the program: not measured (give --railview PATH)"));
    // Last: a child process started after it would count the memory of the
    // large order in its own peak.
    if (wanted("large"))
        ok = RunLargeOrderBench(folder.path(), table) && ok;
    table.Print();

    QDir::setCurrent(previous);
    return ok ? 0 : 1;
}
