#pragma once

#include <atomic>

// The one installed implementation of a seam interface (not owned), read
// from any thread; none installed means the seam's own default.
template <typename Interface>
class InstalledSeam {
public:
    static Interface* Get() { return s_installed.load(std::memory_order_acquire); }
    static void Set(Interface* installed) { s_installed.store(installed, std::memory_order_release); }

private:
    static inline std::atomic<Interface*> s_installed{nullptr};
};

// Installs an implementation for the lifetime of a scope and puts back what
// was there before.
template <typename Interface>
class ScopedSeam {
public:
    explicit ScopedSeam(Interface& installed) : m_previous(InstalledSeam<Interface>::Get())
    {
        InstalledSeam<Interface>::Set(&installed);
    }
    ~ScopedSeam() { InstalledSeam<Interface>::Set(m_previous); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Interface* m_previous;
};
