#pragma once

#include "common/Clock.h"

#include <QDateTime>
#include <cmath>

// Elapsed-time rules of the order lines: "now" counts in whole seconds and
// elapsed seconds round to the nearest second, halves away from zero.
namespace linetime {

inline QDateTime NullDate()
{
    return QDateTime(QDate(1973, 12, 12), QTime(0, 0));
}

// The zero date of a list that never stamped its add-on group time.
inline QDateTime ZeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

inline bool IsNullDate(const QDateTime& date)
{
    return date.isValid() && date.date() == QDate(1973, 12, 12);
}

inline qint64 SecondsSince(const QDateTime& date)
{
    QDateTime now = Clock::current().now();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return qint64(std::round(double(date.msecsTo(now)) / 1000.0));
}

inline bool IsTimeElapsed(const QDateTime& date, qint64 seconds)
{
    const qint64 elapsed = SecondsSince(date);
    return elapsed < 0 || elapsed >= seconds;
}

} // namespace linetime
