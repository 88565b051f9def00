// What a station asks of its manager: status files, mirrored actions and
// moving an order to another station.
#include "stations/VX7100.h"

#include "orders/Order.h"
#include "stations/UserMode.h"
#include "stations/VX7KDS.h"

void CVX7100::WriteStatusFile(const QString& orderId, int status)
{
    if (CVX7KDS* manager = GetManager())
        manager->WriteStatusFile(orderId, GetStationNumber(), status);
}

void CVX7100::SendMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                               int value)
{
    if (CVX7KDS* manager = GetManager())
        manager->SendMirrorAction(GetStationNumber(), user, code, orderId, itemId, order, value);
}

bool CVX7100::TransferOrder(const QString& orderId, int target)
{
    CVX7KDS* manager = GetManager();
    if (target == GetStationNumber() || !manager || !m_userMode)
        return false;
    if (!m_userMode->FindOrder(orderId) || !manager->IsStationConnected(target))
        return false;
    std::unique_ptr<COrder> order = m_userMode->RemoveOrder(orderId);
    return order && manager->TransferOrder(std::move(order), target);
}
