/*
 * Checks the conversion of key settings from old device codes to virtual key codes. ConvertKeyText
 * recodes one text, the Convert methods apply it to their own options in a CVXSetting, and Run
 * does so for a whole settings file and then marks it with a version. That mark makes a later Run
 * leave the file alone, so keys aren't recoded twice. The tests go in the same order: single
 * texts, single fields, then whole files, including those that must stay untouched.
 */
#include "common/VXSetting.h"
#include "common/VersionConversion.h"
#include "stations/StationKeyCodec.h"
#include "stations/VkXtAt.h"

#include "SettingsTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

class Conversion : public SettingsFileTest {
protected:
    // The root gets no version here, neither as attribute nor as child, which is what makes Run
    // treat the file as old.
    void writeOld(const QString& body) const
    {
        writeFile(kFile, (QStringLiteral("<Setting>") + body + QStringLiteral("</Setting>")).toUtf8());
    }
    CVersionConversion conversion{MakeStationKeyCodec()};
};

TEST_F(Conversion, KeyTextsAreRecoded)
{
    // The unknown code cases below rest on 250 having no virtual key, so that is checked first.
    ASSERT_EQ(CVkXtAt::VkFromDeviceCode(250), -1);
    struct Case {
        const char* text;
        const char* expected;
    };
    // A text holds up to two keys of three decimal digits each. "097" is one key: 97 becomes 65,
    // and 000 fills the place of the second.
    for (const Case& c : std::vector<Case>{{"048", "048000"},     // digit 0 is 48 in both
                                           {"097098", "065066"},  // a and b
                                           {"097", "065000"},
                                           {"250097", "250065"}}) { // unknown code kept
        SCOPED_TRACE(c.text);
        EXPECT_EQ(conversion.ConvertKeyText(c.text), c.expected);
    }
}

// Each field's converter re-codes exactly its own keys, of both users.
TEST_F(Conversion, EachConverterRecodesItsOwnField)
{
    using Converter = void (CVersionConversion::*)(CVXSetting&) const;
    struct Case {
        Converter convert;
        std::vector<int> options;
    };
    const std::vector<Case> cases = {
        {&CVersionConversion::ConvertRefreshKey, {113}},
        {&CVersionConversion::ConvertBumpKey, {115, 116}},
        {&CVersionConversion::ConvertUnbumpKey, {118, 119}},
        {&CVersionConversion::ConvertItemBumpKey, {121, 122}},
        {&CVersionConversion::ConvertHighlightFirstKey, {124}},
        {&CVersionConversion::ConvertHighlightLastKey, {126}},
        {&CVersionConversion::ConvertHighlightNextKey, {128, 129}},
        {&CVersionConversion::ConvertHighlightPrevKey, {131, 132}},
        {&CVersionConversion::ConvertDialogYesKey, {133}},
        {&CVersionConversion::ConvertDialogNoKey, {134}},
        {&CVersionConversion::ConvertPageDownKey, {136}},
        {&CVersionConversion::ConvertPageUpKey, {138}},
        {&CVersionConversion::ConvertTransferKey, {140}},
        {&CVersionConversion::ConvertPanelsPerScreenKey, {142, 143}},
        {&CVersionConversion::ConvertNextItemKey, {145, 146}},
        {&CVersionConversion::ConvertPrevItemKey, {148, 149}},
        {&CVersionConversion::ConvertStatusDialogKey, {151}},
        {&CVersionConversion::ConvertHelpKey, {153, 154}},
        {&CVersionConversion::ConvertSummaryKey, {159, 160}},
        {&CVersionConversion::ConvertSummaryPageDownKey, {162}},
        {&CVersionConversion::ConvertSummaryPageUpKey, {164}},
        {&CVersionConversion::ConvertTrainingKey, {166, 167}},
        {&CVersionConversion::ConvertPictureNextKey, {169}},
        {&CVersionConversion::ConvertPicturePrevKey, {171}},
        {&CVersionConversion::ConvertExitKey, {156, 157}},
    };
    // Gathers the options of all cases, so that each converter is also tested against the fields
    // that belong to the others.
    std::vector<int> all;
    for (const Case& c : cases)
        all.insert(all.end(), c.options.begin(), c.options.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.front());
        CVXSetting s;
        // All options start as the same convertible text. A converter that reached into a foreign
        // field would turn it into 065000 too and fail the check below.
        for (int id : all)
            for (SettingUserIndex user : kSettingUsers)
                s.SetUserOptionText(id, user, "097");
        (conversion.*c.convert)(s);
        for (int id : all) {
            const bool own = std::find(c.options.begin(), c.options.end(), id) != c.options.end();
            for (SettingUserIndex user : kSettingUsers)
                EXPECT_EQ(s.GetUserOptionText(id, user, ""), own ? "065000" : "097") << id << " user " << SlotOf(user);
        }
    }

    // The Exit keys have no built-in entry; converting leaves them absent.
    CVXSetting fresh;
    conversion.ConvertExitKey(fresh);
    EXPECT_FALSE(fresh.HasUserOption(156, kUserA));
    EXPECT_FALSE(fresh.HasUserOption(157, kUserB));

    CVXSetting s;
    // The two setters take their arguments in different orders: number, text, user here, but user,
    // number, text for the order status key.
    s.SetBumpOffKey(31, "097", kUserB);
    s.SetOrderStatusKey(kUserB, 4, "098");
    conversion.ConvertBumpOffKey(s);
    EXPECT_EQ(s.GetBumpOffKey(31, kUserB), "065000");
    // A key that was not set stays empty; it isn't filled up to 000000.
    EXPECT_EQ(s.GetBumpOffKey(0, kUserA), "");
    // Still the old code, which shows that the bump-off converter leaves order status keys alone
    // until their own converter runs.
    EXPECT_EQ(s.GetOrderStatusKey(kUserB, 4), "098");
    conversion.ConvertOrderStatusKey(s);
    EXPECT_EQ(s.GetOrderStatusKey(kUserB, 4), "066000");
}

