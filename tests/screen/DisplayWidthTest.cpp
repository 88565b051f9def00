/*
 * Checks text measured in screen cells, where a wide character takes two, and the cutting of text
 * at a given cell.
 */
#include "screen/DisplayWidth.h"

#include <gtest/gtest.h>

namespace {

const QString wide = QStringLiteral("\u4E00\u6C34"); // two characters of two cells each

} // namespace

TEST(DisplayWidthTest, WideCharactersTakeTwoCellsFromU4E00On)
{
    EXPECT_EQ(DisplayWidth(QString()), 0);
    EXPECT_EQ(DisplayWidth(QStringLiteral("Soup")), 4);
    // The last character before the wide ones start.
    EXPECT_EQ(DisplayWidth(QStringLiteral("\u4DFF")), 1);
    EXPECT_EQ(DisplayWidth(wide + u'x'), 5);
}

TEST(DisplayWidthTest, TruncateAndTextFromColumn)
{
    struct Case {
        const char* name;
        QString text;
        int cells;
        QString truncated;
        QString fromColumn;
    };
    // At 3 cells the second wide character would need cell 4, so it moves whole to the rest. In
    // each case the two parts together give the full text again.
    const Case cases[] = {
        {"fits", QStringLiteral("abc"), 3, QStringLiteral("abc"), QString()},
        {"cut", QStringLiteral("abcdef"), 2, QStringLiteral("ab"), QStringLiteral("cdef")},
        {"wide not halved", wide + u'x', 3, wide.left(1), QStringLiteral("\u6C34x")},
        {"nothing fits", wide, 1, QString(), wide},
        {"column past the end", QStringLiteral("ab"), 5, QStringLiteral("ab"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TruncateToWidth(c.text, c.cells), c.truncated);
        EXPECT_EQ(TextFromColumn(c.text, c.cells), c.fromColumn);
    }
}
