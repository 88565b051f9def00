/*
 * Times repeated work and prints the resulting rates as an aligned text table. MeasureRate turns a
 * callback into units and seconds. AddRow formats two such rates and their ratio into text at
 * once, and Print only lays out the stored texts. The column widths are worked out at print time,
 * so rows and notes may be added in any order before Print.
 */
#include "BenchTable.h"

#include <QLocale>

#include <chrono>
#include <cmath>
#include <cstdio>

BenchRate MeasureRate(const std::function<void(long)>& unit, double minSeconds, long minUnits, long maxUnits)
{
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    BenchRate rate;
    // With maxUnits at 0 or below nothing runs, and the rate stays at 0 units in 0 s, for which
    // PerSecond gives 0.
    while (rate.units < maxUnits) {
        unit(rate.units);
        ++rate.units;
        // The clock is read after each unit, so its cost is part of the rate and weighs most on
        // very short units.
        rate.seconds = std::chrono::duration<double>(Steady::now() - start).count();
        if (rate.seconds >= minSeconds && rate.units >= minUnits)
            break;
    }
    return rate;
}

namespace {

QString FormatRate(double perSecond, const QString& unit)
{
    const int decimals = perSecond < 100.0 ? 1 : 0;
    return QLocale::c().toString(perSecond, 'f', decimals) + u' ' + unit + QStringLiteral("/s");
}

// Three significant digits, never in exponent form.
QString FormatRatio(double ratio)
{
    int decimals = 3;
    // Leading zeros would eat the digits of a small ratio, so it gets more decimals: for 0.0123
    // the floor of log10 is -2, which makes 4 decimals. Zero stays out because it has no
    // logarithm.
    if (ratio > 0.0 && ratio < 0.1)
        decimals = 2 - int(std::floor(std::log10(ratio)));
    return QLocale::c().toString(ratio, 'f', decimals);
}

QString Pad(const QString& text, qsizetype width)
{
    return text.leftJustified(width, u' ');
}

} // namespace

void BenchTable::AddRow(const QString& figure, const QString& unit, const BenchRate& ours,
                        const BenchRate& reference)
{
    // A reference without a rate gives the ratio 0.000 instead of a division by zero.
    const double ratio = reference.PerSecond() > 0.0 ? ours.PerSecond() / reference.PerSecond() : 0.0;
    m_rows.push_back({figure, FormatRate(ours.PerSecond(), unit), FormatRate(reference.PerSecond(), unit),
                      FormatRatio(ratio)});
}

void BenchTable::Print() const
{
    Row header{QStringLiteral("figure"), QStringLiteral("ours"), QStringLiteral("reference"),
               QStringLiteral("ratio")};
    qsizetype widths[3] = {header.figure.size(), header.ours.size(), header.reference.size()};
    for (const Row& row : m_rows) {
        widths[0] = std::max(widths[0], row.figure.size());
        widths[1] = std::max(widths[1], row.ours.size());
        widths[2] = std::max(widths[2], row.reference.size());
    }
    const auto line = [&](const Row& row) {
        const QString text = Pad(row.figure, widths[0]) + QStringLiteral(" | ") + Pad(row.ours, widths[1])
                             + QStringLiteral(" | ") + Pad(row.reference, widths[2]) + QStringLiteral(" | ")
                             + row.ratio;
        std::printf("%s\n", text.toUtf8().constData());
    };
    line(header);
    // 9 is the three separators of three characters each, 5 the width of a ratio such as 1.000.
    std::printf("%s\n", QString(widths[0] + widths[1] + widths[2] + 9 + 5, u'-').toUtf8().constData());
    for (const Row& row : m_rows)
        line(row);
    std::printf("ratio = ours / reference (1.000: as fast as the reference)\n");
    for (const QString& note : m_notes)
        std::printf("%s\n", note.toUtf8().constData());
    std::fflush(stdout);
}
