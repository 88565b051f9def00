/*
 * Fills a caller's CVXSetting with chosen values for users A and B, one function for each of the
 * order, screen, summary and bumping pages. Each of these keeps its rows in static tables, hands
 * them to WriteUserFixture, and, where a page has texts, sets those directly because the tables
 * carry integers alone. The functions keep no shared state and can run in any order. A test that
 * wants to see what a save changed has to run them before it takes its first snapshot, or the
 * fixture values themselves would count as changes.
 */
#pragma once

#include "common/VXSetting.h"

#include <vector>

// Fixture values for both users: named values and option-table entries.
struct UserFixtureValue {
    // Selects the value to write; a goes to user A and b to user B. Colours and characters are
    // passed as integers too, so 'x' is stored as its character code 120.
    VxValue key;
    int a;
    int b;
};
// Same layout for settings that are addressed by a plain number instead of a VxValue. The number
// has to lie below kSettingOptionCount for SnapshotUserValues to read it back.
struct UserFixtureOption {
    int option;
    int a;
    int b;
};

// Writes each row once per user. An empty list just skips its loop, and if a key stands in two
// rows the later row wins.
inline void WriteUserFixture(CVXSetting& setting, const std::vector<UserFixtureValue>& values,
                             const std::vector<UserFixtureOption>& options)
{
    for (const UserFixtureValue& v : values) {
        setting.SetInt(v.key, v.a, SettingUserIndex::A);
        setting.SetInt(v.key, v.b, SettingUserIndex::B);
    }
    // The argument order differs from SetInt above: here the user comes before the value. Row {23,
    // 5, 7} gives option 23 the value 5 for user A and 7 for user B.
    for (const UserFixtureOption& o : options) {
        setting.SetUserOptionInt(o.option, SettingUserIndex::A, o.a);
        setting.SetUserOptionInt(o.option, SettingUserIndex::B, o.b);
    }
}

// Values other than the built-in ones for every key of each per-user page,
// for users A and B.
inline void WriteOrderPageFixture(CVXSetting& setting)
{
    // Not one built-in value; user A in two-line mode, user B in single-line
    // mode with the timer on a line that mode does not have.
    static const std::vector<UserFixtureValue> kValues = {
        {VxValue::CapType, 1, 0},        {VxValue::SwOrdID, 0, 0},        {VxValue::IDLn, 1, 2},
        {VxValue::IDPos, 2, 1},          {VxValue::SwDest, 0, 0},         {VxValue::DestLn, 2, 2},
        {VxValue::DestPos, 1, 0},        {VxValue::SwCapSvr, 1, 1},       {VxValue::SvrLn, 1, 2},
        {VxValue::SvrPos, 1, 2},         {VxValue::SwUrInfo, 1, 1},       {VxValue::UrInfoLn, 2, 2},
        {VxValue::UrInfoPos, 2, 1},      {VxValue::SwTb, 1, 1},           {VxValue::TbLn, 1, 2},
        {VxValue::TbPos, 2, 2},          {VxValue::ShPTml, 1, 1},         {VxValue::PTmlLn, 1, 2},
        {VxValue::LctPTml, 1, 1},        {VxValue::EnOrdSts, 0, 0},       {VxValue::OrdStsLn, 1, 0},
        {VxValue::OrdStsPos, 1, 2},      {VxValue::SwTimer, 0, 0},        {VxValue::TimerLn, 1, 1},
        {VxValue::TimerPos, 1, 0},       {VxValue::SwType, 0, 0},         {VxValue::TypeLn, 2, 2},
        {VxValue::TypePos, 2, 0},        {VxValue::AttrCapNor, 0x1122, 0x1324},
        {VxValue::AttrCapFcs, 0x3344, 0x3546}, {VxValue::OrdStsAttr, 0x1155, 0x1357},
        {VxValue::OrdTyAttr, 0x6699, 0x689A},  {VxValue::FireOrd, 0x2424, 0x2626},
        {VxValue::AttrAddon, 0x0A0B, 0x0C0D},  {VxValue::MaxBckupDel, 25, 30},
        {VxValue::EnOrdFter, 0, 0},      {VxValue::AttrOrdFter, 0x6677, 0x6879},
        {VxValue::ConItem, 0, 0},        {VxValue::AttrDefItem, 0x0102, 0x0304},
        {VxValue::AttrDefCond, 0x0304, 0x0506}, {VxValue::FcsItmMed, 0, 0},
        {VxValue::FcsItmAttr, 0x0506, 0x0708},  {VxValue::BpRush, 1, 1},
        {VxValue::EnStsEvt, 1, 1},       {VxValue::UnpaidChged, 0x0708, 0x090A},
        {VxValue::OrdStsClrSh, 3, 2},    {VxValue::FOrBlk, 1, 1},         {VxValue::SwAddOn, 0, 0},
    };
    static const std::vector<UserFixtureOption> kOptions = {
        {21, 0, 0},  {22, 0, 0},  {23, 5, 7},  {89, 0, 0},  {90, 1, 2},  {91, 2, 1},  {93, 0x1717, 0x1818},
        {94, 12, 13}, {95, 0x2020, 0x2121}, {96, 15, 16}, {97, 0x2323, 0x2424}, {98, 20, 21}, {99, 3, 2},
    };
    WriteUserFixture(setting, kValues, kOptions);
    // The text has one character for user A and two for user B, so a mix-up of the users or a cut
    // to one character shows in a comparison.
    setting.SetText(VxValue::FcsItmChar, "@", SettingUserIndex::A);
    setting.SetText(VxValue::FcsItmChar, "<<", SettingUserIndex::B);
}

