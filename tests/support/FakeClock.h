#pragma once

#include "common/Clock.h"

#include <mutex>
#include <vector>

// A clock that stands still until told to move; sleeping advances it and is
// recorded, never waited.
class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));

    QDateTime now() const override;
    void sleep(std::chrono::milliseconds duration) override;

    void set(const QDateTime& time);
    void advance(std::chrono::milliseconds duration);
    std::vector<std::chrono::milliseconds> sleeps() const;

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
    std::vector<std::chrono::milliseconds> m_sleeps;
};
