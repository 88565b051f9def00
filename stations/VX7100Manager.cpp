// What a station asks of its manager: status files, mirrored actions and
// moving an order to another station.
#include "stations/VX7100.h"

#include "common/Log.h"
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
    if (!order)
        return false;
    if (manager->TransferOrder(order, target))
        return true;
    // Refused (e.g. a target without user mode): the order comes back here,
    // rows included, as a received order would be written.
    const QString source = QString::number(GetStationNumber());
    theLog.WriteError(QStringLiteral("Order transfer: station %1 refused order %2, which stays on station %3")
                          .arg(QString::number(target), orderId, source));
    // Only an order without items can be refused here as well.
    if (!m_userMode->ReceiveOrder(order))
        theLog.WriteError(QStringLiteral("Order transfer: order %1 without items left station %2")
                              .arg(orderId, source));
    return false;
}
