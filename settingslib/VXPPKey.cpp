/*
 * Shows a keyboard type list and, once the page has a window, one key assignment dialog below it.
 * A user count or device type that arrives before the window exists is kept in a member and
 * applied by OnInitDialog, so callers may set them early. After that, list choices go straight to
 * the dialog, and OnOK has the dialog save. The page itself writes nothing to the setting.
 */
#include "settingslib/VXPPKey.h"

#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "settingslib/DlgKeyAssignment.h"

#include <QComboBox>
#include <QLabel>

namespace {

constexpr int kDialogTop = 30;
constexpr int kDialogHeightLess = 50;

}

CVXPPKey::CVXPPKey(QWidget* parent)
    : CSheetPage(parent)
{
    setObjectName(QString::number(kPageId));
    m_keyboardType = new QComboBox(this);
    m_keyboardType->setObjectName(QString::number(kKeyboardTypeId));
    m_keyboardType->addItems({QStringLiteral("Standard Keyboard"), QStringLiteral("Bump Bar Option-G"),
                              QStringLiteral("Bump Bar Option-A"), QStringLiteral("Bump Bar Option-B"),
                              QStringLiteral("Bump Bar Option-C"), QStringLiteral("Bump Bar Option-D"),
                              QStringLiteral("Bump Bar Option-E")});
    auto* caption = new QLabel(QStringLiteral("Keyboard:"), this);
    caption->setBuddy(m_keyboardType);
    caption->setGeometry(0, 0, 80, 24);
    m_keyboardType->setGeometry(84, 0, 200, 24);
}

void CVXPPKey::SetUserCount(int count)
{
    if (count > 1)
        return;
    if (!HasWindow()) {
        m_rememberedCount = count;
        return;
    }
    // A repeated count keeps the first dialog, so edits made in it are not lost.
    if (m_dialog)
        return;
    m_dialog = new CDlgKeyAssignment(this);
    m_dialog->SetSetting(m_setting);
    m_dialog->SetUserIndex(SettingUserIndex::A);
    // A page 400 high gives a dialog 350 high starting at 30; a page lower than 50 gives height 0
    // instead of a negative one.
    m_dialog->setGeometry(0, kDialogTop, width(), std::max(0, height() - kDialogHeightLess));
    m_dialog->InitDialog();
    m_dialog->show();
}

void CVXPPKey::SetDeviceType(int deviceType)
{
    if (m_dialog)
        m_dialog->SetDeviceType(deviceType);
    else if (!HasWindow())
        m_rememberedDeviceType = deviceType;
}

void CVXPPKey::OnInitDialog()
{
    // A remembered count of -1 means none was given, and one user is assumed.
    SetUserCount(m_rememberedCount >= 0 ? m_rememberedCount : 1);
    if (m_setting) {
        m_keyboardType->setCurrentIndex(m_setting->GetKeyboardType(SettingUserIndex::A));
        if (m_dialog && m_rememberedDeviceType != -1
            && m_rememberedDeviceType != m_setting->GetStationOptionInt(kOptionDevTyp, 0))
            m_dialog->SetDeviceType(m_rememberedDeviceType);
    }
    // Connected last, so that setting the index above does not count as a user's choice and reach
    // the dialog.
    connect(m_keyboardType, &QComboBox::currentIndexChanged, this,
            [this] { GuardedCall("keyboard type choice", [&] { OnKeyboardTypeChanged(); }); });
}

void CVXPPKey::OnKeyboardTypeChanged()
{
    if (m_dialog)
        m_dialog->SetKeyboardType(m_keyboardType->currentIndex());
}

void CVXPPKey::OnOK()
{
    if (m_dialog)
        m_dialog->SaveSetting();
}
