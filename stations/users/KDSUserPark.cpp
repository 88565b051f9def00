/*
 * Answers the park, status-prompt and message calls without acting: no order is unparked or
 * selected, and SetStatusFromKey reports no answered prompt.
 */
#include "stations/users/KDSUser.h"

bool CKDSUser::UnparkOrder(CVX7100*, CBackupDB*, int, const QString&, int) { return false; }
void CKDSUser::ParkFocusedOrder(CVX7100*, CBackupDB*, int, bool) {}
COrder* CKDSUser::SelectParkedEntry(CVX7100*, CBackupDB*, int, int) { return nullptr; }
void CKDSUser::PromptOrderStatus(CVX7100*, int, const QString&, int) {}
int CKDSUser::SetStatusFromKey(CVX7100*, int) { return 0; }
void CKDSUser::ShowInfoMessage(const QString&, int) {}
void CKDSUser::ClearMessage() {}
