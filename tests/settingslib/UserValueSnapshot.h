#pragma once

#include "common/VXSetting.h"

#include <QString>
#include <map>

// Every per-user value and option of both users as text, keyed
// "A.CapType" or "B.option90", to show what a save changed.
inline std::map<QString, QString> SnapshotUserValues(const CVXSetting& setting)
{
    std::map<QString, QString> values;
    for (SettingUserIndex user : {SettingUserIndex::A, SettingUserIndex::B}) {
        const QString prefix = user == SettingUserIndex::A ? "A." : "B.";
        for (int v = static_cast<int>(VxValue::CapType); v < static_cast<int>(VxValue::Count); ++v) {
            const auto value = static_cast<VxValue>(v);
            values[prefix + VxValueDescriptor(value).key] = setting.GetText(value, user);
        }
        for (int option = 0; option < kSettingOptionCount; ++option)
            values[prefix + "option" + QString::number(option)] = setting.GetUserOptionText(option, user, "");
    }
    return values;
}

// The keys whose values differ, with "before -> after".
inline std::map<QString, QString> ChangedUserValues(const std::map<QString, QString>& before,
                                                    const std::map<QString, QString>& after)
{
    std::map<QString, QString> changed;
    for (const auto& [key, value] : after)
        if (before.at(key) != value)
            changed[key] = before.at(key) + " -> " + value;
    return changed;
}
