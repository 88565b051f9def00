#include "common/VXSetting.h"

#include <QByteArray>
#include <algorithm>

namespace {

using K = SettingKind;
constexpr SettingScope St = SettingScope::Station;
constexpr SettingScope U = SettingScope::User;
constexpr SettingScope Ic = SettingScope::Icon;

// Named values in write order. "StnIp" and "StnPort" always stay in the
// station element.
constexpr VxValueRow kValues[] = {
    {VxValue::StnIp, {"StnIp", K::Text, St, "", SettingCheck::None, false}},
    {VxValue::StnPort, {"StnPort", K::Text, St, "8888", SettingCheck::None, false}},
    {VxValue::UserMode, {"UserMode", K::Number, St, "0"}},
    {VxValue::StnFunc, {"StnFunc", K::Number, St, "0"}},
    {VxValue::TtlLft, {"TtlLft", K::Text, St, "Station #"}},
    {VxValue::CapType, {"CapType", K::Number, U, "0"}},
    {VxValue::MaxBckupDel, {"MaxBckupDel", K::Number, U, "10"}},
    {VxValue::FcsItmChar, {"FcsItmChar", K::Text, U, ">"}},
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
