#pragma once

#include "screen/KDSFooter.h"
#include "screen/KDSRect.h"
#include "screen/OrdersShow.h"

#include <QString>

#include <array>
#include <atomic>
#include <mutex>

class COrders;
class CVXSetting;
class CVX7Socket;

// A user's order window: the order panels and, on its bottom row, the
// footer with the waiting counts and the information texts. In footer mode
// 1 the footer is written over the table's bottom line, so empty parts of
// it leave that line visible.
//
// The panels, and the footer's mode with the rectangle it gives them, are
// written and read under the panels' lock (COrdersShow::LockLayout): every
// member here that reaches them takes it, but for the layout's own steps
// (UpdateWaitingCounts, RepeatWaitingCounts), whose caller holds it, and
// GetOrdersShow and GetTable, for a caller that holds it or for the set-up
// before the threads start. None of them is called holding a list: a
// layout takes the panels' lock before its list.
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
    std::array<KDSRect, 4> GetFooterRects() const { return m_footer.GetRects(); }

    // What the last layout left, and the panels' settings, read whole.
    KDSRect GetOrdersRect() const;
    KDSRect GetSideSummaryRect() const;
    QString GetLastOrderId() const;
    int GetFormat() const;
    bool IsOrderOnPage(const QString& id) const;
    // Whether the panels' last cell shows anything but a condiment line.
    bool IsLastCellNotCondiment() const;
    COrderPanelOptions GetOptions() const;
    CPreparationSetting GetPreparationSetting() const;
    int GetItemShowingMode() const;
    // Whether the next draw draws the table's grid or its panel numbers.
    bool IsTableRedrawing() const;
    void SetTableDirty();

    void SetSystemInfo(const QString& text);
    void SetUserInfo(const QString& text);
    // Lays the list out again, refreshes the counts before and after the
    // page and records number, the station's change number read before, as
    // the one the page shows (none where the caller read none). The caller
    // holds the panels' layout lock (COrdersShow::LockLayout) throughout.
    int UpdateWaitingCounts(COrders* list, std::optional<uint64_t> number = std::nullopt);
    // What UpdateWaitingCounts does again for a list and page that did not
    // change: an empty count draws the table's line again. Under the lock.
    void RepeatWaitingCounts();

    void Invalidate();
    // Refreshes the panels' captions, quantities and item lines from the
    // list (none: no refresh) and draws the window, under the panels' lock;
    // the frames go to the link once the lock is left.
    int Draw(COrders* list, CVX7Socket* link);
    // A footer command, a touch result of the panels (filling the order ID
    // and element text), or -1.
    int HitTest(int column, int row, QString* orderID, QString* element) const;
    bool HitTestPanel(int column, int row, int* panelRow, int* panelColumn) const;
    QString FindPreviousPageStart(COrders* list, const QString& firstID);

private:
    [[nodiscard]] std::unique_lock<WaiterCountingMutex> LockPanels() const { return m_orders.LockLayout(); }
    void UseFooter(bool background, int mode);
    // IsTableRedrawing for a caller that holds the lock.
    bool IsTableDirty() const;
    // After a text or count went empty over the table's line; under the lock.
    void RestoreTableLine();
    void WriteWaitingCounts(COrders* list);
    // The footer's row and the panels beside it, for the rectangle and the
    // footer mode; under the lock.
    void PlaceFooter();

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
