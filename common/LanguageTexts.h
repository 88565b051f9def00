#pragma once

#include <span>

// One entry of the built-in English text table.
struct BuiltInText {
    int id;
    const char* text;
};

// Ids of the system's own texts, beyond those of the translators' table.
enum OwnTextId {
    DamagedDatabaseKeptTextId = 90000,
    SettingsFileKeptTextId = 90001,
    SettingsFileLeftTextId = 90002,
};

// The built-in table in its written order (an id may stand more than once).
std::span<const BuiltInText> BuiltInLanguageTexts();
