/*
 * Runs each dialog modally as a local object and reduces its result to a bool where the caller
 * needs one; the settings sheet receives the settings before it is shown.
 */
#include "app/system/SystemDialogs.h"

#include "app/system/DlgChgPwd.h"
#include "app/system/DlgLogin.h"
#include "app/system/PropSheetSys.h"

namespace SystemDialogs {

bool RunLogin()
{
    CDlgLogin dialog;
    return dialog.exec() == QDialog::Accepted;
}

bool RunSystemSettings(CSysSetting& settings)
{
    CPropSheetSys sheet(CLanguageManager::GetInstance().FormatOrBuiltIn(31300, {}));
    sheet.SetSetting(&settings);
    return sheet.ShowSheet() == QDialog::Accepted;
}

void RunChangePassword()
{
    CDlgChgPwd dialog;
    dialog.exec();
}

} // namespace SystemDialogs
