/*
 * Supplies the dialog type for four tabbed pages and forwards page-wide changes to their tabs. The
 * static casts rely on a page's CreateUserDialog making no other type than the one cast to.
 */
#include "settingslib/UserTabPages.h"

#include "settingslib/DlgBumpingSetting.h"
#include "settingslib/DlgOrderSetting.h"
#include "settingslib/DlgScreenSetting.h"
#include "settingslib/DlgSummarySetting.h"

void CVXPPScreen::SetDeviceType(int deviceType)
{
    // A device type given before the page is open is dropped, not remembered as the user count is.
    if (!HasWindow())
        return;
    ForEachDialog([&](CUserSettingDlg& dialog) { static_cast<CDlgScreenSetting&>(dialog).SetDeviceType(deviceType); });
}

CUserSettingDlg* CVXPPScreen::CreateUserDialog(int, int)
{
    return new CDlgScreenSetting;
}

// Only the first of two dialogs made together is told so.
CUserSettingDlg* CVXPPOrder::CreateUserDialog(int user, int count)
{
    auto* dialog = new CDlgOrderSetting;
    dialog->SetFirstOfTwoTabs(count > 1 && user == GetUserCount());
    return dialog;
}

CUserSettingDlg* CPPBumping::CreateUserDialog(int, int)
{
    return new CDlgBumpingSetting;
}

void CPPSummary::ApplySummaryTranslation()
{
    // Before the page is open there are no tabs, so the call does nothing.
    ForEachDialog([](CUserSettingDlg& dialog) { static_cast<CDlgSummarySetting&>(dialog).ApplySummaryTranslation(); });
}

CUserSettingDlg* CPPSummary::CreateUserDialog(int, int)
{
    return new CDlgSummarySetting;
}
