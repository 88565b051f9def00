/*
 * Keeps a station's settings in memory as text and converts them on the way in and out. The
 * constructor fills every store with defaults. After that GetText and SetText pick the store from
 * the descriptor's scope, and the number, flag and status bar methods go through them. Panel sizes
 * are separate: they are packed integers in m_dvm, found by the id in their low byte.
 */
#include "common/VXSettingValues.h"

#include "common/GlobalFunction.h"
#include "common/TextHelpers.h"
#include "common/VX256Attr.h"

#include <algorithm>

namespace {

constexpr std::size_t kValueCount = static_cast<std::size_t>(VxValue::Count);

std::size_t Index(VxValue value)
{
    return static_cast<std::size_t>(value);
}

// Status bar texts by state.
constexpr VxValue kStatusBarTexts[] = {VxValue::SBMain, VxValue::SBSwPOS, VxValue::SBOrdFcs, VxValue::SBItmSel,
                                       VxValue::SBSWSum};
// The state number does not follow the enum order: state 0 is SBMain and state 3 is SBItmSel.
constexpr int kStatusBarStates = static_cast<int>(std::size(kStatusBarTexts));

} // namespace

CVXSettingValues::CVXSettingValues()
    : m_stationValues(kValueCount)
{
    for (auto& values : m_userValues)
        values.resize(kValueCount);
    // Each text goes into the station store and both user stores whatever its scope, so one index
    // fits all three and no slot is left unset.
    for (std::size_t i = 0; i < kValueCount; ++i) {
        const QString text = VxValueDescriptor(static_cast<VxValue>(i)).Default();
        m_stationValues[i] = text;
        for (auto& values : m_userValues)
            values[i] = text;
    }
    for (int i = 0; i < kDvmCount; ++i)
        m_dvm[i] = PackDvmValue(DvmBuiltIns()[i].value) | DvmBuiltIns()[i].id;
}

QString CVXSettingValues::GetText(VxValue value, SettingUserIndex user) const
{
    const SettingDescriptor& d = VxValueDescriptor(value);
    return d.scope == SettingScope::User ? m_userValues[Slot(user)][Index(value)] : m_stationValues[Index(value)];
}

int CVXSettingValues::GetInt(VxValue value, SettingUserIndex user) const
{
    return ParseInt(GetText(value, user));
}

bool CVXSettingValues::GetFlag(VxValue value, SettingUserIndex user) const
{
    return GetInt(value, user) != 0;
}

void CVXSettingValues::SetText(VxValue value, const QString& text, SettingUserIndex user)
{
    const SettingDescriptor& d = VxValueDescriptor(value);
    if (d.scope == SettingScope::User)
        m_userValues[Slot(user)][Index(value)] = text;
    else
        m_stationValues[Index(value)] = text;
}

void CVXSettingValues::SetInt(VxValue value, int number, SettingUserIndex user)
{
    SetText(value, IntToText(number), user);
}

void CVXSettingValues::SetFlag(VxValue value, bool flag, SettingUserIndex user)
{
    SetInt(value, flag ? 1 : 0, user);
}

// ---- Colours

int CVXSettingValues::CubeColorIndex(int r, int g, int b)
{
    const auto level = [](int v) { return std::clamp(v, 0, 5); };
    // Levels 5, 0, 0 give 215 - 180 = 35; all at 5 give 0 and all at 0 give 215. Clamping keeps
    // the result within 0..215.
    return 215 - (36 * level(r) + 6 * level(g) + level(b));
}

int CVXSettingValues::GrayColorIndex(int level)
{
    return 239 - std::clamp(level, 0, 15);
}

int CVXSettingValues::MakeAttrWord(int background, int foreground)
{
    // Only the background is masked. The foreground must already be 0..255, or it would carry into
    // the background byte. 215 and 5 give 55045.
    return ((background & 0xFF) << 8) + foreground;
}

bool CVXSettingValues::SetScreenNameAttr(SettingUserIndex user, int value)
{
    SetInt(user == SettingUserIndex::A ? VxValue::AAttr : VxValue::BAttr, value);
    return true;
}

QString CVXSettingValues::GetStatusBarText(int state) const
{
    return state >= 0 && state < kStatusBarStates ? GetText(kStatusBarTexts[state]) : QString();
}

void CVXSettingValues::SetStatusBarText(int state, const QString& text)
{
    if (state >= 0 && state < kStatusBarStates)
        SetText(kStatusBarTexts[state], text);
}

void CVXSettingValues::GetStatusBarColors(int& background, int& foreground) const
{
    const auto attr = static_cast<AttrWord>(GetInt(VxValue::AttrSts));
    background = CVX256Attr::GetBackIndex(attr);
    foreground = CVX256Attr::GetForeIndex(attr);
}

void CVXSettingValues::SetStatusBarColors(int background, int foreground)
{
    SetInt(VxValue::AttrSts, CGlobalFunction::MakeWord(background, foreground));
}

// ---- Panel resolution table

int CVXSettingValues::GetDvmValue(int id) const
{
    for (int entry : m_dvm)
        if ((entry & 0xFF) == id)
            return UnpackDvmValue(entry);
    return 2;
}

void CVXSettingValues::SetDvmValue(int id, int value)
{
    for (int& entry : m_dvm) {
        if ((entry & 0xFF) == id) {
            // Rewrites the whole entry, so the id must be put back. Value 1 for id 13 gives 256 +
            // 13 = 269.
            entry = PackDvmValue(value) + id;
            return;
        }
    }
}
