/*
 * Saves element colours for a station and user into a temporary settings file, then checks the
 * values read back and the key names that appear in the file. The fixture writes a fresh file
 * before each test, so what one test saves never reaches another.
 */
#include "app/pages/ElementAttributes.h"

#include "TempDirTest.h"

#include <gtest/gtest.h>

namespace {

// Station 3 shows two users, so user B has keys of its own.
class ElementAttributesTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><Default StnPort=\"8888\"/>"
                                 "<VX3 StnIp=\"10.0.0.3\"><UserMode>1</UserMode></VX3></Setting>");
    }
    using Values = std::array<int, 3>;
};

TEST_F(ElementAttributesTest, EachElementSavesUnderItsKeyAndReadsBack)
{
    struct Case {
        int type;
        const char* name;
        const char* key;
    };
    const std::vector<Case> cases = {
        {ElementScreenTitle, "Screen Title", "ScrTtlAttr"},
        {ElementWaitingOrders, "Waiting Orders", "AttrWLst"},
        {ElementOrderType, "Order Type", "OrdTyAttr"},
        {ElementScreenDefault, "Screen Default", "AttrDefScr"},
        {ElementNormalOrder, "Normal Order", "AttrCapNor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CElementAttributes::ElementName(c.type), c.name);
        // These elements have a single colour, so only the first value carries one and the other
        // two are -1.
        ASSERT_TRUE(CElementAttributes::Save(3, c.type, SettingUserIndex::B, {0x1F2E, -1, -1}));
        EXPECT_TRUE(readFile("zentabo.xml").contains(c.key));
        // Starts at zero, so a Read that succeeds without filling in the value fails the
        // comparison below.
        Values read{};
        ASSERT_TRUE(CElementAttributes::Read(3, c.type, SettingUserIndex::B, read));
        EXPECT_EQ(read[0], 0x1F2E);
    }
    EXPECT_EQ(CElementAttributes::ElementName(17), "");
    Values unused{};
    // Types without attributes are refused both ways: 0 on reading, and 17 on saving even though
    // usable values are passed.
    EXPECT_FALSE(CElementAttributes::Read(3, 0, SettingUserIndex::A, unused));
    EXPECT_FALSE(CElementAttributes::Save(3, 17, SettingUserIndex::A, {1, 2, 3}));
}

TEST_F(ElementAttributesTest, TheTimerKeepsItsThreeAlertsPerUser)
{
    // Three different words, so alerts stored in the wrong order would show.
    ASSERT_TRUE(CElementAttributes::Save(3, ElementOrderTimer, SettingUserIndex::B, {0x0102, 0x0304, 0x0506}));
    Values userB{};
    ASSERT_TRUE(CElementAttributes::Read(3, ElementOrderTimer, SettingUserIndex::B, userB));
    EXPECT_EQ(userB, (Values{0x0102, 0x0304, 0x0506}));
    Values userA{};
    // Nothing was saved for user A, yet the read succeeds; its values must not be those just saved
    // for B.
    ASSERT_TRUE(CElementAttributes::Read(3, ElementOrderTimer, SettingUserIndex::A, userA));
    EXPECT_NE(userA, userB);
    EXPECT_TRUE(readFile("zentabo.xml").contains("UserB"));
}

} // namespace
