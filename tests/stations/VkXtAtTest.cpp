/*
 * Checks the key table behind CVkXtAt from three sides: sampled rows compared column by column,
 * rules that hold for the whole table, and searches by virtual key, device code and set 2 code.
 * FindByVk and FindBySet2 answer with a row index, VkFromDeviceCode with a virtual key, and a
 * failed search gives -1. Row numbers are written into the tests, so inserting or moving a row
 * means changing them here too. The tests share no state and may run in any order.
 */
#include "stations/VkXtAt.h"

#include <gtest/gtest.h>

#include <set>

TEST(VkXtAt, SampleRowsHoldEveryColumn)
{
    const struct {
        int index;
        // The values stand in the order name, virtual key, set 1 code and prefix, set 2 code and
        // prefix, device code.
        CVkXtAt::Key key;
    } rows[] = {
        {0, {"Space", 0x20, 0x39, 0x00, 0x29, 0x00, 0x20}},
        {3, {"-", 0xBD, 0x0C, 0x00, 0x4E, 0x00, 0x2D}},
        {19, {"\\", 0xDC, 0x2B, 0x00, 0x5D, 0x00, 0x5C}},
        {22, {"a", 0x41, 0x1E, 0x00, 0x1C, 0x00, 0x61}},
        {47, {"z", 0x5A, 0x2C, 0x00, 0x1A, 0x00, 0x7A}},
        {48, {"LCtrl", 0xA2, 0x1D, 0x00, 0x14, 0x00, 0x7F}},
        {55, {"F7", 0x76, 0x41, 0x00, 0x83, 0x00, 0x87}},
        {69, {"Num Lock", 0x90, 0x45, 0x00, 0x77, 0x00, 0x95}},
        {71, {"Pad -", 0x6D, 0x4A, 0x00, 0x7B, 0x00, 0x2D}},
        {73, {"RCtrl", 0xA3, 0x1D, 0xE0, 0x14, 0xE0, 0xA6}},
        {81, {"Home", 0x24, 0x47, 0xE0, 0x6C, 0xE0, 0x01}},
        {90, {"NumPad 5", 0x65, 0x4C, 0x00, 0x73, 0x00, 0x00}},
        {95, {"Pad Enter", 0x16, 0x1C, 0xE0, 0x5A, 0xE0, 0x00}},
        {97, {"Pad /", 0x6F, 0x35, 0xE0, 0x4A, 0xE0, 0x00}},
        {100, {"Menu", 0x5D, 0x5D, 0xE0, 0x2F, 0xE0, 0xAA}},
    };
    for (const auto& r : rows) {
        const CVkXtAt::Key* key = CVkXtAt::GetKey(r.index);
        // Stops the test here, because the lines below dereference the pointer.
        ASSERT_NE(key, nullptr);
        EXPECT_STREQ(key->name, r.key.name) << r.index;
        EXPECT_EQ(key->vk, r.key.vk) << r.index;
        EXPECT_EQ(key->set1, r.key.set1) << r.index;
        EXPECT_EQ(key->set1Prefix, r.key.set1Prefix) << r.index;
        EXPECT_EQ(key->set2, r.key.set2) << r.index;
        EXPECT_EQ(key->set2Prefix, r.key.set2Prefix) << r.index;
        EXPECT_EQ(key->deviceCode, r.key.deviceCode) << r.index;
        // The getters by index must agree with the row that GetKey returns.
        EXPECT_EQ(CVkXtAt::GetName(r.index), QString::fromLatin1(r.key.name));
        EXPECT_EQ(CVkXtAt::GetVk(r.index), r.key.vk);
    }
}

