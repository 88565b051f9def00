#pragma once

#include <QDateTime>
#include <QString>

// Date conventions shared by the database, the log and the order model.
// "Now" is always Clock::current().

// 1973-12-12 00:00:00 marks a date that was never set.
QDateTime GetNullDate();
// True for a valid date on the null date's day, whatever its time.
bool IsNullDate(const QDateTime& date);

// "%Y-%m-%d %H:%M:%S", the form of the database and the log.
QString FormatDateTime(const QDateTime& date);
QString GetTodayStartText();
QString GetTodayEndText();

QDateTime AddSeconds(const QDateTime& date, qint64 seconds);
// Whole seconds from the date to now (now without its milliseconds),
// halves rounded away from zero; negative for a future date.
qint64 SecondsSince(const QDateTime& date);
// The first moment at which SecondsSince(date) reaches the seconds (1 or
// more), so a caller can tell when an answer will change without asking
// again.
QDateTime WhenSecondsSinceReaches(const QDateTime& date, qint64 seconds);
// The earlier of the two moments stays in earliest; an invalid moment is
// none.
void KeepEarlier(QDateTime& earliest, const QDateTime& moment);
// True when the date lies in the future or at least the seconds back,
// counted to the millisecond.
bool IsTimeElapsed(const QDateTime& date, qint64 seconds);
qint64 MillisecondsSince(const QDateTime& time);
float SecondsToMinutes(int seconds);

// 17 digits of epoch milliseconds, strictly increasing within the process
// (bumped by one when two calls fall in one millisecond), so rows ordered by
// it keep their order across clock-change hours.
QString MakeTimeStampId();
