#pragma once

#include <chrono>
#include <cstdlib>

// How long a test, or a test program such as the kill test, waits for a
// condition (a process up, a peer connected) before it fails: 30 s times the
// suite's time factor. Generous: on a busy machine (a second build or suite
// beside this one, two busy cores, the sanitizers) the threads and peers
// waited on may stand still for seconds; a run that passes never waits it
// out. A wait on a long stream (thousands of orders, a folder of files)
// bounds each stretch in which nothing moves, not the whole stream.
//
// The factor is RAILVIEW_TIME_FACTOR from the environment, a whole number
// from 1 to 99; 1 when it is unset or none of those. CTest hands each test
// the factor its build was configured with, which also sets the test's own
// time limit (RAILVIEW_TIME_FACTOR in cmake/Railview.cmake); scripts/test.sh
// chooses it. The programs a test starts inherit it.
inline int TimeFactor()
{
    const char* text = std::getenv("RAILVIEW_TIME_FACTOR");
    if (!text)
        return 1;
    char* end = nullptr;
    const long factor = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && factor >= 1 && factor <= 99 ? int(factor) : 1;
}

inline const int kWaitLimitMs = 30000 * TimeFactor();
inline const std::chrono::milliseconds kWaitLimit{kWaitLimitMs};
