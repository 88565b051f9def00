#pragma once

#include "settingslib/UserSettingDlg.h"
#include "settingslib/UserValueBinder.h"

class QComboBox;
class QSpinBox;

// One user's summary settings on the "Summary" page: full screen or popup,
// what it counts, colours, border, columns and the last N panels.
class CDlgSummarySetting : public CUserSettingDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 8048;
    static constexpr int kMaxSummaryPanels = 8;

    explicit CDlgSummarySetting(QWidget* parent = nullptr);

    void LoadFromSetting(CVXSetting& setting, SettingUserIndex user) override;
    void SaveToSetting(CVXSetting& setting) override;

    // With summary names translated on the station, a summary lists items
    // only: their condiments would not match the translated names.
    void ApplySummaryTranslation();

    // The columns list holds counts 1, 2, 4, 6, 8.
    static int ColumnIndexOf(int columns);
    static int ColumnsAt(int index);

private:
    void BuildControls();
    void LayoutControls();

    CUserValueBinder m_binder;
    QComboBox* m_contents = nullptr;
    QSpinBox* m_panelCount = nullptr;
    int m_loadedPanelCount = 0;
};
