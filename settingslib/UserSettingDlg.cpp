/*
 * Moves one user's values between the setting object and a dialog's controls. InitDialog loads
 * once, so the setting, user and tab control have to be given before it. A copy saves the tabs,
 * then shows the other user's values here; they enter the setting object for this user only at the
 * next save.
 */
#include "settingslib/UserSettingDlg.h"

#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "widgets/TabCtrlEx.h"

#include <QPushButton>
#include <utility>

CUserSettingDlg::CUserSettingDlg(int dialogId, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::number(dialogId));
    m_copy = new QPushButton(QStringLiteral("Copy setting from screen"), this);
    m_copy->setObjectName(QString::number(kCopyButtonId));
    m_copy->setGeometry(8, 8, 220, 26);
    m_copy->setAutoDefault(false);
    m_copy->hide();
    connect(m_copy, &QPushButton::clicked, this, [this] { GuardedCall("copy user setting", [&] { OnCopySetting(); }); });
}

void CUserSettingDlg::InitDialog()
{
    if (std::exchange(m_initialised, true))
        return;
    // The flag is already set, so a dialog initialised without a setting is not loaded by a second
    // call.
    if (m_setting)
        LoadFromSetting(*m_setting, m_user);
    UpdateCopyButton();
}

void CUserSettingDlg::SaveSetting()
{
    if (m_setting)
        SaveToSetting(*m_setting);
}

void CUserSettingDlg::LoadFromSetting(CVXSetting&, SettingUserIndex)
{
}

void CUserSettingDlg::SaveToSetting(CVXSetting&)
{
}

// The other tab may hold edits not yet confirmed: they go into the setting
// object first, so the copy shows them.
void CUserSettingDlg::OnCopySetting()
{
    CTabCtrlEx* tabs = GetTabCtrl();
    if (!tabs || !m_setting)
        return;
    for (int i = 0; i < tabs->count(); ++i)
        if (auto* dialog = qobject_cast<CUserSettingDlg*>(tabs->widget(i)))
            dialog->SaveSetting();
    // Only the source changes, not m_user: a dialog for user 0 loads slot 1 and still saves as
    // user 0.
    LoadFromSetting(*m_setting, ToSettingUserIndex(GetOtherUser(SlotOf(m_user))));
}

void CUserSettingDlg::UpdateCopyButton()
{
    CSettingCommonFunction::UpdateCopyButton(*this, kCopyButtonId, SlotOf(m_user));
}
