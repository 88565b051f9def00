/*
 * Holds the built-in settings data for a station and its two users, together with the lookups over
 * it. Two tables carry it: kValues, reached by position through VxValueDescriptor, and the
 * numbered options, reached by id through FindVxOption. The option table starts from the literal
 * rows in kOptions, gains 64 generated icon rows on first use and is then sorted, because the
 * search is a binary one. Two smaller lists hold a chosen set of key options and the built-in
 * panel sizes. Once built, the tables do not change, so callers may keep references and pointers
 * into them.
 */
#include "common/VXSetting.h"

#include "common/TextIds.h"

#include <QByteArray>
#include <algorithm>

namespace {

using K = SettingKind;
// The scope in a row decides where its value lives: CVXSettingValues keeps a User value once per
// user and puts any other scope in the station store. A per-user value marked St by mistake would
// be shared by both users.
constexpr SettingScope St = SettingScope::Station;
constexpr SettingScope U = SettingScope::User;
// Used by the generated icon rows alone; no literal row in kValues or kOptions has this scope.
constexpr SettingScope Ic = SettingScope::Icon;

// A text default taken from the loaded language, else the English text.
constexpr SettingDescriptor LanguageText(const char* key, SettingScope scope, int textId, const char* english)
{
    // The initialisers go by position, so the check and the flag after it must be spelled out for
    // textId to be reached at the end. Rows without a text id stop earlier and take the struct's
    // own defaults for the rest. Both strings are kept as bare pointers, so pass literals and not
    // temporary buffers.
    return {key, K::Text, scope, english, SettingCheck::None, true, textId};
}

// Named values in write order, station values then per-user values. "StnIp"
// and "StnPort" always stay in the station element. Attribute words are
// (background << 8) + foreground.
constexpr VxValueRow kValues[] = {
    {VxValue::StnIp, {"StnIp", K::Text, St, "", SettingCheck::None, false}},
    {VxValue::StnPort, {"StnPort", K::Text, St, "8888", SettingCheck::None, false}},
    {VxValue::UserMode, {"UserMode", K::Number, St, "0"}},
    {VxValue::StnFunc, {"StnFunc", K::Number, St, "0"}},
    {VxValue::AName, LanguageText("AName", St, kTextFirstScreenName, "Screen 1")},
    {VxValue::BName, LanguageText("BName", St, 50404, "Screen 2")},
    {VxValue::AAttr, {"AAttr", K::Attr, St, "55040"}},
    {VxValue::BAttr, {"BAttr", K::Attr, St, "55040"}},
    {VxValue::ASize, {"ASize", K::Number, St, "0"}},
    {VxValue::BSize, {"BSize", K::Number, St, "0"}},
    {VxValue::TtlLft, {"TtlLft", K::Text, St, "Station #"}},
    {VxValue::TtlMid, LanguageText("TtlMid", St, 50400, "Mirvale Tessaro KDS")},
    {VxValue::ScrTtlAttr, {"ScrTtlAttr", K::Attr, St, "11239"}},
    {VxValue::ScrTtlRType, {"ScrTtlRType", K::Number, St, "0"}},
    {VxValue::TtlRight, {"TtlRight", K::Text, St, ""}},
    {VxValue::SBItmSel, LanguageText("SBItmSel", St, 50405, "Press [Menu] & [Enter] for build card.")},
    {VxValue::SBMain, LanguageText("SBMain", St, 50409, "Mirvale, Inc. VX7100 KDS Demo")},
    {VxValue::SBOrdFcs, LanguageText("SBOrdFcs", St, 50406, "Press [Enter] to select item.")},
    {VxValue::SBSwPOS, LanguageText("SBSwPOS", St, 50407, "Press any key to clear the message.")},
    {VxValue::SBSWSum, LanguageText("SBSWSum", St, 50408, "Press [Summary] again to return.")},
    {VxValue::AttrSts, {"AttrSts", K::Attr, St, "60128"}},
    {VxValue::POSCR, {"POSCR", K::Flag, St, "1"}},
    {VxValue::TcktDir, {"TcktDir", K::Number, St, "0"}},
    {VxValue::TcktPrn, {"TcktPrn", K::Number, St, "0"}},
    {VxValue::TckCpy, {"TckCpy", K::Number, St, "1"}},
    {VxValue::TcktTags, {"TcktTags", K::Text, St, ""}},
    {VxValue::HideSTSB, {"HideSTSB", K::Flag, St, "0"}},
    {VxValue::WPrnTct, {"WPrnTct", K::Number, St, "0"}},
    {VxValue::DvmTable, {"DVM", K::Group, St, nullptr}},
    {VxValue::SpltScr, {"SpltScr", K::Number, St, "0"}},
    {VxValue::CapType, {"CapType", K::Number, U, "0"}},
    {VxValue::SwOrdID, {"SwOrdID", K::Flag, U, "1"}},
    {VxValue::IDLn, {"IDLn", K::Number, U, "0"}},
    {VxValue::IDPos, {"IDPos", K::Number, U, "0"}},
    {VxValue::SwTimer, {"SwTimer", K::Flag, U, "1"}},
    {VxValue::TimerLn, {"TimerLn", K::Number, U, "2"}},
    {VxValue::TimerPos, {"TimerPos", K::Number, U, "2"}},
    {VxValue::SwDest, {"SwDest", K::Flag, U, "1"}},
    {VxValue::DestLn, {"DestLn", K::Number, U, "0"}},
    {VxValue::DestPos, {"DestPos", K::Number, U, "2"}},
    {VxValue::SwCapSvr, {"SwCapSvr", K::Flag, U, "0"}},
    {VxValue::SvrLn, {"SvrLn", K::Number, U, "0"}},
    {VxValue::SvrPos, {"SvrPos", K::Number, U, "0"}},
    {VxValue::SwTb, {"SwTb", K::Flag, U, "0"}},
    {VxValue::TbLn, {"TbLn", K::Number, U, "0"}},
    {VxValue::TbPos, {"TbPos", K::Number, U, "0"}},
    {VxValue::SwUrInfo, {"SwUrInfo", K::Flag, U, "0"}},
    {VxValue::UrInfoLn, {"UrInfoLn", K::Number, U, "0"}},
    {VxValue::UrInfoPos, {"UrInfoPos", K::Number, U, "0"}},
    {VxValue::SwType, {"SwType", K::Flag, U, "1"}},
    {VxValue::TypeLn, {"TypeLn", K::Number, U, "0"}},
    {VxValue::TypePos, {"TypePos", K::Number, U, "1"}},
    {VxValue::EnOrdSts, {"EnOrdSts", K::Flag, U, "1"}},
    {VxValue::OrdStsLn, {"OrdStsLn", K::Number, U, "2"}},
    {VxValue::OrdStsPos, {"OrdStsPos", K::Number, U, "0"}},
    {VxValue::ShPTml, {"ShPTml", K::Flag, U, "0"}},
    {VxValue::PTmlLn, {"PTmlLn", K::Number, U, "0"}},
    {VxValue::LctPTml, {"LctPTml", K::Number, U, "0"}},
    {VxValue::AttrCapNor, {"AttrCapNor", K::Attr, U, "60119"}},
    {VxValue::AttrCapFcs, {"AttrCapFcs", K::Attr, U, "1421"}},
    {VxValue::OrdTyAttr, {"OrdTyAttr", K::Attr, U, "60119"}},
    {VxValue::FireOrd, {"FireOrd", K::Attr, U, "8960"}},
    {VxValue::EnRsvDel, {"EnRsvDel", K::Number, U, "0"}},
    {VxValue::AttrDelItem, {"AttrDelItem", K::Attr, U, "61034"}},
    {VxValue::SwAddOn, {"SwAddOn", K::Flag, U, "1"}},
    {VxValue::AttrAddon, {"AttrAddon", K::Attr, U, "29"}},
    {VxValue::MaxBckupDel, {"MaxBckupDel", K::Number, U, "10"}},
    {VxValue::EnOrdFter, {"EnOrdFter", K::Flag, U, "1"}},
    {VxValue::AttrOrdFter, {"AttrOrdFter", K::Attr, U, "215"}},
    {VxValue::ConItem, {"ConItem", K::Flag, U, "1"}},
    {VxValue::AttrDefItem, {"AttrDefItem", K::Attr, U, "215"}},
    {VxValue::AttrDefCond, {"AttrDefCond", K::Attr, U, "70"}},
    {VxValue::SumWin, {"SumWin", K::Number, U, "1"}},
    {VxValue::SumType, {"SumType", K::Number, U, "1"}},
    {VxValue::SumItmC, {"SumItmC", K::Number, U, "0"}},
    {VxValue::AttrWLst, {"AttrWLst", K::Attr, U, "54857"}},
    {VxValue::WListPos, {"WListPos", K::Number, U, "0"}},
    {VxValue::AttrCont, {"AttrCont", K::Attr, U, "215"}},
    {VxValue::ExpImMt, {"ExpImMt", K::Flag, U, "1"}},
    {VxValue::ExpImCr, {"ExpImCr", K::Flag, U, "0"}},
    {VxValue::ExpFshChr, {"ExpFshChr", K::Text, U, "*"}},
    {VxValue::CfmUnp, {"CfmUnp", K::Flag, U, "1"}},
    {VxValue::BmpImMt, {"BmpImMt", K::Flag, U, "1"}},
    {VxValue::BmpImCr, {"BmpImCr", K::Flag, U, "0"}},
    {VxValue::BmpItmAttr, {"BmpItmAttr", K::Attr, U, "60906"}},
    {VxValue::BmpItmChr, {"BmpItmChr", K::Text, U, "#"}},
    {VxValue::CfmBmpItm, {"CfmBmpItm", K::Flag, U, "1"}},
    {VxValue::ScrFtrUrIf, {"ScrFtrUrIf", K::Attr, U, "54861"}},
    {VxValue::OrderSwFmt, {"OrderSwFmt", K::Number, U, "13"}},
    {VxValue::EnSwFmt, {"EnSwFmt", K::Text, U, "13"}},
    {VxValue::TblLnType, {"TblLnType", K::Number, U, "0"}},
    {VxValue::TblLnChar, {"TblLnChar", K::Number, U, "0"}},
    {VxValue::EnSwPnlNum, {"EnSwPnlNum", K::Flag, U, "1"}},
    {VxValue::AttrPnlNum, {"AttrPnlNum", K::Attr, U, "55045"}},
    {VxValue::EnSwTbLn, {"EnSwTbLn", K::Flag, U, "0"}},
    {VxValue::AttrTblLn, {"AttrTblLn", K::Attr, U, "215"}},
    {VxValue::AttrDefPnl, {"AttrDefPnl", K::Attr, U, "215"}},
    {VxValue::AttrDefScr, {"AttrDefScr", K::Attr, U, "54784"}},
    {VxValue::SumLnTy, {"SumLnTy", K::Number, U, "0"}},
    {VxValue::SumCols, {"SumCols", K::Number, U, "2"}},
    {VxValue::SumBrChr, {"SumBrChr", K::Number, U, "42"}},
    {VxValue::SumWAttr, {"SumWAttr", K::Attr, U, "210"}},
    {VxValue::SumTAttr, {"SumTAttr", K::Attr, U, "215"}},
    {VxValue::AttrSysInfo, {"AttrSysInfo", K::Attr, U, "54817"}},
    {VxValue::ContPos, {"ContPos", K::Number, U, "2"}},
    {VxValue::FcsItmMed, {"FcsItmMed", K::Number, U, "1"}},
    {VxValue::FcsItmAttr, {"FcsItmAttr", K::Attr, U, "15"}},
    {VxValue::FcsItmChar, {"FcsItmChar", K::Text, U, ">"}},
    {VxValue::CrdTmout, {"CrdTmout", K::Number, U, "60"}},
    {VxValue::BpRush, {"BpRush", K::Flag, U, "0"}},
    {VxValue::KeyLgd, {"KeyLgd", K::Number, U, "0"}},
    {VxValue::LnDown, {"LnDown", K::Flag, U, "0"}},
    {VxValue::OrdStsAttr, {"OrdStsAttr", K::Attr, U, "60119"}},
    {VxValue::BmpOff, {"BmpOff", K::Number, U, "0"}},
    {VxValue::DelMStr, LanguageText("DelMStr", U, 50402, "QTY Modified")},
    {VxValue::VodQtCC, {"VodQtCC", K::Flag, U, "0"}},
    {VxValue::VodQtMs, {"VodQtMs", K::Flag, U, "0"}},
    {VxValue::VodQtMsA, {"VodQtMsA", K::Attr, U, "224"}},
    {VxValue::VodEdCC, {"VodEdCC", K::Flag, U, "0"}},
    {VxValue::VodEdAtr, {"VodEdAtr", K::Attr, U, "224"}},
    {VxValue::VodEdChA, {"VodEdChA", K::Flag, U, "0"}},
    {VxValue::VodEdLAtr, {"VodEdLAtr", K::Attr, U, "224"}},
    {VxValue::VodEdQtD, {"VodEdQtD", K::Number, U, "0"}},
    {VxValue::PSumSW, {"PSumSW", K::Flag, U, "0"}},
    {VxValue::PSumCt, {"PSumCt", K::Number, U, "0"}},
    {VxValue::SmSrtBy, {"SmSrtBy", K::Number, U, "0"}},
    {VxValue::SmSrtIn, {"SmSrtIn", K::Number, U, "0"}},
    {VxValue::ExpFBIC, {"ExpFBIC", K::Text, U, "."}},
    {VxValue::ChgQtyAttr, {"ChgQtyAttr", K::Attr, U, "1495"}},
    {VxValue::ChgZeroQty, {"ChgZeroQty", K::Attr, U, "8960"}},
    {VxValue::UnpaidChged, {"UnpaidChged", K::Attr, U, "53760"}},
    {VxValue::EnStsEvt, {"EnStsEvt", K::Flag, U, "0"}},
    {VxValue::FOrBlk, {"FOrBlk", K::Flag, U, "0"}},
    {VxValue::EnImQtyEvt, {"EnImQtyEvt", K::Flag, U, "0"}},
    {VxValue::OrdStsClrSh, {"OrdStsClrSh", K::Number, U, "0"}},
    {VxValue::ImEvClr, {"ImEvClr", K::Number, U, "0"}},
};
// VxValueDescriptor indexes kValues by the enum without a bounds check, so there must be a row for
// every VxValue before Count. A value added to the enum alone stops the build here. Defaults are
// written as text whatever the kind; numbers and flags are parsed from it on reading. To read an
// attribute word, divide by 256: AttrCapFcs, 1421, is 5 * 256 + 141, so background 5 and
// foreground 141, while AttrAddon, 29, has background 0 and foreground 29.
static_assert(std::size(kValues) == static_cast<std::size_t>(VxValue::Count));
// The right number of rows is not enough. With two rows swapped the count would still fit, yet
// each of the two values would get the other's key, kind, scope and default. When a row moves,
// move its name in VxValue with it.
static_assert(RowsInEnumOrder(kValues));

// Key defaults are the two key codes, each "%03d", run together.
const std::vector<SettingOption> kOptions = {
    // Parked orders
    {kOptionPOCP, {"POCP", K::Flag, St, "1"}},
    {kOptionPOWA, {"POWA", K::Number, St, "210"}},
    {kOptionPOPKEN, {"POPKEN", K::Flag, U, "1"}},
    {kOptionPOPK0, {"POPK0", K::Key, U, "050000"}},
    {kOptionPOPK1, {"POPK1", K::Key, U, ""}},
    {kOptionPOPCWKEN, {"POPCWKEN", K::Flag, U, "1"}},
    {kOptionPOCWK0, {"POCWK0", K::Key, U, "162032"}},
    {kOptionPOCWK1, {"POCWK1", K::Key, U, ""}},
    {kOptionPOWPDEN, {"POWPDEN", K::Flag, U, "1"}},
    {kOptionPOWPU, {"POWPU", K::Key, U, "162000"}},
    {kOptionPOWPUEN, {"POWPUEN", K::Flag, U, "1"}},
    {kOptionPOWPD, {"POWPD", K::Key, U, "013000"}},
    // Station devices and display
    {kOptionBpPtch, {"BpPtch", K::Number, St, "3"}},
    {kOptionChkPrn, {"ChkPrn", K::Flag, St, "0"}},
    {kOptionCDPG, {"CDPG", K::Number, St, "0"}},
    {kOptionDevTyp, {"DevTyp", K::Number, St, "0"}},
    {kOptionEnRtVd, {"EnRtVd", K::Number, St, "0"}},
    {kOptionEnTchScr, {"EnTchScr", K::Number, St, "0"}},
    {kOptionEnSmTs, {"EnSmTs", K::Number, St, "1"}},
    {kOptionAutoBmpMins, {"AutoBmpMins", K::Number, U, "60"}},
    {kOptionEnAutoBmp, {"EnAutoBmp", K::Flag, U, "0"}},
    {kOptionBckupDelOrd, {"BckupDelOrd", K::Flag, U, "1"}},
    {kOptionBpOrd, {"BpOrd", K::Flag, U, "1"}},
    {kOptionBpDur, {"BpDur", K::Number, U, "1"}},
    {kOptionBpPOS, {"BpPOS", K::Flag, U, "1"}},
    // 25..88: icon options, generated below
    {kOptionOdIcoEn, {"OdIcoEn", K::Flag, U, "1"}},
    {kOptionOdIcoLn, {"OdIcoLn", K::Number, U, "0"}},
    {kOptionOdIcoPos, {"OdIcoPos", K::Number, U, "0"}},
    // Order time and alerts
    {kOptionAvgTmSts, {"AvgTmSts", K::Flag, St, "0"}},
    {kOptionAttrAlt1, {"AttrAlt1", K::Attr, U, "23"}},
    {kOptionTmAlt1, {"TmAlt1", K::Number, U, "2"}},
    {kOptionAttrAlt2, {"AttrAlt2", K::Attr, U, "32"}},
    {kOptionTmAlt2, {"TmAlt2", K::Number, U, "4"}},
    {kOptionAttrAlt3, {"AttrAlt3", K::Attr, U, "35"}},
    {kOptionTmAlt3, {"TmAlt3", K::Number, U, "6"}},
    {kOptionTmShM, {"TmShM", K::Number, U, "1"}},
    // Tickets and other options
    {kOptionTcktOvl, {"TcktOvl", K::Flag, St, "1"}},
    {kOptionTcktSBld, {"TcktSBld", K::Flag, St, "0"}},
    {kOptionTcktPWC, {"TcktPWC", K::Flag, St, "0"}},
    {kOptionEnDblClk, {"EnDblClk", K::Flag, U, "0"}},
    {kOptionDblClkSpd, {"DblClkSpd", K::Number, U, "400"}},
    {kOptionBtmPelN, {"BtmPelN", K::Flag, U, "1"}},
    {kOptionExpFshAtr, {"ExpFshAtr", K::Attr, U, "31"}},
    {kOptionEnAtBpPo, {"EnAtBpPo", K::Flag, U, "0"}},
    {kOptionAtBpPoMins, {"AtBpPoMins", K::Number, U, "60"}},
    {kOptionAtBpRes, {"AtBpRes", K::Flag, U, "0"}},
    {kOptionEnDel, {"EnDel", K::Flag, U, "0"}},
    {kOptionEnStatus, {"EnStatus", K::Flag, U, "1"}},
    // Key assignments: enable flag, then its keys
    {kOptionEnRefh, {"EnRefh", K::Flag, U, "0"}},
    {kOptionKeyRefh, {"KeyRefh", K::Key, U, ""}},
    {kOptionEnDelFcs, {"EnDelFcs", K::Flag, U, "1"}},
    {kOptionKeyDelFcs1, {"KeyDelFcs1", K::Key, U, "162048"}},
    {kOptionKeyDelFcs2, {"KeyDelFcs2", K::Key, U, "013000"}},
    {kOptionEnRstOrder, {"EnRstOrder", K::Flag, U, "1"}},
    {kOptionKeyRst1, {"KeyRst1", K::Key, U, "162050"}},
    {kOptionKeyRst2, {"KeyRst2", K::Key, U, "162000"}},
    {kOptionEnDelFcsItm, {"EnDelFcsItm", K::Flag, U, "1"}},
    {kOptionKeyDelItmFcs1, {"KeyDelItmFcs1", K::Key, U, "162048"}},
    {kOptionKeyDelItmFcs2, {"KeyDelItmFcs2", K::Key, U, "013000"}},
    {kOptionEnFirst, {"EnFirst", K::Flag, U, "0"}},
    {kOptionKeyFirst, {"KeyFirst", K::Key, U, ""}},
    {kOptionEnLast, {"EnLast", K::Flag, U, "0"}},
    {kOptionKeyLast, {"KeyLast", K::Key, U, ""}},
    {kOptionEnNext, {"EnNext", K::Flag, U, "1"}},
    {kOptionKeyNext1, {"KeyNext1", K::Key, U, "162054"}},
    {kOptionKeyNext2, {"KeyNext2", K::Key, U, "039000"}},
    {kOptionEnPrev, {"EnPrev", K::Flag, U, "1"}},
    {kOptionKeyPrev1, {"KeyPrev1", K::Key, U, "162055"}},
    {kOptionKeyPrev2, {"KeyPrev2", K::Key, U, "037000"}},
    {kOptionCfmYes, {"CfmYes", K::Key, U, "049000"}},
    {kOptionCfmNo, {"CfmNo", K::Key, U, "048000"}},
    {kOptionEnPgDn, {"EnPgDn", K::Flag, U, "0"}},
    {kOptionKeyPgDn, {"KeyPgDn", K::Key, U, ""}},
    {kOptionEnPgUp, {"EnPgUp", K::Flag, U, "0"}},
    {kOptionKeyPgUP, {"KeyPgUP", K::Key, U, ""}},
    {kOptionEnTrsf, {"EnTrsf", K::Flag, U, "0"}},
    {kOptionKeyTrsf, {"KeyTrsf", K::Key, U, ""}},
    {kOptionEnChgFmt, {"EnChgFmt", K::Flag, U, "1"}},
    {kOptionChgFmtK1, {"ChgFmtK1", K::Key, U, "162051"}},
    {kOptionChgFmtK2, {"ChgFmtK2", K::Key, U, "032000"}},
    {kOptionEnItmNxt, {"EnItmNxt", K::Flag, U, "1"}},
    {kOptionKeyItmNxt1, {"KeyItmNxt1", K::Key, U, "162056"}},
    {kOptionKeyItmNxt2, {"KeyItmNxt2", K::Key, U, "040000"}},
    {kOptionEnItmPrv, {"EnItmPrv", K::Flag, U, "0"}},
    {kOptionKeyItmPrv1, {"KeyItmPrv1", K::Key, U, ""}},
    {kOptionKeyItmPrv2, {"KeyItmPrv2", K::Key, U, ""}},
    {kOptionEStsDlg, {"EStsDlg", K::Flag, U, "0"}},
    {kOptionKStsDlg, {"KStsDlg", K::Key, U, ""}},
    {kOptionEnHlp, {"EnHlp", K::Flag, U, "1"}},
    {kOptionKHelp0, {"KHelp0", K::Key, U, "162049"}},
    {kOptionKHelp1, {"KHelp1", K::Key, U, ""}},
    // The exit keys have no built-in default: no entry until stored.
    {kOptionEnExit, {"EnExit", K::Flag, U, nullptr}},
    {kOptionKExit0, {"KExit0", K::Key, U, nullptr}},
    {kOptionKExit1, {"KExit1", K::Key, U, nullptr}},
    {kOptionEnSum, {"EnSum", K::Flag, U, "1"}},
    {kOptionKeySum1, {"KeySum1", K::Key, U, "162053"}},
    {kOptionKeySum2, {"KeySum2", K::Key, U, "189000"}},
    {kOptionEnSumPD, {"EnSumPD", K::Flag, U, "0"}},
    {kOptionSumPgDn, {"SumPgDn", K::Key, U, ""}},
    {kOptionEnSumPU, {"EnSumPU", K::Flag, U, "0"}},
    {kOptionSumPgUp, {"SumPgUp", K::Key, U, ""}},
    {kOptionEnSwCd, {"EnSwCd", K::Flag, U, "1"}},
    {kOptionKeySwCd1, {"KeySwCd1", K::Key, U, "162052"}},
    {kOptionKeySwCd2, {"KeySwCd2", K::Key, U, "013032"}},
    {kOptionEnPicNxt, {"EnPicNxt", K::Flag, U, "1"}},
    {kOptionKeyPicNxt, {"KeyPicNxt", K::Key, U, "040000"}},
    {kOptionEnPicPrv, {"EnPicPrv", K::Flag, U, "0"}},
    {kOptionKeyPicPrv, {"KeyPicPrv", K::Key, U, ""}},
    {kOptionMUFKEn, {"MUFKEn", K::Flag, U, "0"}},
    {kOptionMUFKSet1, {"MUFKSet1", K::Key, U, ""}},
    {kOptionMUFKSet2, {"MUFKSet2", K::Key, U, ""}},
    // Sorting and the rest
    {kOptionSortMode, {"SortMode", K::Number, U, "0"}},
    {kOptionSortBy, {"SortBy", K::Number, U, "0"}},
    {kOptionSortDesc, {"SortDesc", K::Number, U, "1"}},
    {kOptionStByEn, {"StByEn", K::Flag, U, "0"}},
    {kOptionStByKey1, {"StByKey1", K::Key, U, ""}},
    {kOptionStByKey2, {"StByKey2", K::Key, U, ""}},
    {kOptionPrnMdOrd, {"PrnMdOrd", K::Flag, St, "0"}},
    {kOptionPrnWhOrd, {"PrnWhOrd", K::Number, St, "0"}},
    {kOptionMRushTop, {"MRushTop", K::Flag, U, "0"}},
};

// Icons are numbered 0 to 31 and have a note row and a file row each. That makes 64 rows, which
// matches the ids 25 to 88 left out of kOptions (88 - 25 + 1 = 64). Raising the count needs free
// ids for the extra rows, since FindVxOption expects one row per id.
constexpr int kIconCount = 32;

// Icon keys are generated; their texts must outlive the table.
std::vector<SettingOption> BuildOptionTable()
{
    // A descriptor holds its key as a plain character pointer, so the generated names need an
    // owner that lasts as long as the table. With a local vector the icon rows would point to
    // freed memory once the function returned. The list is not cleared on entry, so the function
    // must run only once; the static table in VxOptionTable sees to that.
    static std::vector<QByteArray> iconKeys;
    // Works on a copy, so kOptions keeps its grouping by subject. kOptions is filled while the
    // globals of this file are initialised, so the option table must not be requested from a
    // global initialiser in another file, which may run earlier.
    std::vector<SettingOption> table = kOptions;
    // Room for both names of each icon, 2 * 32 = 64, so the pushes below do not reallocate.
    iconKeys.reserve(2 * kIconCount);
    for (int n = 0; n < kIconCount; ++n) {
        // The two names of icon n sit next to each other, the note at 2 * n and the file at 2 * n
        // + 1. For n = 3 these are "IcoNt3" at index 6 and "IcoFl3" at index 7.
        iconKeys.push_back("IcoNt" + QByteArray::number(n));
        iconKeys.push_back("IcoFl" + QByteArray::number(n));
    }
    // The pointers are taken in a second loop, when all names are in place. From here on the names
    // must not be changed: writing to a QByteArray can give it a new buffer and leave the row with
    // the old pointer.
    for (int n = 0; n < kIconCount; ++n) {
        // Notes and files are counted from separate first ids, although their names alternate in
        // iconKeys. For n = 3 the note row gets id kOptionFirstIconNote + 3 and the key at index
        // 6.
        table.push_back({kOptionFirstIconNote + n, {iconKeys[2 * n].constData(), K::Text, Ic, ""}});
        table.push_back({kOptionFirstIconFile + n, {iconKeys[2 * n + 1].constData(), K::Text, Ic, ""}});
    }
    // The literal rows are grouped by subject and the icon rows were added at the end, so the id
    // order needed by the binary search is made here. Equal ids would not be reported: their order
    // after the sort is unspecified and the search would find only the first of them. Use each id
    // once.
    std::sort(table.begin(), table.end(),
              [](const SettingOption& a, const SettingOption& b) { return a.id < b.id; });
    return table;
}

} // namespace