// Properties every row must keep; a slip in one row breaks one of them.
TEST(VkXtAt, EveryRowIsConsistent)
{
    EXPECT_EQ(CVkXtAt::GetCount(), 101);
    std::set<QString> names;
    std::set<int> vks, set1, set2;
    for (int i = 0; i < CVkXtAt::GetCount(); ++i) {
        const CVkXtAt::Key& key = *CVkXtAt::GetKey(i);
        // qstrlen leaves out the terminator, so a name takes at most 16 bytes with it.
        EXPECT_LE(qstrlen(key.name), 15u) << i;
        names.insert(QString::fromLatin1(key.name));
        vks.insert(key.vk);
        // The prefix goes into the high byte, which keeps keys with the same code apart: left Ctrl
        // gives 0x001D and right Ctrl 0xE01D.
        set1.insert(key.set1Prefix << 8 | key.set1);
        set2.insert(key.set2Prefix << 8 | key.set2);
        EXPECT_TRUE(key.set1Prefix == 0 || key.set1Prefix == 0xE0) << i;
        // Extended keys carry the prefix in both sets.
        EXPECT_EQ(key.set1Prefix, key.set2Prefix) << i;
        // Every key is found again by its own codes.
        EXPECT_EQ(CVkXtAt::FindByVk(key.vk), i) << i;
        EXPECT_EQ(CVkXtAt::FindBySet2(key.set2, key.set2Prefix), i) << i;
    }
    // A set drops duplicates, so a size of 101 proves that no two rows share the value. Device
    // codes are left out because they do repeat: rows 3 and 71 both hold 0x2D.
    EXPECT_EQ(names.size(), 101u);
    EXPECT_EQ(vks.size(), 101u);
    EXPECT_EQ(set1.size(), 101u);
    EXPECT_EQ(set2.size(), 101u);

    // Letters: upper-case virtual key, lower-case device code; digits: both
    // the ASCII digit.
    for (int i = 0; i < 26; ++i) {
        // Letters fill rows 22 to 47; for i = 25, row 47 must hold 0x5A and 0x7A.
        EXPECT_EQ(CVkXtAt::GetKey(22 + i)->vk, 'A' + i);
        EXPECT_EQ(CVkXtAt::GetKey(22 + i)->deviceCode, 'a' + i);
    }
    for (int i = 0; i < 10; ++i) {
        // Digits fill rows 6 to 15.
        EXPECT_EQ(CVkXtAt::GetKey(6 + i)->vk, '0' + i);
        EXPECT_EQ(CVkXtAt::GetKey(6 + i)->deviceCode, '0' + i);
    }
    // Control, function, lock, arrow, editing and keypad keys use 0x7F-0xB4
    // apart from the few with an ASCII code, Home and the four without one.
    const std::set<int> ascii = {70, 71, 72, 61, 62, 63, 65};
    const std::set<int> zero = {90, 95, 96, 97};
    for (int i = 48; i < 101; ++i) {
        const int code = CVkXtAt::GetKey(i)->deviceCode;
        if (zero.count(i)) {
            EXPECT_EQ(code, 0) << i;
        } else if (i != 81 && !ascii.count(i)) {
            // Home in row 81 is exempt because its code is 0x01; the sampled rows above check that
            // value.
            EXPECT_TRUE(code >= 0x7F && code <= 0xB4) << i;
        }
    }
}

TEST(VkXtAt, LookupsTakeTheFirstRowAndRejectTheRest)
{
    const struct {
        const char* what;
        // Device codes are compared whole: 0x120 finds nothing although its low byte 0x20 belongs
        // to Space. FindByVk and FindBySet2 use only the low byte, so 0x141 finds row 22 as 0x41
        // does.
        int result, expected;
    } cases[] = {
        {"device 0x2D: main minus first", CVkXtAt::VkFromDeviceCode(0x2D), 0xBD},
        {"device 0x01: Home", CVkXtAt::VkFromDeviceCode(0x01), 0x24},
        {"device 0x61: a", CVkXtAt::VkFromDeviceCode(0x61), 0x41},
        {"device 0x7F: left Ctrl", CVkXtAt::VkFromDeviceCode(0x7F), 0xA2},
        {"device 0xB4: Page Down", CVkXtAt::VkFromDeviceCode(0xB4), 0x22},
        {"device 0: NumPad 5 first", CVkXtAt::VkFromDeviceCode(0), 0x65},
        {"device 0x80: none", CVkXtAt::VkFromDeviceCode(0x80), -1},
        {"device 0x41: none", CVkXtAt::VkFromDeviceCode(0x41), -1},
        {"device -1: none", CVkXtAt::VkFromDeviceCode(-1), -1},
        {"device 0x120: none", CVkXtAt::VkFromDeviceCode(0x120), -1},
        {"vk by low byte", CVkXtAt::FindByVk(0x141), 22},
        {"vk 0xFF: none", CVkXtAt::FindByVk(0xFF), -1},
        {"Enter without prefix", CVkXtAt::FindBySet2(0x5A, 0), 63},
        {"Pad Enter with prefix", CVkXtAt::FindBySet2(0x5A, 0xE0), 95},
        {"Up arrow", CVkXtAt::FindBySet2(0x75, 0xE0), 75},
        {"keypad 8", CVkXtAt::FindBySet2(0x75, 0), 93},
        {"prefix as byte", CVkXtAt::FindBySet2(0x175, 0x1E0), 75},
        {"unknown code", CVkXtAt::FindBySet2(0x7F, 0), -1},
        {"invalid index vk", CVkXtAt::GetVk(101), 0},
        {"negative index vk", CVkXtAt::GetVk(-1), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // The last valid index is 100. Beyond it the name is empty, the virtual key 0 and the row
    // pointer null.
    EXPECT_TRUE(CVkXtAt::GetName(101).isEmpty());
    EXPECT_EQ(CVkXtAt::GetKey(-1), nullptr);
    EXPECT_FALSE(CVkXtAt::IsValidIndex(101));
    EXPECT_TRUE(CVkXtAt::IsValidIndex(0));
}
