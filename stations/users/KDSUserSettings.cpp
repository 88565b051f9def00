/*
 * Settings load, end of transaction and drawing change nothing here.
 */
#include "stations/users/KDSUser.h"

void CKDSUser::LoadUserSettings(const CVXSetting&, int) {}
void CKDSUser::EndTransaction() {}
void CKDSUser::Draw(CVX7Socket*, CVX7100*, CBackupDB*, int, bool) {}
