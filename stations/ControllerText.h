#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Text on a Unicode station's status row: characters below U+0100 travel
// as single bytes in the status-line command, the others as UTF-8 cell text.
class ControllerText {
public:
    // Row that the wide runs of the status row are written to, whatever the screen mode.
    static constexpr int kWideStatusRow = 25;

    // Runs of characters that are all below U+0100 or all at or above it.
    static QList<QString> SplitWideRuns(const QString& text);
    // Cells a text takes: 2 for each character from U+4E00 on, 1 for any other.
    static int CellWidth(const QString& text);
    static bool IsNarrowRun(const QString& run);

    // The attribute word of wide runs: background high, foreground low.
    static quint16 Attribute(int foreground, int background);
    // Calls draw for each run with the column it starts at, the column
    // advancing by each run's width; stops at the first false.
    using RunDrawer = std::function<bool(const QString& run, int column, bool narrow)>;
    static bool ForEachRun(int column, const QString& text, const RunDrawer& draw);

    // The frames of a status-row text at column, alternating command 50 for
    // narrow runs and command 120 for wide ones, the column advancing by each
    // run's width.
    static QList<QByteArray> UnicodeStatusLine(int column, int foreground, int background, const QString& text);
};
