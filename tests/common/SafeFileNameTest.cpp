/*
 * Checks how MakeSafeFileName turns a text into a single file name that can't leave its folder,
 * and that PathInFolder applies the same rule.
 */
#include "common/FolderHelpers.h"

#include <gtest/gtest.h>

TEST(SafeFileNameTest, KeepsOrdinaryNamesAndDefusesTheRest)
{
    struct Case {
        const char* name;
        const char* safe;
    };
    // A slash, a leading dot and a dot followed by another dot each become an underscore. In "..."
    // the first two dots change and the last stays, giving "__.".
    const Case cases[] = {
        {"Status1001_3.xml", "Status1001_3.xml"},
        {"2026_12_13_12_00_09_1001_2_10.0.0.5.xml", "2026_12_13_12_00_09_1001_2_10.0.0.5.xml"},
        {"a b#c\\d.xml", "a b#c\\d.xml"},
        {"../x", "_._x"},
        {"a/b", "a_b"},
        {"..", "_."},
        {"...", "__."},
        {".hidden", "_hidden"},
        {"", "_"},
        {"x..y", "x_.y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString safe = MakeSafeFileName(QString::fromUtf8(c.name));
        EXPECT_EQ(safe, QString::fromUtf8(c.safe));
        EXPECT_FALSE(safe.contains(u'/') || safe.contains(QStringLiteral("..")) || safe.startsWith(u'.'));
    }
    EXPECT_EQ(PathInFolder("/tmp/out", "../x"), "/tmp/out/_._x");
}
