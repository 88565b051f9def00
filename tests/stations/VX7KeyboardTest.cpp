/*
 * Checks how a keyboard translates between key positions, key codes, key names and the digit texts
 * that store key assignments. The keyboard type selects the table behind these lookups: type 0 has
 * 101 keys of its own, types 1 to 6 take their 17 keys from the bump bar tables, and other types
 * have no keys. Tests therefore load the tables first and set the type before each lookup.
 */
#include "stations/VX7Keyboard.h"
#include "stations/VkXtAt.h"

#include <gtest/gtest.h>

namespace {

// Option-A to Option-E, Option-G: the built-in codes, except that Option-B
// starts its digits at position 6 with "1" and Option-G holds 'G' at 0.
CVX7Keyboard::BumpBarTables SampleTables()
{
    CVX7Keyboard::BumpBarTables tables;
    tables.fill(CVX7Keyboard::BuiltInBumpBarKeys());
    // Table 5 serves keyboard type 1, so the 'G' shows up there and must not appear under the
    // other types.
    tables[5][0] = 'G';
    return tables;
}

} // namespace

TEST(VX7Keyboard, AssignmentTextsParseAndFormat)
{
    // Codes sit in groups of three characters. A short second group counts as 0 ("04804" gives 48
    // and 0), characters after the sixth are ignored, and a group without a number reads as 0, yet
    // only the empty text is refused.
    const struct {
        QString text;
        int first, second;
        bool ok;
    } cases[] = {
        {"", 0, 0, false},
        {"48", 48, 0, true},
        {"048", 48, 0, true},
        {"04804", 48, 0, true},
        {"048049", 48, 49, true},
        {"048049777", 48, 49, true},
        {"048000", 48, 0, true},
        {"abc", 0, 0, true},
        {"-01", -1, 0, true},
        {" 4x162", 4, 162, true},
    };
    for (const auto& c : cases) {
        // Starting from 99 shows that both outputs are written even when the text is refused.
        int first = 99, second = 99;
        EXPECT_EQ(CVX7Keyboard::ParseKeyAssignment(c.text, first, second), c.ok) << c.text.toStdString();
        EXPECT_EQ(first, c.first) << c.text.toStdString();
        EXPECT_EQ(second, c.second) << c.text.toStdString();
    }

    EXPECT_EQ(CVX7Keyboard::FormatKeyAssignment(48, 49), "048049");
    EXPECT_EQ(CVX7Keyboard::FormatKeyAssignment(48, 0), "048000");
    // The sign takes one of the three places, so -1 becomes "-01", which parses back to -1.
    EXPECT_EQ(CVX7Keyboard::FormatKeyAssignment(-1, 0), "-01000");
    EXPECT_EQ(CVX7Keyboard::FormatKeyAssignment(162, 13), "162013");
}

TEST(VX7Keyboard, NewKeyboardAndBumpBarTables)
{
    CVX7Keyboard keyboard;
    EXPECT_EQ(keyboard.GetKeyboardType(), 0);
    EXPECT_FALSE(keyboard.HasBumpBarTables());
    for (const auto& table : keyboard.GetBumpBarTables())
        for (quint8 code : table)
            EXPECT_EQ(code, 0);

    const CVX7Keyboard::BumpBarKeys builtIn = {162, 109, 40, 37, 39, 32, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 13};
    EXPECT_EQ(CVX7Keyboard::BuiltInBumpBarKeys(), builtIn);

    keyboard.SetBumpBarTables(SampleTables());
    EXPECT_TRUE(keyboard.HasBumpBarTables());
    EXPECT_EQ(keyboard.GetBumpBarTables(), SampleTables());
}

