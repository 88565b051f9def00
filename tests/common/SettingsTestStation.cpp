/*
 * Tests how CVXSetting loads one station from the settings file and writes it back. A test
 * typically writes a small XML body, loads a station, or the "Default" section by way of number
 * -1, and then checks the getters or the XML that Save leaves behind. The cases cover the fallback
 * chain, values dropped on save because "Default" already has them, icon options shared through
 * "System", and key assignments loaded with or without the built-in ones. Tests that reuse an
 * object or pass their own document call Load directly instead of LoadStation.
 */
#include "common/VXSetting.h"
#include "common/XML.h"

#include "SettingsTestSupport.h"

#include <QDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

using Read = std::function<QString(const CVXSetting&)>;

// Packs one getter call into a row of the fallback table, to be run later on the object loaded for
// that row. The arguments are captured by value because they are gone by then.
Read StationText(VxValue v)
{
    return [v](const CVXSetting& s) { return s.GetText(v); };
}

Read UserText(VxValue v, SettingUserIndex user)
{
    return [v, user](const CVXSetting& s) { return s.GetText(v, user); };
}

Read UserOption(int id, SettingUserIndex user)
{
    return [id, user](const CVXSetting& s) { return s.GetUserOptionText(id, user, "<none>"); };
}

// Passing a null document makes Load open the settings file on its own. With keepDefaultKeys
// false, keys that are not stored end up unassigned instead of taking their built-in codes.
CVXSetting LoadStation(int station, bool keepDefaultKeys = true)
{
    CVXSetting s;
    s.Load(station, kUserA, nullptr, keepDefaultKeys);
    return s;
}

} // namespace

using StationSettings = SettingsFileTest;

