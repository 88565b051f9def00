// Runs generated days through a kitchen that passes untouched stations by
// and one where every station takes every step, as the suite's seeded days
// do, over a range of seeds and a day length of one's choosing; each day
// that parts is shrunk to the fewest steps that still part it and printed.
//
//   orderpath_days [--first SEED] [--count N] [--steps M] [--folder DIR] [--print]
//
// --print prints each day's plan and steps instead of running it. The
// options default to RAILVIEW_DAYS_FIRST, RAILVIEW_DAYS_COUNT and
// RAILVIEW_DAYS_STEPS, else 1, 100 and 250. Exits 1 when any day parted.
#include "OrderPathScript.h"

#include "stations/UserModeFactory.h"
#include "stationusers/UserModes.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Options {
    int first = 1;
    int count = 100;
    int steps = 250;
    QString folder;
    bool print = false;
};

int FromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

bool ReadOptions(int argc, char** argv, Options& options)
{
    options.first = FromEnvironment("RAILVIEW_DAYS_FIRST", options.first);
    options.count = FromEnvironment("RAILVIEW_DAYS_COUNT", options.count);
    options.steps = FromEnvironment("RAILVIEW_DAYS_STEPS", options.steps);
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--print") {
            options.print = true;
            --i;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        bool ok = true;
        if (name == "--first")
            options.first = value.toInt(&ok);
        else if (name == "--count")
            options.count = value.toInt(&ok);
        else if (name == "--steps")
            options.steps = value.toInt(&ok);
        else if (name == "--folder")
            options.folder = value;
        else
            return false;
        if (!ok)
            return false;
    }
    return options.count >= 0 && options.steps > 0;
}

// The fewest steps, removed a run at a time, that still part the kitchens;
// difference is the parting of what is returned.
OrderPathScript Shrink(const QString& folder, OrderPathScript script, QString& difference)
{
    // Each try runs both kitchens up to the parting: the tries are bounded
    // so that one hard day does not hold up the rest.
    int tries = 400;
    for (size_t run = script.steps.size() / 2; run >= 1 && tries > 0; run /= 2) {
        for (size_t at = 0; at < script.steps.size() && tries > 0;) {
            OrderPathScript shorter = script;
            const size_t end = std::min(shorter.steps.size(), at + run);
            shorter.steps.erase(shorter.steps.begin() + long(at), shorter.steps.begin() + long(end));
            --tries;
            const QString parted = CompareOrderPaths(folder, shorter);
            if (parted.isEmpty()) {
                at += run;
                continue;
            }
            script = std::move(shorter);
            difference = parted;
        }
    }
    return script;
}

void PrintDay(int seed, const OrderPathScript& script)
{
    std::printf("seed %d\n%s", seed, qPrintable(script.Describe()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: orderpath_days [--first SEED] [--count N] [--steps M] [--folder DIR] [--print]\n");
        return 2;
    }
    QTemporaryDir temporary;
    const QString folder = options.folder.isEmpty() ? temporary.path() : options.folder;
    InstallUserModes();
    int parted = 0;
    for (int seed = options.first; seed < options.first + options.count; ++seed) {
        const OrderPathScript script = OrderPathScript::FromSeed(unsigned(seed), options.steps);
        if (options.print) {
            PrintDay(seed, script);
            continue;
        }
        QString difference = CompareOrderPaths(folder, script);
        if (difference.isEmpty()) {
            std::printf("seed %d: equal\n", seed);
            std::fflush(stdout);
            continue;
        }
        ++parted;
        const OrderPathScript shortest = Shrink(folder, script, difference);
        std::printf("seed %d: PARTED, shrunk from %zu to %zu steps\n%s\n\n", seed, script.steps.size(),
                    shortest.steps.size(), qPrintable(difference));
        std::fflush(stdout);
    }
    SetUserModeFactory({});
    QDir::setCurrent(QDir::tempPath());
    if (options.print)
        return 0;
    std::printf("%d of %d days parted\n", parted, options.count);
    return parted == 0 ? 0 : 1;
}
