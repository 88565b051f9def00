#pragma once

#include "common/LanguageManager.h"

// A text of the language table; the built-in English one while no table is
// loaded (before the window's start-up and after it closed).
inline QString AppText(LanguageTextId id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}
