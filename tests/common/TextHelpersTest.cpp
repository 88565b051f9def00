/*
 * Checks the text helpers that turn settings texts into numbers, bytes and lists and back, along
 * with padding, message, string list and GUID helpers. The main table of cases sits in
 * checkNumberTable, which runs once under the normal locale and once under a decimal-comma locale,
 * so the same results are required in both. The other tests stand alone.
 */
#include "common/GlobalFunction.h"
#include "common/TextHelpers.h"

#include <QLocale>
#include <climits>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// One text with the results of three readers that treat it differently. The default -1 lets a
// refused text be told apart from one that reads as 0.
struct IntCase {
    QString text;
    int toInt;      // TextToInt with default -1
    long toLong;    // TextToLong with default -1
    int check;      // CheckNumberText
};

// The value is expected even when the flag reports bad input, because a result is still returned
// then.
struct HexCase {
    QString text;
    int value;
    bool invalid;
};

void checkNumberTable()
{
    // TextToInt refuses more than nine digits by length, so 1234567890 gives the default although
    // it would fit an int. TextToLong reads it and stops at the limits of long. CheckNumberText
    // gives 0 for empty text and 1 for plain digits as in "42", but -1 for signs, blanks, a
    // leading zero or too many digits.
    const std::vector<IntCase> ints = {
        {"12", 12, 12, 1},
        {"123456789", 123456789, 123456789, 1},
        {"1234567890", -1, 1234567890, -1},
        {"", -1, -1, 0},
        {"12ab", 12, 12, -1},
        {" 7", 7, 7, -1},
        {"4 ", 4, 4, -1},
        {"042", 42, 42, -1},
        {"-4", -4, -4, -1},
        {"+5", 5, 5, -1},
        {"abc", 0, 0, -1},
        {"42", 42, 42, 1},
        {"99999999999999999999", -1, LONG_MAX, -1},
        {"-99999999999999999999", -1, LONG_MIN, -1},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextToInt(c.text, -1), c.toInt);
        EXPECT_EQ(TextToLong(c.text, -1), c.toLong);
        EXPECT_EQ(CheckNumberText(c.text), c.check);
    }

    const struct {
        QString text;
        float value;
    } floats[] = {{"1.5", 1.5f}, {"1,5", 1.0f}, {" -2.25x", -2.25f}, {"3e2", 300.0f},
                  {"", -1.0f}, {"1234567890", -1.0f}, {"x", 0.0f}, {"+-1", 0.0f}};
    // A comma ends the number, so "1,5" is 1 in either locale. Empty or ten-digit text gives the
    // default, while text without a number gives 0.
    for (const auto& c : floats) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_FLOAT_EQ(TextToFloat(c.text, -1.0f), c.value);
    }
    EXPECT_EQ(FloatToText(2.5f), "2.50");
    EXPECT_EQ(FloatToText(-1234.567f), "-1234.57");
    // Small numbers come from a table made once: its edges and beyond.
    for (int n : {INT_MIN, -12345, -2, -1, 0, 7, 999, 1000, 1001, INT_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(IntToText(n), QString::number(n));
    }
    EXPECT_EQ(LongToText(1234567890L), "1234567890");

    // Empty text is valid and means 255. A bad digit counts as 0, so "G1" is 1 and "1G" is 16, and
    // of "123" only the first two digits are used: 0x12 = 18.
    const std::vector<HexCase> hex = {
        {"1b", 27, false}, {" 0A ", 10, false}, {"", 255, false}, {"G", 0, true},
        {"123", 18, true}, {"f", 15, false}, {"G1", 1, true}, {"1G", 16, true},
    };
    for (const HexCase& c : hex) {
        SCOPED_TRACE(c.text.toStdString());
        // Starts as the opposite of the expected flag, so the call has to write it in both the
        // good and the bad case.
        bool invalid = !c.invalid;
        EXPECT_EQ(HexToByte(c.text, invalid), c.value);
        EXPECT_EQ(invalid, c.invalid);
    }
    bool invalid = true;
    EXPECT_EQ(HexDigitValue("c", invalid), 12);
    EXPECT_FALSE(invalid);
    EXPECT_EQ(HexDigitValue("12", invalid), 0);
    EXPECT_TRUE(invalid);

    const struct {
        QString text;
        std::vector<quint16> bytes;
        bool invalid;
    } lists[] = {
        {"1b,69", {27, 105}, false},
        {"1b,,69", {27, 105}, false},
        {"", {}, false},
        {",,,", {}, false},
        {"1b,zz,2", {27, 0, 2}, true},
    };
    // Empty items are skipped without an error, whereas a bad item keeps its place as 0 and sets
    // the flag.
    for (const auto& c : lists) {
        SCOPED_TRACE(c.text.toStdString());
        bool bad = !c.invalid;
        EXPECT_EQ(ParseHexList(c.text, bad), c.bytes);
        EXPECT_EQ(bad, c.invalid);
    }
    // A long list from settings text cannot overrun anything.
    bool bad = false;
    EXPECT_EQ(ParseHexList(QStringLiteral("ff,").repeated(500), bad).size(), 500u);

    const struct {
        QString text;
        QString fill;
        int width;
        bool left;
        QString padded;
    } pads[] = {
        {"ab", ".", 5, true, "ab..."},  {"ab", ".", 5, false, "...ab"},
        {"abcdef", ".", 3, true, "abc"}, {"abcdef", ".", 3, false, "def"},
        {"ab", "xy", 5, true, "abxyx"}, {"ab", ".", 0, true, ""},
        {"ab", "", 5, false, "ab"},
    };
    // With left set, the text stays at the start and is cut at its end; otherwise it is the other
    // way round. A longer fill repeats and is cut to fit, and an empty fill cannot widen the text.
    for (const auto& c : pads) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(PadText(c.text, c.fill, c.width, c.left), c.padded);
    }

    EXPECT_EQ(FormatMessageText("Order #%1 is %1", "7"), "Order #7 is 7");
    EXPECT_EQ(FormatMessageText("Park #%1?", "%1"), "Park #%1?"); // the insert is not read again
    EXPECT_EQ(FormatMessageText("none", "7"), "none");

    EXPECT_EQ(CGlobalFunction::StrToInt(" -12x"), -12);
    EXPECT_EQ(CGlobalFunction::StrToInt(""), 0);
    EXPECT_EQ(CGlobalFunction::StrToInt("x1"), 0);
    // Unlike TextToInt, this stops at INT_MAX instead of falling back to a default.
    EXPECT_EQ(CGlobalFunction::StrToInt("99999999999"), INT_MAX);
}

}

