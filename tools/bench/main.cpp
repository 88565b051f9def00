// Speed of the order path against SQLite (and Qt's DOM) used directly.
// Prints one table; exits non-zero when a figure could not be measured.

#include "BenchTable.h"
#include "ParseBench.h"
#include "RoutingBench.h"
#include "StoreBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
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
    std::printf("running (about 20 seconds)...\n");
    std::fflush(stdout);
    ok = RunParseBench(table) && ok;
    ok = RunStoreBench(folder.path(), table) && ok;
    ok = RunRoutingBench(folder.path(), table) && ok;
    table.Print();

    QDir::setCurrent(previous);
    return ok ? 0 : 1;
}
