/*
 * Turns the key bindings into text for the help window, leaving out commands whose key text is
 * empty. BuildHelpList picks the candidate commands for a screen mode and asks GetKeyHelp about
 * each. GetKeyHelp uses the pair table and PairText to fold a second key into the entry of its
 * first. Nothing here changes the key map.
 */
#include "stations/KDSKeyEvent.h"

#include "stations/KeyCommand.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kDeviceKitchenNode = 1;

// First key of a pair and the second key that shares its help entry.
struct KeyPair {
    int first;
    int second;
};
// GetKeyHelp hides just the numbers in the right column, so a main-range command missing from this
// table gets an entry of its own.
constexpr KeyPair kPairs[] = {
    {CmdUnbump, CmdUnbumpSecond},           {CmdHighlightNext, CmdHighlightNextSecond},
    {CmdHighlightPrevious, CmdHighlightPreviousSecond}, {CmdBump, CmdBumpSecond},
    {CmdSummary, CmdSummarySecond},         {CmdChangeFormat, CmdChangeFormatSecond},
    {CmdTraining, CmdTrainingSecond},       {CmdNextItem, CmdNextItemSecond},
    {CmdPreviousItem, CmdPreviousItemSecond}, {CmdItemBump, CmdItemBumpSecond},
    {CmdParkOrder, CmdParkOrderSecond},     {CmdParkedList, CmdParkedListSecond},
    {CmdMoveUserFocus, CmdMoveUserFocusSecond},
};

// Searches one column and answers null when the command is not in it: 55 is found by second as {6,
// 55}, but not by first.
const KeyPair* FindPair(int command, bool bySecond)
{
    const auto found = std::find_if(std::begin(kPairs), std::end(kPairs), [&](const KeyPair& pair) {
        return (bySecond ? pair.second : pair.first) == command;
    });
    return found == std::end(kPairs) ? nullptr : found;
}

// A second key is listed with its first.
bool IsSecondKey(int command)
{
    return FindPair(command, true) != nullptr;
}

} // namespace

// Gives both key texts on two lines, the one that is not empty, or an empty text. GetKey's null is
// not checked, so both numbers must lie in the binding ranges.
QString CKDSKeyEvent::PairText(int first, int second) const
{
    const QString a = GetKey(first)->GetKeyText(m_keyboardType).trimmed();
    const QString b = GetKey(second)->GetKeyText(m_keyboardType).trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        return a + QLatin1Char('\n') + b;
    return a.isEmpty() ? b : a;
}

// When the answer is false, caption and keyText keep what the caller had in them.
bool CKDSKeyEvent::GetKeyHelp(int command, QString& caption, QString& keyText) const
{
    const CKDSKey* key = nullptr;
    QString text;
    if (command >= 0 && command < kMainKeyCount) {
        // Keeps a pair from being listed twice: 55 stops here, while 6 goes on and shows the keys
        // of both 6 and 55.
        if (IsSecondKey(command))
            return false;
        key = GetKey(command);
        const KeyPair* pair = FindPair(command, false);
        text = pair ? PairText(pair->first, pair->second) : key->GetKeyText(m_keyboardType);
    } else if (command == CmdHelp) {
        // The help entry takes its caption from the second binding, though its text covers both.
        // Asking for 301 itself gives no entry.
        key = GetKey(CmdHelpSecond);
        text = PairText(CmdHelp, CmdHelpSecond);
    } else if ((command >= CmdSummaryClose && command <= CmdSummaryCloseSecond)
               || (command >= CmdParkedClose && command <= CmdParkedSpace)) {
        key = GetKey(command);
        text = key->GetKeyText(m_keyboardType);
    } else {
        return false;
    }
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    caption = key->GetCaption();
    keyText = text;
    return true;
}

// Both lists grow together, so one index names the same entry in each.
bool CKDSKeyEvent::BuildHelpList(int screenMode, QStringList& captions, QStringList& keyTexts) const
{
    captions.clear();
    keyTexts.clear();
    // These modes leave both lists empty. A mode of 6 or more passes, but gets no more than the
    // help and exit entries.
    if (screenMode < 0 || (screenMode >= 2 && screenMode <= 5))
        return false;
    const auto add = [&](int command) {
        QString caption, keyText;
        if (GetKeyHelp(command, caption, keyText)) {
            captions << caption;
            keyTexts << keyText;
        }
    };
    if (screenMode == 0) {
        for (int command = 0; command < kMainKeyCount; ++command) {
            const bool statusKey = command >= CmdOrderStatus0 && command <= CmdOrderStatusLast;
            if (!statusKey && command != CmdDialogYes && command != CmdDialogNo)
                add(command);
        }
    } else if (screenMode == 1) {
        for (int command = CmdSummaryClose; command <= CmdSummaryCloseSecond; ++command)
            add(command);
    }
    add(CmdHelp);
    // This entry is fixed text and needs no binding, so on this device type the list is not empty
    // even when no key is bound.
    if (m_deviceType == kDeviceKitchenNode) {
        captions << QStringLiteral("Exit");
        keyTexts << QStringLiteral("Ctrl+9");
    }
    return !captions.isEmpty();
}

bool CKDSKeyEvent::IsItemBumpOnBumpKey(bool second) const
{
    const CKDSKey& itemBump = *GetKey(second ? CmdItemBumpSecond : CmdItemBump);
    // An unbound item bump would otherwise match an unbound bump key.
    if (!itemBump.HasKey())
        return false;
    // Either bump key counts, so the second item-bump key may share the first bump key's codes.
    return itemBump.SameCodes(*GetKey(CmdBump)) || itemBump.SameCodes(*GetKey(CmdBumpSecond));
}
