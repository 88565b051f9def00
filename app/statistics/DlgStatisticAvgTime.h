#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>

class CBackupDB;
class QComboBox;
class QDateEdit;
class QTreeWidget;

// The "Average Time" tab: for a range of stations and one day, the count of
// finished statistics rows and their average service time in seconds, on
// screen and as a text file.
class CDlgStatisticAvgTime : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStations = 200;

    explicit CDlgStatisticAvgTime(QWidget* parent = nullptr);

    void SetDatabase(CBackupDB* database) { m_database = database; }

    void OnRefresh();
    void OnOutputToFile();
    // The whole export for the chosen stations and day.
    QString ExportText() const;

    // The row of the list: station, count and average as they are shown.
    static QStringList FormatListLine(const QString& station, const QString& count, const QString& average);
    // A line of the export, on an 8-character tab grid.
    static QString FormatFileLine(const QString& station, const QString& count, const QString& average);
    // Tabs enough to reach the column width's tab stop.
    static QString PadToTabs(const QString& text, int width);
    static void FillStationCombo(QComboBox& combo);

    QComboBox* FromCombo() const { return m_from; }
    QComboBox* ToCombo() const { return m_to; }
    QDateEdit* DateEdit() const { return m_date; }
    QTreeWidget* List() const { return m_list; }

private:
    // Count and whole average seconds of a station; -1 and -1 without a
    // database, 0 and 0 without finished rows.
    void GetFigures(int station, int& count, int& average) const;

    CBackupDB* m_database = nullptr;
    QComboBox* m_from;
    QComboBox* m_to;
    QDateEdit* m_date;
    QTreeWidget* m_list;
};
