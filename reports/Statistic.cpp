/*
 * Builds the service-time figures of a report day and writes them as XML; the text layout is in
 * StatisticTextReport.cpp and shares the same figures. Report finds the destinations and picks the
 * format, and either writer then calls CollectDestination for each destination, which queries the
 * database once per time slot. SlotRow and TotalRow turn those figures into printable rows, so
 * both formats show equal numbers. SaveWhole comes last, after every query has succeeded. The
 * database, interval, start time and alert levels must be set before Report is called.
 */
#include "reports/Statistic.h"

#include "common/LanguageManager.h"
#include "common/Log.h"
#include "orderdb/BackupDB.h"

#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <cmath>

namespace {

constexpr int kMinutesPerDay = 1440;

QString text(LanguageTextId id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

QString oneDigit(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

float RoundToDigits(double value, int digits)
{
    // Half a unit is added before the cut: 2.25 to one digit gives 22.5 + 0.5 = 23, so 2.3, while
    // 12.34 gives 123.9, cut to 123, so 12.3.
    const double scale = std::pow(10.0, digits);
    return float(std::trunc(value * scale + 0.5) / scale);
}

void CStatistic::SetAlertLevels(int level1, int level2, int level3)
{
    m_alertLevel1 = level1;
    m_alertLevel2 = level2;
    m_alertLevel3 = level3;
}

bool CStatistic::Report(const QDateTime& day, const QString& folder, int format)
{
    if (!m_database)
        return true;
    // Made before the database is checked, so that the log can name the report that is missing.
    const QString path = QDir(folder).filePath(ReportFileName(day.date(), format));
    // A closed database answers every query with no rows: that would
    // replace the day's report by an empty one.
    if (!m_database->IsOpen()) {
        theLog.WriteError(QStringLiteral("service-time report not written, the order database is closed: ") + path);
        return false;
    }
    QStringList destinations;
    m_database->GetStatisticDestinations(destinations);
    if (WriteReport(day, destinations, path, format))
        return true;
    theLog.WriteError(QStringLiteral("service-time report not written: ") + path);
    return false;
}

void CStatistic::PurgeBefore(const QDateTime& limit)
{
    if (m_database)
        m_database->DeleteStatisticsBefore(limit);
}

QString CStatistic::ReportFileName(const QDate& day, int format)
{
    // CReportFolder::IsReportFileName accepts exactly this form. If the name changes here alone,
    // Purge no longer recognises new reports and they pile up.
    return QStringLiteral("report_%1.%2")
        .arg(day.toString(QStringLiteral("yyyy-MM-dd")),
             format == TextFormat ? QStringLiteral("txt") : QStringLiteral("xml"));
}

int CStatistic::GetIntervalsPerDay() const
{
    // An interval of 30 gives 48 slots. Zero or a negative interval gives none, which avoids the
    // division by zero and leaves a report with totals only.
    return m_interval > 0 ? kMinutesPerDay / m_interval : 0;
}

// Read as "H:mm" whatever the user's locale, which also takes "06:05".
QDateTime CStatistic::GetReportStart(const QDateTime& day) const
{
    QTime start = QTime::fromString(m_startTime.trimmed(), QStringLiteral("H:mm"));
    if (!start.isValid())
        start = QTime(0, 0);
    // Only the date of day counts; its time of day is replaced by the start time.
    return QDateTime(day.date(), start);
}

QDateTime CStatistic::GetIntervalStart(const QDateTime& day, int slot) const
{
    // With a start at 6:00 and 30 minutes a slot, slot 2 begins at 7:00 and slot 36 at 0:00 of the
    // next date. A report day thus runs over midnight unless it starts there.
    return GetReportStart(day).addSecs(qint64(slot) * m_interval * 60);
}

QDateTime CStatistic::GetIntervalEnd(const QDateTime& day, int slot) const
{
    return GetIntervalStart(day, slot).addSecs(qint64(m_interval) * 60);
}

bool CStatistic::QueryInterval(const QString& destination, const QDateTime& from, const QDateTime& to, int& count,
                               float& minutes, CStatisticByAlert& levels)
{
    if (!m_database)
        return false;
    // The four level counts are handed over as separate members, in the order in which the alert
    // levels rise.
    return m_database->GetServiceStatistic(destination, from, to, m_alertLevel1, m_alertLevel2, m_alertLevel3,
                                           count, minutes, levels.m_withinAlert1, levels.m_withinAlert2,
                                           levels.m_withinAlert3, levels.m_overAlert3);
}

bool CStatistic::CollectDestination(const QDateTime& day, const QString& destination, Figures& figures)
{
    // Emptied first, so the caller may pass figures that were used before. After a false return
    // they hold just the slots before the failed one and must not be printed.
    figures.counts.clear();
    figures.minutes.clear();
    figures.totals.Reset();
    const int slots = GetIntervalsPerDay();
    for (int i = 0; i < slots; ++i) {
        // Fresh for each slot, so a slot's counts cannot carry over into the next one's.
        CStatisticByAlert levels;
        int count = 0;
        float minutes = 0.0f;
        if (!QueryInterval(destination, GetIntervalStart(day, i), GetIntervalEnd(day, i), count, minutes, levels))
            return false;
        figures.totals.Add(levels);
        figures.counts.push_back(count);
        figures.minutes.push_back(minutes);
    }
    return true;
}

bool CStatistic::WriteReport(const QDateTime& day, const QStringList& destinations, const QString& path, int format)
{
    return format == TextFormat ? WriteTextReport(day, destinations, path) : WriteXmlReport(day, destinations, path);
}

CStatistic::Row CStatistic::SlotRow(const Figures& figures, int slot)
{
    Row row;
    row.count = figures.counts[slot];
    // The average is taken from the rounded minutes, so it agrees with what the row shows: 3
    // orders in 10.04 minutes print as 10.0 and 3.3.
    row.minutes = RoundToDigits(figures.minutes[slot], 1);
    row.average = FormatAverage(row.count, row.minutes);
    return row;
}

CStatistic::Row CStatistic::TotalRow(const Figures& figures)
{
    Row row;
    double minutes = 0.0;
    for (size_t i = 0; i < figures.counts.size(); ++i) {
        row.count += figures.counts[i];
        // The rounded slot values are added, so the total matches the sum of the printed column:
        // two slots of 1.04 minutes give 1.0 + 1.0 = 2.0, where the raw sum 2.08 would print as
        // 2.1.
        minutes += RoundToDigits(figures.minutes[i], 1);
    }
    // Rounded once more, because adding floats such as 0.1 leaves small remainders.
    row.minutes = RoundToDigits(minutes, 1);
    row.average = FormatAverage(row.count, row.minutes);
    return row;
}

QString CStatistic::FormatAverage(int count, float minutes)
{
    // Answered apart, as the division below needs at least one order.
    if (count == 0)
        return QStringLiteral("0.0");
    return oneDigit(RoundToDigits(double(minutes) / count, 1));
}

QStringList CStatistic::AlertLevelNames() const
{
    // The order of the names must stay that of the counts arrays in both writers, which pair them
    // by index. Levels are padded to two characters, so 5 and 10 line up. The last two names share
    // level 3 and differ in their leading text.
    const QString under = text(50507);
    const QString mins = text(50508);
    const QString name = QStringLiteral("%1 %2 %3");
    return {name.arg(under).arg(m_alertLevel1, 2).arg(mins), name.arg(under).arg(m_alertLevel2, 2).arg(mins),
            name.arg(under).arg(m_alertLevel3, 2).arg(mins), name.arg(text(50509)).arg(m_alertLevel3, 2).arg(mins)};
}

// Written as a stream, not through the settings' document class: readers
// rely on the attributes' order, which a DOM does not keep.
bool CStatistic::WriteXmlReport(const QDateTime& day, const QStringList& destinations, const QString& path)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ServiceTimeStatistic"));
    xml.writeTextElement(QStringLiteral("StartTime"), GetReportStart(day).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    xml.writeTextElement(QStringLiteral("TimeRange"), QString::number(m_interval));
    const QStringList levelNames = AlertLevelNames();
    const auto writeRow = [&xml](const QString& name, const QString& time, const Row& row) {
        // The attributes that follow belong to this element until the next element is written, so
        // they must come directly after it.
        xml.writeEmptyElement(name);
        xml.writeAttribute(QStringLiteral("Time"), time);
        xml.writeAttribute(QStringLiteral("Count"), QString::number(row.count));
        xml.writeAttribute(QStringLiteral("SvTime"), oneDigit(row.minutes));
        xml.writeAttribute(QStringLiteral("Avg"), row.average);
    };
    for (const QString& destination : destinations) {
        Figures figures;
        // Leaves before SaveWhole, so an existing report of that day stays as it was.
        if (!CollectDestination(day, destination, figures))
            return false;
        xml.writeStartElement(QStringLiteral("Report"));
        xml.writeAttribute(QStringLiteral("Destination"), destination);
        xml.writeStartElement(QStringLiteral("Range"));
        // A slot is labelled with its end: the first one of a day starting at 6:00 with 30 minutes
        // a slot reads 06:30, and the last one 06:00.
        for (int i = 0; i < int(figures.counts.size()); ++i)
            writeRow(QStringLiteral("Interval"), GetIntervalEnd(day, i).toString(QStringLiteral("HH:mm")),
                     SlotRow(figures, i));
        writeRow(QStringLiteral("Total"), QString(), TotalRow(figures));
        xml.writeEndElement();

        xml.writeStartElement(QStringLiteral("AlertLevelSum"));
        const CStatisticByAlert& t = figures.totals;
        const int counts[4] = {t.m_withinAlert1, t.m_withinAlert2, t.m_withinAlert3, t.m_overAlert3};
        for (int level = 0; level < 4; ++level) {
            xml.writeEmptyElement(QStringLiteral("TimeRange"));
            xml.writeAttribute(QStringLiteral("Name"), levelNames[level]);
            xml.writeAttribute(QStringLiteral("Count"), QString::number(counts[level]));
        }
        xml.writeEmptyElement(QStringLiteral("All"));
        xml.writeAttribute(QStringLiteral("Count"), QString::number(t.Sum()));
        // Closes AlertLevelSum, and the next call closes Report. Empty elements need no end of
        // their own.
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // Also closes the root element, which is still open here.
    xml.writeEndDocument();
    return SaveWhole(path, bytes);
}

bool CStatistic::SaveWhole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit, so a
    // failed open, a short write or a failed commit leaves the old report whole.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    theLog.WriteError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return false;
}
