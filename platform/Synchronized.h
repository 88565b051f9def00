#pragma once

#include <mutex>
#include <utility>

// A value reached only inside its own lock: the fields one thread sets and
// another draws, kept in one struct so that a reader sees them whole.
// Read and Write run a function on the value under the lock; Get and Set
// copy one field or the whole value. The lock is never handed out, so no
// caller can keep a reference past it.
template <typename T>
class Synchronized {
public:
    Synchronized() = default;
    explicit Synchronized(T value) : m_value(std::move(value)) {}
    Synchronized(const Synchronized&) = delete;
    Synchronized& operator=(const Synchronized&) = delete;

    // A copy of the whole value, taken under the lock.
    T Get() const
    {
        std::lock_guard lock(m_lock);
        return m_value;
    }

    template <typename Field>
    Field Get(Field T::*field) const
    {
        std::lock_guard lock(m_lock);
        return m_value.*field;
    }

    void Set(T value)
    {
        std::lock_guard lock(m_lock);
        m_value = std::move(value);
    }

    template <typename Field, typename Value>
    void Set(Field T::*field, Value&& value)
    {
        std::lock_guard lock(m_lock);
        m_value.*field = std::forward<Value>(value);
    }

    // fn(const T&); returns a copy of what fn returns, never a reference into
    // the value.
    template <typename Fn>
    auto Read(Fn&& fn) const
    {
        std::lock_guard lock(m_lock);
        return std::forward<Fn>(fn)(std::as_const(m_value));
    }

    // fn(T&); returns a copy of what fn returns.
    template <typename Fn>
    auto Write(Fn&& fn)
    {
        std::lock_guard lock(m_lock);
        return std::forward<Fn>(fn)(m_value);
    }

private:
    mutable std::mutex m_lock; // the value
    T m_value{};
};
