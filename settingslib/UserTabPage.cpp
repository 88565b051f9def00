/*
 * Keeps one dialog per user tab and matches the number of tabs to a requested count. A count that
 * arrives before the page is open is remembered, and OnInitDialog applies it, or 1 if none came.
 * OK walks the tabs and has their dialogs save into the shared setting object.
 */
#include "settingslib/UserTabPage.h"

#include "common/LanguageManager.h"
#include "common/TextIds.h"
#include "settingslib/UserSettingDlg.h"
#include "widgets/TabCtrlEx.h"

#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kFirstScreenText = kTextFirstScreenName;

}

CUserTabPage::CUserTabPage(int pageId, QWidget* parent)
    : CSheetPage(parent)
{
    setObjectName(QString::number(pageId));
    m_tabs = new CTabCtrlEx(this);
    m_tabs->setObjectName(QString::number(kTabCtrlId));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
}

void CUserTabPage::OnInitDialog()
{
    SetUserCount(m_rememberedCount >= 0 ? m_rememberedCount : 1);
}

void CUserTabPage::SetUserCount(int count)
{
    if (!HasWindow()) {
        m_rememberedCount = count;
        return;
    }
    // The old count is also the index of the first new user: going from 1 to 2 makes a dialog for
    // user 1 only.
    const int current = std::max(0, int(m_tabs->count()));
    if (count == current)
        return;
    // Deleting from the end keeps the earlier users' dialogs with their edits; a negative count
    // stops at zero tabs.
    while (m_tabs->count() > std::max(count, 0))
        m_tabs->DeleteTab(m_tabs->count() - 1);
    for (int user = current; user < count; ++user) {
        CUserSettingDlg* dialog = CreateUserDialog(user, count);
        dialog->SetSetting(m_setting);
        dialog->SetUserIndex(ToSettingUserIndex(user));
        dialog->SetTabCtrl(m_tabs);
        m_tabs->AddTab(dialog, CLanguageManager::GetInstance().GetText(kFirstScreenText + user), 0);
        // Has to follow the setters above, since InitDialog loads once, from that setting and for
        // that user.
        dialog->InitDialog();
    }
    // A dialog initialised while it was the only tab hid its copy button, so the buttons are
    // updated again at the final count.
    ForEachDialog([](CUserSettingDlg& dialog) { dialog.UpdateCopyButton(); });
}

int CUserTabPage::GetUserCount() const
{
    return m_tabs->count();
}

CUserSettingDlg* CUserTabPage::GetUserDialog(int index) const
{
    return index >= 0 && index < m_tabs->count() ? qobject_cast<CUserSettingDlg*>(m_tabs->widget(index)) : nullptr;
}

void CUserTabPage::ForEachDialog(const std::function<void(CUserSettingDlg&)>& fn) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (CUserSettingDlg* dialog = GetUserDialog(i))
            fn(*dialog);
}

void CUserTabPage::OnOK()
{
    if (m_setting)
        ForEachDialog([](CUserSettingDlg& dialog) { dialog.SaveSetting(); });
}