// No search is needed: the enum value is the row number, so StnIp reads row 0 and UserMode row 2.
// The reference points into a constant table and stays valid for the whole run.
const SettingDescriptor& VxValueDescriptor(VxValue value)
{
    return kValues[static_cast<std::size_t>(value)].value;
}

// Gives the rows in rising id order, icon rows included. Code that walks the options sees that
// order and not the grouping of kOptions.
const std::vector<SettingOption>& VxOptionTable()
{
    // Built on the first call. C++ runs the initialiser of a local static once, even when several
    // threads arrive together, so iconKeys is filled a single time and the rows keep their
    // addresses.
    static const std::vector<SettingOption> table = BuildOptionTable();
    return table;
}

// Returns the row with this id, or null when no row has it, so test the result before use. The
// pointer refers to a row of the shared table: it must not be deleted and stays valid while the
// program runs.
const SettingOption* FindVxOption(int id)
{
    const std::vector<SettingOption>& table = VxOptionTable();
    // Stops at the first row whose id is not below the one sought. For an id that falls in a gap
    // this is the next higher row, and for an id above the last one it is end().
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const SettingOption& row, int key) { return row.id < key; });
    // Both of those cases count as not found. The test for end() must come first, because end()
    // cannot be dereferenced.
    return it != table.end() && it->id == id ? &*it : nullptr;
}

