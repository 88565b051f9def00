#pragma once

#include "reports/StatisticByAlert.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class CBackupDB;

// value rounded to digits places, halves up.
float RoundToDigits(double value, int digits);

// The service-time report of one report day: per destination the finished
// orders of every time slot, their service minutes and alert levels, written
// as a text file with the destinations side by side or as an XML document.
// Every report queries the database afresh; nothing is kept in between.
class CStatistic {
public:
    enum Format { TextFormat = 0, XmlFormat = 1 };

    // The figures of one destination for a report day.
    struct Figures {
        std::vector<int> counts;
        std::vector<float> minutes;
        CStatisticByAlert totals;
    };

    virtual ~CStatistic() = default;

    void SetDatabase(CBackupDB* database) { m_database = database; }
    CBackupDB* GetDatabase() const { return m_database; }
    void SetInterval(int minutes) { m_interval = minutes; }
    int GetInterval() const { return m_interval; }
    // "H:mm" or "HH:mm"; any other text starts the day at 0:00.
    void SetStartTime(const QString& time) { m_startTime = time; }
    QString GetStartTime() const { return m_startTime; }
    void SetAlertLevels(int level1, int level2, int level3);

    // Writes the report of the report day that begins on day's date into
    // folder, replacing a file of that name. True when written, and when
    // there is no database (nothing to write); false, logged with the path,
    // when the report could not be built or written.
    bool Report(const QDateTime& day, const QString& folder, int format);
    // Deletes the statistics rows before limit.
    void PurgeBefore(const QDateTime& limit);
    // "report_<yyyy-MM-dd>.txt", or ".xml" for any format but text.
    static QString ReportFileName(const QDate& day, int format);

    int GetIntervalsPerDay() const;
    QDateTime GetReportStart(const QDateTime& day) const;
    QDateTime GetIntervalStart(const QDateTime& day, int slot) const;
    QDateTime GetIntervalEnd(const QDateTime& day, int slot) const;

    bool QueryInterval(const QString& destination, const QDateTime& from, const QDateTime& to, int& count,
                       float& minutes, CStatisticByAlert& levels);
    bool CollectDestination(const QDateTime& day, const QString& destination, Figures& figures);

    bool WriteReport(const QDateTime& day, const QStringList& destinations, const QString& path, int format);
    bool WriteXmlReport(const QDateTime& day, const QStringList& destinations, const QString& path);
    bool WriteTextReport(const QDateTime& day, const QStringList& destinations, const QString& path);

    // The lines of one destination's text column; false when its figures
    // could not be collected.
    bool BuildTextColumn(const QDateTime& day, const QString& destination, QStringList& lines);
    void BuildAlertLines(const QString& destination, const CStatisticByAlert& totals, QStringList& lines) const;
    QString WriteTextHeader(const QDateTime& day) const;

    // Left-aligned in width characters, blank-filled and cut.
    static QString PadText(const QString& text, int width);
    QString FormatRow(const QString& time, const QString& count, const QString& serviceTime,
                      const QString& average) const;
    QString PadToLineWidth(const QString& text) const;
    // The average minutes per order, one digit; "0.0" for no orders.
    static QString FormatAverage(int count, float minutes);
    // The four names of the alert levels, as both formats show them.
    QStringList AlertLevelNames() const;

private:
    using Widths = std::array<int, 4>;

    // The figures of one row: a slot, or the total of all slots.
    struct Row {
        int count = 0;
        float minutes = 0.0f;
        QString average;
    };
    static Row SlotRow(const Figures& figures, int slot);
    static Row TotalRow(const Figures& figures);

    static QString FormatRow(const Widths& widths, const QStringList& texts);
    static QString PadToLineWidth(const Widths& widths, const QString& text);
    QString SlotTimeText(const QDateTime& day, int slot) const;
    // Replaces the file at once; false, logged with the path, on failure.
    static bool SaveWhole(const QString& path, const QByteArray& bytes);

    CBackupDB* m_database = nullptr;
    int m_interval = 30;
    QString m_startTime = QStringLiteral("0:00");
    // Time, count, service time and average.
    Widths m_widths = {8, 9, 8, 4};
    int m_alertLevel1 = 5;
    int m_alertLevel2 = 10;
    int m_alertLevel3 = 15;
};
