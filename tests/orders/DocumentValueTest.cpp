/*
 * Checks how values read from an order document become numbers, colour words and counted lists.
 * The cases separate a value that is absent from one that is empty or malformed, because the
 * helpers answer these differently. The last test runs the whole path, from XML text through a
 * flat list of name and value pairs to the counted list, where the first pair of a name decides.
 */
#include "orders/DocumentValue.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace DocumentValue;

namespace {
// Stands for a name the document does not have, as opposed to a name with an empty value.
const DocValue none = std::nullopt;
}

TEST(DocumentValue, NumberAndShortNumberRules)
{
    // Missing and empty both give -1, but text without leading digits gives 0, so the two cases
    // can be told apart. Leading blanks are skipped and reading stops at the first character that
    // is not a digit: " 42x" is 42.
    EXPECT_EQ(Number(none), -1);
    EXPECT_EQ(Number(QString()), -1);
    EXPECT_EQ(Number(QStringLiteral("abc")), 0);
    EXPECT_EQ(Number(QStringLiteral(" 42x")), 42);
    EXPECT_EQ(Number(QStringLiteral("1234567890")), 1234567890);

    // ShortNumber returns the caller's fallback for an empty text and for ten digits, while nine
    // digits still convert.
    EXPECT_EQ(ShortNumber(QString(), -1), -1);
    EXPECT_EQ(ShortNumber(QStringLiteral("123456789"), -1), 123456789);
    EXPECT_EQ(ShortNumber(QStringLiteral("1234567890"), -1), -1);
    EXPECT_EQ(ShortNumber(QStringLiteral("12ab"), -1), 12);
    EXPECT_EQ(ShortNumber(QStringLiteral(" 7"), -1), 7);
}

TEST(DocumentValue, ColorWordNeedsBothHalves)
{
    // The background goes into the high byte and the foreground into the low byte, each cut to
    // eight bits: 300 is 0x12C, so it leaves 0x2C and gives 0x2C05 with 5. In the same way -1
    // becomes 0xFF, and "x" reads as 0. If either half is missing or empty the word is 0, which is
    // also the word for "0" and "0".
    const struct {
        DocValue bg, fg;
        int expected;
    } cases[] = {
        {QStringLiteral("300"), QStringLiteral("5"), 0x2C05},
        {QStringLiteral("3"), none, 0},
        {QStringLiteral("3"), QString(), 0},
        {none, QStringLiteral("5"), 0},
        {QStringLiteral("215"), QStringLiteral("0"), 0xD700},
        {QStringLiteral("-1"), QStringLiteral("x"), 0xFF00},
        {QStringLiteral("0"), QStringLiteral("0"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorWord(c.bg, c.fg), c.expected)
            << c.bg.value_or("<none>").toStdString() << "/" << c.fg.value_or("<none>").toStdString();
}

TEST(DocumentValue, CountedListSkipsGapsAndStopsAtTheCount)
{
    // A count of 3 admits S0 to S2, and names must match the plain form exactly, so S01, S+1 and
    // s1 are ignored. The counted flag tells whether the count was usable, not whether entries
    // were found: it can be true with an empty list. The huge count has just two entries, so an
    // implementation that tried each index in turn would make about a billion lookups here.
    const struct {
        const char* what;
        DocValueList values;
        QStringList expected;
        bool counted;
    } cases[] = {
        {"gap at S1", {{"Count", "3"}, {"S0", "a"}, {"S2", "c"}}, {"a", "c"}, true},
        {"S3 beyond the count", {{"Count", "3"}, {"S1", "b"}, {"S2", "c"}, {"S3", "d"}}, {"b", "c"}, true},
        {"index order, not document order", {{"S1", "b"}, {"Count", "2"}, {"S0", "a"}}, {"a", "b"}, true},
        {"empty entry skipped", {{"Count", "2"}, {"S0", ""}, {"S1", "b"}}, {"b"}, true},
        {"first of a name wins", {{"Count", "1"}, {"S0", ""}, {"S0", "late"}}, {}, true},
        {"not %d names", {{"Count", "3"}, {"S01", "x"}, {"S+1", "y"}, {"s1", "z"}}, {}, true},
        {"no count", {{"S0", "a"}}, {}, false},
        {"empty count", {{"Count", ""}, {"S0", "a"}}, {}, false},
        {"zero count", {{"Count", "0"}, {"S0", "a"}}, {}, false},
        {"count not a number", {{"Count", "abc"}, {"S0", "a"}}, {}, false},
        {"count of ten digits", {{"Count", "1000000000"}, {"S0", "a"}}, {}, false},
        {"huge count", {{"Count", "999999999"}, {"S5", "f"}, {"S999999998", "z"}}, {"f", "z"}, true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails the check.
        bool counted = !c.counted;
        EXPECT_EQ(CountedList(c.values, &counted), c.expected) << c.what;
        EXPECT_EQ(counted, c.counted) << c.what;
    }
}

TEST(DocumentValue, ValuesOfAnElementPutAttributesFirst)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral(
        R"(<OrderMessages S1="attr"><Count>3</Count><S1>child</S1><S0>first</S0><S0>second</S0><S2/></OrderMessages>)")));
    const DocValueList values = ValuesOf(document.documentElement());
    // S1 is both an attribute and a child element; the attribute comes earlier in the list and
    // wins. Of the two S0 children the first wins. The empty S2 element is present with an empty
    // value, unlike S3, and the counted list then skips it.
    EXPECT_EQ(Find(values, "S1"), DocValue("attr"));
    EXPECT_EQ(Find(values, "S0"), DocValue("first"));
    EXPECT_EQ(Find(values, "S2"), DocValue(""));
    EXPECT_EQ(Find(values, "S3"), std::nullopt);
    EXPECT_EQ(CountedList(values), QStringList({"first", "attr"}));
}