TEST(VX7Keyboard, KeyNamesFollowTypeAndPosition)
{
    CVX7Keyboard keyboard;
    keyboard.SetBumpBarTables(SampleTables());
    // An index of -1 goes with an empty name. Code 162 has no position in type 1 because 'G'
    // replaced it, and code 48 at position 6 is "0", "1" or "0/10" depending on the type.
    const struct {
        int type;
        int code;
        int index;
        QString name;
    } cases[] = {
        {0, 0x30, 6, "0"},
        {0, 0x16, 95, "Pad Enter"},
        {0, 0x0D, 63, "Enter"},
        {0, 0x07, -1, ""},
        {1, 'G', 0, "Bump Item"},
        {1, 162, -1, ""},
        {1, 13, 16, "Enter"},
        {2, 162, 0, "Ctrl"},
        {2, 0x30, 6, "0"},
        {3, 0x30, 6, "1"},
        {3, 13, 16, "Redraw"},
        {4, 37, 3, "Up Arrow"},
        {5, 48, 6, "0/10"},
        {6, 57, 15, "Left Arrow"},
        {6, 13, 16, "Right Arrow"},
        {7, 48, -1, ""},
    };
    for (const auto& c : cases) {
        keyboard.SetKeyboardType(c.type);
        EXPECT_EQ(keyboard.GetKeyIndex(c.code), c.index) << c.type << "/" << c.code;
        EXPECT_EQ(keyboard.GetKeyNameByCode(c.code), c.name) << c.type << "/" << c.code;
    }

    const struct {
        int type, count;
    } counts[] = {{0, 101}, {1, 17}, {6, 17}, {7, 0}, {-1, 0}};
    for (const auto& c : counts) {
        keyboard.SetKeyboardType(c.type);
        EXPECT_EQ(keyboard.GetKeyCount(), c.count) << c.type;
        // The count itself is the first position past the end, so it must give no name, just as -1
        // does.
        EXPECT_TRUE(keyboard.GetKeyName(c.count).isEmpty()) << c.type;
        EXPECT_TRUE(keyboard.GetKeyName(-1).isEmpty()) << c.type;
    }
    keyboard.SetKeyboardType(0);
    EXPECT_EQ(keyboard.GetKeyName(100), "Menu");
    EXPECT_TRUE(keyboard.GetKeyNameByCode(0x100).isEmpty());
}

TEST(VX7Keyboard, ReadableAssignments)
{
    CVX7Keyboard keyboard;
    // Texts under six characters give no names, and a code without a name, such as 0 or 7, is left
    // out together with the plus sign. In "0650066" the second code comes out as 66, where three
    // characters from position 3 would give 6.
    const struct {
        int type;
        QString text;
        QString names;
    } cases[] = {
        {0, "048", ""},
        {0, "04849", ""},
        {0, "048049", "0+1"},
        {0, "048000", "0"},
        {0, "000049", "1"},
        {0, "007049", "1"},
        {0, "065066", "a+b"},
        {0, "0650066", "a+b"},
        {2, "162013", "Ctrl+Enter"},
    };
    keyboard.SetBumpBarTables(SampleTables());
    for (const auto& c : cases) {
        keyboard.SetKeyboardType(c.type);
        EXPECT_EQ(keyboard.GetAssignmentText(c.text), c.names) << c.text.toStdString();
    }
    EXPECT_EQ(CVX7Keyboard::JoinNames("", ""), "");
    EXPECT_EQ(CVX7Keyboard::JoinNames("", "b"), "b");
    EXPECT_EQ(CVX7Keyboard::JoinNames("a", ""), "a");
}

TEST(VX7Keyboard, KeyCodesByPositionOfEachType)
{
    CVX7Keyboard keyboard;
    keyboard.SetBumpBarTables(SampleTables());
    // Positions outside the table give code 0: 101 for type 0, 17 for type 2, and position 0 for
    // the types without keys.
    const struct {
        int type;
        int index;
        int code;
    } cases[] = {
        {0, 0, CVkXtAt::GetVk(0)}, {0, 100, CVkXtAt::GetVk(100)}, {0, -1, 0}, {0, 101, 0},
        {2, 0, 162},               {2, 16, 13},                   {2, 17, 0}, {1, 0, 'G'},
        {6, 5, 32},                {7, 0, 0},                     {-1, 0, 0},
    };
    for (const auto& c : cases) {
        keyboard.SetKeyboardType(c.type);
        EXPECT_EQ(keyboard.GetKeyCode(c.index), c.code) << c.type << "/" << c.index;
    }
    // Converting a model to its keyboard type and back must return the same model; type 0 belongs
    // to no bump bar and gives -1.
    for (int model = 0; model < CVX7Keyboard::kBumpBarModelCount; ++model)
        EXPECT_EQ(CVX7Keyboard::BumpBarTypeOfKeyboard(CVX7Keyboard::KeyboardTypeOfBumpBar(model)), model);
    EXPECT_EQ(CVX7Keyboard::KeyboardTypeOfBumpBar(5), 1);
    EXPECT_EQ(CVX7Keyboard::BumpBarTypeOfKeyboard(0), -1);
}
