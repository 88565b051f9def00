#pragma once

#include "common/SettingUserIndex.h"
#include "platform/Synchronized.h"
#include "screen/KDSRect.h"
#include "screen/KDSTable.h"
#include "screen/KDSTextBox.h"
#include "screen/PopupWindowParts.h"

#include <QStringList>

#include <array>

class CKDSKeyEvent;
class CVXSetting;
class CVX7Socket;

// The key help pop-up: for the screen the user came from, every command
// with keys bound and the names of those keys, in three columns of a framed
// one-panel table that wears the summary window's colours. Only the first
// page is ever filled.
//
// Shown and set up on the user-interface thread, drawn on the status
// thread: the list, the page state and the table with its boxes sit in one
// locked value, so a refill or a layout change never meets a draw halfway.
class CKdsHelpWin {
public:
    static constexpr int kTitleWidth = 9, kCountWidth = 3;
    static constexpr int kOddLineAttr = 0xEDE0, kEvenLineAttr = 0xEFE0;
    static constexpr int kToggleAttr = 0xEFE0;

    CKdsHelpWin();

    // Not owned; it lives as long as the user.
    void SetKeyMap(const CKDSKeyEvent* keyMap);
    void SetRect(int left, int top, int right, int bottom);
    void LoadSettings(const CVXSetting& settings, SettingUserIndex user);
    // On builds and fills the list for the screen mode the user came from.
    void Show(int screenMode, bool on);
    bool IsVisible() const { return m_state.Get(&State::visible); }
    void Draw(CVX7Socket* link);

    void BuildList(int screenMode);
    void FillFirstPage();

    KDSRect GetRect() const;
    QStringList GetCaptions() const;
    QStringList GetKeyTexts() const;
    std::array<int, 3> GetColumnWidths() const;
    int GetFirstShown() const;
    int GetLastShown() const;
    PopupView GetView() const;

private:
    // Everything the window fills and draws.
    struct State {
        CKDSTable table;
        const CKDSKeyEvent* keyMap = nullptr;
        CKDSTextBox above;
        CKDSTextBox below;
        CKDSTextBox title;
        QStringList captions;
        QStringList keyTexts;
        KDSRect rect;
        int attribute = 0;
        int clearAttribute = 0;
        bool visible = false;
        int firstShown = 0;
        int lastShown = 0;
        std::array<int, 3> widths{};
    };

    static void LayoutLocked(State& s);
    static void BuildListLocked(State& s, int screenMode);
    static void FillFirstPageLocked(State& s);
    static void FillPageLocked(State& s, int start);
    static void FillLinesLocked(State& s, int line, int entry, int lines);
    static QString HeaderText(State& s, int width);
    static QString EntryText(const State& s, int entry);

    // Every field of the window.
    Synchronized<State> m_state;
};
