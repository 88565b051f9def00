#pragma once

#include "FakeClock.h"
#include "WaitLimit.h"

#include "common/InstalledSeam.h"
#include "screen/PanelsLockWatch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// What forces two threads of a view into one order: one is held inside the
// panels' lock at a clock reading until the other is seen waiting for that
// lock or has finished. Every wait ends at the suite's wait limit.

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

// Installed for its lifetime: the threads seen waiting for a panels' lock,
// and those whose work the test marked finished.
class PanelsWaiters : public IPanelsLockWatch {
public:
    enum class Seen { Neither, Waiting, Finished };

    PanelsWaiters() : m_seam(*this) {}

    void Waiting(const COrdersShow&) override { Mark(m_waiting); }
    // Called by a thread as its work ends.
    void FinishedHere() { Mark(m_finished); }
    // Until the thread is seen waiting for a panels' lock or has finished.
    Seen WaitFor(std::thread::id thread) const
    {
        std::unique_lock lock(m_mutex);
        Seen seen = Seen::Neither;
        m_changed.wait_for(lock, kWaitLimit, [&] {
            seen = Has(m_waiting, thread) ? Seen::Waiting : Has(m_finished, thread) ? Seen::Finished : Seen::Neither;
            return seen != Seen::Neither;
        });
        return seen;
    }
    // Until the thread has finished.
    bool WaitUntilFinished(std::thread::id thread) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kWaitLimit, [&] { return Has(m_finished, thread); });
    }

private:
    void Mark(std::vector<std::thread::id>& threads)
    {
        std::lock_guard lock(m_mutex);
        threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
    }
    static bool Has(const std::vector<std::thread::id>& threads, std::thread::id thread)
    {
        return std::find(threads.begin(), threads.end(), thread) != threads.end();
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::thread::id> m_waiting;
    std::vector<std::thread::id> m_finished;
    ScopedSeam<IPanelsLockWatch> m_seam;
};
