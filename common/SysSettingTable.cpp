/*
 * Defines what the "System" element may hold: for each named value and each numbered option the
 * key, kind, default and, for some, a check. CSysSetting takes its defaults from here and uses the
 * same keys to read and write, so renaming a key makes it miss values stored under the old one.
 * Named values are found by position, options by walking the list.
 */
#include "common/SysSetting.h"

namespace {

using K = SettingKind;
// Short names keep a row on one line; all rows of both tables share this scope.
constexpr SettingScope S = SettingScope::System;

// Write order; reading does not depend on it.
constexpr SysValueRow kValues[] = {
    {SysValue::DBPath, {"DBPath", K::Text, S, ""}},
    {SysValue::NotifyPath, {"NotifyPath", K::Text, S, ""}},
    {SysValue::MsgPath, {"MsgPath", K::Text, S, ""}},
    {SysValue::Dispatch, {"Dispatch", K::Number, S, "0"}},
    {SysValue::AutoRun, {"AutoRun", K::Flag, S, "0"}},
    {SysValue::ShowPass, {"ShowPass", K::Flag, S, "1"}},
    {SysValue::MinSt, {"MinSt", K::Flag, S, "0"}},
    {SysValue::SwIcon, {"SwIcon", K::Flag, S, "0"}},
    {SysValue::RcrD, {"RcrD", K::Flag, S, "1"}},
    {SysValue::M44VFldr, {"M44VFldr", K::Text, S, ""}},
    {SysValue::AoDst, {"AoDst", K::Number, S, "0"}},
    {SysValue::TnodeBc, {"TNODEBC", K::Text, S, ""}},
    {SysValue::TnodeTg, {"TNODETG", K::Text, S, ""}},
    {SysValue::LanFN, {"LanFN", K::Text, S, ""}},
    {SysValue::LogInfo, {"LogInfo", K::Number, S, "0"}},
    {SysValue::LogKeep, {"LogKeep", K::Number, S, "2", SettingCheck::NotNegative}},
    {SysValue::DsType, {"DsType", K::Number, S, "0"}},
    {SysValue::DsTcpPort, {"DsTcpPort", K::Number, S, "6666", SettingCheck::Port}},
    {SysValue::StsPath, {"STSPath", K::Text, S, ""}},
    {SysValue::StsTime, {"STSTime", K::Text, S, "0:00"}},
    {SysValue::StsInter, {"STSInter", K::Number, S, "30"}},
    {SysValue::StsDays, {"STSDays", K::Number, S, "30"}},
    {SysValue::StsAlt1, {"STSAlt1", K::Number, S, "5"}},
    {SysValue::StsAlt2, {"STSAlt2", K::Number, S, "10"}},
    {SysValue::StsAlt3, {"STSAlt3", K::Number, S, "15"}},
    {SysValue::StsEnb, {"STSEnb", K::Flag, S, "0"}},
    {SysValue::StsFmt, {"STSFmt", K::Number, S, "0"}},
};
// A value added to the enum without a row, or the reverse, stops the build here.
static_assert(std::size(kValues) == static_cast<std::size_t>(SysValue::Count));
// The count alone would miss two swapped rows, and SysValueDescriptor would then return the wrong
// descriptor.
static_assert(RowsInEnumOrder(kValues));

} // namespace

const SettingDescriptor& SysValueDescriptor(SysValue value)
{
    // Index 0 to 26 is valid; Count would lie past the end.
    return kValues[static_cast<std::size_t>(value)].value;
}

const std::vector<SettingOption>& SysOptionTable()
{
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialization.
    static const std::vector<SettingOption> options = {
        {SysOptDefSt, {"DefSt", K::Number, S, "-1"}},
        {SysOptSgleInt, {"SgleInt", K::Flag, S, "0"}},
        {SysOptImShMd, {"ImShMd", K::Number, S, "0"}},
        {SysOptUPTDA, {"UPTDA", K::Attr, S, "61161"}},
        {SysOptUPTSM, {"UPTSM", K::Number, S, "0"}},
        {SysOptUPTSOC, {"UPTSOC", K::Number, S, "0"}},
        {SysOptEnPreTm, {"EnPreTm", K::Flag, S, "0"}},
    };
    return options;
}
