/*
 * Checks the table of numbered options against a hand-written expectation, and checks how a newly
 * constructed CVXSetting answers for those options. The rows in kRows and two generated runs of
 * icon options become a map by id, which the first test compares with both FindVxOption and the
 * text getters. The later tests use literal ids and cover ids without an entry or a default, typed
 * reads, and setters. No settings file is loaded or saved here, so the values come from
 * construction and the setters alone.
 */
#include "common/VXSetting.h"

#include "SettingUsers.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <map>

namespace {

// "id key scope default": scope S station-wide, U per user; a default
// "a+b" is a key assignment of codes a and b; "-" has no default.
const char* const kRows[] = {
    "0 POCP S 1", "1 POWA S 210", "2 POPKEN U 1", "3 POPK0 U 50+0", "4 POPK1 U", "5 POPCWKEN U 1",
    "6 POCWK0 U 162+32", "7 POCWK1 U", "8 POWPDEN U 1", "9 POWPU U 162+0", "10 POWPUEN U 1", "11 POWPD U 13+0",
    "12 BpPtch S 3", "13 ChkPrn S 0", "14 CDPG S 0", "15 DevTyp S 0", "16 EnRtVd S 0", "17 EnTchScr S 0",
    "18 EnSmTs S 1", "19 AutoBmpMins U 60", "20 EnAutoBmp U 0", "21 BckupDelOrd U 1", "22 BpOrd U 1",
    "23 BpDur U 1", "24 BpPOS U 1", "89 OdIcoEn U 1", "90 OdIcoLn U 0", "91 OdIcoPos U 0", "92 AvgTmSts S 0",
    "93 AttrAlt1 U 23", "94 TmAlt1 U 2", "95 AttrAlt2 U 32", "96 TmAlt2 U 4", "97 AttrAlt3 U 35", "98 TmAlt3 U 6",
    "99 TmShM U 1", "100 TcktOvl S 1", "101 TcktSBld S 0", "102 TcktPWC S 0", "103 EnDblClk U 0",
    "104 DblClkSpd U 400", "105 BtmPelN U 1", "106 ExpFshAtr U 31", "107 EnAtBpPo U 0", "108 AtBpPoMins U 60",
    "109 AtBpRes U 0", "110 EnDel U 0", "111 EnStatus U 1", "112 EnRefh U 0", "113 KeyRefh U",
    "114 EnDelFcs U 1", "115 KeyDelFcs1 U 162+48", "116 KeyDelFcs2 U 13+0", "117 EnRstOrder U 1",
    "118 KeyRst1 U 162+50", "119 KeyRst2 U 162+0", "120 EnDelFcsItm U 1", "121 KeyDelItmFcs1 U 162+48",
    "122 KeyDelItmFcs2 U 13+0", "123 EnFirst U 0", "124 KeyFirst U", "125 EnLast U 0", "126 KeyLast U",
    "127 EnNext U 1", "128 KeyNext1 U 162+54", "129 KeyNext2 U 39+0", "130 EnPrev U 1", "131 KeyPrev1 U 162+55",
    "132 KeyPrev2 U 37+0", "133 CfmYes U 49+0", "134 CfmNo U 48+0", "135 EnPgDn U 0", "136 KeyPgDn U",
    "137 EnPgUp U 0", "138 KeyPgUP U", "139 EnTrsf U 0", "140 KeyTrsf U", "141 EnChgFmt U 1",
    "142 ChgFmtK1 U 162+51", "143 ChgFmtK2 U 32+0", "144 EnItmNxt U 1", "145 KeyItmNxt1 U 162+56",
    "146 KeyItmNxt2 U 40+0", "147 EnItmPrv U 0", "148 KeyItmPrv1 U", "149 KeyItmPrv2 U", "150 EStsDlg U 0",
    "151 KStsDlg U", "152 EnHlp U 1", "153 KHelp0 U 162+49", "154 KHelp1 U", "155 EnExit U -", "156 KExit0 U -",
    "157 KExit1 U -", "158 EnSum U 1", "159 KeySum1 U 162+53", "160 KeySum2 U 189+0", "161 EnSumPD U 0",
    "162 SumPgDn U", "163 EnSumPU U 0", "164 SumPgUp U", "165 EnSwCd U 1", "166 KeySwCd1 U 162+52",
    "167 KeySwCd2 U 13+32", "168 EnPicNxt U 1", "169 KeyPicNxt U 40+0", "170 EnPicPrv U 0", "171 KeyPicPrv U",
    "172 MUFKEn U 0", "173 MUFKSet1 U", "174 MUFKSet2 U", "175 SortMode U 0", "176 SortBy U 0", "177 SortDesc U 1",
    "178 StByEn U 0", "179 StByKey1 U", "180 StByKey2 U", "181 PrnMdOrd S 0", "182 PrnWhOrd S 0", "183 MRushTop U 0",
};

// hasDefault is kept apart from defaultText because an empty text can be a default too: "4 POPK1
// U" has one and "155 EnExit U -" has none, yet both leave defaultText empty.
struct Row {
    QString key;
    SettingScope scope;
    bool hasDefault;
    QString defaultText;
};

// Key assignments are stored as each code "%03d", run together.
QString KeyText(const QString& codes)
{
    // The text must hold two numbers joined by a plus, since parts[1] is read without a check.
    // "50+0" becomes "050000" and "162+32" becomes "162032".
    const QStringList parts = codes.split(QLatin1Char('+'));
    return QStringLiteral("%1%2").arg(parts[0].toInt(), 3, 10, QLatin1Char('0')).arg(parts[1].toInt(), 3, 10, QLatin1Char('0'));
}

// Builds the expectation by id: 120 rows parsed from kRows (0 to 24 and 89 to 183) and 64 icon
// rows generated for the gap between them.
std::map<int, Row> ExpectedRows()
{
    std::map<int, Row> rows;
    for (const char* line : kRows) {
        const QStringList f = QString::fromLatin1(line).split(QLatin1Char(' '));
        // A row with only three fields gets an empty text here. That is not "-", so the row still
        // counts as having a default, namely the empty one.
        const QString def = f.size() > 3 ? f[3] : QString();
        // Any scope letter other than "S" is taken as per user. A plus sign in the default is what
        // selects the key format, so a plain number such as "210" is compared as written.
        rows[f[0].toInt()] = {f[1], f[2] == "S" ? SettingScope::Station : SettingScope::User, def != "-",
                              def.contains('+') ? KeyText(def) : def == "-" ? QString() : def};
    }
    for (int n = 0; n < 32; ++n) {
        // The two runs lie back to back: IcoNt0 to IcoNt31 take ids 25 to 56, and IcoFl0 to
        // IcoFl31 take 57 to 88. Their default is present but empty.
        rows[25 + n] = {QStringLiteral("IcoNt%1").arg(n), SettingScope::Icon, true, QString()};
        rows[57 + n] = {QStringLiteral("IcoFl%1").arg(n), SettingScope::Icon, true, QString()};
    }
    return rows;
}

} // namespace

