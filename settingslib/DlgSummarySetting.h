#pragma once

#include "settingslib/UserSettingDlg.h"

// One user's summary settings on the "Summary" page. Its controls come
// later; it counts the refreshes of its summary names after a filter edit.
class CDlgSummarySetting : public CUserSettingDlg {
public:
    static constexpr int kDialogId = 8048;

    explicit CDlgSummarySetting(QWidget* parent = nullptr) : CUserSettingDlg(kDialogId, parent) {}

    void ApplySummaryTranslation() { ++m_translations; }
    int GetTranslationCount() const { return m_translations; }

private:
    int m_translations = 0;
};
