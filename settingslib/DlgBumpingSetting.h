#pragma once

#include "settingslib/UserSettingDlg.h"

// One user's bump-off settings on the "Bump off" page. Its controls come
// later.
class CDlgBumpingSetting : public CUserSettingDlg {
public:
    static constexpr int kDialogId = 8047;

    explicit CDlgBumpingSetting(QWidget* parent = nullptr) : CUserSettingDlg(kDialogId, parent) {}
};
