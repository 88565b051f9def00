/*
 * Checks that PinLocalTimeZone sets TZ to the system's zone file when it is unset, without
 * shifting any sampled local time, and leaves an existing value alone. Each test changes the
 * process environment, so it first creates a SavedZone, whose destructor puts TZ back.
 */
#include "platform/LocalTimeZone.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Restores TZ as it was, so the suite's other tests see the process's zone.
class SavedZone {
public:
    // Copies the text, since a later setenv may invalidate the pointer from getenv.
    SavedZone()
    {
        if (const char* tz = std::getenv("TZ"))
            m_value = tz, m_set = true;
    }
    ~SavedZone()
    {
        // Unset and empty mean different things to the C library, hence the separate flag.
        if (m_set)
            setenv("TZ", m_value.c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library reread TZ.
        tzset();
    }

private:
    std::string m_value;
    bool m_set = false;
};

} // namespace

TEST(LocalTimeZone, PinningKeepsTheSystemZoneAndEveryLocalTime)
{
    SavedZone saved;
    unsetenv("TZ");
    tzset();
    const QByteArray zoneBefore = QTimeZone::systemTimeZoneId();
    // Instants across a year, so both sides of any daylight-saving change.
    const qint64 start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    std::vector<QString> before;
    // Weekly steps from day 0 to 364 give 53 samples, compared by index after the pinning.
    for (int day = 0; day < 365; day += 7)
        before.push_back(QDateTime::fromSecsSinceEpoch(start + day * 86400LL).toString(Qt::ISODate));

    PinLocalTimeZone();

    EXPECT_STREQ(std::getenv("TZ"), ":/etc/localtime");
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), zoneBefore);
    for (int i = 0, day = 0; day < 365; ++i, day += 7)
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(start + day * 86400LL).toString(Qt::ISODate), before[size_t(i)]) << day;
}

TEST(LocalTimeZone, AZoneTheUserSetStays)
{
    SavedZone saved;
    setenv("TZ", "Europe/Berlin", 1);
    PinLocalTimeZone();
    EXPECT_STREQ(std::getenv("TZ"), "Europe/Berlin");
}
