#pragma once

#include <QtGlobal>

// Where one caption field of the order panels goes: shown or not, on which
// line (0 first caption line, 1 second, 2 footer) and at which position
// (0 left, 1 centre, 2 right; for the order icon its picture alignment).
class COrderCaptionSetting {
public:
    bool IsShown() const { return m_shown != 0; }
    void SetShown(bool on) { m_shown = on ? 1 : 0; }
    int GetLine() const { return m_line; }
    void SetLine(int line) { m_line = line; }
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }

private:
    quint8 m_shown = 1;
    int m_line = 0;
    int m_position = 0;
};
