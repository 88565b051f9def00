#pragma once

#include <span>

// One entry of the built-in English text table.
struct BuiltInText {
    int id;
    const char* text;
};

// The built-in table in its written order (an id may stand more than once).
std::span<const BuiltInText> BuiltInLanguageTexts();
