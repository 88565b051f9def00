#pragma once

#include "settingslib/UserSettingDlg.h"
#include "settingslib/UserValueBinder.h"

class QFormLayout;
class QLineEdit;

// One user's bump-off settings on the "Bump off" page: how orders leave the
// screen, automatic bump-off, how voided, finished and bumped items show.
class CDlgBumpingSetting : public CUserSettingDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 8047;

    explicit CDlgBumpingSetting(QWidget* parent = nullptr);

    void LoadFromSetting(CVXSetting& setting, SettingUserIndex user) override;
    void SaveToSetting(CVXSetting& setting) override;

private:
    // A minute count that keeps its last accepted number.
    struct Minutes {
        QLineEdit* edit = nullptr;
        int option = 0;
        int accepted = 0;
    };

    void BuildControls();
    void LayoutControls();
    QFormLayout* IndentedForm() const;
    void EnableColoursWithTheirChecks();
    void BindMinutes(Minutes& minutes, int id, int option);
    void OnMinutesLeft(Minutes& minutes);

    CUserValueBinder m_binder;
    Minutes m_autoBump;
    Minutes m_parkedBump;
};
