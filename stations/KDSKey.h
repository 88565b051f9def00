#pragma once

#include <QString>

class CKeyboardStatus;
class CVX7Keyboard;

// One key binding of a user's key map: a single key, or a chord of two keys
// pressed together. A single key fires when it is released after being
// pressed; a chord once both of its keys have gone down, or when one is let
// go while the decoder still holds the other.
class CKDSKey {
public:
    // The keyboard (not owned) names the codes; shared by the whole map.
    void SetKeyboard(CVX7Keyboard* keyboard) { m_keyboard = keyboard; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    QString GetCaption() const { return m_caption; }

    // A key-assignment text ("048", "162048"); an empty one binds no key.
    void SetAssignment(const QString& text);
    // The names of the bound keys under a keyboard type; leaves the shared
    // keyboard at that type.
    QString GetKeyText(int keyboardType) const;
    void GetCodes(int& first, int& second) const;
    bool SameCodes(const CKDSKey& other) const;
    bool HasKey() const { return m_first != 0 || m_second != 0; }

    // One key event; make 1 for a press, 0 for a release. The decoder, when
    // given, tells which keys are still held after this event.
    void Process(int code, int make, const CKeyboardStatus* decoder);
    bool IsFired() const;
    bool AnyDown() const { return m_firstDown || m_secondDown; }
    bool IsChord() const { return m_first != 0 && m_second != 0; }
    // Forgets the key state; codes, caption and keyboard stay.
    void Reset();

private:
    void ProcessSingle(int code, int make, const CKeyboardStatus* decoder);
    void ProcessChord(int code, int make, const CKeyboardStatus* decoder);

    int m_first = 0;
    int m_second = 0;
    bool m_firstDown = false;
    bool m_secondDown = false;
    int m_pressCount = 0; // chord releases seen without a decoder
    bool m_fired = false;
    bool m_pressed = false;
    bool m_released = false;
    QString m_caption;
    CVX7Keyboard* m_keyboard = nullptr;
};
