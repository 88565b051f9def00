#pragma once

#include "screen/KDSFooter.h"
#include "screen/KDSRect.h"
#include "screen/OrdersShow.h"

#include <QString>

#include <atomic>

class COrders;
class CVXSetting;
class CVX7Socket;

// A user's order window: the order panels and, on its bottom row, the
// footer with the waiting counts and the information texts. In footer mode
// 1 the footer is written over the table's bottom line, so empty parts of
// it leave that line visible.
class CKDSMainWindow {
public:
    enum FooterMode { OwnRow = 0, OverTableLine = 1 };

    void SetRect(int left, int top, int right, int bottom);
    bool LoadSettings(const CVXSetting* settings, SettingUserIndex user);
    bool SetFormat(int format);

    // Stacked users: footer over the border, no background.
    void UseBorderFooter();
    // Side by side: footer on its own row with a background.
    void UseLineFooter();
    void SetFooterEnabled(bool on) { m_footer.SetEnabled(on); }
    void SetFooterCountsShown(bool left, bool right) { m_footer.SetShowCounts(left, right); }
    void SetHideRightCount(bool on) { m_hideRightCount = on; }
    int GetFooterMode() const { return m_footerMode; }

    CKDSFooter& GetFooter() { return m_footer; }
    COrdersShow& GetOrdersShow() { return m_orders; }
    CKDSTable& GetTable() { return m_orders.GetTable(); }
    KDSRect GetOrdersRect() const { return m_orders.GetRect(); }
    KDSRect GetSideSummaryRect() const { return m_orders.GetTable().GetSummaryRect(); }
    QString GetLastOrderId() const { return m_orders.GetLastOrderId(); }
    std::array<KDSRect, 4> GetFooterRects() const { return m_footer.GetRects(); }

    void SetSystemInfo(const QString& text);
    void SetUserInfo(const QString& text);
    // Lays the list out again, refreshes the counts before and after the
    // page and records number, the station's change number read before, as
    // the one the page shows (none where the caller read none). The caller
    // holds the panels' layout lock (COrdersShow::LockLayout) throughout.
    int UpdateWaitingCounts(COrders* list, std::optional<uint64_t> number = std::nullopt);
    // What UpdateWaitingCounts does again for a list and page that did not
    // change: an empty count draws the table's line again.
    void RepeatWaitingCounts();

    void Invalidate();
    int Draw(CVX7Socket* link);
    // A footer command, a touch result of the panels (filling the order ID
    // and element text), or -1.
    int HitTest(int column, int row, QString* orderID, QString* element) const;

    bool Refresh(COrders* list, CVX7Socket* link);
    bool HitTestPanel(int column, int row, int* panelRow, int* panelColumn) const
    {
        return m_orders.HitTestPanel(column, row, panelRow, panelColumn);
    }
    QString FindPreviousPageStart(COrders* list, const QString& firstID)
    {
        return m_orders.FindPreviousPageStart(list, firstID);
    }

private:
    void UseFooter(bool background, int mode);
    bool IsTableRedrawing() const;
    // After a text or count went empty over the table's line.
    void RestoreTableLine();
    void WriteWaitingCounts(COrders* list);

    std::atomic<int> m_footerMode{OwnRow};
    std::atomic<int> m_left{0};
    std::atomic<int> m_top{0};
    std::atomic<int> m_right{0};
    std::atomic<int> m_bottom{0};
    COrdersShow m_orders;
    CKDSFooter m_footer;
    std::atomic<bool> m_hideRightCount{false};
    // The last count update found an empty count.
    std::atomic<bool> m_countEmpty{false};
};
