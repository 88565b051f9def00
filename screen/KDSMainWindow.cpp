/*
 * Ties the order panels and the footer into one window and keeps them in step where they share a
 * row. A count update lays out the panels first, then writes the number of orders on both sides of
 * the page to the footer; a later Draw refreshes and draws the panels, then the footer. In
 * OverTableLine mode the footer covers the table's bottom line, so a text that goes empty marks
 * the table dirty to bring the line back, and a redrawn table marks the footer dirty in turn.
 */
#include "screen/KDSMainWindow.h"

#include "common/VXSetting.h"
#include "orders/ElementID.h"
#include "orders/Orders.h"
#include "stations/LinkWriteBatch.h"

void CKDSMainWindow::SetRect(int left, int top, int right, int bottom)
{
    const auto panels = LockPanels();
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    PlaceFooter();
}

void CKDSMainWindow::PlaceFooter()
{
    const KDSRect rect{m_left, m_top, m_right, m_bottom};
    // Without a footer its row goes back to the panels.
    if (!m_footer.IsEnabled()) {
        m_orders.SetRect(rect);
        return;
    }
    m_footer.SetRect(rect.left, rect.bottom, rect.right, rect.bottom);
    // In a window from row 0 to 24 the footer takes row 24. In OwnRow mode the panels end at row
    // 23; in OverTableLine mode they also reach 24, so that the table's bottom line runs under the
    // footer.
    m_orders.SetRect({rect.left, rect.top, rect.right, m_footerMode == OwnRow ? rect.bottom - 1 : rect.bottom});
}

bool CKDSMainWindow::LoadSettings(const CVXSetting* settings, SettingUserIndex user)
{
    const auto panels = LockPanels();
    m_orders.LoadSettings(settings, user);
    // Without settings the footer keeps its layout and attributes, while the panels still get
    // DefaultPanelFormat below.
    if (settings)
        m_footer.LoadSettings(*settings, user);
    return m_orders.SetFormat(settings ? settings->GetDefaultPanelFormat(user) : DefaultPanelFormat);
}

bool CKDSMainWindow::SetFormat(int format)
{
    bool set = false;
    {
        const auto panels = LockPanels();
        set = m_orders.SetFormat(format);
    }
    m_footer.Invalidate();
    return set;
}

