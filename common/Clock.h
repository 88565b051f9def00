#pragma once

#include <QDateTime>
#include <chrono>

// The time source and sleeper of the whole program. Code that reads the time
// or pauses goes through Clock::current(), so tests can install a fake one
// instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;

    // Local wall-clock time, for the texts and stamps people read.
    virtual QDateTime now() const = 0;
    // Monotonic time for deadlines and timeouts: setting the wall clock
    // never moves it. Only differences between readings mean anything.
    virtual std::chrono::milliseconds steadyNow() const = 0;
    // Pauses the calling thread.
    virtual void sleep(std::chrono::milliseconds duration) = 0;

    // The wall clock as a number, without the local-time conversion.
    virtual qint64 msecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
    qint64 steadyMsecs() const { return steadyNow().count(); }

    static Clock& current();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void install(Clock* clock);
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::chrono::milliseconds steadyNow() const override;
    void sleep(std::chrono::milliseconds duration) override;
    qint64 msecsSinceEpoch() const override;
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { Clock::install(&clock); }
    ~ScopedClock() { Clock::install(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};