// Besides the per-user rows this writes the title, whose setters take no user: there is one title
// for the whole setting.
inline void WriteScreenPageFixture(CVXSetting& setting)
{
    static const std::vector<UserFixtureValue> kValues = {
        {VxValue::EnSwPnlNum, 0, 0},      {VxValue::AttrPnlNum, 0x0102, 0x0203}, {VxValue::EnSwTbLn, 1, 1},
        {VxValue::AttrTblLn, 0x0304, 0x0405},  {VxValue::TblLnType, 2, 1},      {VxValue::TblLnChar, 'x', '+'},
        {VxValue::LnDown, 1, 1},          {VxValue::AttrDefPnl, 0x0506, 0x0607}, {VxValue::AttrDefScr, 0x0708, 0x0809},
        {VxValue::ContPos, 3, 1},         {VxValue::WListPos, 2, 1},       {VxValue::AttrWLst, 0x0A0B, 0x0B0C},
        {VxValue::AttrSysInfo, 0x0C0D, 0x0D0E}, {VxValue::ScrFtrUrIf, 0x0E0F, 0x0F10},
        {VxValue::OrderSwFmt, 22, 55},    {VxValue::CrdTmout, 45, 90},
    };
    static const std::vector<UserFixtureOption> kOptions = {
        {105, 0, 0}, {24, 0, 0}, {175, 1, 0}, {176, 2, 1}, {177, 0, 0}, {183, 1, 1},
    };
    WriteUserFixture(setting, kValues, kOptions);
    // Stored as text because leading zeros and length matter to a comparison: as an integer,
    // "0005" would come back as 5.
    setting.SetText(VxValue::EnSwFmt, "012252", SettingUserIndex::A);
    setting.SetText(VxValue::EnSwFmt, "0005", SettingUserIndex::B);
    setting.SetTitleLeft("Grill");
    setting.SetTitleMiddle("Kitchen");
    setting.SetTitleRightType(1);
    setting.SetTitleRight("Late shift");
    setting.SetTitleAttr(0x1234);
}

// SumCols is the row to watch: after a confirmation without edits the sheet test expects user A's
// 3 to come back as 2 and user B's 0 as 1, while the other rows stay as written.
inline void WriteSummaryPageFixture(CVXSetting& setting)
{
    // Both users hold column counts the list cannot show as they stand.
    static const std::vector<UserFixtureValue> kValues = {
        {VxValue::SumWAttr, 0x0102, 0x0304}, {VxValue::SumTAttr, 0x0506, 0x0708}, {VxValue::SumCols, 3, 0},
        {VxValue::SumLnTy, 2, 1},            {VxValue::SumBrChr, '=', '-'},      {VxValue::PSumSW, 1, 1},
        {VxValue::PSumCt, 3, 8},             {VxValue::SumWin, 0, 0},            {VxValue::SumType, 0, 0},
        {VxValue::SumItmC, 1, 1},            {VxValue::SmSrtBy, 1, 1},           {VxValue::SmSrtIn, 1, 1},
    };
    // This page has no numbered options, so the second list is empty.
    WriteUserFixture(setting, kValues, {});
}

inline void WriteBumpingPageFixture(CVXSetting& setting)
{
    static const std::vector<UserFixtureValue> kValues = {
        {VxValue::BmpOff, 1, 1},        {VxValue::CfmUnp, 0, 0},          {VxValue::CfmBmpItm, 0, 0},
        {VxValue::EnRsvDel, 1, 1},      {VxValue::VodQtCC, 1, 1},         {VxValue::AttrDelItem, 0x0102, 0x0203},
        {VxValue::VodQtMs, 1, 1},       {VxValue::VodQtMsA, 0x0304, 0x0405}, {VxValue::VodEdCC, 1, 1},
        {VxValue::VodEdAtr, 0x0506, 0x0607}, {VxValue::VodEdChA, 1, 1},   {VxValue::VodEdLAtr, 0x0708, 0x0809},
        {VxValue::VodEdQtD, 1, 1},      {VxValue::ExpImMt, 0, 0},         {VxValue::ExpImCr, 1, 1},
        {VxValue::BmpImMt, 0, 0},       {VxValue::BmpImCr, 1, 1},         {VxValue::BmpItmAttr, 0x0A0B, 0x0B0C},
        {VxValue::EnImQtyEvt, 1, 1},    {VxValue::ChgQtyAttr, 0x0C0D, 0x0D0E}, {VxValue::ImEvClr, 3, 2},
        {VxValue::ChgZeroQty, 0x1E1F, 0x2F20},
    };
    static const std::vector<UserFixtureOption> kOptions = {{106, 0x1011, 0x1112}, {20, 1, 1}, {19, 15, 25}, {107, 1, 1}, {108, 30, 45}, {109, 1, 1}};
    WriteUserFixture(setting, kValues, kOptions);
    // These four texts are the same for both users, so one loop sets them; the order and screen
    // pages give each user a different text and need separate calls.
    for (SettingUserIndex user : {SettingUserIndex::A, SettingUserIndex::B}) {
        setting.SetText(VxValue::DelMStr, "Changed", user);
        setting.SetText(VxValue::ExpFshChr, "+", user);
        setting.SetText(VxValue::ExpFBIC, "!", user);
        setting.SetText(VxValue::BmpItmChr, "%", user);
    }
}