void CKDSMainWindow::UseFooter(bool background, int mode)
{
    // A layout or a draw sees the mode and the panels' rectangle it gives
    // together, both the old or both the new.
    const auto panels = LockPanels();
    m_footer.SetEnabled(true);
    m_footer.SetShowSystemInfo(true);
    m_footer.SetShowCounts(true, true);
    m_footer.SetShowUserInfo(true);
    m_footer.SetShowBackground(background);
    m_footerMode = mode;
    // Until SetRect has given the window a place there is nothing to lay out. SetRect calls
    // PlaceFooter itself and then finds the mode stored here.
    if (KDSRect{m_left, m_top, m_right, m_bottom} != KDSRect{})
        PlaceFooter();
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

KDSRect CKDSMainWindow::GetOrdersRect() const
{
    const auto panels = LockPanels();
    return m_orders.GetRect();
}

KDSRect CKDSMainWindow::GetSideSummaryRect() const
{
    const auto panels = LockPanels();
    return m_orders.GetTable().GetSummaryRect();
}

QString CKDSMainWindow::GetLastOrderId() const
{
    const auto panels = LockPanels();
    return m_orders.GetLastOrderId();
}

int CKDSMainWindow::GetFormat() const
{
    const auto panels = LockPanels();
    return m_orders.GetFormat();
}

bool CKDSMainWindow::IsOrderOnPage(const QString& id) const
{
    const auto panels = LockPanels();
    return m_orders.IsOrderOnPage(id);
}

bool CKDSMainWindow::IsLastCellNotCondiment() const
{
    const auto panels = LockPanels();
    const CKDSTable& table = m_orders.GetTable();
    const int count = table.GetCellCount();
    // A table without cells has no last cell to judge; the early answer also keeps GetCellTag from
    // being asked for index -1.
    if (count <= 0)
        return false;
    CElementID tag;
    tag.SetText(table.GetCellTag(count - 1));
    return !tag.IsCondimentLine();
}

COrderPanelOptions CKDSMainWindow::GetOptions() const
{
    const auto panels = LockPanels();
    return m_orders.GetOptions();
}

CPreparationSetting CKDSMainWindow::GetPreparationSetting() const
{
    const auto panels = LockPanels();
    return m_orders.GetPreparationSetting();
}

int CKDSMainWindow::GetItemShowingMode() const
{
    const auto panels = LockPanels();
    return m_orders.GetItemShowingMode();
}

bool CKDSMainWindow::IsTableRedrawing() const
{
    const auto panels = LockPanels();
    return IsTableDirty();
}

bool CKDSMainWindow::IsTableDirty() const
{
    const CKDSTable& table = m_orders.GetTable();
    return table.IsGridDirty() || table.IsNumbersDirty();
}

void CKDSMainWindow::SetTableDirty()
{
    const auto panels = LockPanels();
    m_orders.GetTable().SetDirty(1);
}

void CKDSMainWindow::RestoreTableLine()
{
    // In OwnRow mode the table's line does not lie under the footer, so there is nothing to bring
    // back.
    if (m_footerMode == OverTableLine)
        m_orders.GetTable().SetDirty(1);
}

void CKDSMainWindow::SetSystemInfo(const QString& text)
{
    m_footer.SetSystemInfo(text);
    if (m_footerMode != OverTableLine)
        return;
    if (text.isEmpty()) {
        const auto panels = LockPanels();
        RestoreTableLine();
    } else if (IsTableRedrawing()) {
        m_footer.Invalidate(); // drawn after the table, over its line
    }
}

void CKDSMainWindow::SetUserInfo(const QString& text)
{
    m_footer.SetUserInfo(text);
    if (text.isEmpty()) {
        const auto panels = LockPanels();
        RestoreTableLine();
    }
}

int CKDSMainWindow::UpdateWaitingCounts(COrders* list, std::optional<uint64_t> number)
{
    // The layout comes first because CountAfter starts from the last order ID it leaves behind.
    // RecordDrawn comes last, once the page and its counts have both been brought up to date.
    m_orders.Layout(list);
    WriteWaitingCounts(list);
    m_orders.RecordDrawn(number);
    return 1;
}

void CKDSMainWindow::WriteWaitingCounts(COrders* list)
{
    // Cleared before the early return, so that RepeatWaitingCounts does not redraw the table on
    // behalf of a disabled footer or an absent list.
    m_countEmpty = false;
    if (!m_footer.IsEnabled() || !list)
        return;
    const int mode = m_orders.GetItemShowingMode() == ShowWhenPaid ? SelectByStatus : SelectByPosition;
    const int before = list->CountBefore(list->GetCurrentID(), mode);
    const int after = list->CountAfter(m_orders.GetLastOrderId(), mode);
    // An empty right count matters only while that count is written at all. With 0 before and 5
    // after, the left text goes empty, the right one reads "-> 5" and the flag is set. With 2
    // before, 0 after and the right count hidden, the flag stays false.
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
    const auto panels = LockPanels();
    m_orders.InvalidateCells();
}

int CKDSMainWindow::Draw(COrders* list, CVX7Socket* link)
{
    CLinkWriteBatch frames(link);
    {
        const auto panels = LockPanels();
        if (list)
            m_orders.Refresh(list, link);
        // Asked before m_orders.Draw, because the flags tell what that draw is about to do.
        const bool tableRedrawn = IsTableDirty();
        m_orders.Draw(link);
        // The grid or the numbers may have been drawn over the footer's row.
        if (tableRedrawn)
            m_footer.Invalidate();
        m_footer.Draw(link, m_footerMode == OverTableLine);
    }
    // The cells took their text as drawn: what never reached the controller
    // is drawn again once the link is back.
    if (!frames.Send())
        Invalidate();
    return 1;
}

int CKDSMainWindow::HitTest(int column, int row, QString* orderID, QString* element) const
{
    const KDSRect outer{m_left, m_top, m_right, m_bottom + 1};
    if (!outer.ContainsExclusive(column, row))
        return -1;
    const KDSRect footer = m_footer.GetRect();
    // The footer is asked before the panels because in OverTableLine mode its row lies inside both
    // rectangles. Its answer is final: a touch on the footer beside the counts gives -1 and is not
    // passed on to the panels.
    if (m_footer.IsEnabled() && KDSRect{footer.left, footer.top, footer.right, footer.bottom + 1}.ContainsExclusive(column, row))
        return m_footer.HitTest(column, row);
    const auto panels = LockPanels();
    if (m_orders.GetRect().ContainsExclusive(column, row))
        return m_orders.HitTest(column, row, orderID, element);
    return -1;
}

bool CKDSMainWindow::HitTestPanel(int column, int row, int* panelRow, int* panelColumn) const
{
    const auto panels = LockPanels();
    return m_orders.HitTestPanel(column, row, panelRow, panelColumn);
}

QString CKDSMainWindow::FindPreviousPageStart(COrders* list, const QString& firstID)
{
    const auto panels = LockPanels();
    return m_orders.FindPreviousPageStart(list, firstID);
}
