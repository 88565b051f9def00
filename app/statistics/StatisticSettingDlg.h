#pragma once

#include <QDialog>

class CStatisticFields;

// "Change Statistic Setting": edits the statistics values of the settings
// file and stores them on OK; Cancel stores nothing.
class CStatisticSettingDlg : public QDialog {
    Q_OBJECT
public:
    explicit CStatisticSettingDlg(QWidget* parent = nullptr);

    void LoadSettings();
    void OnBrowse();
    // Stores the fields and closes with Accepted; a settings file that
    // cannot be written is reported and the dialog stays open.
    void OnOK();

    CStatisticFields* Fields() const { return m_fields; }

private:
    CStatisticFields* m_fields;
};
