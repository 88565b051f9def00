/*
 * Lays out the text report as fixed-width columns, one per destination, side by side.
 * BuildTextColumn turns a destination's figures into a list of padded lines and lets
 * BuildAlertLines append the alert-level block. WriteTextReport then puts line r of every column
 * on one row of the file. This works because each column has the same number of lines and each
 * line is padded to its width, so a line added for one destination must be added for all.
 */
#include "reports/Statistic.h"

#include "common/LanguageManager.h"

namespace {

QString text(LanguageTextId id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

const QString kLineEnd = QStringLiteral("\r\n");
// Column headings both reports share.
constexpr LanguageTextId kCountTextId = 50502;       // "COUNT"
constexpr LanguageTextId kServiceTimeTextId = 50503; // "SV TIME"

} // namespace

QString CStatistic::PadText(const QString& text, int width)
{
    // A zero width drops the text altogether, which is how a row leaves a column out. Otherwise
    // "abc" becomes "abc  " at width 5 and "ab" at width 2.
    if (width <= 0)
        return QString();
    return text.leftJustified(width, QLatin1Char(' '), true);
}

QString CStatistic::FormatRow(const Widths& widths, const QStringList& texts)
{
    QString row;
    // value() gives an empty text for an index past the list's end, so a short list still yields a
    // row of full width.
    for (int i = 0; i < 4; ++i)
        row += PadText(texts.value(i), widths[i]);
    return row;
}

QString CStatistic::PadToLineWidth(const Widths& widths, const QString& text)
{
    return PadText(text, widths[0] + widths[1] + widths[2] + widths[3]);
}

QString CStatistic::FormatRow(const QString& time, const QString& count, const QString& serviceTime,
                              const QString& average) const
{
    return FormatRow(m_widths, {time, count, serviceTime, average});
}

QString CStatistic::PadToLineWidth(const QString& text) const
{
    return PadToLineWidth(m_widths, text);
}

// A slot ending on a full hour shows the hour, the others their minutes.
QString CStatistic::SlotTimeText(const QDateTime& day, int slot) const
{
    const QTime end = GetIntervalEnd(day, slot).time();
    // With 30 minutes a slot the labels run "30", "07:00", "30", "08:00".
    return end.minute() == 0 ? end.toString(QStringLiteral("HH:mm")) : end.toString(QStringLiteral("mm"));
}

bool CStatistic::BuildTextColumn(const QDateTime& day, const QString& destination, QStringList& lines)
{
    Figures figures;
    if (!CollectDestination(day, destination, figures))
        return false;
    // Three heading lines: the title, the destination and the column names.
    lines << PadToLineWidth(text(50500)) << PadToLineWidth(destination)
          << FormatRow(text(50501), text(kCountTextId), text(kServiceTimeTextId), text(50504));
    for (int i = 0; i < int(figures.counts.size()); ++i) {
        const Row row = SlotRow(figures, i);
        lines << FormatRow(SlotTimeText(day, i), QString::number(row.count), QString::number(row.minutes, 'f', 1),
                           row.average);
    }
    const Row total = TotalRow(figures);
    // The blank row is padded too; an empty line would pull the next destination's column to the
    // left.
    lines << FormatRow(QString(), QString(), QString(), QString())
          << FormatRow(text(50505), QString::number(total.count), QString::number(total.minutes, 'f', 1),
                       total.average);
    BuildAlertLines(destination, figures.totals, lines);
    return true;
}

// The level block gives the names the time column's room and has no
// service-time column.
void CStatistic::BuildAlertLines(const QString& destination, const CStatisticByAlert& totals,
                                 QStringList& lines) const
{
    // A line here has 15 + 9 + 0 + 4 = 28 characters against 29 above. With tab stops every eight
    // characters, the two tabs after a column bring both to position 40.
    const Widths widths = {15, m_widths[1], 0, m_widths[3]};
    const QString none;
    lines << PadToLineWidth(widths, none) << PadToLineWidth(widths, none) << PadToLineWidth(widths, text(50506))
          << PadToLineWidth(widths, destination)
          << FormatRow(widths, {text(kServiceTimeTextId), text(kCountTextId), none, none});
    const QStringList names = AlertLevelNames();
    // Same order as AlertLevelNames, since both are read with the same index.
    const int counts[4] = {totals.m_withinAlert1, totals.m_withinAlert2, totals.m_withinAlert3, totals.m_overAlert3};
    for (int level = 0; level < 4; ++level)
        lines << FormatRow(widths, {names[level], QString::number(counts[level]), none, none});
    lines << PadToLineWidth(widths, none)
          << FormatRow(widths, {text(50510), QString::number(totals.Sum()), none, none});
}

QString CStatistic::WriteTextHeader(const QDateTime& day) const
{
    // The second line end after the interval line sets a blank line between header and columns.
    return text(50511) + kLineEnd + text(50512) +
           GetReportStart(day).toString(QStringLiteral("HH:mm MM/dd/yyyy")) + kLineEnd +
           QStringLiteral("%1  %2 %3").arg(text(50513)).arg(m_interval).arg(text(50514)) + kLineEnd + kLineEnd;
}

// Every column is built before the file is touched, so a failed query
// leaves an older report of that day as it was.
bool CStatistic::WriteTextReport(const QDateTime& day, const QStringList& destinations, const QString& path)
{
    std::vector<QStringList> columns;
    for (const QString& destination : destinations) {
        QStringList lines;
        if (!BuildTextColumn(day, destination, lines))
            return false;
        columns.push_back(std::move(lines));
    }
    QString report = WriteTextHeader(day);
    // The first column's length stands for all, because the slots are the same for every
    // destination: 16 fixed lines plus one per slot, so 64 at 30 minutes. Without destinations
    // only the header is written.
    const qsizetype lineCount = columns.empty() ? 0 : columns.front().size();
    for (qsizetype r = 0; r < lineCount; ++r) {
        for (const QStringList& column : columns)
            report += column.value(r) + QStringLiteral("\t\t");
        report += kLineEnd;
    }
    return SaveWhole(path, report.toUtf8());
}
