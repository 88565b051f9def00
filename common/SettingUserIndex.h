#pragma once

// The user slot of a station's per-user settings: user A (the only user of
// a one-user station) or user B of a split screen. A type of its own, so
// that a value and a user passed in each other's place do not compile.
enum class SettingUserIndex { A = 0, B = 1 };

// The slot of a plain user number: 0 and -1 are A, any other is B, as the
// file's "UserA" and "UserB".
constexpr SettingUserIndex ToSettingUserIndex(int user)
{
    return user == 0 || user == -1 ? SettingUserIndex::A : SettingUserIndex::B;
}

// 0 for A, 1 for B: the position of the user's values.
constexpr int SlotOf(SettingUserIndex user)
{
    return user == SettingUserIndex::A ? 0 : 1;
}

// Both users, for a pass over each.
constexpr SettingUserIndex kSettingUsers[] = {SettingUserIndex::A, SettingUserIndex::B};
