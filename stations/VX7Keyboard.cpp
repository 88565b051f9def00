/*
 * Translates between key codes, key positions and key names for the current keyboard type, and
 * between assignment texts and pairs of codes. A code is first turned into a position, and the
 * position into a name; the position means the same key in the name rows and in the code tables.
 * Bump-bar lookups read the tables last given to SetBumpBarTables, which hold zeros until then, so
 * the tables must be set before codes are looked up.
 */
#include "stations/VX7Keyboard.h"

#include "common/TextHelpers.h"
#include "common/VXSetting.h"
#include "stations/VkXtAt.h"

namespace {

constexpr int kPcKeyboard = 0;
constexpr int kBumpBarTypes = 6;
constexpr int kOptionG = 5;

// Key names by keyboard type 1 to 6 (Option-G, Option-A to Option-E).
constexpr const char* kBumpBarNames[kBumpBarTypes][CVX7Keyboard::BumpBarKeyCount] = {
    {"Bump Item", "Recall", "Summary", "Park/Serve", "In Progress", "Menu",
     "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Enter"},
    {"Ctrl", "-", "Down Arrow", "Left Arrow", "Right Arrow", "Space",
     "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Enter"},
    {"Bump", "Recall", "Sum", "Page", "Up Arrow", "Down Arrow",
     "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Redraw"},
    {"Bump Item", "Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", "Bump Ticket",
     "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Menu"},
    {"Dump", "Recall", "Scroll", "Mode", "Home", "Summary",
     "0/10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Enter"},
    {"View", "Park", "Language", "Zoom", "Recall", "Bump",
     "Reset", "1", "2", "3", "4", "5", "6", "7", "8", "Left Arrow", "Right Arrow"},
};

bool IsBumpBarType(int type)
{
    return type >= 1 && type <= kBumpBarTypes;
}

} // namespace

const CVX7Keyboard::BumpBarKeys& CVX7Keyboard::BuiltInBumpBarKeys()
{
    // Left Ctrl, keypad minus, Down, Left, Right, Space, digits 0-9, Enter.
    static const BumpBarKeys keys = {162, 109, 40, 37, 39, 32, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 13};
    return keys;
}

CVX7Keyboard::BumpBarTables CVX7Keyboard::LoadBumpBarTables()
{
    // The index passed on is the bump-bar type, 0 to 5, not the keyboard type, so tables[0] is
    // Option-A.
    BumpBarTables tables{};
    for (int type = 0; type < kBumpBarModelCount; ++type)
        CVXSetting::LoadBumpBarKeys(type, tables[type]);
    return tables;
}

void CVX7Keyboard::SetBumpBarTables(const BumpBarTables& tables)
{
    m_tables = tables;
    m_tablesLoaded = true;
}

int CVX7Keyboard::BumpBarTypeOfKeyboard(int keyboardType)
{
    // Keyboard type 2 gives 0, type 6 gives 4 and type 1 gives 5.
    if (!IsBumpBarType(keyboardType))
        return -1;
    // Type 1 is Option-G, the last bump-bar type; 2 to 6 are Option-A to -E.
    return keyboardType == 1 ? kOptionG : keyboardType - 2;
}

int CVX7Keyboard::KeyboardTypeOfBumpBar(int bumpBarType)
{
    if (bumpBarType < 0 || bumpBarType >= kBumpBarModelCount)
        return -1;
    // The exact inverse of BumpBarTypeOfKeyboard: 5 gives 1, 0 gives 2 and 4 gives 6. Change both
    // together.
    return bumpBarType == kOptionG ? 1 : bumpBarType + 2;
}

const CVX7Keyboard::BumpBarKeys* CVX7Keyboard::MapOfType() const
{
    const int model = BumpBarTypeOfKeyboard(m_type);
    return model < 0 ? nullptr : &m_tables[model];
}

int CVX7Keyboard::GetKeyCount() const
{
    if (m_type == kPcKeyboard)
        return CVkXtAt::Count;
    return IsBumpBarType(m_type) ? BumpBarKeyCount : 0;
}

int CVX7Keyboard::GetKeyIndex(int code) const
{
    if (m_type == kPcKeyboard)
        return CVkXtAt::FindByVk(code);
    const BumpBarKeys* map = MapOfType();
    if (!map)
        return -1;
    // Only the low byte counts on a bump bar, so 304 (0x130) is looked up as 48. The PC keyboard
    // above gets the whole code.
    const quint8 byte = static_cast<quint8>(code);
    for (int i = 0; i < BumpBarKeyCount; ++i) {
        // The first match wins: a code stored for two keys gives the lower position.
        if ((*map)[i] == byte)
            return i;
    }
    return -1;
}

QString CVX7Keyboard::GetKeyName(int index) const
{
    // An unknown type has no keys, so this test also keeps the name table from being indexed with
    // a type outside 1 to 6.
    if (index < 0 || index >= GetKeyCount())
        return QString();
    if (m_type == kPcKeyboard)
        return CVkXtAt::GetName(index);
    return QString::fromLatin1(kBumpBarNames[m_type - 1][index]);
}

int CVX7Keyboard::GetKeyCode(int index) const
{
    if (index < 0 || index >= GetKeyCount())
        return 0;
    if (m_type == kPcKeyboard)
        return CVkXtAt::GetVk(index);
    // The map cannot be null here, because a type without a map has a key count of 0 and has
    // already returned.
    return (*MapOfType())[index];
}

QString CVX7Keyboard::GetKeyNameByCode(int code) const
{
    // Zero marks an absent key, as in "048000". Without this test it could match a table entry
    // that holds 0.
    if ((code & 0xFF) == 0)
        return QString();
    return GetKeyName(GetKeyIndex(code));
}

bool CVX7Keyboard::ParseKeyAssignment(const QString& text, int& first, int& second)
{
    first = 0;
    second = 0;
    if (text.isEmpty())
        return false;
    // "048049" gives 48 and 49, while "048" gives 48 and leaves the second code 0.
    first = TextToInt(text.left(3));
    if (text.size() >= 6)
        second = TextToInt(text.mid(3, 3));
    return true;
}

QString CVX7Keyboard::FormatKeyAssignment(int first, int second)
{
    // The width pads but does not cut, so both codes must stay within 0 to 999 for the text to
    // split again after three characters.
    return QString::asprintf("%03d%03d", first, second);
}

QString CVX7Keyboard::GetAssignmentText(const QString& text) const
{
    if (text.size() <= 5)
        return QString();
    // With the built-in codes and keyboard type 1, "048049" finds positions 6 and 7 and gives
    // "0+1".
    return JoinNames(GetKeyNameByCode(TextToInt(text.left(3))),
                     GetKeyNameByCode(TextToInt(text.mid(3))));
}

QString CVX7Keyboard::JoinNames(const QString& first, const QString& second)
{
    // The plus sign appears only between two names; a single name stands alone, and two empty ones
    // give an empty text.
    if (!first.isEmpty() && !second.isEmpty())
        return first + QLatin1Char('+') + second;
    return first.isEmpty() ? second : first;
}

int CVX7Keyboard::TextToInt(const QString& text)
{
    return LeadingInt(text);
}
