#pragma once

#include <chrono>

// How long a test, or a test program such as the kill test, waits for a
// condition (a process up, a peer connected) before it fails. Generous: on
// a busy machine (a second build or suite beside this one, two busy cores,
// the sanitizers) the threads and peers waited on may stand still for
// seconds; a run that passes never waits it out.
inline constexpr int kWaitLimitMs = 30000;
inline constexpr std::chrono::milliseconds kWaitLimit{kWaitLimitMs};