// A list kept by hand, smaller than the full set of K::Key rows: KeyPgDn, KeyPgUP, KeyTrsf,
// MUFKSet1, MUFKSet2, StByKey1, StByKey2 and the keys of the parked orders group are not in it. A
// new key option does not join it by itself, so decide for each one whether it belongs here. The
// enable flags that go with the keys are not listed either.
const std::vector<int>& VxKeyOptionsClearedWithoutDefaults()
{
    // The ids follow the order of the key rows in kOptions, which helps when comparing the two.
    static const std::vector<int> ids = {
        kOptionKeyRefh, kOptionKeyDelFcs1, kOptionKeyDelFcs2, kOptionKeyRst1, kOptionKeyRst2,
        kOptionKeyDelItmFcs1, kOptionKeyDelItmFcs2, kOptionKeyFirst, kOptionKeyLast, kOptionKeyNext1,
        kOptionKeyNext2, kOptionKeyPrev1, kOptionKeyPrev2, kOptionCfmYes, kOptionCfmNo, kOptionChgFmtK1,
        kOptionChgFmtK2, kOptionKeyItmNxt1, kOptionKeyItmNxt2, kOptionKeyItmPrv1, kOptionKeyItmPrv2,
        kOptionKStsDlg, kOptionKHelp0, kOptionKHelp1, kOptionKExit0, kOptionKExit1, kOptionKeySum1,
        kOptionKeySum2, kOptionSumPgDn, kOptionSumPgUp, kOptionKeySwCd1, kOptionKeySwCd2, kOptionKeyPicNxt,
        kOptionKeyPicPrv
    };
    return ids;
}

// The panel format ids come in four groups of six with gaps between them, so an id is not an
// index: id 13 is at index 9. The groups are not alike either. Ids 3 and 4 start with 1 and 2,
// where 13, 23 and 53 start with 2 and 14, 24 and 54 with 3, so the value cannot be worked out
// from the last digit.
const std::array<DvmRow, kDvmCount>& DvmBuiltIns()
{
    // Each id may appear once, because CVXSettingValues searches by id and stops at the first
    // match. It copies row i to entry i, so the order here is also the index order of GetDvmEntry.
    static constexpr std::array<DvmRow, kDvmCount> rows = {{
        {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3},
        {10, 0}, {11, 0}, {12, 1}, {13, 2}, {14, 3}, {15, 3},
        {20, 0}, {21, 0}, {22, 1}, {23, 2}, {24, 3}, {25, 3},
        {50, 0}, {51, 0}, {52, 1}, {53, 2}, {54, 3}, {55, 3},
    }};
    return rows;
}
