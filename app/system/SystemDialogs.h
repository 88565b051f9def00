#pragma once

class CSysSetting;

// The modal runs the main program makes of this folder's dialogs.
namespace SystemDialogs {
// The login; true when the operator may go on.
bool RunLogin();
// The system settings sheet on the settings; true when it ended with OK.
bool RunSystemSettings(CSysSetting& settings);
void RunChangePassword();
} // namespace SystemDialogs
