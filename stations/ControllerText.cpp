#include "stations/ControllerText.h"

#include "stations/ControllerFrame.h"


QList<QString> ControllerText::SplitWideRuns(const QString& text)
{
    QList<QString> runs;
    QString run;
    bool runNarrow = true;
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
    for (const char32_t ch : text.toUcs4())
        width += ch >= 0x4E00 ? 2 : 1;
    return width;
}

bool ControllerText::IsNarrowRun(const QString& run)
{
    return !run.isEmpty() && run.front().unicode() < 0x100;
}

QList<QByteArray> ControllerText::UnicodeStatusLine(int column, int foreground, int background, const QString& text)
{
    QList<QByteArray> frames;
    for (const QString& run : SplitWideRuns(text)) {
        if (IsNarrowRun(run)) {
            frames.append(ControllerFrame::StatusLine(column, foreground, background, run.toLatin1()));
        } else {
            const auto attribute = static_cast<quint16>(((background & 0xFF) << 8) | (foreground & 0xFF));
            frames.append(ControllerFrame::TextUtf8(column, WideStatusRow, attribute, run.toUtf8()));
        }
        column += CellWidth(run);
    }
    return frames;
}
