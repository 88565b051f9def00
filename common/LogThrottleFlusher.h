#pragma once

#include <chrono>

class CLogThrottle;

// Writes the counts that log throttles hold back soon after their second is
// over, from a timer on the main thread that runs while any count is held:
// a burst's count must not wait for the next line of its message, which may
// never come. Any thread may hold lines back. Without a Qt application
// nothing runs the timer, and a count waits for the next line of its
// message or for its throttle to go.
class LogThrottleFlusher {
public:
    static constexpr std::chrono::milliseconds kPeriod{250};

    // The throttle holds a line back: flushed from now on until it holds
    // none. Any thread.
    static void Watch(CLogThrottle& throttle);
    // The throttle goes: never touched again once this returns. Any thread.
    static void Forget(CLogThrottle& throttle);
    // Flushes every watched throttle and lets go of those that hold nothing
    // more; the main thread's timer runs it.
    static void FlushDue();
};
