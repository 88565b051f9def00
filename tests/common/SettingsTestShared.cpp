/*
 * Exercises the static functions of CVXSetting that need no object: order status names, bump bar
 * key codes, and ticket printer widths and command texts. Each test puts XML in the settings file
 * or starts without it, calls a loader or saver, and then inspects the result or the file itself.
 * The loaders accept a value either as an attribute or as a child element, while the savers write
 * attributes. What fills a missing value differs by group, and the case tables pin that down.
 */
#include "common/VXSetting.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

using SharedSettings = SettingsFileTest;

TEST_F(SharedSettings, OrderStatusNamesAreBuiltInOnlyWhenNoneIsStored)
{
    struct Case {
        const char* name;
        const char* body;
        QStringList expected;
    };
    const QStringList builtIn = {"Waiting", "Processing", "Delivering to Counter", "Sold out", ""};
    // Empty stored names count as none stored. One non-empty name is enough to switch the whole
    // built-in list off: with only s2 set to "Ready", s0 comes back empty and not as "Waiting".
    const std::vector<Case> cases = {
        {"no element", "", builtIn},
        {"only empty names", "<OrderStatusNames s0=\"\"><s1></s1></OrderStatusNames>", builtIn},
        {"only s2, as attribute", "<OrderStatusNames s2=\"Ready\"/>", {"", "", "Ready", "", ""}},
        {"only s2, as child", "<OrderStatusNames><s2>Ready</s2></OrderStatusNames>", {"", "", "Ready", "", ""}},
        {"all five", "<OrderStatusNames s0=\"a\" s1=\"b\" s2=\"c\" s3=\"d\" s4=\"e\"/>", {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(QString::fromLatin1(c.body));
        QStringList names;
        EXPECT_EQ(CVXSetting::LoadOrderStatusNames(names), 5);
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(SharedSettings, SavedStatusNamesAreAttributesAndLeaveLaterOnesAlone)
{
    writeSettings("<OrderStatusNames s4=\"Gone\"><s1>Old</s1></OrderStatusNames>");
    // Three names are passed, so only s0 to s2 are replaced and s4 keeps "Gone". The old s1 is a
    // child element, which must not win over the new attribute when the names are read back.
    ASSERT_TRUE(CVXSetting::SaveOrderStatusNames({"New", "Cooking", ""}));
    const QDomElement e = element("Setting/OrderStatusNames");
    EXPECT_EQ(e.attribute("s0"), "New");
    EXPECT_EQ(e.attribute("s2"), "");
    EXPECT_EQ(e.attribute("s4"), "Gone");
    QStringList names;
    CVXSetting::LoadOrderStatusNames(names);
    EXPECT_EQ(names, (QStringList{"New", "Cooking", "", "", "Gone"}));
}

TEST_F(SharedSettings, BumpBarKeysReadEitherFormAndFillTheRestBuiltIn)
{
    const CVXSetting::BumpBarKeys builtIn = CVXSetting::BuiltInBumpBarKeys();
    EXPECT_EQ(builtIn[0], 162);
    EXPECT_EQ(builtIn[16], 13);
    struct Case {
        const char* name;
        const char* body;
        int type;
        int key;
        int expected;
    };
    // Type 0 reads bumpbarA, 2 reads bumpbarC and 5 reads bumpbarG. An absent code takes the
    // built-in one, but a stored text that is no number gives 0. Only the low byte is kept, so 300
    // becomes 300 - 256 = 44.
    const std::vector<Case> cases = {
        {"attribute", "<BumpBar><bumpbarC k3=\"38\"/></BumpBar>", 2, 3, 38},
        {"child element", "<BumpBar><bumpbarC><k3>38</k3></bumpbarC></BumpBar>", 2, 3, 38},
        {"other model untouched", "<BumpBar><bumpbarC k3=\"38\"/></BumpBar>", 1, 3, builtIn[3]},
        {"Option-G is type 5", "<BumpBar><bumpbarG k0=\"17\"/></BumpBar>", 5, 0, 17},
        {"not a number gives 0", "<BumpBar><bumpbarA k5=\"x\"/></BumpBar>", 0, 5, 0},
        {"low byte only", "<BumpBar><bumpbarA k5=\"300\"/></BumpBar>", 0, 5, 44},
        {"unknown type takes the built-in codes", "<BumpBar><bumpbarA k5=\"1\"/></BumpBar>", 9, 5, builtIn[5]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(QString::fromLatin1(c.body));
        // Starting from zeros shows that the load itself puts the built-in codes in the slots that
        // have nothing stored.
        CVXSetting::BumpBarKeys keys{};
        CVXSetting::LoadBumpBarKeys(c.type, keys);
        EXPECT_EQ(keys[c.key], c.expected);
        for (int k = 0; k < CVXSetting::kBumpBarKeyCount; ++k) {
            if (k != c.key) {
                EXPECT_EQ(keys[k], builtIn[k]) << k;
            }
        }
    }
}

TEST_F(SharedSettings, SavedBumpBarKeysAreSeventeenAttributes)
{
    CVXSetting::BumpBarKeys keys = CVXSetting::BuiltInBumpBarKeys();
    // Index 16 is the last of the seventeen slots, so a save or load that stopped one short would
    // fail here.
    keys[16] = 200;
    ASSERT_TRUE(CVXSetting::SaveBumpBarKeys(5, keys));
    const QDomElement e = element("Setting/BumpBar/bumpbarG");
    EXPECT_EQ(e.attributes().count(), 17);
    EXPECT_EQ(e.attribute("k16"), "200");
    CVXSetting::BumpBarKeys back{};
    CVXSetting::LoadBumpBarKeys(5, back);
    EXPECT_EQ(back, keys);

    // Type 6 has no element to save to. The call must report failure and leave the file the same
    // byte for byte.
    const QByteArray before = readFile(kFile);
    EXPECT_FALSE(CVXSetting::SaveBumpBarKeys(6, keys));
    EXPECT_EQ(readFile(kFile), before);
}

TEST_F(SharedSettings, PrinterWidthAndCommandTextsPerType)
{
    writeSettings("<TicketPrn><RQ310 width=\"32\"/><Epson><width>48</width></Epson>"
                  "<Star width=\"1234567890\" t0=\"1b,45\"><t6>1b,69</t6></Star></TicketPrn>");
    struct Case {
        int type;
        int width;
    };
    // Type 0 reads Epson, 2 reads Star and 3 reads RQ310. The other types here get the built-in
    // 40, and so does Star, whose ten-digit width is not accepted.
    for (const Case& c : std::vector<Case>{{0, 48}, {1, 40}, {2, 40}, {3, 32}, {5, 40}, {9, 40}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CVXSetting::GetTicketPrinterWidth(c.type), c.width);
    }
    // The loader appends seven texts, t0 to t6, without clearing the list: one entry before the
    // call makes eight after it. Callers that reuse a list must clear it first, as is done below.
    QStringList tags = {"kept"};
    CVXSetting::LoadTicketFormatTags(2, tags);
    EXPECT_EQ(tags, (QStringList{"kept", "1b,45", "", "", "", "", "", "1b,69"}));
    tags.clear();
    CVXSetting::LoadTicketFormatTags(9, tags);
    // An unknown type still appends seven entries, so callers can index the texts whatever the
    // type.
    EXPECT_EQ(tags.size(), 7);

    ASSERT_TRUE(CVXSetting::SaveTicketPrinterWidth(4, 56));
    ASSERT_TRUE(CVXSetting::SaveTicketFormatTags(4, {"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(element("Setting/TicketPrn/RQ320").attribute("width"), "56");
    EXPECT_EQ(element("Setting/TicketPrn/RQ320").attribute("t6"), "g");
    EXPECT_EQ(CVXSetting::GetTicketPrinterWidth(4), 56);
    EXPECT_FALSE(CVXSetting::SaveTicketPrinterWidth(6, 10));
    // RQ320 was created by the save for type 4 and comes last. The refused save for type 6 added
    // no element.
    EXPECT_EQ(childNames("Setting/TicketPrn"), (QStringList{"RQ310", "Epson", "Star", "RQ320"}));
}
