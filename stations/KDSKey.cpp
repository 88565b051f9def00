/*
 * Follows the state of one key binding through a stream of key events. Process picks the
 * single-key or chord rules by the number of bound codes, IsFired reports the outcome, and the
 * state lasts until Reset, so a caller resets the binding once it has acted on it.
 */
#include "stations/KDSKey.h"

#include "stations/KeyboardStatus.h"
#include "stations/VX7Keyboard.h"

void CKDSKey::SetAssignment(const QString& text)
{
    CVX7Keyboard::ParseKeyAssignment(text, m_first, m_second);
}

QString CKDSKey::GetKeyText(int keyboardType) const
{
    if (!m_keyboard)
        return QString();
    m_keyboard->SetKeyboardType(keyboardType);
    return CVX7Keyboard::JoinNames(m_keyboard->GetKeyNameByCode(m_first), m_keyboard->GetKeyNameByCode(m_second));
}

void CKDSKey::GetCodes(int& first, int& second) const
{
    first = m_first;
    second = m_second;
}

bool CKDSKey::SameCodes(const CKDSKey& other) const
{
    return m_first == other.m_first && m_second == other.m_second;
}

void CKDSKey::Process(int code, int make, const CKeyboardStatus* decoder)
{
    if (IsChord())
        ProcessChord(code, make, decoder);
    else
        ProcessSingle(code, make, decoder);
}

void CKDSKey::ProcessSingle(int code, int make, const CKeyboardStatus* decoder)
{
    // Code 0 marks an unused half, so it is left out; otherwise an event with code 0 would match
    // it.
    const bool matches = (m_first != 0 && code == m_first) || (m_second != 0 && code == m_second);
    if (matches) {
        if (make) {
            // Repeated presses of a held key just set this state again; the binding fires once it
            // is let go.
            m_pressed = true;
            m_released = false;
        } else if (m_pressed) {
            m_released = true;
        } else {
            m_pressCount = 0;
            m_pressed = false;
        }
    }
    // Tested before the chord rule below, so a key that was pressed fires on its release even
    // while others are held.
    if (m_pressed && m_released) {
        m_fired = true;
        return;
    }
    // A key let go while another is still down belongs to a chord, not to
    // the single keys that have not fired yet.
    if (!make && decoder && decoder->AnyHeld())
        Reset();
}

void CKDSKey::ProcessChord(int code, int make, const CKeyboardStatus* decoder)
{
    if (make) {
        if (code == m_first)
            m_firstDown = true;
        if (code == m_second)
            m_secondDown = true;
    } else if (code == m_first || code == m_second) {
        // For the chord 162 and 048, letting go of 162 asks whether 048 is still held, and the
        // other way round.
        const bool first = code == m_first;
        if (decoder) {
            // The decoder has already dropped the released key.
            m_fired = decoder->IsHeld(first ? m_second : m_first);
        } else {
            ++m_pressCount;
            (first ? m_firstDown : m_secondDown) = true;
        }
    }
    if (m_pressCount >= 2 && !m_fired)
        Reset();
}

bool CKDSKey::IsFired() const
{
    if (m_fired)
        return true;
    if (IsChord())
        return m_firstDown && m_secondDown;
    if (m_first != 0)
        return m_firstDown;
    return m_second != 0 && m_secondDown;
}

void CKDSKey::Reset()
{
    m_firstDown = false;
    m_secondDown = false;
    m_pressCount = 0;
    m_fired = false;
    m_pressed = false;
    m_released = false;
}
