#pragma once

#include "common/SettingUserIndex.h"
#include "screen/KDSControl.h"
#include "screen/KDSRect.h"
#include "screen/KDSTextBox.h"

#include <QString>

#include <array>
#include <atomic>

class CVXSetting;
class CVX7Socket;

// The bottom row of a user's order window: how many orders wait before (A)
// and after (B) the page, a user information text (C) and the system
// information text (D). Touching a count pages towards it.
class CKDSFooter {
public:
    static constexpr int kCountWidth = 6;

    void SetRect(int left, int top, int right, int bottom);
    // False, and nothing changed, while the footer is disabled.
    bool LoadSettings(const CVXSetting& settings, SettingUserIndex user);
    // Layouts 0 to 2; another value changes nothing.
    void ApplyLayout(int layout, int countAttribute, int userAttribute, int systemAttribute);

    void SetLeftCount(int count);
    void SetRightCount(int count);
    void SetUserInfo(const QString& text);
    void SetSystemInfo(const QString& text);

    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetShowSystemInfo(bool on) { m_showD = on; }
    void SetShowCounts(bool left, bool right)
    {
        m_showA = left;
        m_showB = right;
    }
    void SetShowBackground(bool on) { m_showBackground = on; }
    void SetShowUserInfo(bool on) { m_showC = on; }

    void SetDirtyAll(quint8 dirty);
    void Invalidate() { SetDirtyAll(1); }

    KDSRect GetRect() const;
    // The hit rectangles of A, B, D and C, in that order.
    std::array<KDSRect, 4> GetRects() const;
    int GetLayout() const { return m_layout; }
    const CKDSTextBox& LeftCountBox() const { return m_a; }
    const CKDSTextBox& RightCountBox() const { return m_b; }
    const CKDSTextBox& UserInfoBox() const { return m_c; }
    const CKDSTextBox& SystemInfoBox() const { return m_d; }

    // 0 when disabled. With skip empty, empty texts are not drawn, so what
    // lies under them stays visible.
    int Draw(CVX7Socket* link, bool skipEmpty);
    // Page up (8) on the count before, page down (7) on the count after, else -1.
    int HitTest(int column, int row) const;

private:
    static void Place(CKDSTextBox& box, int column, int row, int width, int attribute);

    CKDSTextBox m_a;
    CKDSTextBox m_b;
    CKDSTextBox m_c;
    CKDSTextBox m_d;
    std::atomic<bool> m_enabled{true};
    std::atomic<bool> m_showD{true};
    std::atomic<bool> m_showA{true};
    std::atomic<bool> m_showB{true};
    std::atomic<bool> m_showBackground{true};
    std::atomic<int> m_left{0};
    std::atomic<int> m_top{0};
    std::atomic<int> m_right{0};
    std::atomic<int> m_bottom{0};
    CKDSBox m_background;
    std::atomic<int> m_layout{0};
    std::atomic<bool> m_showC{true};
};
