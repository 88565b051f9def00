/*
 * Hands out the installed clock, or the system clock while none is installed. The release store in
 * install pairs with the acquire load in current(), so a thread that sees a newly installed clock
 * also sees it fully built.
 */
#include "common/Clock.h"

#include <atomic>
#include <thread>

namespace {
SystemClock g_systemClock;
std::atomic<Clock*> g_installed{nullptr};
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

std::chrono::milliseconds SystemClock::steadyNow() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

qint64 SystemClock::msecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

void SystemClock::sleep(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

Clock& Clock::current()
{
    Clock* clock = g_installed.load(std::memory_order_acquire);
    return clock ? *clock : g_systemClock;
}

void Clock::install(Clock* clock)
{
    g_installed.store(clock, std::memory_order_release);
}
