#pragma once

#include <atomic>
#include <cstdint>

// How often a piece of state has changed: its owner moves it after each
// change, under the lock that guards the state, and a reader that records
// the count before it reads knows the state has not changed since while the
// count stands. It only ever moves forwards, so two readings are equal only
// where nothing changed between them.
class ChangeCount {
public:
    void Move() { m_count.fetch_add(1, std::memory_order_release); }
    uint64_t Get() const { return m_count.load(std::memory_order_acquire); }

private:
    std::atomic<uint64_t> m_count{0};
};
