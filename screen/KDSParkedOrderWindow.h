#pragma once

#include "common/SettingUserIndex.h"
#include "screen/KDSRect.h"
#include "screen/KDSTextBox.h"
#include "screen/OrdersShow.h"

#include <QString>

#include <atomic>
#include <mutex>

class COrder;
class COrders;
class CVXSetting;
class CVX7Socket;

// A user's parked orders, ten to a page and numbered from 0 on each page,
// with the counts before and after the page on the border, a help line
// with the paging keys, and a preview panel of the selected parked order.
//
// Opened, paged, filled and set up on the user-interface thread, drawn on
// the status thread. The page state and the table's layout sit behind the
// window's lock, which the draw holds; a fill takes the parked list's lock
// first, then the window's.
class CKDSParkedOrderWindow {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kHelpWidth = 47;

    CKDSParkedOrderWindow();

    void SetRect(int left, int top, int right, int bottom);
    void Layout(int left, int top, int right, int bottom);
    void ApplySettings(const CVXSetting& settings, SettingUserIndex user);
    void SetKeyNames(const QString& upName, const QString& downName);
    void SetLayout(int rows, int columns);

    // Station and user are not used: the list is the user's parked list.
    void Show(int station, int user, COrders* list, bool on);
    bool IsShown() const { return m_shown; }
    void PageUp();
    void PageDown();
    // After the parked list changed: the current page again.
    void Refresh();
    void FillList(int start);
    int GetFirstIndex() const;
    QString GetInputText() const;
    // Selects the parked order to preview; the same ID again changes nothing.
    void SetInputText(const QString& orderID);

    static QString FormatLine(const COrder* order, int width);
    void Draw(CVX7Socket* link);

    COrdersShow& GetOrdersShow() { return m_show; }
    const CKDSTable& GetTable() const { return m_show.GetTable(); }
    const CKDSTextBox& GetTitleBox() const { return m_title; }
    const CKDSTextBox& GetAboveBox() const { return m_above; }
    const CKDSTextBox& GetBelowBox() const { return m_below; }
    const CKDSTextBox& GetHelpBox() const { return m_help; }

private:
    // Runs the step with the parked list's lock, then the window's.
    template <typename Step>
    void WithLocks(Step step);
    void LayoutLocked(int left, int top, int right, int bottom);
    void FillListLocked(COrders* list, int start);
    void FillPreviewLocked(COrders* list, int count);
    void ShowPageLocked(COrders* list, int start);

    // The page state, the selection, the key names and the table's layout.
    mutable std::mutex m_lock;
    KDSRect m_rect;
    std::atomic<COrders*> m_list{nullptr};
    COrdersShow m_show;
    CKDSTextBox m_title;
    CKDSTextBox m_above;
    CKDSTextBox m_below;
    CKDSTextBox m_help;
    QString m_upName;
    QString m_downName;
    std::atomic<int> m_attribute{0};
    int m_first = 0;
    int m_last = 0;
    std::atomic<bool> m_shown{false};
    QString m_selected;
};
