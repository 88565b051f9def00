#pragma once

#include "stationusers/KDSUser.h"

#include <QRect>
#include <QStringList>

#include <array>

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

// Previous orders, waiting orders, POS information, system information;
// none while the footer is off.
inline std::array<QRect, 4> FooterFields(CKDSUser& user)
{
    CKDSFooter& footer = user.GetView().GetOrderWindow().GetFooter();
    if (!footer.IsEnabled())
        return {};
    return {ToQRect(footer.LeftCountBox().GetRect()), ToQRect(footer.RightCountBox().GetRect()),
            ToQRect(footer.UserInfoBox().GetRect()), ToQRect(footer.SystemInfoBox().GetRect())};
}

// The panels' geometry, read under the panels' lock the window takes; no
// list is held, since a layout takes that lock before its list.
inline QRect OrderArea(CKDSUser& user)
{
    return ToQRect(user.GetView().GetOrderWindow().GetOrdersRect());
}

inline bool FindOrderPanelCell(CKDSUser& user, int column, int row, int& panelColumn, int& panelRow)
{
    return user.GetView().GetOrderWindow().HitTestPanel(column, row, &panelRow, &panelColumn);
}

} // namespace UserViewQueries
