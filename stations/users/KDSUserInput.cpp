/*
 * Typed input, transfer and sort choice leave the user unchanged here, and ReceiveOrder returns
 * false without keeping the order.
 */
#include "stations/users/KDSUser.h"

#include "orders/Order.h"

void CKDSUser::SetOrderIdInput(bool) {}
void CKDSUser::ShowInput() {}
void CKDSUser::StartTransferInput() {}
void CKDSUser::OnEnter(CVX7100*) {}
void CKDSUser::FocusTypedOrder() {}
void CKDSUser::TransferFocusedOrder(CVX7100*, int) {}
bool CKDSUser::ReceiveOrder(CBackupDB*, int, std::unique_ptr<COrder>) { return false; }
void CKDSUser::ChooseSort(int) {}
