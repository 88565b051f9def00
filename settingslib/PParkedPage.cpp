/*
 * Hosts a single dialog that is made once the page is open and saved on OK; a count given earlier
 * waits until then.
 */
#include "settingslib/PParkedPage.h"

#include "settingslib/DlgParkedOrderSetting.h"

CPParkedPage::CPParkedPage(QWidget* parent)
    : CSheetPage(parent)
{
    setObjectName(QString::number(kPageId));
}

void CPParkedPage::SetUserCount(int count)
{
    if (!HasWindow()) {
        m_rememberedCount = count;
        return;
    }
    // Later calls return here, leaving the existing dialog and its edits as they are.
    if (m_dialog)
        return;
    m_dialog = new CDlgParkedOrderSetting(this);
    m_dialog->SetSetting(m_setting);
    m_dialog->SetUserIndex(SettingUserIndex::A);
    m_dialog->InitDialog();
    m_dialog->show();
}

void CPParkedPage::OnInitDialog()
{
    SetUserCount(m_rememberedCount >= 0 ? m_rememberedCount : 1);
}

void CPParkedPage::OnOK()
{
    if (m_dialog)
        m_dialog->SaveSetting();
}
