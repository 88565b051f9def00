// The table options of CVXSetting: station-wide, per-user and icon maps,
// filled from the option table.
#include "common/VXSetting.h"
#include "common/VXSettingSections.h"

// Maps each option id to its key in the document. The map is built at the first call and lives on,
// so the returned reference stays valid.
const SettingOptionMap& CVXSetting::OptionNames()
{
    static const SettingOptionMap names = [] {
        SettingOptionMap built;
        for (const SettingOption& option : VxOptionTable())
            built[option.id] = option.value.Key();
        return built;
    }();
    return names;
}

void CVXSetting::SetOptionDefaults()
{
    SetStationOptionDefaults();
    SetUserOptionDefaults();
}

// Starts the station's map over with the defaults of station-wide options. An option without a
// default gets no entry here, which leaves the choice to the default passed to a getter. The icon
// texts are reset along with it.
void CVXSetting::SetStationOptionDefaults()
{
    m_stationOptions.clear();
    for (const SettingOption& option : VxOptionTable()) {
        if (option.value.scope == SettingScope::Station && option.value.HasDefault())
            SetMapText(m_stationOptions, option.id, option.value.Default());
    }
    ClearIconOptions();
}

// Fills the first user's map from the table and copies it to the second, so both start equal and
// what either held before is gone.
void CVXSetting::SetUserOptionDefaults()
{
    SettingOptionMap& userA = m_userOptions[0];
    userA.clear();
    for (const SettingOption& option : VxOptionTable()) {
        if (option.value.scope == SettingScope::User && option.value.HasDefault())
            SetMapText(userA, option.id, option.value.Default());
    }
    m_userOptions[1] = userA;
}

// Gives each icon option of the table an empty text. ReadIconOptions and PutIconOptions walk this
// map and not the table, so an icon option without an entry would be neither read nor written.
void CVXSetting::ClearIconOptions()
{
    m_iconOptions.clear();
    for (const SettingOption& option : VxOptionTable()) {
        if (option.value.scope == SettingScope::Icon)
            SetMapText(m_iconOptions, option.id, QString());
    }
}

void CVXSetting::ReadIconOptions(CXML* xml)
{
    // Without a document the icon texts stay as they are.
    if (!xml)
        return;
    // One object serves the whole loop, so "System" is entered once for all icons.
    VXSettingSections lookup(*xml, -1);
    // The entry is bound by reference because its text is replaced in place. The text it holds now
    // is passed as the default, so it survives when "System" cannot be entered.
    for (auto& [id, text] : m_iconOptions)
        text = lookup.SystemText(LookupText(OptionNames(), id, QString()), text);
}

// Writes the icon texts into the open document only; saving the file is left to the caller.
void CVXSetting::PutIconOptions(CXML& xml)
{
    VXSettingSections sections(xml, -1);
    for (const auto& [id, text] : m_iconOptions)
        sections.PutSystemText(LookupText(OptionNames(), id, QString()), text);
}

QString CVXSetting::GetStationOptionText(int index, const QString& defaultText) const
{
    return LookupText(m_stationOptions, index, defaultText);
}

QString CVXSetting::GetUserOptionText(int index, SettingUserIndex user, const QString& defaultText) const
{
    // Each user has a map of his own, and Slot turns the user into its index; the other user
    // accessors choose the map in the same way.
    return LookupText(m_userOptions[Slot(user)], index, defaultText);
}

QString CVXSetting::GetIconOptionText(int index, const QString& defaultText) const
{
    return LookupText(m_iconOptions, index, defaultText);
}

int CVXSetting::GetStationOptionInt(int index, int defaultValue) const
{
    return LookupInt(m_stationOptions, index, defaultValue);
}

int CVXSetting::GetUserOptionInt(int index, SettingUserIndex user, int defaultValue) const
{
    return LookupInt(m_userOptions[Slot(user)], index, defaultValue);
}

bool CVXSetting::GetStationOptionBool(int index, bool defaultValue) const
{
    return LookupBool(m_stationOptions, index, defaultValue);
}

bool CVXSetting::GetUserOptionBool(int index, SettingUserIndex user, bool defaultValue) const
{
    return LookupBool(m_userOptions[Slot(user)], index, defaultValue);
}

// Changes the map in memory and not the document. The result is true whatever the index or text,
// and the same holds for the user and icon setters.
bool CVXSetting::SetStationOptionText(int index, const QString& text)
{
    SetMapText(m_stationOptions, index, text);
    return true;
}

bool CVXSetting::SetUserOptionText(int index, SettingUserIndex user, const QString& text)
{
    SetMapText(m_userOptions[Slot(user)], index, text);
    return true;
}

bool CVXSetting::SetIconOptionText(int index, const QString& text)
{
    SetMapText(m_iconOptions, index, text);
    return true;
}

void CVXSetting::SetStationOptionInt(int index, int value)
{
    SetMapInt(m_stationOptions, index, value);
}

void CVXSetting::SetUserOptionInt(int index, SettingUserIndex user, int value)
{
    SetMapInt(m_userOptions[Slot(user)], index, value);
}

void CVXSetting::SetStationOptionBool(int index, bool value)
{
    SetMapBool(m_stationOptions, index, value);
}

void CVXSetting::SetUserOptionBool(int index, SettingUserIndex user, bool value)
{
    SetMapBool(m_userOptions[Slot(user)], index, value);
}

// Tells a stored option from an absent one, which a getter cannot do when the stored value happens
// to equal the default passed to it.
bool CVXSetting::HasStationOption(int index) const
{
    return m_stationOptions.count(index) != 0;
}

bool CVXSetting::HasUserOption(int index, SettingUserIndex user) const
{
    return m_userOptions[Slot(user)].count(index) != 0;
}

// Two options form a pair and which selects one: 0 takes first, while 1, 2 or -1 all take second.
// An option without an entry gives an empty text.
QString CVXSetting::KeyOption(int first, int second, SettingUserIndex user, int which) const
{
    return GetUserOptionText(which == 0 ? first : second, user, QString());
}

// Selects by the same test as KeyOption, so a key set with some arguments is read back with the
// same ones. Change both together.
void CVXSetting::SetKeyOption(int first, int second, const QString& key, SettingUserIndex user, int which)
{
    SetUserOptionText(which == 0 ? first : second, user, key);
}
