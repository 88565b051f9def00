#pragma once

#include <functional>
#include <memory>
#include <mutex>

// A maker that a higher library installs for objects the stations own but
// cannot build themselves. Installing and making may happen on any thread;
// the maker runs outside the lock.
template <typename Signature>
class InstalledFactory;

template <typename Product, typename... Args>
class InstalledFactory<std::unique_ptr<Product>(Args...)> {
public:
    using Factory = std::function<std::unique_ptr<Product>(Args...)>;

    void Set(Factory factory)
    {
        std::lock_guard lock(m_lock);
        m_factory = std::move(factory);
    }

    // Nothing until a maker is installed.
    std::unique_ptr<Product> Create(Args... args) const
    {
        Factory factory;
        {
            std::lock_guard lock(m_lock);
            factory = m_factory;
        }
        return factory ? factory(std::forward<Args>(args)...) : nullptr;
    }

private:
    // The installed factory.
    mutable std::mutex m_lock;
    Factory m_factory;
};
