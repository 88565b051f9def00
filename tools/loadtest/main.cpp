// The load test: "loadtest --program RAILVIEW [--stations 1,10,200]
// [--rates isolated,1,10,50] [--seconds N] [--isolated N] [--idle N]
// [--format CODE] [--screen SIZE] [--kitchen N] [--statistics] [--keep]". One
// program with as many simulated controllers as the largest station count,
// or N; a row for each rate and station count per order.
#include "LoadKitchen.h"
#include "LoadRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

// A row starts once the program has worked off the one before; a probe
// that takes longer than the floor is worth a line.
constexpr qint64 kSettleLimitMs = 300000;
constexpr qint64 kSettleNoteMs = 1500;
// A restaurant's terminals connecting at once, after a power cut.
constexpr int kBurstTerminals = 50;
constexpr qint64 kBurstLimitMs = 30000;
// A day's served orders at every station of a kitchen that keeps statistics.
constexpr int kServedOrders = 100;

QString categoryFor(int stations)
{
    return QStringLiteral("Load%1").arg(stations);
}

// The stations of one category spread over the kitchen, so a category for
// a few stations reaches its far end too.
std::vector<int> spread(int count, int kitchen)
{
    std::vector<int> stations;
    for (int i = 0; i < count; ++i)
        stations.push_back(i * kitchen / count);
    return stations;
}

