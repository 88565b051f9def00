#include "common/DateHelpers.h"

#include "common/Clock.h"

#include <atomic>
#include <cmath>

namespace {

QDateTime nowWholeSeconds()
{
    QDateTime now = Clock::current().now();
    const QTime time = now.time();
    now.setTime(QTime(time.hour(), time.minute(), time.second()));
    return now;
}

}

QDateTime GetNullDate()
{
    return QDateTime(QDate(1973, 12, 12), QTime(0, 0, 0));
}

bool IsNullDate(const QDateTime& date)
{
    return date.isValid() && date.date() == QDate(1973, 12, 12);
}

QString FormatDateTime(const QDateTime& date)
{
    return QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString GetTodayStartText()
{
    return FormatDateTime(QDateTime(Clock::current().now().date(), QTime(0, 0, 0)));
}

QString GetTodayEndText()
{
    return FormatDateTime(QDateTime(Clock::current().now().date(), QTime(23, 59, 59)));
}

QDateTime AddSeconds(const QDateTime& date, qint64 seconds)
{
    return date.addSecs(seconds);
}

qint64 SecondsSince(const QDateTime& date)
{
    const QDateTime now = Clock::current().now();
    const QDateTime wholeNow = nowWholeSeconds();
    // Stamps keep their milliseconds while "now" counts whole seconds: a
    // stamp from earlier in the current second is no future date.
    if (date > wholeNow && date <= now)
        return 0;
    return std::llround(double(date.msecsTo(wholeNow)) / 1000.0);
}

QDateTime WhenSecondsSinceReaches(const QDateTime& date, qint64 seconds)
{
    // Halves round up, and now counts in whole seconds: the first whole
    // second at or after half a second before the mark.
    QDateTime moment = date.addMSecs(seconds * 1000 - 500);
    const int fraction = moment.time().msec();
    if (fraction != 0)
        moment = moment.addMSecs(1000 - fraction);
    return moment;
}

bool IsTimeElapsed(const QDateTime& date, qint64 seconds)
{
    // Against the full "now": stamps taken from the clock carry milliseconds,
    // and a now cut to whole seconds would move the limit by up to a second.
    // For a date in whole seconds the answer is the same either way.
    const qint64 ms = date.msecsTo(Clock::current().now());
    return ms < 0 || ms >= seconds * 1000;
}

void KeepEarlier(QDateTime& earliest, const QDateTime& moment)
{
    if (moment.isValid() && (!earliest.isValid() || moment < earliest))
        earliest = moment;
}

qint64 MillisecondsSince(const QDateTime& time)
{
    return time.msecsTo(Clock::current().now());
}

float SecondsToMinutes(int seconds)
{
    return float(seconds) / 60.0f;
}

QString MakeTimeStampId()
{
    static std::atomic<qint64> last{0};
    const qint64 now = Clock::current().msecsSinceEpoch();
    qint64 previous = last.load();
    qint64 next = 0;
    do {
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    return QStringLiteral("%1").arg(next, 17, 10, QLatin1Char('0'));
}
