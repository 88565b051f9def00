/*
 * Feeds raw scan-code bytes to a keyboard decoder and checks, after each byte, the key code
 * returned, the make flag and the list of held keys. Bytes come in sequences because 0xE0 and 0xF0
 * yield no key themselves but change how the next key byte is read.
 */
#include "stations/KeyboardStatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Step {
    quint8 byte;
    int code;              // expected result
    int make;              // expected make flag afterwards (-1: untouched)
    // Held keys after the byte, oldest first and two at most: a third press pushes out the oldest.
    std::vector<quint16> held;
};

struct DecodeCase {
    const char* name;
    std::vector<Step> steps;
};

} // namespace

TEST(KeyboardStatus, DecodesScanCodeBytes)
{
    // The prefix 0xE0 counts for one key only: 0x5A after it is 0x16, and the next bare 0x5A is
    // 0x0D. It survives a 0xF0 in between, so E0 F0 75 releases 0x26, not 0x68.
    const std::vector<DecodeCase> cases = {
        {"up arrow pressed and released",
         {{0xE0, 0, -1, {}}, {0x75, 0x26, 1, {0x26}}, {0xE0, 0, -1, {0x26}}, {0xF0, 0, -1, {0x26}}, {0x75, 0x26, 0, {}}}},
        {"keypad 8 shares the byte of the up arrow", {{0x75, 0x68, 1, {0x68}}, {0xF0, 0, -1, {0x68}}, {0x75, 0x68, 0, {}}}},
        {"a release of a key not held resets and still reports it",
         {{0x16, 0x31, 1, {0x31}}, {0xF0, 0, -1, {0x31}}, {0x1C, 0x41, 0, {}}}},
        {"three held keys keep the last two; releasing the first resets",
         {{0x1C, 0x41, 1, {0x41}}, {0x32, 0x42, 1, {0x41, 0x42}}, {0x21, 0x43, 1, {0x42, 0x43}},
          {0xF0, 0, -1, {0x42, 0x43}}, {0x1C, 0x41, 0, {}}}},
        {"releasing a held key leaves the other",
         {{0x1C, 0x41, 1, {0x41}}, {0x32, 0x42, 1, {0x41, 0x42}}, {0xF0, 0, -1, {0x41, 0x42}}, {0x1C, 0x41, 0, {0x42}}}},
        {"a repeated press keeps one entry", {{0x1C, 0x41, 1, {0x41}}, {0x1C, 0x41, 1, {0x41}}}},
        {"Num Lock names no key but is held as 0", {{0x77, 0, -1, {0}}, {0xF0, 0, -1, {0}}, {0x77, 0, -1, {0}}}},
        {"pad enter and enter", {{0xE0, 0, -1, {}}, {0x5A, 0x16, 1, {0x16}}, {0x5A, 0x0D, 1, {0x16, 0x0D}}}},
        {"a byte outside the table gives no key", {{0x9C, 0, -1, {0}}, {0x60, 0, -1, {0}}}},
    };
    for (const DecodeCase& c : cases) {
        // A new decoder for each case, since prefixes and held keys carry over between bytes.
        CKeyboardStatus keys;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // Set before every byte, so a flag the decoder did not touch still reads -1.
            int make = -1;
            EXPECT_EQ(keys.ProcessByte(step.byte, make), step.code) << c.name << " step " << i;
            EXPECT_EQ(make, step.make) << c.name << " step " << i;
            EXPECT_EQ(keys.HeldKeys(), step.held) << c.name << " step " << i;
        }
    }
}

TEST(KeyboardStatus, HeldKeysAndReset)
{
    CKeyboardStatus keys;
    int make = 0;
    keys.ProcessByte(0x1C, make);
    EXPECT_TRUE(keys.AnyHeld());
    EXPECT_TRUE(keys.IsHeld(0x141)); // low byte counts
    EXPECT_FALSE(keys.IsHeld(0x42));
    keys.Reset();
    EXPECT_FALSE(keys.AnyHeld());
    // The history went too: a lone 0x75 is no longer extended.
    keys.ProcessByte(0xE0, make);
    keys.Reset();
    // Had the prefix survived the reset, this byte would give 0x26.
    EXPECT_EQ(keys.ProcessByte(0x75, make), 0x68);
}