bool parseList(const QString& text, std::vector<double>& values, bool allowIsolated)
{
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (allowIsolated && part == QLatin1String("isolated")) {
            values.push_back(0);
            continue;
        }
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || value <= 0)
            return false;
        values.push_back(value);
    }
    return !values.empty();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Load test of railview with simulated controllers."));
    parser.addHelpOption();
    const QCommandLineOption programOption(QStringLiteral("program"), QStringLiteral("The railview to test."),
                                           QStringLiteral("path"));
    const QCommandLineOption stationsOption(QStringLiteral("stations"),
                                            QStringLiteral("Stations per order (default 1,10,200)."),
                                            QStringLiteral("list"), QStringLiteral("1,10,200"));
    const QCommandLineOption ratesOption(QStringLiteral("rates"),
                                         QStringLiteral("Orders per second, or isolated (default isolated,1,10,50)."),
                                         QStringLiteral("list"), QStringLiteral("isolated,1,10,50"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("Seconds of each steady row (default 10)."),
                                           QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption isolatedOption(QStringLiteral("isolated"),
                                            QStringLiteral("Orders of each isolated row (default 10)."),
                                            QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption idleOption(QStringLiteral("idle"),
                                        QStringLiteral("Seconds of the idle measurement (default 10)."),
                                        QStringLiteral("n"), QStringLiteral("10"));
    // A page of the program's default format holds 8 orders, and a station
    // draws at most once a second: past 8 orders a second a station falls
    // behind whatever the program does. Orders flowing through 8 columns
    // put 52 one-item orders on a page.
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("Panel format of every station (default 25: orders flowing through 8 columns; "
                       "13 is the program's default, 2 rows of 4 panels)."),
        QStringLiteral("code"), QStringLiteral("25"));
    // A rush of 50 orders a second for one station with shown orders
    // deleted as they show keeps some 100 orders on its screen: more than
    // 52 fit only on the largest controller screen, which holds 8 columns
    // of 51 lines.
    const QCommandLineOption screenOption(
        QStringLiteral("screen"),
        QStringLiteral("Controller screen size of that format at every station (default 5: 169 x 51; "
                       "3 is the program's size for format 25, 106 x 31)."),
        QStringLiteral("size"), QStringLiteral("5"));
    const QCommandLineOption kitchenOption(
        QStringLiteral("kitchen"),
        QStringLiteral("Stations in the kitchen (default the largest of --stations)."), QStringLiteral("n"));
    // Each new order then meets a day's history rows at every station.
    const QCommandLineOption statisticsOption(
        QStringLiteral("statistics"),
        QStringLiteral("Every station keeps statistics, with %1 orders served at each today before the first row "
                       "(rates default to 1,5 and stations to 200).")
            .arg(kServedOrders));
    const QCommandLineOption keepOption(QStringLiteral("keep"), QStringLiteral("Keep the program's folder."));
    parser.addOptions({programOption, stationsOption, ratesOption, secondsOption, isolatedOption, idleOption,
                       formatOption, screenOption, kitchenOption, statisticsOption, keepOption});
    parser.process(app);
    const bool statistics = parser.isSet(statisticsOption);
    const auto listOf = [&](const QCommandLineOption& option, const char* statisticsDefault) {
        return statistics && !parser.isSet(option) ? QString::fromLatin1(statisticsDefault) : parser.value(option);
    };

    std::vector<double> stationCounts;
    std::vector<double> rates;
    const int seconds = parser.value(secondsOption).toInt();
    const int isolated = parser.value(isolatedOption).toInt();
    const int idleSeconds = parser.value(idleOption).toInt();
    const int format = parser.value(formatOption).toInt();
    const int screen = parser.value(screenOption).toInt();
    if (!parser.isSet(programOption) || !parseList(listOf(stationsOption, "200"), stationCounts, false)
        || !parseList(listOf(ratesOption, "1,5"), rates, true) || seconds < 1 || isolated < 1 || idleSeconds < 1
        || format < 0 || screen < 0 || screen > 5) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    // A larger kitchen than the orders reach shows what the stations they
    // pass by cost.
    const int largest = int(*std::max_element(stationCounts.begin(), stationCounts.end()));
    const int kitchen = parser.isSet(kitchenOption) ? parser.value(kitchenOption).toInt() : largest;
    if (kitchen < largest) {
        std::fprintf(stderr, "loadtest: the kitchen is smaller than an order's stations\n");
        return 2;
    }
    if (kitchen > 200) {
        std::fprintf(stderr, "loadtest: at most 200 stations\n");
        return 2;
    }
    std::vector<CLoadKitchen::Category> routing;
    for (double count : stationCounts)
        routing.push_back({categoryFor(int(count)), spread(int(count), kitchen)});

    CLoadKitchen load(parser.value(programOption), kitchen, routing);
    load.SetPanelFormat(format);
    load.SetScreenSize(screen);
    if (statistics)
        load.KeepStatistics(kServedOrders);
    if (parser.isSet(keepOption))
        load.Keep();
    if (!load.Start())
        return 1;
    std::fprintf(stderr, "loadtest: %d controllers in %s\n", kitchen, qPrintable(load.FolderPath()));
    if (!load.WaitAllConnected(120000)) {
        std::printf("FAIL: not all %d stations connected\n", kitchen);
        return 1;
    }
    CLoadRun run(load);
    if (!run.Connect())
        return 1;
    LoadFigures figures;
    figures.stations = kitchen;
    figures.servedRows = statistics ? kServedOrders * kitchen : -1;
    figures.burstTerminals = kBurstTerminals;
    figures.burstMs = run.Burst(kBurstTerminals, kBurstLimitMs);
    std::fprintf(stderr, "loadtest: %d terminals connecting together taken in %lld ms\n", kBurstTerminals,
                 static_cast<long long>(figures.burstMs));
    figures.idleCpu = run.IdleCpuPercent(idleSeconds);
    std::fprintf(stderr, "loadtest: idle %.1f%% CPU\n", figures.idleCpu);

    std::vector<LoadRow> rows;
    for (double rate : rates) {
        for (double count : stationCounts) {
            const QString category = categoryFor(int(count));
            const qint64 settleMs = run.Settle(category, kSettleLimitMs);
            if (settleMs > kSettleNoteMs)
                std::fprintf(stderr, "loadtest: %lld ms until a probe order showed before the next row\n",
                             static_cast<long long>(settleMs));
            LoadRow row = rate == 0 ? run.Isolated(category, isolated) : run.Steady(category, rate, seconds);
            row.name += QStringLiteral(" x %1").arg(int(count));
            std::fprintf(stderr, "loadtest: %s done, p99 %lld ms, missing %d\n", qPrintable(row.name),
                         static_cast<long long>(row.p99Ms), row.missing);
            rows.push_back(row);
            if (!load.IsRunning() || run.Failed()) {
                // A row without its orders measures nothing: the rest would not either.
                if (!load.IsRunning())
                    std::printf("FAIL: railview ended during the run\n");
                PrintLoadTable(rows, figures);
                return 1;
            }
        }
    }
    PrintLoadTable(rows, figures);
    load.Stop();
    return figures.burstMs < 0 ? 1 : 0;
}
