/*
 * Checks CVXSetting, the settings of one station and its two users, by writing a file, loading a
 * station from it and comparing what the getters return or what a save leaves behind. A value may
 * come from the station's own element, from the shared Default element, from the loaded language
 * or from a built-in table, and the tests cover how these sources give way to one another. A save
 * is judged either by loading a second object or by reading the file through the fixture. Static
 * assertions guard the argument order of the setters at compile time.
 */
#include "common/LanguageManager.h"
#include "common/VXSetting.h"
#include "common/XML.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// One load fills both users although kUserA is passed: tests read kUserB from the returned object
// too. Each call starts from a new object, so nothing carries over from an earlier load.
CVXSetting LoadStation(int station)
{
    CVXSetting s;
    s.Load(station, kUserA, nullptr, true);
    return s;
}

// The upper bound for loops that turn an index into a VxValue, which relies on the enumerators
// running from 0 without gaps.
std::size_t Count()
{
    return static_cast<std::size_t>(VxValue::Count);
}

// A stored text that differs from the built-in default and between users.
QString TestValue(const SettingDescriptor& d, std::size_t row, int user)
{
    // The row is multiplied by 10 to leave the last digit for the user, so no two rows share a
    // number. Row 5 gives 350 and 351 as a Number, and 40050 and 40051 as an Attr. Both users get
    // the same text for a flag, so a mix-up between users cannot show there.
    switch (d.kind) {
    case SettingKind::Flag:
        return d.Default() == "1" ? "0" : "1"; // a flag has only one other value
    case SettingKind::Number:
        return QString::number(300 + 10 * static_cast<int>(row) + user);
    case SettingKind::Attr:
        return QString::number(40000 + 10 * static_cast<int>(row) + user);
    default:
        return QStringLiteral("v%1-%2").arg(d.Key()).arg(user);
    }
}

} // namespace

using StationValues = SettingsFileTest;

TEST_F(StationValues, FreshFileGivesTheBuiltInDefaults)
{
    // With nothing stored, the numbers come from the built-in tables. Where a getter takes a
    // fallback, 0 is passed and the expected value is not 0, so the fallback cannot make the check
    // pass.
    const CVXSetting s = LoadStation(3);
    EXPECT_EQ(s.GetStationPort(), "8888");
    EXPECT_EQ(s.GetUserMode(), 0);
    EXPECT_EQ(s.GetScreenNameAttr(kUserA), 55040);
    EXPECT_EQ(s.GetCaptionLineMode(kUserA), 0);
    EXPECT_EQ(s.GetTimerPos(kUserB), 2);
    EXPECT_EQ(s.GetCardTimeout(kUserA), 60);
    EXPECT_EQ(s.GetFireOrderAttr(kUserB), 8960);
    EXPECT_EQ(s.GetUserOptionInt(104, kUserA, 0), 400);
    EXPECT_EQ(s.GetStationOptionInt(1, 0), 210);
    EXPECT_EQ(s.GetBumpKey(kUserA, 1), "013000");
    // Language texts give the English defaults while no language is loaded.
    EXPECT_EQ(s.GetScreenName(kUserB), "Screen 2");
    EXPECT_EQ(s.GetTitleMiddle(), "Mirvale Tessaro KDS");
    EXPECT_EQ(s.GetVoidMessage(kUserA), "QTY Modified");
    EXPECT_EQ(s.GetStatusBarText(0), "Mirvale, Inc. VX7100 KDS Demo");
    EXPECT_TRUE(s.GetShowTitle());
}