TEST(StationOptionTable, EveryIdHasItsKeyScopeAndDefault)
{
    const std::map<int, Row> expected = ExpectedRows();
    // A repeated id in kRows would overwrite its earlier row and make the map smaller, so this
    // catches duplicates as well as gaps. A new option needs a row above and a new count in both
    // lines.
    ASSERT_EQ(expected.size(), 184u);
    ASSERT_EQ(VxOptionTable().size(), 184u);
    const CVXSetting fresh;
    for (const auto& [id, row] : expected) {
        SCOPED_TRACE(id);
        const SettingOption* option = FindVxOption(id);
        // This has to be an assertion that ends the test, because the pointer is dereferenced
        // right below.
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->value.Key(), row.key);
        EXPECT_EQ(option->value.scope, row.scope);
        EXPECT_EQ(option->value.HasDefault(), row.hasDefault);

        // The fresh object's maps hold exactly the options with a default,
        // each in the map of its scope.
        const QString none = QStringLiteral("<none>");
        const QString station = fresh.GetStationOptionText(id, none);
        const QString userA = fresh.GetUserOptionText(id, kUserA, none);
        const QString userB = fresh.GetUserOptionText(id, kUserB, none);
        const QString icon = fresh.GetIconOptionText(id, none);
        const QString want = row.hasDefault ? row.defaultText : none;
        EXPECT_EQ(station, row.scope == SettingScope::Station ? want : none);
        EXPECT_EQ(userA, row.scope == SettingScope::User ? want : none);
        EXPECT_EQ(userB, userA);
        EXPECT_EQ(icon, row.scope == SettingScope::Icon ? want : none);
    }
}

