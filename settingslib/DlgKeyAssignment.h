#pragma once

#include "settingslib/UserSettingDlg.h"

// User A's key assignments on the "Bump Bar Key Assignment" page. Its grid
// comes later; it keeps the device and keyboard types the page passes on.
class CDlgKeyAssignment : public CUserSettingDlg {
public:
    static constexpr int kDialogId = 8039;

    explicit CDlgKeyAssignment(QWidget* parent = nullptr) : CUserSettingDlg(kDialogId, parent) {}

    void SetDeviceType(int deviceType) { m_deviceType = deviceType; }
    int GetDeviceType() const { return m_deviceType; }
    void SetKeyboardType(int keyboardType) { m_keyboardType = keyboardType; }
    int GetKeyboardType() const { return m_keyboardType; }

private:
    int m_deviceType = -1;
    int m_keyboardType = -1;
};