// Values come from the station, then "Default", then the built-in default;
// an empty per-user value stops at the built-in default.
TEST_F(StationSettings, FallbackFromStationToDefaultToBuiltIn)
{
    struct Case {
        const char* name;
        const char* body;
        int station;
        Read read;
        const char* expected;
    };
    // An empty value does not act the same everywhere. An empty station text or station-wide
    // option goes on to "Default", but a blank station number stops at the built-in default:
    // UserMode " " gives 0 although "Default" has 1. An empty per-user value also stops there, so
    // DblClkSpd gives 400 and not 500. Bump-off keys differ again, as a stored empty key stays
    // empty and means no key.
    const std::vector<Case> cases = {
        {"station value stored", "<Default><TtlLft>Kitchen</TtlLft></Default><VX3><TtlLft>Grill</TtlLft></VX3>", 3,
         StationText(VxValue::TtlLft), "Grill"},
        {"empty station value gives Default's",
         "<Default><TtlLft>Kitchen</TtlLft></Default><VX3><TtlLft></TtlLft></VX3>", 3, StationText(VxValue::TtlLft),
         "Kitchen"},
        {"blank station number gives the built-in default",
         "<Default><UserMode>1</UserMode></Default><VX3 UserMode=\" \"/>", 3, StationText(VxValue::UserMode), "0"},
        {"absent station value gives Default's", "<Default TtlLft=\"Kitchen\"/><VX3/>", 3,
         StationText(VxValue::TtlLft), "Kitchen"},
        {"nothing stored gives the built-in default", "<VX3/>", 3, StationText(VxValue::TtlLft), "Station #"},
        {"station value as attribute", "<Default><TtlLft>Kitchen</TtlLft></Default><VX3 TtlLft=\"Fry\"/>", 3,
         StationText(VxValue::TtlLft), "Fry"},
        {"empty per-user value gives the built-in default",
         "<Default><FcsItmChar>*</FcsItmChar></Default><VX3><UserA><FcsItmChar></FcsItmChar></UserA></VX3>", 3,
         UserText(VxValue::FcsItmChar, kUserA), ">"},
        {"blank per-user attribute gives the built-in default",
         "<Default><MaxBckupDel>20</MaxBckupDel></Default><VX3><UserB MaxBckupDel=\"\"/></VX3>", 3,
         UserText(VxValue::MaxBckupDel, kUserB), "10"},
        {"absent per-user value gives Default's",
         "<Default><FcsItmChar>*</FcsItmChar></Default><VX3><UserA/></VX3>", 3, UserText(VxValue::FcsItmChar, kUserA),
         "*"},
        {"per-user value stored for user B only",
         "<Default><CapType>1</CapType></Default><VX3><UserB><CapType>0</CapType></UserB></VX3>", 3,
         UserText(VxValue::CapType, kUserB), "0"},
        {"...and user A falls back", "<Default><CapType>1</CapType></Default><VX3><UserB><CapType>0</CapType></UserB></VX3>",
         3, UserText(VxValue::CapType, kUserA), "1"},
        {"empty per-user option gives the built-in default",
         "<Default><DblClkSpd>500</DblClkSpd></Default><VX3><UserA><DblClkSpd/></UserA></VX3>", 3,
         UserOption(104, kUserA),
         "400"},
        {"absent per-user option gives Default's", "<Default DblClkSpd=\"500\"/>", 3, UserOption(104, kUserB), "500"},
        {"empty station-wide option gives Default's",
         "<Default><BpPtch>7</BpPtch></Default><VX3><BpPtch></BpPtch></VX3>", 3,
         [](const CVXSetting& s) { return s.GetStationOptionText(12, "<none>"); }, "7"},
        {"empty bump-off key of user B stays empty",
         "<Default><FnshKey4>052000</FnshKey4></Default><VX3><UserB><FnshKey4/></UserB></VX3>", 3,
         [](const CVXSetting& s) { return s.GetBumpOffKey(4, kUserB); }, ""},
        {"...while user A takes Default's",
         "<Default><FnshKey4>052000</FnshKey4></Default><VX3><UserB><FnshKey4/></UserB></VX3>", 3,
         [](const CVXSetting& s) { return s.GetBumpOffKey(4, kUserA); }, "052000"},
        {"station -1 ignores station elements", "<Default><TtlLft>Kitchen</TtlLft></Default><VX-1><TtlLft>x</TtlLft></VX-1>",
         -1, StationText(VxValue::TtlLft), "Kitchen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(QString::fromLatin1(c.body));
        // Each row loads into a new object, so no value can carry over from the row before.
        EXPECT_EQ(c.read(LoadStation(c.station)), QString::fromLatin1(c.expected));
    }
}

TEST_F(StationSettings, DefaultSectionGivesEqualUsers)
{
    // The "!" under VX0 is a decoy: loading -1 must read "Default" alone and give both users "*".
    writeSettings("<Default><FcsItmChar>*</FcsItmChar><MaxBckupDel>20</MaxBckupDel><DblClkSpd>500</DblClkSpd>"
                  "<KeyDelFcs1>162049</KeyDelFcs1><FnshKey0>048000</FnshKey0><ordstsk2>055000</ordstsk2></Default>"
                  "<VX0><UserB><FcsItmChar>!</FcsItmChar></UserB></VX0>");
    const CVXSetting s = LoadStation(-1);
    EXPECT_EQ(s.GetStationNumber(), -1);
    EXPECT_EQ(s.GetText(VxValue::FcsItmChar, kUserA), "*");
    EXPECT_EQ(s.GetInt(VxValue::MaxBckupDel, kUserA), 20);
    // Count serves as the end marker, so a value added before it is covered without a change here.
    for (std::size_t i = 0; i < static_cast<std::size_t>(VxValue::Count); ++i)
        EXPECT_EQ(s.GetText(VxValue(i), kUserA), s.GetText(VxValue(i), kUserB)) << i;
    for (const SettingOption& o : VxOptionTable())
        EXPECT_EQ(s.GetUserOptionText(o.id, kUserA, "<none>"), s.GetUserOptionText(o.id, kUserB, "<none>")) << o.id;
    for (int i = 0; i < CVXSetting::kBumpOffKeyCount; ++i)
        EXPECT_EQ(s.GetBumpOffKey(i, kUserA), s.GetBumpOffKey(i, kUserB));
    for (int i = 0; i < CVXSetting::kOrderStatusKeyCount; ++i)
        EXPECT_EQ(s.GetOrderStatusKey(kUserA, i), s.GetOrderStatusKey(kUserB, i));
    // The stored KeyDelFcs1 replaces the built-in "162048".
    EXPECT_EQ(s.GetBumpKey(kUserB, 0), "162049");
    EXPECT_EQ(s.GetOrderStatusKey(kUserB, 2), "055000");
    EXPECT_EQ(s.GetOrderStatusKey(kUserB, 0), ""); // one key stored: no built-in keys
}

TEST_F(StationSettings, StaticLookupsTrimStationNumbersButNotUserNumbers)
{
    CXML xml;
    ASSERT_TRUE(xml.OpenString("<Setting><Default><Z>9</Z></Default>"
                               "<VX2 A=\" 12 \" B=\" \"><UserA U=\" \" V=\"12abc\"/></VX2></Setting>",
                               "Setting"));
    // Spaces around a station number are ignored, so " 12 " gives 12.
    EXPECT_EQ(CVXSetting::GetStationInt(xml, 2, "A", 5), 12);
    // A blank station number gives the caller's 5, while the absent "Z" in the next line goes on
    // to "Default" and finds 9.
    EXPECT_EQ(CVXSetting::GetStationInt(xml, 2, "B", 5), 5);
    EXPECT_EQ(CVXSetting::GetStationInt(xml, 2, "Z", 5), 9);
    // A blank per-user number counts as stored and converts to 0, so the caller's 5 is not used.
    // Leading digits are enough, which is why "12abc" gives 12 below.
    EXPECT_EQ(CVXSetting::GetUserInt(xml, 2, kUserA, "U", 5), 0);
    EXPECT_EQ(CVXSetting::GetUserInt(xml, 2, kUserA, "V", 5), 12);
    EXPECT_EQ(CVXSetting::GetUserInt(xml, 2, kUserA, "Z", 5), 9);
    EXPECT_EQ(CVXSetting::GetUserInt(xml, 2, kUserA, "missing", 5), 5);
    EXPECT_EQ(CVXSetting::GetStationElementName(17), "VX17");
}

TEST_F(StationSettings, SavingDropsValuesEqualToDefaultButKeepsTheAddress)
{
    // StnPort equals the value in "Default" from the start, and the TtlLft, BpPtch, CapType and
    // DblClkSpd of the station differ from it. The edits below turn that difference off.
    writeSettings("<Default><TtlLft>Kitchen</TtlLft><StnPort>8888</StnPort><CapType>1</CapType>"
                  "<DblClkSpd>500</DblClkSpd><BpPtch>4</BpPtch></Default>"
                  "<VX3><VxNum>3</VxNum><StnIp>10.0.0.3</StnIp><StnPort>8888</StnPort><TtlLft>Grill</TtlLft>"
                  "<BpPtch>9</BpPtch><UserA><CapType>0</CapType><DblClkSpd>300</DblClkSpd></UserA>"
                  "<UserB><CapType>0</CapType></UserB></VX3>");
    CVXSetting s = LoadStation(3);
    // The mode matters for UserB. Its CapType 0 differs from the 1 in "Default" and would be kept
    // in two-user mode, but in mode 0 the save removes the whole element.
    ASSERT_EQ(s.GetUserMode(), 0);
    // Each of these four edits sets exactly what "Default" holds: "Kitchen", 1, 500 and 4. The
    // save must therefore remove the stored values, not write the new ones.
    s.SetText(VxValue::TtlLft, "Kitchen");
    s.SetInt(VxValue::CapType, 1, kUserA);
    s.SetUserOptionInt(104, kUserA, 500);
    s.SetStationOptionInt(12, 4);
    ASSERT_TRUE(s.Save());

    for (const char* key : {"TtlLft", "BpPtch", "UserB"})
        EXPECT_FALSE(has("Setting/VX3", key)) << key;
    for (const char* key : {"CapType", "DblClkSpd"})
        EXPECT_FALSE(has("Setting/VX3/UserA", key)) << key;
    EXPECT_EQ(text("Setting/VX3", "VxNum"), "3");
    EXPECT_EQ(text("Setting/VX3", "StnIp"), "10.0.0.3");
    // The port is the exception to the dropping rule: 8888 is also the value in "Default", yet it
    // stays with the station.
    EXPECT_EQ(text("Setting/VX3", "StnPort"), "8888");
    EXPECT_EQ(text("Setting/Default", "TtlLft"), "Kitchen");

    // The station now follows a later change of Default.
    writeFile(kFile, readFile(kFile).replace("<TtlLft>Kitchen</TtlLft>", "<TtlLft>Bar</TtlLft>"));
    EXPECT_EQ(LoadStation(3).GetText(VxValue::TtlLft), "Bar");
}

TEST_F(StationSettings, TwoUserSaveWritesBothUsersOnlyWhereTheyDiffer)
{
    writeSettings("<Default><CapType>1</CapType></Default>");
    CVXSetting s = LoadStation(5);
    // Mode 1 makes the save write UserB next to UserA.
    s.SetInt(VxValue::UserMode, 1);
    s.SetInt(VxValue::CapType, 0, kUserB);
    s.SetText(VxValue::FcsItmChar, "+", kUserB);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(text("Setting/VX5", "UserMode"), "1");
    EXPECT_EQ(text("Setting/VX5/UserB", "CapType"), "0");
    EXPECT_EQ(text("Setting/VX5/UserB", "FcsItmChar"), "+");
    // User A took CapType 1 from "Default" when loading, so there is no difference to store.
    EXPECT_FALSE(has("Setting/VX5/UserA", "CapType"));
    // "Default" lacks it, so the built-in value differs from it and is kept.
    EXPECT_EQ(text("Setting/VX5/UserA", "FcsItmChar"), ">");
}

TEST_F(StationSettings, DefaultSaveWritesOneSetOfUserValuesAndNoStation)
{
    // Saving "Default" must give the same layout in both modes, even though mode 1 makes a station
    // save write two users.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Without this the second pass would start from the file the first one saved.
        QFile::remove(kFile);
        CVXSetting s = LoadStation(-1);
        s.SetInt(VxValue::UserMode, mode);
        // The two users are made to disagree on purpose. "Default" has room for one value, and it
        // is user A's 1 that must be stored.
        s.SetInt(VxValue::CapType, 1, kUserA);
        s.SetInt(VxValue::CapType, 0, kUserB);
        ASSERT_TRUE(s.Save());
        const QStringList sections = childNames("Setting");
        // Station -1 must not leave an element of its own, such as VX-1, beside these two.
        EXPECT_EQ(sections, (QStringList{"Default", "System"}));
        EXPECT_EQ(text("Setting/Default", "CapType"), "1");
        EXPECT_EQ(childNames("Setting/Default").count("CapType"), 1);
        EXPECT_FALSE(has("Setting/Default", "UserA"));
        EXPECT_FALSE(has("Setting/Default", "UserB"));
        EXPECT_EQ(text("Setting/Default", "DblClkSpd"), "400"); // every option lands in Default
    }
}