TEST(StationOptionTable, IdsWithoutAnEntryHaveNone)
{
    // 184 is the first number past the last id, 183.
    for (int id : {-1, 184, 1000})
        EXPECT_EQ(FindVxOption(id), nullptr) << id;
    const CVXSetting fresh;
    // These three are in the table but are marked "-" in kRows, so a fresh object holds no entry
    // for them.
    for (int id : {155, 156, 157}) {
        EXPECT_FALSE(fresh.HasUserOption(id, kUserA));
        EXPECT_FALSE(fresh.HasUserOption(id, kUserB));
    }
    // Without an entry the typed getters hand back the caller's fallback, here true and 7, while
    // the key getter gives an empty text.
    EXPECT_TRUE(fresh.GetUserOptionBool(155, kUserA, true));
    EXPECT_EQ(fresh.GetUserOptionInt(184, kUserB, 7), 7);
    EXPECT_EQ(fresh.GetExitKey(kUserA, 1), "");
}

TEST(StationOptionTable, TypedAccessOfAFreshObject)
{
    const CVXSetting fresh;
    EXPECT_EQ(fresh.GetUserOptionInt(104, kUserB, 0), 400);
    EXPECT_EQ(fresh.GetStationOptionInt(1, 0), 210);
    EXPECT_TRUE(fresh.GetStationOptionBool(18, false));
    EXPECT_TRUE(fresh.IsOrderStatusKeysEnabled(kUserB));
    EXPECT_FALSE(fresh.IsBumpOffKeysEnabled(kUserA));
    for (SettingUserIndex user : kSettingUsers) {
        // The second argument picks the first or second key of a pair. Slot 1 here is KeyDelFcs2,
        // whose "13+0" is stored as "013000".
        EXPECT_EQ(fresh.GetBumpKey(user, 1), "013000");
        EXPECT_EQ(fresh.GetTrainingKey(user, 1), "013032");
        EXPECT_EQ(fresh.GetSummaryKey(user, 0), "162053");
    }
}

TEST(StationOptionTable, SettersChangeOneUserAndStoreDecimalText)
{
    CVXSetting s;
    s.SetUserOptionBool(110, kUserB, true);
    s.SetUserOptionInt(104, kUserA, 250);
    // A negative number has to keep its sign in the stored text.
    s.SetStationOptionInt(12, -2);
    // The setter takes the key first and the slot last, while GetHelpKey takes the user and then
    // the slot.
    s.SetHelpKey("162057", kUserB, 1);
    EXPECT_TRUE(s.IsBumpOffKeysEnabled(kUserB));
    EXPECT_FALSE(s.IsBumpOffKeysEnabled(kUserA));
    EXPECT_EQ(s.GetUserOptionText(110, kUserB, ""), "1");
    EXPECT_EQ(s.GetUserOptionInt(104, kUserA, 0), 250);
    EXPECT_EQ(s.GetUserOptionInt(104, kUserB, 0), 400);
    EXPECT_EQ(s.GetStationOptionText(12, ""), "-2");
    EXPECT_EQ(s.GetHelpKey(kUserB, 7), "162057"); // any non-zero "which" is the second key
    // User A still has the empty default of KHelp1, so the key set for user B did not spread.
    EXPECT_EQ(s.GetHelpKey(kUserA, 1), "");
}
