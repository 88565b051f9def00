#pragma once

#include <chrono>

// How long a test waits for a condition before it fails. Generous: on a busy
// machine (a second build or suite beside this one, two busy cores, the
// sanitizers) the threads and peers a test waits on may stand still for
// seconds; a test that passes never waits it out.
inline constexpr int kWaitLimitMs = 30000;
inline constexpr std::chrono::milliseconds kWaitLimit{kWaitLimitMs};
