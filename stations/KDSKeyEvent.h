#pragma once

#include "common/SettingUserIndex.h"
#include "stations/KDSKey.h"
#include "stations/VX7Keyboard.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>

class CKeyboardStatus;
class CVXSetting;

// A user's key map: one binding per command, built from the station's
// settings, that turns each key event into a command number for the screen
// mode the user's view is in. It also collects numeric input typed on the
// keys, holds two flags that take precedence over every binding (a blinking
// message waiting for any key, a status prompt waiting for a status key),
// and lists the bound keys for the help window.
//
// Used on the user-interface thread, except the three flags: an info
// message from the intake thread sets the blink flag, so they are atomic.
class CKDSKeyEvent {
public:
    static constexpr int kMainKeyCount = 74;
    static constexpr int kSummaryKeyCount = 4;
    static constexpr int kHelpKeyCount = 4;
    static constexpr int kParkedKeyCount = 15;
    static constexpr int kSortKeyCount = 8;

    CKDSKeyEvent();
    CKDSKeyEvent(const CKDSKeyEvent&) = delete;
    CKDSKeyEvent& operator=(const CKDSKeyEvent&) = delete;

    // Reads the bump-bar code tables from the settings file too.
    void BuildKeyMap(const CVXSetting& settings, SettingUserIndex user);
    // The command of this key event, or -1. The decoder may be null (a key
    // typed by touch).
    int Dispatch(int code, int screenMode, int make, const CKeyboardStatus* decoder);
    void ResetAll();

    // Null for a number outside the binding ranges.
    CKDSKey* GetKey(int command);
    const CKDSKey* GetKey(int command) const;
    QString GetKeyText(int command) const;

    void SetNumericInput(bool on) { m_numericInput = on; }
    bool IsNumericInput() const { return m_numericInput; }
    QString GetInputText() const { return m_inputText; }
    void ClearInputText() { m_inputText.clear(); }

    void SetBlinkPending(bool on) { m_blinkPending = on; }
    bool IsBlinkPending() const { return m_blinkPending; }
    void SetStatusPrompt(bool on) { m_statusPrompt = on; }
    bool IsStatusPrompt() const { return m_statusPrompt; }

    int GetKeyboardType() const { return m_keyboardType; }
    int GetDeviceType() const { return m_deviceType; }
    CVX7Keyboard& Keyboard() { return m_keyboard; }

    // The item-bump binding (the second one when asked) sits on the same
    // keys as a bump binding: bumping then bumps the focused item.
    bool IsItemBumpOnBumpKey(bool second) const;

    // One help entry: false when the command has none.
    bool GetKeyHelp(int command, QString& caption, QString& keyText) const;
    // The entries the help window lists in a screen mode; false when empty.
    bool BuildHelpList(int screenMode, QStringList& captions, QStringList& keyTexts) const;

private:
    // Enable: a user flag option, -1 always bound, -777 never bound.
    void Bind(int command, int enable, int keyOption, int captionId, const CVXSetting& settings,
              SettingUserIndex user);
    void LoadKeyTables();

    // Processes one binding; a fired one is reset and answers true.
    bool Fires(int command, int code, int make, const CKeyboardStatus* decoder);
    // The first command of the range that fires, or -1.
    int FirstFired(int first, int last, int code, int make, const CKeyboardStatus* decoder);
    int DispatchOrdersView(int code, int make, const CKeyboardStatus* decoder);
    // -2 when the key is not numeric input.
    int TakeNumericInput(int code, int make);
    QString PairText(int first, int second) const;

    std::array<CKDSKey, kMainKeyCount> m_mainKeys;
    std::array<CKDSKey, kSummaryKeyCount> m_summaryKeys;
    std::array<CKDSKey, kHelpKeyCount> m_helpKeys;
    std::array<CKDSKey, kParkedKeyCount> m_parkedKeys;
    std::array<CKDSKey, kSortKeyCount> m_sortKeys;
    QString m_inputText;
    std::atomic<bool> m_numericInput{false};
    std::atomic<bool> m_blinkPending{false};
    std::atomic<bool> m_statusPrompt{false};
    int m_keyboardType = 0;
    int m_deviceType = 0;
    CVX7Keyboard m_keyboard;
};
