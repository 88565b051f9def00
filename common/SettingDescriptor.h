#pragma once

#include <QString>
#include <cstddef>

// One named value of the settings file: its key, how its text is read and
// written, where it lives and what it is when nothing is stored. Every read,
// write and default of a settings class comes from a table of these, so a new
// value is a new row.

enum class SettingKind {
    Text,   // any text, taken as stored
    Number, // decimal integer
    Flag,   // "0" or "1"; any non-zero number reads as set
    Attr,   // attribute word, decimal
    Key,    // key assignment: 3-digit key codes, empty for unassigned
    Group,  // a family of keys with its own reader and writer, at this place
};

enum class SettingScope {
    Station, // the station element, falling back to "Default"
    User,    // "UserA"/"UserB" of the station, falling back to "Default"
    Icon,    // "System", one set for all stations
    System,  // "System"
};

// Extra checks on a number read from the file.
enum class SettingCheck {
    None,
    NotNegative, // a negative value reads as 0
    Port,        // a whole number 1..65535, otherwise the default
};

struct SettingDescriptor {
    const char* key;
    SettingKind kind;
    SettingScope scope;
    // Built-in value; nullptr when the value has none (an option without an
    // entry until a setter stores one).
    const char* defaultText;
    SettingCheck check = SettingCheck::None;
    // Station writes drop a value equal to "Default"'s; address values stay.
    bool compare = true;
    // A language text that, when the loaded language has it, replaces the
    // built-in text as the default; looked up on every use.
    int textId = 0;

    // Made once per table row: each load asks for every key and default.
    const QString& Key() const;
    QString Default() const;
    bool HasDefault() const { return defaultText != nullptr; }
    bool IsNumeric() const { return kind == SettingKind::Number || kind == SettingKind::Flag || kind == SettingKind::Attr; }
};

// A table option: a numbered descriptor.
struct SettingOption {
    int id;
    SettingDescriptor value;
};

// The value a descriptor holds for a text read from the file: an empty text
// gives the default; numbers are parsed and kept as decimal text, flags as
// "0"/"1"; the descriptor's check is applied with a log line when it changes
// the value.
QString SettingValueFromText(const SettingDescriptor& descriptor, const QString& text);

// True when each row of an enum-indexed table sits at its enum's position.
template <typename Row, std::size_t N>
constexpr bool RowsInEnumOrder(const Row (&rows)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].id) != i)
            return false;
    return true;
}
