#pragma once

#include "screen/KDSControl.h"
#include "screen/KDSRect.h"
#include "screen/KDSTextBox.h"

#include <QString>

#include <atomic>

class CVXSetting;
class CVX7Socket;

// The title line across the top of a station: a station label on the left,
// a title in the middle and, on the right, a fixed text or the date and
// time. Changed on the user-interface thread, drawn on the status thread.
class CKDSTitle {
public:
    static constexpr int kLeftTextLength = 20;
    static constexpr int kMiddleTextLength = 60;
    static constexpr int kRightTextLength = 20;
    static constexpr int kClockWidth = 16;

    void SetRect(int left, int top, int right, int bottom);
    void LoadSettings(const CVXSetting& settings);

    void SetLeftText(const QString& text, int attribute);
    // Redraws the whole line, so no rest of a longer text stays.
    void SetMiddleText(const QString& text, int attribute);
    void SetRightText(const QString& text, int attribute);

    void ShowLeft(bool on);
    void ShowMiddle(bool on);
    void SetClock(bool on);
    bool IsLeftShown() const { return m_flags & ShowLeftFlag; }
    bool IsMiddleShown() const { return m_flags & ShowMiddleFlag; }
    bool IsClock() const { return m_flags & ClockFlag; }

    void Invalidate();
    // The clock is re-read on every pass and resent when its minute changes.
    int Draw(CVX7Socket* link);

    // The cells the line covers, right and bottom excluded.
    KDSRect GetRect() const { return {m_leftColumn, m_top, m_rightColumn + 1, m_bottom}; }

    const CKDSTextBox& LeftBox() const { return m_left; }
    const CKDSTextBox& MiddleBox() const { return m_middle; }
    const CKDSTextBox& RightBox() const { return m_right; }

private:
    enum Flag { ShowLeftFlag = 1, ClockFlag = 2, ShowMiddleFlag = 4 };
    void SetFlag(int flag, bool on, CKDSControl& box);
    void PlaceMiddle();

    CKDSTextBox m_left;
    CKDSTextBox m_middle;
    CKDSTextBox m_right;
    std::atomic<int> m_leftColumn{0};
    std::atomic<int> m_top{0};
    std::atomic<int> m_rightColumn{0};
    std::atomic<int> m_bottom{0};
    CKDSBox m_background;
    std::atomic<int> m_flags{0};
};
