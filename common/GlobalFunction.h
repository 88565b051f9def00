#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// Byte operations on attribute words and the plain integer reading that the
// summary names use. Everything is static; an object may still be made on
// the stack where that reads better.
class CGlobalFunction {
public:
    virtual ~CGlobalFunction() = default;

    static int HiByte(int value);
    static int LoByte(int value);
    // ((high x 256) + low byte) cut to 16 bits.
    static int MakeWord(int high, int low);

    // The leading decimal integer of the text (blanks and a sign allowed),
    // 0 when there is none; out-of-range values stop at the int limits.
    static int StrToInt(const QString& text);

    // The 17 key codes of each bump-bar model, Option-A to Option-E, then
    // Option-G; a model the settings file lacks reads the built-in map.
    using BumpBarMaps = std::array<std::array<quint8, 17>, 6>;
    static void LoadBumpBarKeys(BumpBarMaps& maps);
    // Writes all six maps into the settings file in one save.
    static bool SaveBumpBarKeys(const BumpBarMaps& maps);
};