TEST(TextHelpers, LeadingIntReadsLikeTheCLibrary)
{
    // A sign counts only when a digit follows directly, so " - 3" is 0. Values too large for an
    // int stop at its limits.
    const struct {
        QString text;
        int expected;
    } cases[] = {
        {"12", 12}, {"  7", 7}, {"\t-5", -5}, {"+8", 8}, {"12ab", 12}, {"2x", 2},
        {"abc", 0}, {"", 0}, {"-", 0}, {" - 3", 0}, {"7 ", 7}, {"007", 7},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingInt(c.text), c.expected) << c.text.toStdString();
}

TEST(TextHelpers, NumberAndHexTable)
{
    checkNumberTable();
}

TEST(TextHelpers, NumberTableUnderDecimalCommaLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* installed = nullptr;
    // Which locale names exist depends on the machine. A failed setlocale returns null and changes
    // nothing, so the names are tried in turn.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name)) {
            installed = name;
            break;
        }
    }
    checkNumberTable();
    // Both locales belong to the whole process and must be reset before the skip below returns, or
    // later tests would run with a decimal comma.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    if (!installed)
        GTEST_SKIP() << "no decimal-comma C locale installed; only Qt's German locale was checked";
}

TEST(TextHelpers, StringArrays)
{
    const QStringList a{"x", "y", "x"};
    const QStringList b{"x", "x", "y"};
    EXPECT_TRUE(StringArrayContains(a, "y"));
    EXPECT_FALSE(StringArrayContains(a, "Y"));
    EXPECT_TRUE(StringArraysEqual(&a, &a));
    EXPECT_FALSE(StringArraysEqual(&a, &b));
    EXPECT_FALSE(StringArraysEqual(&a, nullptr));
    EXPECT_TRUE(StringArraysSameItems(a, b));
    // Repeats count: both lists hold x and y in three items, but not equally often.
    EXPECT_FALSE(StringArraysSameItems(a, QStringList{"x", "y", "y"}));
    EXPECT_FALSE(StringArraysSameItems(a, QStringList{"x", "y"}));
}

TEST(TextHelpers, GuidTextHasFiveHexGroups)
{
    const QString first = NewGuidText("-");
    const QStringList groups = first.split('-');
    // Stops the test if the number of groups is wrong. Splitting keeps empty parts, so the loop
    // can detect an empty group.
    ASSERT_EQ(groups.size(), 5);
    for (const QString& group : groups) {
        EXPECT_FALSE(group.isEmpty());
        for (QChar c : group)
            EXPECT_TRUE(QStringLiteral("0123456789abcdef").contains(c)) << first.toStdString();
    }
    EXPECT_NE(NewGuidText("-"), first);
    EXPECT_EQ(NewGuidText("").count('-'), 0);
}
