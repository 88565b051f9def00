/*
 * Turns the key events of a station into command numbers. BuildKeyMap fills the bindings from a
 * user's settings; Dispatch then feeds each event to the bindings that count in the current screen
 * mode and returns the first command that fires, or NoCommand. Bindings remember presses, so a
 * command can take several events: a single key fires on its release. The numeric text and the
 * status prompt flag carry over between events as well.
 */
#include "stations/KDSKeyEvent.h"

#include "common/LanguageManager.h"
#include "common/TextIds.h"
#include "common/VXSetting.h"
#include "stations/KeyCommand.h"
#include "stations/KeyboardStatus.h"

namespace {

// Negative values are instructions to Bind, not option numbers: kAlwaysEnabled skips the enable
// test, kNeverBound unbinds the key.
constexpr int kAlwaysEnabled = -1;
constexpr int kNeverBound = -777;

// The bump-off keys share this one text and add their number to it, while each status key has its
// own text, counted up from kStatusKeyTextId.
constexpr int kBumpOffTextId = 50124;
constexpr int kStatusKeyTextId = 50119;

QString LanguageText(int id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

// A fixed key, always bound: the code as a one-key assignment text.
QString FixedKeyText(int code)
{
    // An assignment text uses three digits per code, so code 0x30 becomes "048".
    return QString::asprintf("%03d", code);
}

// A command bound through the settings: its enable flag and key option.
struct Binding {
    int command;
    // An option number, or kAlwaysEnabled.
    int enable;
    int keyOption;
    int captionId;
};

// Every command whose binding comes from one enable flag and one key option.
constexpr Binding kBindings[] = {
    {CmdRefresh, kOptionEnRefh, kOptionKeyRefh, kTextKeyRefresh},
    {CmdUnbump, kOptionEnRstOrder, kOptionKeyRst1, kTextKeyUnbump},
    {CmdUnbumpSecond, kOptionEnRstOrder, kOptionKeyRst2, kTextKeyUnbump},
    {CmdHighlightFirst, kOptionEnFirst, kOptionKeyFirst, kTextKeyHighlightFirst},
    {CmdHighlightLast, kOptionEnLast, kOptionKeyLast, kTextKeyHighlightLast},
    {CmdHighlightNext, kOptionEnNext, kOptionKeyNext1, kTextKeyHighlightNext},
    {CmdHighlightNextSecond, kOptionEnNext, kOptionKeyNext2, kTextKeyHighlightNext},
    {CmdHighlightPrevious, kOptionEnPrev, kOptionKeyPrev1, kTextKeyHighlightPrevious},
    {CmdHighlightPreviousSecond, kOptionEnPrev, kOptionKeyPrev2, kTextKeyHighlightPrevious},
    {CmdBump, kOptionEnDelFcs, kOptionKeyDelFcs1, kTextKeyBump},
    {CmdBumpSecond, kOptionEnDelFcs, kOptionKeyDelFcs2, kTextKeyBump},
    {CmdPageDown, kOptionEnPgDn, kOptionKeyPgDn, kTextKeyPageDown},
    {CmdPageUp, kOptionEnPgUp, kOptionKeyPgUP, kTextKeyPageUp},
    {CmdSummary, kOptionEnSum, kOptionKeySum1, kTextKeySummary},
    {CmdSummarySecond, kOptionEnSum, kOptionKeySum2, kTextKeySummary},
    {CmdTransfer, kOptionEnTrsf, kOptionKeyTrsf, kTextKeyTransfer},
    {CmdChangeFormat, kOptionEnChgFmt, kOptionChgFmtK1, kTextKeyPanelsPerScreen},
    {CmdChangeFormatSecond, kOptionEnChgFmt, kOptionChgFmtK2, kTextKeyPanelsPerScreen},
    {CmdTraining, kOptionEnSwCd, kOptionKeySwCd1, kTextKeyTraining},
    {CmdTrainingSecond, kOptionEnSwCd, kOptionKeySwCd2, kTextKeyTraining},
    {CmdNextItem, kOptionEnItmNxt, kOptionKeyItmNxt1, kTextKeyNextItem},
    {CmdNextItemSecond, kOptionEnItmNxt, kOptionKeyItmNxt2, kTextKeyNextItem},
    {CmdPreviousItem, kOptionEnItmPrv, kOptionKeyItmPrv1, kTextKeyPreviousItem},
    {CmdPreviousItemSecond, kOptionEnItmPrv, kOptionKeyItmPrv2, kTextKeyPreviousItem},
    {CmdDialogYes, kAlwaysEnabled, kOptionCfmYes, kTextKeyDialogYes},
    {CmdDialogNo, kAlwaysEnabled, kOptionCfmNo, kTextKeyDialogNo},
    {CmdStatusDialog, kOptionEStsDlg, kOptionKStsDlg, kTextKeyStatusDialog},
    {CmdItemBump, kOptionEnDelFcsItm, kOptionKeyDelItmFcs1, kTextKeyItemBump},
    {CmdItemBumpSecond, kOptionEnDelFcsItm, kOptionKeyDelItmFcs2, kTextKeyItemBump},
    {CmdParkOrder, kOptionPOPKEN, kOptionPOPK0, kTextKeyParkOrder},
    {CmdParkOrderSecond, kOptionPOPKEN, kOptionPOPK1, kTextKeyParkOrder},
    {CmdParkedList, kOptionPOPCWKEN, kOptionPOCWK0, kTextKeyParkedList},
    {CmdParkedListSecond, kOptionPOPCWKEN, kOptionPOCWK1, kTextKeyParkedList},
    {CmdMoveUserFocus, kOptionMUFKEn, kOptionMUFKSet1, kTextKeyMoveUserFocus},
    {CmdMoveUserFocusSecond, kOptionMUFKEn, kOptionMUFKSet2, kTextKeyMoveUserFocus},
    {CmdSortBy, kOptionStByEn, kOptionStByKey1, kTextKeySortBy},
    {CmdSortBySecond, kOptionStByEn, kOptionStByKey2, kTextKeySortBy},
    {CmdSummaryClose, kOptionEnSum, kOptionKeySum1, kTextKeySummary},
    {CmdSummaryCloseSecond, kOptionEnSum, kOptionKeySum2, kTextKeySummary},
    {CmdSummaryPageDown, kOptionEnSumPD, kOptionSumPgDn, kTextKeySummaryPageDown},
    {CmdSummaryPageUp, kOptionEnSumPU, kOptionSumPgUp, kTextKeySummaryPageUp},
    {CmdHelp, kOptionEnHlp, kOptionKHelp0, kTextKeyHelp},
    {CmdHelpSecond, kOptionEnHlp, kOptionKHelp1, kTextKeyHelp},
    {CmdHelpPageDown, kOptionEnSumPD, kOptionSumPgDn, kTextKeyPageDown},
    {CmdHelpPageUp, kOptionEnSumPU, kOptionSumPgUp, kTextKeyPageUp},
    {CmdParkedClose, kOptionPOPCWKEN, kOptionPOCWK0, kTextKeyParkedList},
    {CmdParkedCloseSecond, kOptionPOPCWKEN, kOptionPOCWK1, kTextKeyParkedList},
    // The page keys' enable flags are crossed, as the settings pages store them.
    {CmdParkedPageDown, kOptionPOWPUEN, kOptionPOWPD, kTextKeyParkedPageDown},
    {CmdParkedPageUp, kOptionPOWPDEN, kOptionPOWPU, kTextKeyParkedPageUp},
    {CmdSortClose, kOptionStByEn, kOptionStByKey1, kTextKeySortBy},
    {CmdSortCloseSecond, kOptionStByEn, kOptionStByKey2, kTextKeySortBy},
};

} // namespace

CKDSKeyEvent::CKDSKeyEvent()
{
    // Walks up from the start of each key group until GetKey finds no key, so the group sizes are
    // not needed here. The status, bump-off and digit keys rely on this loop, as BuildKeyMap sets
    // the keyboard just for the keys that go through Bind.
    for (int command : {0, 100, 300, 700, 800}) {
        for (int n = command; GetKey(n); ++n)
            GetKey(n)->SetKeyboard(&m_keyboard);
    }
}

CKDSKey* CKDSKeyEvent::GetKey(int command)
{
    // The lookup is written once, in the const overload; casting const away is allowed because
    // this object is not const here.
    return const_cast<CKDSKey*>(std::as_const(*this).GetKey(command));
}

const CKDSKey* CKDSKeyEvent::GetKey(int command) const
{
    // Tests the half-open range from first to first + count, so command - first is a valid index
    // into a group of count keys. A number in no group gives null; Bind and Fires do not test for
    // that, so they must be given existing commands.
    const auto in = [command](int first, int count) { return command >= first && command < first + count; };
    if (in(0, kMainKeyCount))
        return &m_mainKeys[command];
    if (in(CmdSummaryClose, kSummaryKeyCount))
        return &m_summaryKeys[command - CmdSummaryClose];
    if (in(CmdHelp, kHelpKeyCount))
        return &m_helpKeys[command - CmdHelp];
    if (in(CmdParkedClose, kParkedKeyCount))
        return &m_parkedKeys[command - CmdParkedClose];
    if (in(CmdSortClose, kSortKeyCount))
        return &m_sortKeys[command - CmdSortClose];
    return nullptr;
}

QString CKDSKeyEvent::GetKeyText(int command) const
{
    // Key texts are given for the main keys alone; a command of another group yields an empty
    // text.
    const CKDSKey* key = command >= 0 && command < kMainKeyCount ? GetKey(command) : nullptr;
    return key ? key->GetKeyText(m_keyboardType) : QString();
}

void CKDSKeyEvent::LoadKeyTables()
{
    m_keyboard.SetBumpBarTables(CVX7Keyboard::LoadBumpBarTables());
}

void CKDSKeyEvent::Bind(int command, int enable, int keyOption, int captionId, const CVXSetting& settings,
                        SettingUserIndex user)
{
    CKDSKey& key = *GetKey(command);
    key.SetKeyboard(&m_keyboard);
    if (enable == kNeverBound) {
        // The caption of an earlier build stays.
        key.SetAssignment(QString());
        return;
    }
    // A disabled key loses its codes, so no event matches it, but it keeps its caption, as in the
    // case above.
    if (enable >= 0 && !settings.GetUserOptionBool(enable, user, false)) {
        key.SetAssignment(QString());
        return;
    }
    key.SetAssignment(settings.GetUserOptionText(keyOption, user, QString()));
    key.SetCaption(LanguageText(captionId));
}

void CKDSKeyEvent::BuildKeyMap(const CVXSetting& settings, SettingUserIndex user)
{
    LoadKeyTables();
    m_deviceType = settings.GetStationOptionInt(kOptionDevTyp, 0);
    m_keyboardType = settings.GetKeyboardType(user);

    const bool sorting = settings.GetUserOptionInt(kOptionSortMode, user, 0) != 0;
    // Some options serve several commands, so one key can mean different things by screen:
    // kOptionKeySum1 binds both CmdSummary for the orders view and CmdSummaryClose for screen mode
    // 1.
    for (const Binding& binding : kBindings) {
        const bool sortKey = binding.command == CmdSortBy || binding.command == CmdSortBySecond;
        // Without a sort mode the two sort keys are unbound whatever their enable flag says;
        // CmdSortClose and its twin still follow the flag.
        const int enable = sortKey && !sorting ? kNeverBound : binding.enable;
        Bind(binding.command, enable, binding.keyOption, binding.captionId, settings, user);
    }

    const bool statusKeys = settings.IsOrderStatusKeysEnabled(user);
    for (int n = 0; n < CVXSetting::kOrderStatusKeyCount; ++n) {
        CKDSKey& key = m_mainKeys[CmdOrderStatus0 + n];
        key.SetAssignment(statusKeys ? settings.GetOrderStatusKey(user, n) : QString());
        if (statusKeys)
            key.SetCaption(LanguageText(kStatusKeyTextId + n));
    }
    const bool bumpOffKeys = settings.IsBumpOffKeysEnabled(user);
    for (int n = 0; n < CVXSetting::kBumpOffKeyCount; ++n) {
        CKDSKey& key = m_mainKeys[CmdBumpOff0 + n];
        key.SetAssignment(bumpOffKeys ? settings.GetBumpOffKey(n, user) : QString());
        if (bumpOffKeys)
            key.SetCaption(LanguageText(kBumpOffTextId) + QString::number(n));
    }

    // Digits, and the space bar of the parked list, are fixed and uncaptioned.
    for (int n = 0; n <= 9; ++n) {
        // The group's array starts at CmdParkedClose, hence the subtraction. For n = 5 the code is
        // 0x35, or 53, and the assignment text "053".
        m_parkedKeys[CmdParkedDigit0 + n - CmdParkedClose].SetAssignment(FixedKeyText(0x30 + n));
        m_parkedKeys[CmdParkedDigit0 + n - CmdParkedClose].SetCaption(QString());
    }
    // The text becomes "032000", the two-code form with 0, which stands for no key, as the second
    // code.
    m_parkedKeys[CmdParkedSpace - CmdParkedClose].SetAssignment(FixedKeyText(0x20) + QStringLiteral("000"));
    m_parkedKeys[CmdParkedSpace - CmdParkedClose].SetCaption(QString());
    for (int n = 0; n <= CmdSortDigitLast - CmdSortDigit0; ++n) {
        m_sortKeys[CmdSortDigit0 + n - CmdSortClose].SetAssignment(FixedKeyText(0x30 + n));
        m_sortKeys[CmdSortDigit0 + n - CmdSortClose].SetCaption(QString());
    }
}

void CKDSKeyEvent::ResetAll()
{
    // Drops half-made presses and chords in all five groups, not just the one the current screen
    // uses; the bindings stay.
    for (CKDSKey& key : m_mainKeys)
        key.Reset();
    for (CKDSKey& key : m_summaryKeys)
        key.Reset();
    for (CKDSKey& key : m_helpKeys)
        key.Reset();
    for (CKDSKey& key : m_parkedKeys)
        key.Reset();
    for (CKDSKey& key : m_sortKeys)
        key.Reset();
}

bool CKDSKeyEvent::Fires(int command, int code, int make, const CKeyboardStatus* decoder)
{
    CKDSKey& key = *GetKey(command);
    // Feeding the event changes the binding's state even when nothing fires, so this is more than
    // a query.
    key.Process(code, make, decoder);
    if (!key.IsFired())
        return false;
    // Without this the binding would still report itself fired at the next event.
    key.Reset();
    return true;
}

int CKDSKeyEvent::FirstFired(int first, int last, int code, int make, const CKeyboardStatus* decoder)
{
    // Goes by command number: when two bindings share a key, the lower command wins, and the ones
    // after it do not see this event.
    for (int command = first; command <= last; ++command) {
        if (Fires(command, code, make, decoder))
            return command;
    }
    return NoCommand;
}

// A pending blink uses up the event: CmdClearBlink is returned before any binding sees the key.
// After that the help keys come first in all screen modes, and the later steps depend on the mode.
int CKDSKeyEvent::Dispatch(int code, int screenMode, int make, const CKeyboardStatus* decoder)
{
    // Taken and cleared in one step: a message set in between must wait
    // for the next key, not be lost.
    if (m_blinkPending.exchange(false))
        return CmdClearBlink;
    // Both help bindings report the same command, so the caller need not tell them apart.
    if (FirstFired(CmdHelp, CmdHelpSecond, code, make, decoder) != NoCommand)
        return CmdHelp;
    // The help page keys share their options with the summary page keys, so they are tried in this
    // mode alone.
    if (screenMode == 5) {
        if (const int command = FirstFired(CmdHelpPageDown, CmdHelpPageUp, code, make, decoder); command != NoCommand)
            return command;
    }
    // In this mode the two dialog answers are the last bindings tried, so an event that matches
    // neither has no further effect.
    if (screenMode == 3)
        return FirstFired(CmdDialogYes, CmdDialogNo, code, make, decoder);

    if (m_statusPrompt && Fires(CmdStatusDialog, code, make, decoder))
        return CmdStatusDialog;
    // The orders view skips the status keys, so they act only here, while the prompt is up or in
    // mode 4.
    if (m_statusPrompt || screenMode == 4) {
        const int command = FirstFired(CmdOrderStatus0, CmdOrderStatusLast, code, make, decoder);
        if (command != NoCommand) {
            // The prompt takes one choice; after it the status keys are idle again outside mode 4.
            m_statusPrompt = false;
            return command;
        }
    }

    switch (screenMode) {
    case 0:
        return DispatchOrdersView(code, make, decoder);
    case 1:
        return FirstFired(CmdSummaryClose, CmdSummaryCloseSecond, code, make, decoder);
    case 2:
    case 6:
        // Named one by one, so the two commands need not have adjacent numbers.
        for (int command : {CmdTraining, CmdTrainingSecond}) {
            if (Fires(command, code, make, decoder))
                return command;
        }
        return NoCommand;
    case 7:
        // The range takes in the commands numbered between these two, so a new key for this screen
        // has to be numbered inside it to be seen.
        return FirstFired(CmdParkedClose, CmdParkedSpace, code, make, decoder);
    case 8:
        return FirstFired(CmdSortClose, CmdSortDigitLast, code, make, decoder);
    // Modes 4 and 5 also end here when none of their keys fired above.
    default:
        return NoCommand;
    }
}

int CKDSKeyEvent::DispatchOrdersView(int code, int make, const CKeyboardStatus* decoder)
{
    const auto isStatusKey = [](int command) { return command >= CmdOrderStatus0 && command <= CmdOrderStatusLast; };
    // Chords in progress win over single keys; which bindings had a key
    // down is taken before any of them sees this event.
    std::array<bool, kMainKeyCount> down{};
    // AnyDown reads flags that chords alone set, so a single key that is pressed does not count as
    // in progress.
    for (int command = 0; command < kMainKeyCount; ++command)
        down[command] = m_mainKeys[command].AnyDown();
    // With 162 of the chord 162 and 048 already down, pressing 048 completes the chord here and
    // returns before a single binding of 048 sees the press.
    for (int command = 0; command < kMainKeyCount; ++command) {
        if (down[command] && !isStatusKey(command) && Fires(command, code, make, decoder))
            return command;
    }
    // -2 means that numeric entry has no use for the key. NoCommand is different: it is returned
    // at once and keeps the event from the remaining bindings.
    if (const int numeric = TakeNumericInput(code, make); numeric != -2)
        return numeric;
    // Uses the earlier answers instead of asking AnyDown again, since the first pass may have
    // changed it; that way no binding gets the same event twice from these loops.
    for (int command = 0; command < kMainKeyCount; ++command) {
        if (!down[command] && !isStatusKey(command) && Fires(command, code, make, decoder))
            return command;
    }
    return NoCommand;
}

int CKDSKeyEvent::TakeNumericInput(int code, int make)
{
    if (!m_numericInput)
        return -2;
    const bool digit = code >= 0x30 && code <= 0x39;
    if (digit || code == 0x08) {
        // Typing acts on the press. The release is swallowed, so a command bound to the same digit
        // does not see it.
        if (!make)
            return NoCommand;
        // A digit is named by its code: the keyboard type of the last key
        // text asked for must not change what is typed.
        if (digit)
            m_inputText += QChar(u'0' + (code - 0x30));
        else
            m_inputText.chop(1);
        return CmdNumericKey;
    }
    // With nothing typed yet, this key is passed on and can act as an ordinary binding.
    if (code == 0x0D && !m_inputText.isEmpty()) {
        if (!make)
            return NoCommand;
        // Only the input mode ends; m_inputText keeps the typed digits. The key's release then
        // reaches the bindings, but a single key that has not seen its press does not fire on it.
        m_numericInput = false;
        return CmdNumericEnter;
    }
    return -2;
}
