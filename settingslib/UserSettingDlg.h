#pragma once

#include "common/SettingUserIndex.h"
#include "settingslib/SettingCommonFunction.h"

#include <QWidget>

class CVXSetting;
class QPushButton;

// The base of the per-user dialogs that the tab pages host, one per user
// tab. A plain widget, so Enter and Esc inside it close nothing. Values move
// from the setting object into the dialog when it opens (and on a copy), and
// back only through SaveSetting on the sheet's OK.
class CUserSettingDlg : public QWidget, public CSettingCommonFunction {
    Q_OBJECT
public:
    CUserSettingDlg(int dialogId, QWidget* parent = nullptr);

    void SetSetting(CVXSetting* setting) { m_setting = setting; }
    CVXSetting* GetSetting() const { return m_setting; }
    void SetUserIndex(SettingUserIndex user) { m_user = user; }
    SettingUserIndex GetUserIndex() const { return m_user; }

    // Loads the dialog's user from the setting object (when it has one) and
    // shows the copy button as the tab count asks; once.
    void InitDialog();
    // Takes the control values and writes them for the dialog's user.
    virtual void SaveSetting();
    // Reads every value of user from setting into the controls.
    virtual void LoadFromSetting(CVXSetting& setting, SettingUserIndex user);
    virtual void SaveToSetting(CVXSetting& setting);
    // Saves every tab's dialog, then shows the other user's values here.
    void OnCopySetting();
    void UpdateCopyButton();

protected:
    CVXSetting* m_setting = nullptr;
    SettingUserIndex m_user = SettingUserIndex::A;

private:
    QPushButton* m_copy = nullptr;
    bool m_initialised = false;
};
