#pragma once

#include "common/SettingUserIndex.h"
#include "screen/KDSRect.h"
#include "screen/KDSTable.h"
#include "screen/KDSTextBox.h"

#include <QStringList>

#include <array>
#include <atomic>
#include <mutex>

class CKDSKeyEvent;
class CVXSetting;
class CVX7Socket;

// The key help pop-up: for the screen the user came from, every command
// with keys bound and the names of those keys, in three columns of a framed
// one-panel table that wears the summary window's colours. Only the first
// page is ever filled.
//
// Shown and set up on the user-interface thread, drawn on the status
// thread; the lock keeps a refill or a layout change out of a draw.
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
    bool IsVisible() const { return m_visible; }
    void Draw(CVX7Socket* link);

    void BuildList(int screenMode);
    void FillFirstPage();

    KDSRect GetRect() const;
    QStringList GetCaptions() const;
    QStringList GetKeyTexts() const;
    std::array<int, 3> GetColumnWidths() const;
    int GetFirstShown() const;
    int GetLastShown() const;
    const CKDSTable& GetTable() const { return m_table; }
    const CKDSTextBox& GetTitleBox() const { return m_title; }
    const CKDSTextBox& GetAboveBox() const { return m_above; }
    const CKDSTextBox& GetBelowBox() const { return m_below; }

private:
    void LayoutLocked();
    void FillPageLocked(int start);
    void FillLinesLocked(int line, int entry, int lines);
    QString HeaderText(int width);
    QString EntryText(int entry) const;

    // The list, the page state and the table's layout.
    mutable std::mutex m_lock;
    CKDSTable m_table;
    const CKDSKeyEvent* m_keyMap = nullptr;
    CKDSTextBox m_above;
    CKDSTextBox m_below;
    CKDSTextBox m_title;
    QStringList m_captions;
    QStringList m_keyTexts;
    KDSRect m_rect;
    int m_attribute = 0;
    int m_clearAttribute = 0;
    std::atomic<bool> m_visible{false};
    int m_firstShown = 0;
    int m_lastShown = 0;
    std::array<int, 3> m_widths{};
};