// Every named value, both users apart, and the 24 panel resolution entries
// survive a save and a load of a fresh object; the station element is
// written in its fixed order.
TEST_F(StationValues, EveryNamedValueRoundTripsInWriteOrder)
{
    CVXSetting s = LoadStation(4);
    for (std::size_t i = 0; i < Count(); ++i) {
        const SettingDescriptor& d = VxValueDescriptor(VxValue(i));
        // Group rows are given no text here, though the comparison after the reload still includes
        // them.
        if (d.kind == SettingKind::Group)
            continue;
        for (SettingUserIndex user : kSettingUsers)
            s.SetText(VxValue(i), TestValue(d, i, SlotOf(user)), user);
    }
    // Set after the loop, so that no text written by the loop can replace the mode before the
    // save.
    s.SetUserMode(1); // both users are written only in two-user mode
    // Entries are addressed by id, not by index, because the ids have gaps. The value 10 + i
    // differs for each entry, so two swapped entries would be noticed.
    for (int i = 0; i < kDvmCount; ++i)
        s.SetDvmValue(DvmBuiltIns()[i].id, 10 + i);
    // Each key text is three digits for the key and three for the user: key 31 of user B, whose
    // slot is 1, becomes "131001", the text checked by itself after the reload.
    for (SettingUserIndex user : kSettingUsers)
        for (int i = 0; i < CVXSetting::kBumpOffKeyCount; ++i)
            s.SetBumpOffKey(i, QStringLiteral("%1%2").arg(100 + i).arg(SlotOf(user), 3, 10, QLatin1Char('0')), user);
    ASSERT_TRUE(s.Save());

    const CVXSetting back = LoadStation(4);
    // The reloaded object is compared with the saved one and not with TestValue, since a later
    // setter such as SetUserMode may have replaced what the first loop stored.
    for (std::size_t i = 0; i < Count(); ++i) {
        for (SettingUserIndex user : kSettingUsers)
            EXPECT_EQ(back.GetText(VxValue(i), user), s.GetText(VxValue(i), user))
                << VxValueDescriptor(VxValue(i)).Key().toStdString() << " user " << SlotOf(user);
    }
    for (int i = 0; i < kDvmCount; ++i)
        EXPECT_EQ(back.GetDvmValue(DvmBuiltIns()[i].id), 10 + i);
    EXPECT_EQ(back.GetBumpOffKey(31, kUserB), "131001");

    QStringList station = {"VxNum", "StnIp", "StnPort", "UserMode", "StnFunc", "AName", "BName", "AAttr",
                           "BAttr", "ASize", "BSize", "TtlLft", "TtlMid", "ScrTtlAttr", "ScrTtlRType",
                           "TtlRight", "SBItmSel", "SBMain", "SBOrdFcs", "SBSwPOS", "SBSWSum", "AttrSts",
                           "POSCR", "TcktDir", "TcktPrn", "TckCpy", "TcktTags", "HideSTSB", "WPrnTct"};
    // Six ids in each of four groups make the 24 panel entries. They stand between WPrnTct and
    // SpltScr in the written order.
    for (int id : {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 50, 51, 52, 53, 54, 55})
        station << QStringLiteral("DVM%1").arg(id);
    station << "SpltScr";
    // Only the leading children are compared, so elements that follow the station's own values,
    // such as UserA and UserB, do not matter here.
    EXPECT_EQ(childNames("Setting/VX4").mid(0, station.size()), station);

    QStringList user;
    for (int i = 0; i < 32; ++i)
        user << QStringLiteral("FnshKey%1").arg(i);
    user << QStringList{
        "CapType", "SwOrdID", "IDLn", "IDPos", "SwTimer", "TimerLn", "TimerPos", "SwDest", "DestLn", "DestPos",
        "SwCapSvr", "SvrLn", "SvrPos", "SwTb", "TbLn", "TbPos", "SwUrInfo", "UrInfoLn", "UrInfoPos", "SwType",
        "TypeLn", "TypePos", "EnOrdSts", "OrdStsLn", "OrdStsPos", "ShPTml", "PTmlLn", "LctPTml", "AttrCapNor",
        "AttrCapFcs", "OrdTyAttr", "FireOrd", "EnRsvDel", "AttrDelItem", "SwAddOn", "AttrAddon", "MaxBckupDel",
        "EnOrdFter", "AttrOrdFter", "ConItem", "AttrDefItem", "AttrDefCond", "SumWin", "SumType", "SumItmC",
        "AttrWLst", "WListPos", "AttrCont", "ExpImMt", "ExpImCr", "ExpFshChr", "CfmUnp", "BmpImMt", "BmpImCr",
        "BmpItmAttr", "BmpItmChr", "CfmBmpItm", "ScrFtrUrIf", "OrderSwFmt", "EnSwFmt", "TblLnType", "TblLnChar",
        "EnSwPnlNum", "AttrPnlNum", "EnSwTbLn", "AttrTblLn", "AttrDefPnl", "AttrDefScr", "SumLnTy", "SumCols",
        "SumBrChr", "SumWAttr", "SumTAttr", "AttrSysInfo", "ContPos", "FcsItmMed", "FcsItmAttr", "FcsItmChar",
        "CrdTmout", "BpRush", "KeyLgd", "LnDown", "OrdStsAttr", "BmpOff", "DelMStr", "VodQtCC", "VodQtMs",
        "VodQtMsA", "VodEdCC", "VodEdAtr", "VodEdChA", "VodEdLAtr", "VodEdQtD", "PSumSW", "PSumCt", "SmSrtBy",
        "SmSrtIn", "ExpFBIC", "ChgQtyAttr", "ChgZeroQty", "UnpaidChged", "EnStsEvt", "FOrBlk", "EnImQtyEvt",
        "OrdStsClrSh", "ImEvClr"};
    EXPECT_EQ(childNames("Setting/VX4/UserA").mid(0, user.size()), user);
    EXPECT_EQ(childNames("Setting/VX4/UserB").mid(0, user.size()), user);
}

