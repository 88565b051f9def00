#pragma once

#include "common/LanguageManager.h"

// A text of the language table; the built-in English one while no table is
// loaded (before the window's start-up and after it closed).
inline QString AppText(LanguageTextId id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

// Ids of the program's texts that more than one place shows.
constexpr LanguageTextId kTextConfirmCaption = 30050; // "Confirm"
constexpr LanguageTextId kTextProgramTitle = 30900;
constexpr LanguageTextId kTextRunButton = 30950;
constexpr LanguageTextId kTextVxSettingPage = 30952;
constexpr LanguageTextId kTextVxMonitorPage = 30954;
constexpr LanguageTextId kTextStatisticPage = 30955;