TEST_F(StationSettings, EveryStationSaveWritesAllIconKeysIntoSystem)
{
    CVXSetting s = LoadStation(1);
    // Id 25 + 3 is IcoNt3 and id 57 + 31 = 88 is IcoFl31, the last icon option.
    s.SetIconOptionText(25 + 3, "note three");
    s.SetIconOptionText(57 + 31, "pic31.png");
    ASSERT_TRUE(s.Save());
    const QStringList keys = childNames("Setting/System");
    for (int n = 0; n < 32; ++n) {
        EXPECT_TRUE(keys.contains(QStringLiteral("IcoNt%1").arg(n)));
        EXPECT_TRUE(keys.contains(QStringLiteral("IcoFl%1").arg(n)));
    }
    // 32 keys of each kind make 64, so "System" holds nothing else, and icon options left at their
    // empty default are written too.
    EXPECT_EQ(keys.size(), 64);
    EXPECT_EQ(text("Setting/System", "IcoNt3"), "note three");
    // Station 1 saved the picture and station 7 reads it, because icon options belong to no single
    // station.
    EXPECT_EQ(LoadStation(7).GetIconOptionText(88, "<none>"), "pic31.png");
}

TEST_F(StationSettings, UnknownDeviceTypeLoadsAsZeroAndIsRewrittenAtOnce)
{
    writeSettings("<VX4><VxNum>4</VxNum><DevTyp>3</DevTyp></VX4>");
    const CVXSetting s = LoadStation(4);
    // The fallback 9 shows that the 0 was really put in the object by the load and is not just a
    // missing entry.
    EXPECT_EQ(s.GetStationOptionInt(kOptionDevTyp, 9), 0);
    // The load alone corrects the file, with no call to Save. Either outcome is accepted: the
    // element removed, or "0" stored.
    EXPECT_TRUE(!has("Setting/VX4", "DevTyp") || text("Setting/VX4", "DevTyp") == "0");
    EXPECT_EQ(text("Setting/VX4", "VxNum"), "4");
    // The settings never write to the log.
    EXPECT_FALSE(QDir(QStringLiteral("log")).exists());
}

