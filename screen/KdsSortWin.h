#pragma once

#include "common/SettingUserIndex.h"
#include "screen/KDSRect.h"
#include "screen/KDSTable.h"
#include "screen/KDSTextBox.h"

#include <QStringList>

#include <atomic>
#include <mutex>

class CVXSetting;
class CVX7Socket;

// The six ways to sort the order queue, as a numbered list in a box
// centred in the user's pop-up area. It wears the summary window's
// colours and border. Set up on the user-interface thread and drawn on the
// status thread; its lock keeps a layout change out of a draw.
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
    bool IsVisible() const { return m_shown; }
    void Refresh();
    static QStringList BuildChoices();
    void Draw(CVX7Socket* link);

    const CKDSTable& GetTable() const { return m_table; }
    const CKDSTextBox& GetTitleBox() const { return m_title; }

private:
    void LayoutLocked();
    void FillChoices();
    void RefreshLocked();

    // The rectangle, the attribute and the table's layout.
    mutable std::mutex m_lock;
    KDSRect m_rect;
    CKDSTable m_table;
    CKDSTextBox m_title;
    int m_attribute = 0;
    std::atomic<bool> m_shown{false};
};

// Sort key (0 waiting time, 1 order number, 2 item count) and direction of
// a choice; false, with nothing written, for a choice outside 0-5.
bool DecodeSortChoice(int choice, int* sortKey, bool* descending);
