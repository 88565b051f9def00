/*
 * Splits text into runs of characters below 0x100 and runs of all others, and builds status line
 * frames from them. ForEachRun walks the runs and moves the column on by each run's width, while
 * UnicodeStatusLine supplies the drawer that picks the frame type.
 */
#include "stations/ControllerText.h"

#include "stations/ControllerFrame.h"


QList<QString> ControllerText::SplitWideRuns(const QString& text)
{
    QList<QString> runs;
    QString run;
    bool runNarrow = true;
    // Goes by code points, so a surrogate pair is never split between runs.
    for (const char32_t ch : text.toUcs4()) {
        const bool narrow = ch < 0x100;
        if (!run.isEmpty() && narrow != runNarrow) {
            runs.append(run);
            run.clear();
        }
        runNarrow = narrow;
        run.append(QString::fromUcs4(&ch, 1));
    }
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

int ControllerText::CellWidth(const QString& text)
{
    int width = 0;
    // Code points from 0x4E00 take two columns, so "A中" is 3 wide.
    for (const char32_t ch : text.toUcs4())
        width += ch >= 0x4E00 ? 2 : 1;
    return width;
}

bool ControllerText::IsNarrowRun(const QString& run)
{
    // The first character speaks for the whole run, because SplitWideRuns never mixes the two
    // kinds.
    return !run.isEmpty() && run.front().unicode() < 0x100;
}

quint16 ControllerText::Attribute(int foreground, int background)
{
    return static_cast<quint16>(((background & 0xFF) << 8) | (foreground & 0xFF));
}

bool ControllerText::ForEachRun(int column, const QString& text, const RunDrawer& draw)
{
    for (const QString& run : SplitWideRuns(text)) {
        if (!draw(run, column, IsNarrowRun(run)))
            return false;
        // For "AB中C" at column 5 the runs start at 5, 7 and 9.
        column += CellWidth(run);
    }
    return true;
}

QList<QByteArray> ControllerText::UnicodeStatusLine(int column, int foreground, int background, const QString& text)
{
    QList<QByteArray> frames;
    ForEachRun(column, text, [&](const QString& run, int x, bool narrow) {
        // A narrow run holds only characters below 0x100, so Latin-1 loses nothing. The UTF-8
        // command needs an explicit row, which StatusLine does not take.
        if (narrow)
            frames.append(ControllerFrame::StatusLine(x, foreground, background, run.toLatin1()));
        else
            frames.append(ControllerFrame::TextUtf8(x, kWideStatusRow, Attribute(foreground, background), run.toUtf8()));
        return true;
    });
    return frames;
}
