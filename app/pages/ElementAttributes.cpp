/*
 * Maps an element type of the screen layout to the setting that holds its colour, and reads or
 * saves that setting for a station and user. A table of getter and setter pairs, indexed by type,
 * serves the elements with one colour; the order timer has three values, kept as user options, and
 * takes a branch of its own. Read and Save each load the station's settings afresh, so no state is
 * kept between calls.
 */
#include "app/pages/ElementAttributes.h"

#include "common/Log.h"
#include "common/VXSetting.h"

#include <functional>

namespace {

using U = SettingUserIndex;

// One row of the table. An empty get or set throws std::bad_function_call when called, so the rows
// without functions must be kept from the table calls in Read and Save.
struct Element {
    const char* name;
    std::function<int(const CVXSetting&, U)> get;
    std::function<void(CVXSetting&, U, int)> set;
};

// Index = ElementType; the timer is handled apart.
const std::array<Element, 17>& elements()
{
    // Built once, on the first call. The position of a row is its type, so a new row must not
    // shift the others. "Previous Orders" and "Waiting Orders" use the same setting: saving one
    // recolours both. "Screen Title" ignores the user, so both users share it. The setters differ
    // in whether value or user comes first, which the lambdas hide from the callers.
    static const std::array<Element, 17> table = {{
        {"", nullptr, nullptr},
        {"Screen Title", [](const CVXSetting& s, U) { return s.GetTitleAttr(); },
         [](CVXSetting& s, U, int v) { s.SetTitleAttr(v); }},
        {"Previous Orders", [](const CVXSetting& s, U u) { return s.GetWaitingInfoAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetWaitingInfoAttr(v, u); }},
        {"Waiting Orders", [](const CVXSetting& s, U u) { return s.GetWaitingInfoAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetWaitingInfoAttr(v, u); }},
        {"POS Information", [](const CVXSetting& s, U u) { return s.GetFooterUserInfoAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetFooterUserInfoAttr(v, u); }},
        {"System Information", [](const CVXSetting& s, U u) { return s.GetSystemInfoAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetSystemInfoAttr(v, u); }},
        {"Panel Attribute", [](const CVXSetting& s, U u) { return s.GetDefaultPanelAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetDefaultPanelAttr(v, u); }},
        {"Order Focus", [](const CVXSetting& s, U u) { return s.GetCaptionFocusAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetCaptionFocusAttr(v, u); }},
        {"Order Footer", [](const CVXSetting& s, U u) { return s.GetOrderFooterAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetOrderFooterAttr(v, u); }},
        {"Order Timer", nullptr, nullptr},
        {"Order Status", [](const CVXSetting& s, U u) { return s.GetOrderStatusAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetOrderStatusAttr(u, v); }},
        {"Order Type", [](const CVXSetting& s, U u) { return s.GetOrderTypeAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetOrderTypeAttr(u, v); }},
        {"Table Line", [](const CVXSetting& s, U u) { return s.GetTableLineAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetTableLineAttr(v, u); }},
        {"Screen Default", [](const CVXSetting& s, U u) { return s.GetDefaultScreenAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetDefaultScreenAttr(v, u); }},
        {"User Label", [](const CVXSetting& s, U u) { return s.GetScreenNameAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetScreenNameAttr(u, v); }},
        {"Panel Number", [](const CVXSetting& s, U u) { return s.GetPanelNumberAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetPanelNumberAttr(v, u); }},
        {"Normal Order", [](const CVXSetting& s, U u) { return s.GetCaptionNormalAttr(u); },
         [](CVXSetting& s, U u, int v) { s.SetCaptionNormalAttr(v, u); }},
    }};
    return table;
}

// Guards each index into the table; a type such as -1 would otherwise read outside the array.
bool known(int type)
{
    return type >= ElementScreenTitle && type <= ElementNormalOrder;
}

} // namespace

// An unknown type gives an empty name.
QString CElementAttributes::ElementName(int type)
{
    return known(type) ? QString::fromLatin1(elements()[type].name) : QString();
}

// For an unknown type values is left untouched. Otherwise an element with one colour gives
// {colour, -1, -1}, the -1 marking the second and third as absent, while the timer fills all three
// and takes 0 for an option that is not set.
bool CElementAttributes::Read(int station, int type, SettingUserIndex user, std::array<int, 3>& values)
{
    if (!known(type))
        return false;
    CVXSetting setting;
    setting.Load(station, user, nullptr, true);
    values = {0, -1, -1};
    if (type == ElementOrderTimer) {
        for (size_t k = 0; k < kTimerAlertOptions.size(); ++k)
            values[k] = setting.GetUserOptionInt(kTimerAlertOptions[k], user, 0);
        return true;
    }
    values[0] = elements()[type].get(setting, user);
    return true;
}

// The settings are loaded in full before one element is changed, so that writing them back keeps
// the other values as stored. Only values[0] counts unless the type is the timer. False means an
// unknown type, which is not logged, or a failed write, which is.
bool CElementAttributes::Save(int station, int type, SettingUserIndex user, const std::array<int, 3>& values)
{
    if (!known(type))
        return false;
    CVXSetting setting;
    setting.Load(station, user, nullptr, true);
    if (type == ElementOrderTimer) {
        // All three values are stored as given, so the caller must pass real attributes here and
        // not the -1 marker.
        for (size_t k = 0; k < kTimerAlertOptions.size(); ++k)
            setting.SetUserOptionInt(kTimerAlertOptions[k], user, values[k]);
    } else {
        elements()[type].set(setting, user, values[0]);
    }
    if (setting.Save())
        return true;
    theLog.WriteError(QStringLiteral("The colour of \"%1\" could not be saved").arg(ElementName(type)));
    return false;
}