TEST_F(StationSettings, LoadWithoutDefaultKeysLeavesUnstoredKeysUnassigned)
{
    // One key is stored in "Default" and two under UserA. KExit0 belongs to option 156, which has
    // no built-in default.
    writeSettings("<Default><KeyDelFcs2>013032</KeyDelFcs2></Default>"
                  "<VX2><UserA><KExit0>027000</KExit0><KeyPgDn>034000</KeyPgDn></UserA></VX2>");
    const CVXSetting keep = LoadStation(2, true);
    EXPECT_EQ(keep.GetBumpKey(kUserA, 0), "162048");
    // The value from "Default" replaces the built-in "013000" of this slot.
    EXPECT_EQ(keep.GetBumpKey(kUserA, 1), "013032");
    EXPECT_EQ(keep.GetExitKey(kUserA, 0), ""); // no entry: never read
    EXPECT_FALSE(keep.HasUserOption(156, kUserA));
    EXPECT_TRUE(keep.GetUserOptionBool(155, kUserA, true));

    const CVXSetting clear = LoadStation(2, false);
    // The built-in "162048" is cleared because no key is stored for this slot. A key in "Default"
    // does count as stored, so the second slot still has "013032".
    EXPECT_EQ(clear.GetBumpKey(kUserA, 0), "");
    EXPECT_EQ(clear.GetBumpKey(kUserA, 1), "013032");
    EXPECT_EQ(clear.GetHelpKey(kUserB, 0), "");
    // The same file gave an empty exit key above. Only a load with keepDefaultKeys false reads the
    // options that have no default.
    EXPECT_EQ(clear.GetExitKey(kUserA, 0), "027000");
    EXPECT_EQ(clear.GetPageDownKey(kUserA), "034000");
    EXPECT_EQ(clear.GetPictureNextKey(kUserB), "");
}