TEST_F(Conversion, FileWithoutVersionIsConvertedOnce)
{
    // The old file mixes forms on purpose: keys in Default and in a station, for both users, as
    // child elements and as an attribute, with an empty, an unknown and an unconverted one among
    // them.
    writeOld("<Default><KeyDelFcs1>097098</KeyDelFcs1><KeyPgDn>098</KeyPgDn><FnshKey3>099</FnshKey3>"
             "<ordstsk1>100</ordstsk1><KeySum1></KeySum1></Default>"
             "<VX2><UserA KeyRefh=\"097\"><KExit1>098000</KExit1></UserA>"
             "<UserB><ordstsk4>099</ordstsk4><KeyNext1>250</KeyNext1><StByKey1>097</StByKey1></UserB></VX2>");
    ASSERT_TRUE(CVersionConversion::NeedsConversion());
    // Run returns 1 when it has converted or created the file and -1 when it left it alone.
    EXPECT_EQ(conversion.Run(), 1);

    EXPECT_EQ(element("Setting").attribute("Version"), "1.0.0.2");
    EXPECT_EQ(text("Setting/Default", "KeyDelFcs1"), "065066");
    EXPECT_EQ(text("Setting/Default", "KeyPgDn"), "066000");
    EXPECT_EQ(text("Setting/Default", "FnshKey3"), "067000");
    EXPECT_EQ(text("Setting/Default", "ordstsk1"), "068000");
    EXPECT_EQ(text("Setting/Default", "KeySum1"), "");
    // A key stored as an attribute is rewritten as an attribute, and one stored as a child element
    // stays a child.
    EXPECT_EQ(element("Setting/VX2/UserA").attribute("KeyRefh"), "065000");
    EXPECT_EQ(text("Setting/VX2/UserA", "KExit1"), "066000");
    EXPECT_EQ(text("Setting/VX2/UserB", "ordstsk4"), "067000");
    // An unknown code is kept, but the text is still filled up to two keys.
    EXPECT_EQ(text("Setting/VX2/UserB", "KeyNext1"), "250000");
    EXPECT_EQ(text("Setting/VX2/UserB", "StByKey1"), "097"); // not a converted field
    // Nothing was copied into the station from Default.
    EXPECT_FALSE(has("Setting/VX2/UserA", "KeyDelFcs1"));

    // Comparing the whole file shows that the second Run doesn't rewrite it at all, not even with
    // equal settings in another layout.
    const QByteArray converted = readFile(kFile);
    EXPECT_FALSE(CVersionConversion::NeedsConversion());
    EXPECT_EQ(conversion.Run(), -1);
    EXPECT_EQ(readFile(kFile), converted);
}

TEST_F(Conversion, OtherFilesAreLeftAlone)
{
    struct Case {
        const char* name;
        QByteArray content;
    };
    // Any version stops the conversion, whether attribute or child and whatever its value. In the
    // last case Default is never closed, so the file can't be parsed and is left in place as it
    // is.
    const std::vector<Case> cases = {
        {"another version", "<Setting Version=\"0.9\"><Default KeyDelFcs1=\"097\"/></Setting>"},
        {"version as child", "<Setting><Version>0.9</Version><Default KeyDelFcs1=\"097\"/></Setting>"},
        {"not parseable", "<Setting><Default KeyDelFcs1=\"097\"></Setting>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(kFile, c.content);
        EXPECT_EQ(conversion.Run(), -1);
        EXPECT_EQ(readFile(kFile), c.content);
    }
}

TEST_F(Conversion, MissingFileBecomesAMarkedDefaultFile)
{
    EXPECT_EQ(conversion.Run(), 1);
    EXPECT_EQ(element("Setting").attribute("Version"), "1.0.0.2");
    // This default is a key text too: 048000 is the digit 0 with an empty second place.
    EXPECT_EQ(text("Setting/Default", "ordstsk0"), "048000");
    EXPECT_EQ(text("Setting/Default", "KeyDelFcs1"), ""); // key options emptied, not defaulted
    // The created file already carries the version, so the next Run has nothing to do.
    EXPECT_EQ(conversion.Run(), -1);
}
