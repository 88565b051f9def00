#include "screen/KDSMainWindow.h"

#include "common/VXSetting.h"
#include "orders/Orders.h"

void CKDSMainWindow::SetRect(int left, int top, int right, int bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    if (!m_footer.IsEnabled()) {
        m_orders.SetRect({left, top, right, bottom});
        return;
    }
    m_footer.SetRect(left, bottom, right, bottom);
    m_orders.SetRect({left, top, right, m_footerMode == OwnRow ? bottom - 1 : bottom});
}

bool CKDSMainWindow::LoadSettings(const CVXSetting* settings, SettingUserIndex user)
{
    m_orders.LoadSettings(settings, user);
    if (settings)
        m_footer.LoadSettings(*settings, user);
    return m_orders.SetFormat(settings ? settings->GetDefaultPanelFormat(user) : DefaultPanelFormat);
}

bool CKDSMainWindow::SetFormat(int format)
{
    const bool set = m_orders.SetFormat(format);
    m_footer.Invalidate();
    return set;
}

void CKDSMainWindow::UseFooter(bool background, int mode)
{
    m_footer.SetEnabled(true);
    m_footer.SetShowSystemInfo(true);
    m_footer.SetShowCounts(true, true);
    m_footer.SetShowUserInfo(true);
    m_footer.SetShowBackground(background);
    m_footerMode = mode;
    // The counts a layout writes go elsewhere now.
    m_orders.ForgetDrawn();
}

void CKDSMainWindow::UseBorderFooter()
{
    UseFooter(false, OverTableLine);
}

void CKDSMainWindow::UseLineFooter()
{
    UseFooter(true, OwnRow);
}

bool CKDSMainWindow::IsTableRedrawing() const
{
    const CKDSTable& table = m_orders.GetTable();
    return table.IsGridDirty() || table.IsNumbersDirty();
}

void CKDSMainWindow::RestoreTableLine()
{
    if (m_footerMode == OverTableLine)
        m_orders.GetTable().SetDirty(1);
}

void CKDSMainWindow::SetSystemInfo(const QString& text)
{
    m_footer.SetSystemInfo(text);
    if (m_footerMode != OverTableLine)
        return;
    if (text.isEmpty())
        RestoreTableLine();
    else if (IsTableRedrawing())
        m_footer.Invalidate(); // drawn after the table, over its line
}

void CKDSMainWindow::SetUserInfo(const QString& text)
{
    m_footer.SetUserInfo(text);
    if (text.isEmpty())
        RestoreTableLine();
}

int CKDSMainWindow::UpdateWaitingCounts(COrders* list, std::optional<uint64_t> number)
{
    m_orders.Layout(list);
    WriteWaitingCounts(list);
    m_orders.RecordDrawn(number);
    return 1;
}

void CKDSMainWindow::WriteWaitingCounts(COrders* list)
{
    m_countEmpty = false;
    if (!m_footer.IsEnabled() || !list)
        return;
    const int mode = m_orders.GetItemShowingMode() == ShowWhenPaid ? SelectByStatus : SelectByPosition;
    const int before = list->CountBefore(list->GetCurrentID(), mode);
    const int after = list->CountAfter(GetLastOrderId(), mode);
    m_countEmpty = before <= 0 || (!m_hideRightCount && after <= 0);
    m_footer.SetLeftCount(before);
    if (before <= 0)
        RestoreTableLine();
    if (!m_hideRightCount) {
        m_footer.SetRightCount(after);
        if (after <= 0)
            RestoreTableLine();
    }
}

void CKDSMainWindow::RepeatWaitingCounts()
{
    if (m_countEmpty)
        RestoreTableLine();
}

void CKDSMainWindow::Invalidate()
{
    m_footer.Invalidate();
    m_orders.InvalidateCells();
}

int CKDSMainWindow::Draw(CVX7Socket* link)
{
    const bool tableRedrawn = IsTableRedrawing();
    m_orders.Draw(link);
    // The grid or the numbers may have been drawn over the footer's row.
    if (tableRedrawn)
        m_footer.Invalidate();
    m_footer.Draw(link, m_footerMode == OverTableLine);
    return 1;
}

int CKDSMainWindow::HitTest(int column, int row, QString* orderID, QString* element) const
{
    const KDSRect outer{m_left, m_top, m_right, m_bottom + 1};
    if (!outer.ContainsExclusive(column, row))
        return -1;
    const KDSRect footer = m_footer.GetRect();
    if (m_footer.IsEnabled() && KDSRect{footer.left, footer.top, footer.right, footer.bottom + 1}.ContainsExclusive(column, row))
        return m_footer.HitTest(column, row);
    if (m_orders.GetRect().ContainsExclusive(column, row))
        return m_orders.HitTest(column, row, orderID, element);
    return -1;
}

bool CKDSMainWindow::Refresh(COrders* list, CVX7Socket* link)
{
    m_orders.Refresh(list, link);
    return true;
}
