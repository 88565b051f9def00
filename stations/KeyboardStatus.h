#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// Turns the raw PS/2 set-2 scan-code bytes of one controller link into
// virtual-key codes with a make flag (1 pressed, 0 released), and keeps the
// keys held down, so that chords of two keys can be recognised.
class CKeyboardStatus {
public:
    static constexpr quint8 kBreakPrefix = 0xF0;
    static constexpr quint8 kExtendedPrefix = 0xE0;
    static constexpr int kHistorySize = 5;
    static constexpr int kMaxHeld = 2;

    // The key code the byte completes, 0 for none. The make flag is set for
    // every key code other than 0 and left untouched otherwise.
    int ProcessByte(quint8 byte, int& make);
    void Reset();

    bool IsHeld(int code) const;
    bool AnyHeld() const { return !m_held.empty(); }
    // Oldest first.
    const std::vector<quint16>& HeldKeys() const { return m_held; }

private:
    int Press(int code, int& make);
    int Release(int code, int& make);
    void Push(quint8 byte);

    std::array<quint8, kHistorySize> m_history{}; // newest first
    std::vector<quint16> m_held;
};
