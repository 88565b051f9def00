/*
 * Short constants for settings users A and B in tests.
 */
#pragma once

#include "common/SettingUserIndex.h"

constexpr SettingUserIndex kUserA = SettingUserIndex::A;
constexpr SettingUserIndex kUserB = SettingUserIndex::B;
