#pragma once

#include "common/Clock.h"

#include <mutex>
#include <vector>

// A clock that stands still until told to move; sleeping advances it and is
// recorded, never waited. Sleeping and advance move the wall and the steady
// reading together; set moves only the wall time, as a user setting the
// system clock would.
class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));

    QDateTime now() const override;
    std::chrono::milliseconds steadyNow() const override;
    void sleep(std::chrono::milliseconds duration) override;

    void set(const QDateTime& time);
    // Both readings at once, to put two clocks in step again.
    void set(const QDateTime& time, std::chrono::milliseconds steady);
    void advance(std::chrono::milliseconds duration);
    // The steady reading alone moves on: what counts steady time (a user's
    // draw step) moves with it, and the wall time every page shows stays.
    void advanceSteady(std::chrono::milliseconds duration);
    std::vector<std::chrono::milliseconds> sleeps() const;
    // Frozen, sleeping neither moves nor records it: threads that run for a
    // while cannot move the time a step reads by how long they happened to run.
    void SetFrozen(bool on);
    // Held, sleeping moves the steady reading alone: a link's retry pauses
    // in the middle of a draw leave the wall time its pages show.
    void SetWallHeld(bool on);

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
    std::chrono::milliseconds m_steady{0};
    std::vector<std::chrono::milliseconds> m_sleeps;
    bool m_frozen = false;
    bool m_wallHeld = false;
};
