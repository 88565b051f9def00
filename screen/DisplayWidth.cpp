/*
 * Measures strings in screen cells and cuts them to fit, one character at a time from the end or
 * from a start column. The functions that take a cell count or a column measure through
 * DisplayWidth, so one rule decides how much room a text takes.
 */
#include "screen/DisplayWidth.h"

#include "stations/ControllerText.h"

int DisplayWidth(const QString& text)
{
    // The status row of the link measures with the same rule.
    return ControllerText::CellWidth(text);
}

void ChopLastCharacter(QString& text)
{
    const qsizetype size = text.size();
    if (size == 0)
        return;
    const bool pair = size > 1 && text[size - 1].isLowSurrogate() && text[size - 2].isHighSurrogate();
    text.chop(pair ? 2 : 1);
}

void ChopFirstCharacter(QString& text)
{
    if (text.isEmpty())
        return;
    const bool pair = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate();
    text.remove(0, pair ? 2 : 1);
}

QString TruncateToWidth(const QString& text, int cells)
{
    QString part = text;
    while (!part.isEmpty() && DisplayWidth(part) > cells)
        ChopLastCharacter(part);
    return part;
}

QString FitWithMark(const QString& text, int cells, QChar mark)
{
    if (DisplayWidth(text) <= cells)
        return text;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    if (DisplayWidth(text.left(end)) <= cells)
        return text.left(end);
    if (cells <= 0)
        return {};
    // No character takes less than a cell, so the first cells - 1 units hold all that fits.
    const QString part = TruncateToWidth(text.left(cells - 1), cells - 1);
    // Three two-cell characters in 4 cells: one fits the 3 cells before the mark, one blank pads
    // it, and the mark lands in the fourth.
    return part + QString(cells - 1 - DisplayWidth(part), u' ') + mark;
}

QString TextFromColumn(const QString& text, int column)
{
    int width = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const bool pair = at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        // For a two-cell character followed by AB, column 1 falls inside the first character and
        // returns the whole text, while column 2 returns AB.
        width += DisplayWidth(text.mid(at, length));
        if (width >= column + 1)
            return text.mid(at);
        at += length;
    }
    return {};
}
