#pragma once

#include "settingslib/UserSettingDlg.h"

// One user's main screen settings on the "Main Screen Property" page. Its
// controls come later; it keeps the device type the sheet passes on.
class CDlgScreenSetting : public CUserSettingDlg {
public:
    static constexpr int kDialogId = 11100;

    explicit CDlgScreenSetting(QWidget* parent = nullptr) : CUserSettingDlg(kDialogId, parent) {}

    void SetDeviceType(int deviceType) { m_deviceType = deviceType; }
    int GetDeviceType() const { return m_deviceType; }

private:
    int m_deviceType = -1;
};
