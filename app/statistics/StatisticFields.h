#pragma once

#include "common/LanguageManager.h"

#include <QWidget>

class CSysSetting;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

// The statistics settings as the Service Time tab shows them and the
// settings dialog edits them: start time, slot length, keep days, report
// folder and the three alert levels.
class CStatisticFields : public QWidget {
    Q_OBJECT
public:
    // The text ids of the labels, in the order the fields stand.
    struct Labels {
        LanguageTextId startTime, interval, keepDays, days, folder, alert1, alert2, alert3, mins1, mins2, mins3;
    };

    CStatisticFields(const Labels& labels, QWidget* parent = nullptr);

    // 30 -> 1, 60 -> 2, 120 -> 3, 180 -> 4, 240 -> 5, anything else -> 0
    // (15 minutes).
    static int IntervalToIndex(int minutes);
    // The other way; an index outside the list gives 30.
    static int IndexToMinutes(int index);
    // The stored folder, or the default one, created, when none is stored.
    static QString ReportFolderOrDefault(const QString& stored);

    // Takes the statistics values of a loaded setting.
    void Load(const CSysSetting& setting);
    // Puts the fields into the setting (not the switch and the format).
    void Store(CSysSetting& setting) const;

    QTime GetStartTime() const;
    int GetIntervalMinutes() const;
    int GetKeepDays() const;
    QString GetFolder() const;
    void SetFolder(const QString& folder);
    void GetAlertLevels(int& level1, int& level2, int& level3) const;

    // Puts a button right of the folder field.
    void AddFolderButton(QWidget* button);

    QTimeEdit* StartTimeEdit() const { return m_startTime; }
    QComboBox* IntervalCombo() const { return m_interval; }
    QSpinBox* KeepDaysEdit() const { return m_keepDays; }
    QLineEdit* FolderEdit() const { return m_folder; }
    QSpinBox* AlertEdit(int level) const { return m_alerts[level]; }

private:
    QGridLayout* m_grid;
    QTimeEdit* m_startTime;
    QComboBox* m_interval;
    QSpinBox* m_keepDays;
    QLineEdit* m_folder;
    QSpinBox* m_alerts[3];
};
