/*
 * Decodes scan codes one byte at a time. Prefix bytes are just remembered in the history; the next
 * other byte is looked up with them and handed to Press or Release, which keep the held keys.
 */
#include "stations/KeyboardStatus.h"

#include "stations/VkXtAt.h"

#include <algorithm>

int CKeyboardStatus::ProcessByte(quint8 byte, int& make)
{
    if (byte == kBreakPrefix || byte == kExtendedPrefix) {
        Push(byte);
        return 0;
    }
    int code = 0;
    // The Num Lock make code and 0x9C never name a key.
    if (byte != 0x77 && byte != 0x9C) {
        // A release puts the break prefix between the extended prefix and the key: for E0 F0 75
        // the newest entries are F0, E0, so 75 is looked up as extended.
        const bool extended = m_history[0] == kExtendedPrefix
                              || (m_history[0] == kBreakPrefix && m_history[1] == kExtendedPrefix);
        const int row = CVkXtAt::FindBySet2(byte, extended ? kExtendedPrefix : 0);
        code = row < 0 ? 0 : CVkXtAt::GetVk(row);
    }
    const int result = m_history[0] == kBreakPrefix ? Release(code, make) : Press(code, make);
    // Pushing the finished byte moves a prefix out of the newest place, so it cannot apply to the
    // next key.
    Push(byte);
    return result;
}

void CKeyboardStatus::Reset()
{
    m_history.fill(0);
    m_held.clear();
}

bool CKeyboardStatus::IsHeld(int code) const
{
    return std::find(m_held.begin(), m_held.end(), quint16(code & 0xFF)) != m_held.end();
}

int CKeyboardStatus::Press(int code, int& make)
{
    if (!IsHeld(code)) {
        m_held.push_back(quint16(code));
        // The oldest key gives way: pressing A, B, then C leaves B and C.
        while (m_held.size() > kMaxHeld)
            m_held.erase(m_held.begin());
    }
    if (code != 0)
        make = 1;
    return code;
}

int CKeyboardStatus::Release(int code, int& make)
{
    if (code == 0)
        return 0;
    // A release of a key not held means the picture of the keyboard is lost.
    if (!IsHeld(code))
        Reset();
    else
        std::erase(m_held, quint16(code));
    make = 0;
    return code;
}

void CKeyboardStatus::Push(quint8 byte)
{
    std::copy_backward(m_history.begin(), m_history.end() - 1, m_history.end());
    m_history[0] = byte;
}
