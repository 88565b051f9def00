#pragma once

#include <atomic>
#include <mutex>

// A mutex that tells how many threads wait for it: inside lock() and not
// yet owning it. A thread that gets it at once never counts. The count is
// a moment's reading, for a test that holds one thread inside the lock and
// must see another held out by it; nothing in the program decides by it.
class WaiterCountingMutex {
public:
    void lock()
    {
        if (m_mutex.try_lock())
            return;
        m_waiters.fetch_add(1);
        m_mutex.lock();
        m_waiters.fetch_sub(1);
    }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }
    int Waiters() const { return m_waiters.load(); }

private:
    // The lock itself; each use of this type is a row of its own in THREADS.md.
    std::mutex m_mutex;
    std::atomic<int> m_waiters{0};
};
