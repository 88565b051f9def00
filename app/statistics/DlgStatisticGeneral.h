#pragma once

#include "common/LanguageManager.h"
#include "reports/Statistic.h"

#include <QTimer>
#include <QWidget>

class CBackupDB;
class CStatisticFields;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QListWidget;
class QPushButton;

// The "Service Time" tab: shows the statistics settings, switches the
// automatic reports and their format, writes the running day's report at
// every tick of the report timer, and lists, purges, removes and shows the
// report files.
class CDlgStatisticGeneral : public QWidget {
    Q_OBJECT
public:
    explicit CDlgStatisticGeneral(QWidget* parent = nullptr);

    // Writes the running day's report and refreshes the list.
    void SetDatabase(CBackupDB* database);

    void LoadSettings();
    void ApplyToStatistic();
    int GetIntervalMinutes() const;
    // Starts the report timer anew with that period.
    void SetReportTimer(int minutes);
    void StopReportTimer();
    bool IsReportTimerActive() const { return m_timer.isActive(); }

    // The report of the running report day, when automatic reports are on.
    void MakeReport();
    // Lists the reports after deleting those older than the keep days, and
    // purges the statistics rows before the same limit.
    void RefreshList();
    void OnAutoReport();
    void OnFormatChanged();
    void OnChangeSetting();
    void OnRemove();
    void OnView();
    void OnCreateReport();
    void OnTimer();

    QString GetSelectedReportPath() const;
    QString GetReportFolder() const;
    CStatistic& Statistic() { return m_statistic; }

    QCheckBox* AutoReportBox() const { return m_autoReport; }
    QComboBox* FormatCombo() const { return m_format; }
    QListWidget* ReportList() const { return m_reports; }
    CStatisticFields* Fields() const { return m_fields; }

private:
    // Runs a command; anything it throws is logged and shown, never
    // thrown out of the slot.
    void Command(const QString& where, void (CDlgStatisticGeneral::*command)());
    QPushButton* AddButton(LanguageTextId id, void (CDlgStatisticGeneral::*command)());

    CStatistic m_statistic;
    QTimer m_timer;
    CStatisticFields* m_fields;
    QCheckBox* m_autoReport;
    QComboBox* m_format;
    QListWidget* m_reports;
    QDateEdit* m_reportDate;
    // Shown once per run of failed reports, not at every tick.
    bool m_reportFailing = false;
};
