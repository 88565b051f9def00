#pragma once

#include "FakeClock.h"
#include "WaitLimit.h"

#include "screen/OrdersShow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// What forces two threads of a view into one order: one is held inside the
// panels' lock at a point until the other is seen waiting for that lock or
// has finished. Every wait ends at the suite's wait limit.

// Holds one thread the first time it passes until the test opens it.
class ThreadGate {
public:
    // The calling thread is the one held.
    void HoldThisThread() { m_held = std::this_thread::get_id(); }
    void Pass() const
    {
        if (std::this_thread::get_id() != m_held.load())
            return;
        std::unique_lock lock(m_mutex);
        if (m_arrived)
            return;
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Until the held thread got here.
    bool WaitUntilHeld() const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kWaitLimit, [this] { return m_arrived; });
    }
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::atomic<std::thread::id> m_held{};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable bool m_arrived = false;
    bool m_open = false;
};

// A clock whose gate is its first reading of the time on the held thread
// (now or the epoch milliseconds, as chosen).
class HoldingClock : public FakeClock, public ThreadGate {
public:
    enum Reading { Now, EpochMsecs };

    HoldingClock(const QDateTime& start, Reading reading) : FakeClock(start), m_reading(reading) {}

    QDateTime now() const override
    {
        if (m_reading == Now)
            Pass();
        return FakeClock::now();
    }
    qint64 msecsSinceEpoch() const override
    {
        if (m_reading == EpochMsecs)
            Pass();
        return FakeClock::now().toMSecsSinceEpoch();
    }

private:
    const Reading m_reading;
};

// The threads whose work the test marked finished, and whether a thread
// waits for a view's panels' lock (its count of waiters).
class PanelsWaiters {
public:
    enum class Seen { Neither, Waiting, Finished };

    // Called by a thread as its work ends.
    void FinishedHere()
    {
        std::lock_guard lock(m_mutex);
        m_finished.push_back(std::this_thread::get_id());
        m_changed.notify_all();
    }
    // Until a thread waits for the panels' lock or the thread has finished;
    // the count of waiters is read every millisecond.
    Seen WaitFor(const COrdersShow& panels, std::thread::id thread) const
    {
        const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
        std::unique_lock lock(m_mutex);
        while (std::chrono::steady_clock::now() < limit) {
            if (panels.CountLayoutWaiters() > 0)
                return Seen::Waiting;
            if (Has(thread))
                return Seen::Finished;
            m_changed.wait_for(lock, std::chrono::milliseconds(1));
        }
        return Seen::Neither;
    }
    // Until the thread has finished.
    bool WaitUntilFinished(std::thread::id thread) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kWaitLimit, [&] { return Has(thread); });
    }

private:
    bool Has(std::thread::id thread) const
    {
        return std::find(m_finished.begin(), m_finished.end(), thread) != m_finished.end();
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::thread::id> m_finished;
};
