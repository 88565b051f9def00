#pragma once

#include "FakeClock.h"

#include <thread>

// A clock for the station manager's threads: every pause moves the fake
// time on by what was asked and yields a real millisecond, so cycles run
// quickly without spinning.
class PacedClock : public FakeClock {
public:
    void sleep(std::chrono::milliseconds duration) override
    {
        advance(duration);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};