TEST_F(StationSettings, ReusedObjectStartsEachLoadFromBuiltInOptions)
{
    writeSettings("<VX1><BpPtch>9</BpPtch><UserA><DblClkSpd>900</DblClkSpd></UserA></VX1><VX2/>");
    CVXSetting s;
    s.Load(1, kUserA, nullptr, true);
    EXPECT_EQ(s.GetUserOptionInt(104, kUserA, 0), 900);
    // Option 156 has no default and is not stored for station 2, so a load that merely overwrote
    // known values would leave this key behind.
    s.SetUserOptionText(156, kUserA, "027000");
    s.Load(2, kUserA, nullptr, true);
    EXPECT_EQ(s.GetStationNumber(), 2);
    // Station 2 stores nothing, so both values must be back at the built-in 400 and 3 and not at
    // the 900 and 9 of station 1.
    EXPECT_EQ(s.GetUserOptionInt(104, kUserA, 0), 400);
    EXPECT_EQ(s.GetStationOptionInt(12, 0), 3);
    EXPECT_FALSE(s.HasUserOption(156, kUserA));
}

TEST_F(StationSettings, ReadingFromACallersDocumentAddsEmptyElements)
{
    writeSettings("<Default/>");
    CXML xml;
    ASSERT_TRUE(CVXSetting::OpenSettingsFile(xml));
    CVXSetting s;
    // Load works directly on the caller's document and creates the station element with an empty
    // UserA and UserB when they are absent. A caller who then saves that document writes these
    // elements to the file.
    s.Load(6, kUserA, &xml, true);
    ASSERT_TRUE(CVXSetting::SaveSettingsFile(xml));
    EXPECT_EQ(childNames("Setting/VX6"), (QStringList{"UserA", "UserB"}));
    EXPECT_TRUE(childNames("Setting/VX6/UserA").isEmpty());

    // A load on its own document leaves the file alone.
    const QByteArray before = readFile(kFile);
    LoadStation(8);
    EXPECT_EQ(readFile(kFile), before);
}

TEST_F(StationSettings, OrderStatusKeysTakeBuiltInsOnlyWhenNoneIsStored)
{
    // Loaded before this test writes any settings, so no order status key is stored and both users
    // get the built-in ones. The fifth slot has no built-in key.
    const CVXSetting fresh = LoadStation(0);
    const QStringList builtIn = {"048000", "049000", "050000", "051000", ""};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fresh.GetOrderStatusKey(kUserB, i), builtIn[i]);

    writeSettings("<VX0><UserA><ordstsk4>057000</ordstsk4></UserA></VX0>");
    const CVXSetting one = LoadStation(0);
    // The choice is made per user. User A has one stored key, so the other slots stay empty, while
    // user B has none and keeps the built-in set.
    EXPECT_EQ(one.GetOrderStatusKey(kUserA, 4), "057000");
    EXPECT_EQ(one.GetOrderStatusKey(kUserA, 0), "");
    EXPECT_EQ(one.GetOrderStatusKey(kUserB, 0), "048000");
}
