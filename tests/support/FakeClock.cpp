/*
 * Keeps a wall and a steady reading under one mutex, so that threads can read the time or sleep
 * while a test moves it.
 */
#include "FakeClock.h"

#include <thread>

FakeClock::FakeClock(QDateTime start) : m_now(std::move(start)) {}

QDateTime FakeClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

std::chrono::milliseconds FakeClock::steadyNow() const
{
    std::lock_guard lock(m_mutex);
    return m_steady;
}

void FakeClock::sleep(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    // The mutex is released before yielding, so a thread that sleeps in a loop lets others reach
    // the clock.
    if (m_frozen) {
        lock.unlock();
        std::this_thread::yield();
        return;
    }
    // Recorded even while the wall time is held; only a frozen clock leaves no entry.
    m_sleeps.push_back(duration);
    if (!m_wallHeld)
        m_now = m_now.addMSecs(duration.count());
    m_steady += duration;
}

void FakeClock::SetFrozen(bool on)
{
    std::lock_guard lock(m_mutex);
    m_frozen = on;
}

void FakeClock::SetWallHeld(bool on)
{
    std::lock_guard lock(m_mutex);
    m_wallHeld = on;
}

void FakeClock::set(const QDateTime& time)
{
    std::lock_guard lock(m_mutex);
    m_now = time;
}

// Both readings change under one lock, but a reader calling now and steadyNow separately can still
// see one from before and one from after.
void FakeClock::set(const QDateTime& time, std::chrono::milliseconds steady)
{
    std::lock_guard lock(m_mutex);
    m_now = time;
    m_steady = steady;
}

void FakeClock::advance(std::chrono::milliseconds duration)
{
    std::lock_guard lock(m_mutex);
    m_now = m_now.addMSecs(duration.count());
    m_steady += duration;
}

void FakeClock::advanceSteady(std::chrono::milliseconds duration)
{
    std::lock_guard lock(m_mutex);
    m_steady += duration;
}

std::vector<std::chrono::milliseconds> FakeClock::sleeps() const
{
    std::lock_guard lock(m_mutex);
    return m_sleeps;
}