TEST_F(StationValues, DvmValuesFollowTheirTable)
{
    struct Case {
        const char* name;
        const char* body;
        int id;
        int expected;
    };
    // An id outside the table still gives a value, 2. A stored 0 is accepted, while a negative one
    // is ignored in favour of the built-in. An entry in Default is used when the station has none.
    const std::vector<Case> cases = {
        {"built-in value", "", 13, 2},
        {"built-in value of another id", "", 3, 1},
        {"id not in the table", "", 7, 2},
        {"stored zero", "<VX1><DVM13>0</DVM13></VX1>", 13, 0},
        {"stored negative keeps the built-in", "<VX1><DVM13>-4</DVM13></VX1>", 13, 2},
        {"Default's value", "<Default DVM50=\"5\"/><VX1/>", 50, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(QString::fromLatin1(c.body));
        EXPECT_EQ(LoadStation(1).GetDvmValue(c.id), c.expected);
    }

    // Setting an unknown id must leave the table untouched. An entry holds the packed value and
    // the id combined in one number, so the loop would notice a change to either.
    CVXSetting s;
    s.SetDvmValue(6, 4); // not in the table
    for (int i = 0; i < kDvmCount; ++i)
        EXPECT_EQ(s.GetDvmEntry(i), CVXSetting::PackDvmValue(DvmBuiltIns()[i].value) | DvmBuiltIns()[i].id);
    s = LoadStation(1);
    s.SetDvmValue(12, 4);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(text("Setting/VX1", "DVM12"), "4");
}

TEST_F(StationValues, ColourHelpersGiveTheDerivedDefaults)
{
    // Parts are limited to 0 through 5 first, so 7, -1, 2 count as 5, 0, 2. The expected index
    // then equals (5-5)*36 + (5-0)*6 + (5-2) = 33.
    EXPECT_EQ(CVXSetting::CubeColorIndex(7, -1, 2), 33);
    EXPECT_EQ(CVXSetting::GrayColorIndex(20), 224);
    const CVXSetting s;
    const auto cube = &CVXSetting::CubeColorIndex;
    const auto gray = &CVXSetting::GrayColorIndex;
    const auto word = &CVXSetting::MakeAttrWord;
    // By the same sum the first index is 35 and the second 0. The word keeps the first index in
    // its high byte, which gives 35*256 + 0 = 8960, the number the fresh-file test expects.
    EXPECT_EQ(s.GetFireOrderAttr(kUserA), word(cube(5, 0, 0), cube(5, 5, 5)));
    EXPECT_EQ(s.GetZeroQtyAttr(kUserA), word(cube(5, 0, 0), cube(5, 5, 5)));
    EXPECT_EQ(s.GetBumpedItemAttr(kUserA), word(gray(2), gray(5)));
    EXPECT_EQ(s.GetChangedQtyAttr(kUserA), word(cube(5, 5, 0), cube(0, 0, 0)));
    EXPECT_EQ(s.GetUnpaidChangedAttr(kUserA), word(cube(0, 0, 5), cube(5, 5, 5)));
}

// A value and a user swapped do not compile, in either argument order.
static_assert(std::is_invocable_v<decltype(&CVXSetting::SetCaptionNormalAttr), CVXSetting&, int, SettingUserIndex>);
// These assertions hold only while int and SettingUserIndex do not convert to each other
// implicitly. If either conversion became possible, a swapped call would compile and the build
// would stop here.
static_assert(!std::is_invocable_v<decltype(&CVXSetting::SetCaptionNormalAttr), CVXSetting&, SettingUserIndex, int>);
static_assert(std::is_invocable_v<decltype(&CVXSetting::SetOrderTypeAttr), CVXSetting&, SettingUserIndex, int>);
static_assert(!std::is_invocable_v<decltype(&CVXSetting::SetOrderTypeAttr), CVXSetting&, int, SettingUserIndex>);
// For options the user must come before the value, since two plain integers side by side could be
// confused without any error.
static_assert(!std::is_invocable_v<decltype(&CVXSetting::SetUserOptionInt), CVXSetting&, int, int, SettingUserIndex>);

TEST_F(StationValues, SelectorsAndSplitValues)
{
    writeSettings("<VX2 AttrSts=\"60128\" ASize=\"1\" BSize=\"3\" BName=\"Fry\"/>");
    CVXSetting s = LoadStation(2);
    int background = 0;
    int foreground = 0;
    // The colours share one word with the background in the high byte: 60128 = 234*256 + 224.
    s.GetStatusBarColors(background, foreground);
    EXPECT_EQ(background, 234);
    EXPECT_EQ(foreground, 224);
    EXPECT_EQ(s.GetScreenSize(kUserA), 1);
    EXPECT_EQ(s.GetScreenSize(ToSettingUserIndex(2)), 3); // any user but 0 is screen B
    EXPECT_EQ(s.GetScreenName(kUserB), "Fry");
    // An index past the last text reads as empty, while index 3 has a default text although the
    // file stores none.
    EXPECT_EQ(s.GetStatusBarText(5), "");
    EXPECT_EQ(s.GetStatusBarText(3), "Press [Menu] & [Enter] for build card.");

    // Only the low byte of each colour is kept: 0x1D7 becomes 0xD7, and with 0x12 below it the
    // word is 0xD712.
    s.SetStatusBarColors(0x1D7, 0x12);
    EXPECT_EQ(s.GetInt(VxValue::AttrSts), 0xD712);
    // Index 4 maps to SBSWSum. Index 7 has no text behind it, so that call is dropped and "back"
    // must remain.
    s.SetStatusBarText(4, "back");
    s.SetStatusBarText(7, "lost");
    EXPECT_EQ(s.GetText(VxValue::SBSWSum), "back");
    EXPECT_TRUE(s.SetScreenNameAttr(kUserB, 99));
    EXPECT_EQ(s.GetInt(VxValue::BAttr), 99);
    // Setters of both argument orders reach the user they name.
    s.SetFocusItemAttr(kUserB, 77);
    s.SetCaptionNormalAttr(88, kUserB);
    s.SetOrderTypeAttr(kUserB, 66);
    s.SetExpoFinishedChar("+", kUserB);
    s.SetVoidMessage(kUserB, "void");
    EXPECT_EQ(s.GetInt(VxValue::FcsItmAttr, kUserB), 77);
    EXPECT_EQ(s.GetInt(VxValue::AttrCapNor, kUserB), 88);
    EXPECT_EQ(s.GetInt(VxValue::OrdTyAttr, kUserB), 66);
    EXPECT_EQ(s.GetText(VxValue::ExpFshChr, kUserB), "+");
    EXPECT_EQ(s.GetText(VxValue::DelMStr, kUserB), "void");
    // User A still has the default 15, so the write of 77 for user B did not reach the other user.
    EXPECT_EQ(s.GetInt(VxValue::FcsItmAttr, kUserA), 15);
    s.SetBumpOffKeysEnabled(0x100, kUserA); // only the low byte counts
    s.SetOrderStatusKeysEnabled(1, kUserB);
    EXPECT_FALSE(s.IsBumpOffKeysEnabled(kUserA));
    EXPECT_TRUE(s.IsOrderStatusKeysEnabled(kUserB));
}

TEST_F(StationValues, LanguageTextDefaultsFollowTheLoadedLanguage)
{
    // The language file supplies just the text used for user A's screen name. User B's name is
    // stored in the settings file and is used as it stands.
    writeFile("Language/de.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language><Name>De</Name>"
                                 "<Str Id=\"50403\" Foreign=\"Bildschirm 1\"/></Language>");
    writeSettings("<VX1 BName=\"Grill\"/>");
    ASSERT_TRUE(CLanguageManager::GetInstance().Load("de.xml"));
    const CVXSetting s = LoadStation(1);
    EXPECT_EQ(s.GetScreenName(kUserA), "Bildschirm 1");
    EXPECT_EQ(s.GetScreenName(kUserB), "Grill");
}

// A value stored as an attribute is read first, so a save must change it
// there rather than add a child element that reads never reach.
TEST_F(StationValues, SavingChangesValuesStoredAsAttributes)
{
    // The values are spread over three places: a Default attribute, a station attribute and a user
    // attribute, and the save has to deal with each where it lies.
    writeSettings("<Default CapType=\"1\"/><VX2 TtlLft=\"Grill\"><UserA MaxBckupDel=\"20\"/></VX2>");
    CVXSetting s = LoadStation(2);
    s.SetTitleLeft("Fry");
    s.SetCaptionLineMode(1, kUserA); // equal to Default's: dropped
    s.SetMaxBackupDeleted(30, kUserA);
    ASSERT_TRUE(s.Save());
    const CVXSetting back = LoadStation(2);
    EXPECT_EQ(back.GetTitleLeft(), "Fry");
    EXPECT_EQ(back.GetMaxBackupDeleted(kUserA), 30);

    // Now the station overrides Default and is set back to the same text. The override has to
    // vanish, so that the station follows Default again.
    writeSettings("<Default TtlLft=\"Kitchen\"/><VX2 TtlLft=\"Grill\"/>");
    s = LoadStation(2);
    s.SetTitleLeft("Kitchen");
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(element("Setting/VX2").hasAttribute("TtlLft"));
    // Changing Default alone proves this: a copy of "Kitchen" left in the station, as attribute or
    // child element, would still win over "Bar". The replacement relies on Default keeping its
    // value as an attribute.
    writeFile(kFile, readFile(kFile).replace("TtlLft=\"Kitchen\"", "TtlLft=\"Bar\""));
    EXPECT_EQ(LoadStation(2).GetTitleLeft(), "Bar");
}
