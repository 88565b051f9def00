#pragma once

#include "stations/users/KDSUser.h"

#include <QRect>
#include <QStringList>

// The layout preview's questions to one user's view, shared by both modes.
namespace UserViewQueries {

inline QRect ToQRect(const KDSRect& rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
}

// The IDs of the orders on the current page.
inline int PageOrderIds(CKDSUser& user, QStringList& ids)
{
    ids.clear();
    return user.GetView().GetOrderIds(ids, true);
}

inline int OrdersAfterPage(CKDSUser& user)
{
    return user.GetView().CountOrdersAfterPage();
}

inline int OrdersBeforePage(CKDSUser& user)
{
    return user.GetView().CountOrdersBeforeCurrent();
}

inline int OrderLineAt(const CKDSUser& user, int column, int row, QString* orderId, QString* element)
{
    return user.HitTestOrders(column, row, orderId, element);
}

inline QRect ViewRect(const CKDSUser& user)
{
    return ToQRect(user.GetViewRect());
}

} // namespace UserViewQueries
