#pragma once

#include "common/SettingUserIndex.h"
#include "platform/Synchronized.h"
#include "screen/KDSRect.h"
#include "screen/KDSTable.h"
#include "screen/KDSTextBox.h"
#include "screen/PopupWindowParts.h"

#include <QStringList>

class CVXSetting;
class CVX7Socket;

// The six ways to sort the order queue, as a numbered list in a box
// centred in the user's pop-up area. It wears the summary window's
// colours and border. Set up on the user-interface thread and drawn on the
// status thread; its fields sit in one locked value, so a layout change
// never meets a draw halfway.
class CKdsSortWin {
public:
    static constexpr int Width = 30, Height = 14;
    static constexpr int kChoiceCount = 6;
    static constexpr int kEvenChoiceAttr = 0xEFE0, kOddChoiceAttr = 0xEDE0;

    CKdsSortWin();

    void SetRect(int left, int top, int right, int bottom);
    void ApplySettings(const CVXSetting& settings, SettingUserIndex user);
    // Showing fills the choices and redraws the whole window.
    void SetVisible(bool on);
    bool IsVisible() const { return m_state.Get(&State::shown); }
    void Refresh();
    static QStringList BuildChoices();
    void Draw(CVX7Socket* link);

    PopupView GetView() const;

private:
    // Everything the window fills and draws.
    struct State {
        KDSRect rect;
        CKDSTable table;
        CKDSTextBox title;
        int attribute = 0;
        bool shown = false;
    };

    static void LayoutLocked(State& s);
    static void FillChoices(State& s);
    static void RefreshLocked(State& s);

    // Every field of the window.
    Synchronized<State> m_state;
};

// Sort key (0 waiting time, 1 order number, 2 item count) and direction of
// a choice; false, with nothing written, for a choice outside 0-5.
bool DecodeSortChoice(int choice, int* sortKey, bool* descending);
