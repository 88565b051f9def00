/*
 * Answers the navigation, loading and order-upkeep calls with fixed results and touches no list,
 * row or cursor. The bool methods return false, and those that hand over an order return null.
 */
#include "stations/users/KDSUser.h"

#include "orders/Order.h"

bool CKDSUser::FocusFirstOrder() { return false; }
bool CKDSUser::FocusLastOrder() { return false; }
bool CKDSUser::FocusNextOrder() { return false; }
bool CKDSUser::FocusPreviousOrder() { return false; }
void CKDSUser::SelectNextItem() {}
void CKDSUser::SelectPreviousItem() {}
void CKDSUser::PageDown() {}
void CKDSUser::PageUp() {}
void CKDSUser::OnPictureKey(CVX7100*) {}
bool CKDSUser::LoadOrdersFromDatabase(CBackupDB*, int) { return false; }
bool CKDSUser::LoadOrders(CBackupDB*, int, int, COrders*, COrders*) { return false; }
bool CKDSUser::ClearOrders() { return false; }
// Null tells the caller that no order changed hands, so it has nothing to own or store.
std::unique_ptr<COrder> CKDSUser::RemoveOrder(CBackupDB*, int, const QString&) { return nullptr; }
std::unique_ptr<COrder> CKDSUser::TakeOrderOut(CBackupDB*, int, int, COrders&, const QString&) { return nullptr; }
bool CKDSUser::SetItemColor(CBackupDB*, int, const QString&, const QString&, int, bool) { return false; }
bool CKDSUser::SetItemQuantity(CBackupDB*, int, const QString&, const QString&, int, bool) { return false; }
bool CKDSUser::SetCondimentColor(CBackupDB*, int, const QString&, const QString&, const QString&, int, bool)
{
    return false;
}
int CKDSUser::GetPendingQtyTotal() { return 0; }
// The -1 keeps an order that is not held apart from one with nothing pending, which would be 0.
int CKDSUser::GetOrderPendingQty(const QString&) { return -1; }
void CKDSUser::UpdatePreparationTimes(const QString&, CBackupDB*) {}
