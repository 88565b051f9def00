#pragma once

#include "settingslib/UserSettingDlg.h"

// The parked-order and order-icon settings on the "Parked orders & Icons"
// page. Its controls come later.
class CDlgParkedOrderSetting : public CUserSettingDlg {
public:
    static constexpr int kDialogId = 8054;

    explicit CDlgParkedOrderSetting(QWidget* parent = nullptr) : CUserSettingDlg(kDialogId, parent) {}
};
