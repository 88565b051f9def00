#pragma once

#include "common/SettingUserIndex.h"
#include "platform/Synchronized.h"
#include "screen/KDSRect.h"
#include "screen/KDSTextBox.h"
#include "screen/OrdersShow.h"
#include "screen/PopupWindowParts.h"

#include <QString>

class COrder;
class COrders;
class CVXSetting;
class CVX7Socket;

// A user's parked orders, ten to a page and numbered from 0 on each page,
// with the counts before and after the page on the border, a help line
// with the paging keys, and a preview panel of the selected parked order.
//
// Opened, paged, filled and set up on the user-interface thread, drawn on
// the status thread. The page state, the selection and the table with its
// boxes sit in one locked value; a fill or a draw runs whole inside its lock,
// and a fill takes the parked list's lock first, then the window's.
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
    bool IsShown() const { return m_state.Get(&State::shown); }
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

    PopupView GetView() const;

private:
    // Everything the window fills and draws.
    struct State {
        KDSRect rect;
        COrders* list = nullptr;
        COrdersShow show;
        CKDSTextBox title;
        CKDSTextBox above;
        CKDSTextBox below;
        CKDSTextBox help;
        QString upName;
        QString downName;
        int attribute = 0;
        int first = 0;
        int last = 0;
        bool shown = false;
        QString selected;
    };

    // Runs step(state, list) with the parked list's lock, then the window's.
    template <typename Step>
    void WithLocks(Step step);
    static void LayoutLocked(State& s, int left, int top, int right, int bottom);
    static void FillListLocked(State& s, COrders* list, int start);
    static void FillPreviewLocked(State& s, COrders* list, int count);
    static void ShowPageLocked(State& s, COrders* list, int start);

    // Every field of the window.
    Synchronized<State> m_state;
};
