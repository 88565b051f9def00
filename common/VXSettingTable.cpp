#include "common/VXSetting.h"

#include <QByteArray>
#include <algorithm>

namespace {

using K = SettingKind;
constexpr SettingScope St = SettingScope::Station;
constexpr SettingScope U = SettingScope::User;
constexpr SettingScope Ic = SettingScope::Icon;

// A text default taken from the loaded language, else the English text.
constexpr SettingDescriptor LanguageText(const char* key, SettingScope scope, int textId, const char* english)
{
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
    {VxValue::AName, LanguageText("AName", St, 50403, "Screen 1")},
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
static_assert(std::size(kValues) == static_cast<std::size_t>(VxValue::Count));
static_assert(RowsInEnumOrder(kValues));

// Key defaults are the two key codes, each "%03d", run together.
const std::vector<SettingOption> kOptions = {
    // Parked orders
    {0, {"POCP", K::Flag, St, "1"}},
    {1, {"POWA", K::Number, St, "210"}},
    {2, {"POPKEN", K::Flag, U, "1"}},
    {3, {"POPK0", K::Key, U, "050000"}},
    {4, {"POPK1", K::Key, U, ""}},
    {5, {"POPCWKEN", K::Flag, U, "1"}},
    {6, {"POCWK0", K::Key, U, "162032"}},
    {7, {"POCWK1", K::Key, U, ""}},
    {8, {"POWPDEN", K::Flag, U, "1"}},
    {9, {"POWPU", K::Key, U, "162000"}},
    {10, {"POWPUEN", K::Flag, U, "1"}},
    {11, {"POWPD", K::Key, U, "013000"}},
    // Station devices and display
    {12, {"BpPtch", K::Number, St, "3"}},
    {13, {"ChkPrn", K::Flag, St, "0"}},
    {14, {"CDPG", K::Number, St, "0"}},
    {15, {"DevTyp", K::Number, St, "0"}},
    {16, {"EnRtVd", K::Number, St, "0"}},
    {17, {"EnTchScr", K::Number, St, "0"}},
    {18, {"EnSmTs", K::Number, St, "1"}},
    {19, {"AutoBmpMins", K::Number, U, "60"}},
    {20, {"EnAutoBmp", K::Flag, U, "0"}},
    {21, {"BckupDelOrd", K::Flag, U, "1"}},
    {22, {"BpOrd", K::Flag, U, "1"}},
    {23, {"BpDur", K::Number, U, "1"}},
    {24, {"BpPOS", K::Flag, U, "1"}},
    // 25..88: icon options, generated below
    {89, {"OdIcoEn", K::Flag, U, "1"}},
    {90, {"OdIcoLn", K::Number, U, "0"}},
    {91, {"OdIcoPos", K::Number, U, "0"}},
    // Order time and alerts
    {92, {"AvgTmSts", K::Flag, St, "0"}},
    {93, {"AttrAlt1", K::Attr, U, "23"}},
    {94, {"TmAlt1", K::Number, U, "2"}},
    {95, {"AttrAlt2", K::Attr, U, "32"}},
    {96, {"TmAlt2", K::Number, U, "4"}},
    {97, {"AttrAlt3", K::Attr, U, "35"}},
    {98, {"TmAlt3", K::Number, U, "6"}},
    {99, {"TmShM", K::Number, U, "1"}},
    // Tickets and other options
    {100, {"TcktOvl", K::Flag, St, "1"}},
    {101, {"TcktSBld", K::Flag, St, "0"}},
    {102, {"TcktPWC", K::Flag, St, "0"}},
    {103, {"EnDblClk", K::Flag, U, "0"}},
    {104, {"DblClkSpd", K::Number, U, "400"}},
    {105, {"BtmPelN", K::Flag, U, "1"}},
    {106, {"ExpFshAtr", K::Attr, U, "31"}},
    {107, {"EnAtBpPo", K::Flag, U, "0"}},
    {108, {"AtBpPoMins", K::Number, U, "60"}},
    {109, {"AtBpRes", K::Flag, U, "0"}},
    {110, {"EnDel", K::Flag, U, "0"}},
    {111, {"EnStatus", K::Flag, U, "1"}},
    // Key assignments: enable flag, then its keys
    {112, {"EnRefh", K::Flag, U, "0"}},
    {113, {"KeyRefh", K::Key, U, ""}},
    {114, {"EnDelFcs", K::Flag, U, "1"}},
    {115, {"KeyDelFcs1", K::Key, U, "162048"}},
    {116, {"KeyDelFcs2", K::Key, U, "013000"}},
    {117, {"EnRstOrder", K::Flag, U, "1"}},
    {118, {"KeyRst1", K::Key, U, "162050"}},
    {119, {"KeyRst2", K::Key, U, "162000"}},
    {120, {"EnDelFcsItm", K::Flag, U, "1"}},
    {121, {"KeyDelItmFcs1", K::Key, U, "162048"}},
    {122, {"KeyDelItmFcs2", K::Key, U, "013000"}},
    {123, {"EnFirst", K::Flag, U, "0"}},
    {124, {"KeyFirst", K::Key, U, ""}},
    {125, {"EnLast", K::Flag, U, "0"}},
    {126, {"KeyLast", K::Key, U, ""}},
    {127, {"EnNext", K::Flag, U, "1"}},
    {128, {"KeyNext1", K::Key, U, "162054"}},
    {129, {"KeyNext2", K::Key, U, "039000"}},
    {130, {"EnPrev", K::Flag, U, "1"}},
    {131, {"KeyPrev1", K::Key, U, "162055"}},
    {132, {"KeyPrev2", K::Key, U, "037000"}},
    {133, {"CfmYes", K::Key, U, "049000"}},
    {134, {"CfmNo", K::Key, U, "048000"}},
    {135, {"EnPgDn", K::Flag, U, "0"}},
    {136, {"KeyPgDn", K::Key, U, ""}},
    {137, {"EnPgUp", K::Flag, U, "0"}},
    {138, {"KeyPgUP", K::Key, U, ""}},
    {139, {"EnTrsf", K::Flag, U, "0"}},
    {140, {"KeyTrsf", K::Key, U, ""}},
    {141, {"EnChgFmt", K::Flag, U, "1"}},
    {142, {"ChgFmtK1", K::Key, U, "162051"}},
    {143, {"ChgFmtK2", K::Key, U, "032000"}},
    {144, {"EnItmNxt", K::Flag, U, "1"}},
    {145, {"KeyItmNxt1", K::Key, U, "162056"}},
    {146, {"KeyItmNxt2", K::Key, U, "040000"}},
    {147, {"EnItmPrv", K::Flag, U, "0"}},
    {148, {"KeyItmPrv1", K::Key, U, ""}},
    {149, {"KeyItmPrv2", K::Key, U, ""}},
    {150, {"EStsDlg", K::Flag, U, "0"}},
    {151, {"KStsDlg", K::Key, U, ""}},
    {152, {"EnHlp", K::Flag, U, "1"}},
    {153, {"KHelp0", K::Key, U, "162049"}},
    {154, {"KHelp1", K::Key, U, ""}},
    // The exit keys have no built-in default: no entry until stored.
    {155, {"EnExit", K::Flag, U, nullptr}},
    {156, {"KExit0", K::Key, U, nullptr}},
    {157, {"KExit1", K::Key, U, nullptr}},
    {158, {"EnSum", K::Flag, U, "1"}},
    {159, {"KeySum1", K::Key, U, "162053"}},
    {160, {"KeySum2", K::Key, U, "189000"}},
    {161, {"EnSumPD", K::Flag, U, "0"}},
    {162, {"SumPgDn", K::Key, U, ""}},
    {163, {"EnSumPU", K::Flag, U, "0"}},
    {164, {"SumPgUp", K::Key, U, ""}},
    {165, {"EnSwCd", K::Flag, U, "1"}},
    {166, {"KeySwCd1", K::Key, U, "162052"}},
    {167, {"KeySwCd2", K::Key, U, "013032"}},
    {168, {"EnPicNxt", K::Flag, U, "1"}},
    {169, {"KeyPicNxt", K::Key, U, "040000"}},
    {170, {"EnPicPrv", K::Flag, U, "0"}},
    {171, {"KeyPicPrv", K::Key, U, ""}},
    {172, {"MUFKEn", K::Flag, U, "0"}},
    {173, {"MUFKSet1", K::Key, U, ""}},
    {174, {"MUFKSet2", K::Key, U, ""}},
    // Sorting and the rest
    {175, {"SortMode", K::Number, U, "0"}},
    {176, {"SortBy", K::Number, U, "0"}},
    {177, {"SortDesc", K::Number, U, "1"}},
    {178, {"StByEn", K::Flag, U, "0"}},
    {179, {"StByKey1", K::Key, U, ""}},
    {180, {"StByKey2", K::Key, U, ""}},
    {181, {"PrnMdOrd", K::Flag, St, "0"}},
    {182, {"PrnWhOrd", K::Number, St, "0"}},
    {183, {"MRushTop", K::Flag, U, "0"}},
};

constexpr int kFirstIconNote = 25;
constexpr int kFirstIconFile = 57;
constexpr int kIconCount = 32;

// Icon keys are generated; their texts must outlive the table.
std::vector<SettingOption> BuildOptionTable()
{
    static std::vector<QByteArray> iconKeys;
    std::vector<SettingOption> table = kOptions;
    iconKeys.reserve(2 * kIconCount);
    for (int n = 0; n < kIconCount; ++n) {
        iconKeys.push_back("IcoNt" + QByteArray::number(n));
        iconKeys.push_back("IcoFl" + QByteArray::number(n));
    }
    for (int n = 0; n < kIconCount; ++n) {
        table.push_back({kFirstIconNote + n, {iconKeys[2 * n].constData(), K::Text, Ic, ""}});
        table.push_back({kFirstIconFile + n, {iconKeys[2 * n + 1].constData(), K::Text, Ic, ""}});
    }
    std::sort(table.begin(), table.end(),
              [](const SettingOption& a, const SettingOption& b) { return a.id < b.id; });
    return table;
}

} // namespace

const SettingDescriptor& VxValueDescriptor(VxValue value)
{
    return kValues[static_cast<std::size_t>(value)].value;
}

const std::vector<SettingOption>& VxOptionTable()
{
    static const std::vector<SettingOption> table = BuildOptionTable();
    return table;
}

const SettingOption* FindVxOption(int id)
{
    const std::vector<SettingOption>& table = VxOptionTable();
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const SettingOption& row, int key) { return row.id < key; });
    return it != table.end() && it->id == id ? &*it : nullptr;
}

const std::vector<int>& VxKeyOptionsClearedWithoutDefaults()
{
    static const std::vector<int> ids = {113, 115, 116, 118, 119, 121, 122, 124, 126, 128, 129, 131,
                                         132, 133, 134, 142, 143, 145, 146, 148, 149, 151, 153, 154,
                                         156, 157, 159, 160, 162, 164, 166, 167, 169, 171};
    return ids;
}

const std::array<DvmRow, kDvmCount>& DvmBuiltIns()
{
    static constexpr std::array<DvmRow, kDvmCount> rows = {{
        {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3},
        {10, 0}, {11, 0}, {12, 1}, {13, 2}, {14, 3}, {15, 3},
        {20, 0}, {21, 0}, {22, 1}, {23, 2}, {24, 3}, {25, 3},
        {50, 0}, {51, 0}, {52, 1}, {53, 2}, {54, 3}, {55, 3},
    }};
    return rows;
}
