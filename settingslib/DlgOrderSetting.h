#pragma once

#include "settingslib/UserSettingDlg.h"

// One user's order panel settings on the "Order Property" page. Its
// controls come later.
class CDlgOrderSetting : public CUserSettingDlg {
public:
    static constexpr int kDialogId = 10900;

    explicit CDlgOrderSetting(QWidget* parent = nullptr) : CUserSettingDlg(kDialogId, parent) {}

    // Set on the first dialog when the page creates two tabs at once.
    void SetFirstOfTwoTabs(bool first) { m_firstOfTwo = first; }
    bool IsFirstOfTwoTabs() const { return m_firstOfTwo; }

private:
    bool m_firstOfTwo = false;
};
