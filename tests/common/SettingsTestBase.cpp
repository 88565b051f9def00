/*
 * Checks how CBaseSetting turns setting texts into numbers and flags, and how option maps store
 * and look up such texts by id. No settings file is involved.
 */
#include "common/BaseSetting.h"
#include "common/SysSetting.h"
#include "common/XML.h"

#include "FakeClock.h"
#include "RecordingNotifier.h"
#include "SettingsTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <vector>

TEST(SettingsParse, NumbersReadAsTheCLibraryDoes)
{
    struct Case {
        const char* text;
        int parsed;
        int textToInt; // with default -9
    };
    // ParseInt reads leading digits, gives 0 when there are none and stops at the largest int.
    // TextToInt differs in two cases, returning its default for an empty text and for ten
    // characters or more: 123456789 is read, 1234567890 gives -9.
    const Case cases[] = {
        {"", 0, -9},           {"12abc", 12, 12},          {"abc", 0, 0},       {"  -7x", -7, -7},
        {"+5", 5, 5},          {" 12 ", 12, 12},           {"123456789", 123456789, 123456789},
        {"1234567890", 1234567890, -9}, {"99999999999", 2147483647, -9}, {"-", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CBaseSetting::ParseInt(QString::fromLatin1(c.text)), c.parsed);
        EXPECT_EQ(CBaseSetting::TextToInt(QString::fromLatin1(c.text), -9), c.textToInt);
    }
    EXPECT_TRUE(CBaseSetting::ParseBool("2"));
    // The text has to start as a number other than 0 to be true; "x1" parses as 0.
    EXPECT_FALSE(CBaseSetting::ParseBool("x1"));
}

TEST(SettingsParse, OptionMapLookups)
{
    SettingOptionMap map;
    CBaseSetting::SetMapText(map, 1, "1234567890");
    CBaseSetting::SetMapText(map, 2, "");
    CBaseSetting::SetMapBool(map, 3, true);
    CBaseSetting::SetMapInt(map, 4, -12);
    EXPECT_EQ(CBaseSetting::LookupInt(map, 1, 5), 5); // ten characters: default
    EXPECT_EQ(CBaseSetting::LookupInt(map, 2, 5), 5); // empty: default
    EXPECT_EQ(CBaseSetting::LookupInt(map, 9, 5), 5); // absent: default
    EXPECT_EQ(CBaseSetting::LookupText(map, 9, "d"), "d");
    // An empty text that is present is returned as it is; LookupInt above falls back to its
    // default for the same entry.
    EXPECT_EQ(CBaseSetting::LookupText(map, 2, "d"), "");
    EXPECT_TRUE(CBaseSetting::LookupBool(map, 3, false));
    EXPECT_EQ(CBaseSetting::LookupText(map, 4, ""), "-12");
}

// Options set in any order are kept and walked in id order, each id once.
TEST(SettingsParse, OptionMapKeepsIdOrder)
{
    SettingOptionMap map;
    // Id 1 is set twice, and the second set replaces the entry instead of adding one.
    for (int id : {5, 1, 9, 3, 1, 7})
        CBaseSetting::SetMapInt(map, id, id * 10);
    std::vector<int> ids;
    for (const auto& [id, text] : map) {
        ids.push_back(id);
        EXPECT_EQ(text.toInt(), id * 10);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(map.count(3), 1u);
    EXPECT_EQ(map.count(4), 0u);
    // The copy owns its entries: clearing the original leaves 9 with its 90.
    SettingOptionMap copy = map;
    map.clear();
    EXPECT_EQ(CBaseSetting::LookupInt(copy, 9, 0), 90);
    EXPECT_EQ(CBaseSetting::LookupInt(map, 9, 0), 0);
}
