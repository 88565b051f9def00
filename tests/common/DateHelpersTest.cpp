/*
 * Checks the date helpers against a fake clock, so that the limits can be tested to the
 * millisecond. The tests install the clock through a scope object and then set it by hand. Two
 * ways of counting meet here: SecondsSince takes the present in whole seconds and rounds, while
 * IsTimeElapsed also minds the milliseconds of a past date.
 */
#include "common/DateHelpers.h"

#include "FakeClock.h"

#include <gtest/gtest.h>
#include <set>

TEST(DateHelpers, TimeStampIdsAreSeventeenDigitsAndStrictlyIncreasing)
{
    FakeClock clock; // stands still: every call falls in the same millisecond
    ScopedClock scope(clock);
    QString previous;
    // With the time standing still, uniqueness has to come from counting on past the last id,
    // 100000 times in a row.
    for (int i = 0; i < 100000; ++i) {
        const QString id = MakeTimeStampId();
        ASSERT_EQ(id.size(), 17);
        if (i == 0) {
            bool ok = false;
            EXPECT_EQ(id.toLongLong(&ok), clock.now().toMSecsSinceEpoch());
            EXPECT_TRUE(ok);
        }
        ASSERT_GT(id, previous); // same width, so text order is number order
        previous = id;
    }
    // A clock set back still never repeats an id.
    clock.set(clock.now().addSecs(-3600));
    // The clock is now an hour behind the last id, so the next one has to follow that id and not
    // the time.
    EXPECT_GT(MakeTimeStampId(), previous);
}

TEST(DateHelpers, NullDate)
{
    EXPECT_EQ(GetNullDate(), QDateTime(QDate(1973, 12, 12), QTime(0, 0)));
    // The time of day does not matter, only the date does. An invalid QDateTime is not the null
    // date.
    EXPECT_TRUE(IsNullDate(QDateTime(QDate(1973, 12, 12), QTime(17, 30))));
    EXPECT_FALSE(IsNullDate(QDateTime(QDate(1973, 12, 13), QTime(0, 0))));
    EXPECT_FALSE(IsNullDate(QDateTime()));
}

TEST(DateHelpers, ElapsedTimesAgainstAFakeClock)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0, 700)));
    ScopedClock scope(clock);
    const QDateTime now = clock.now();
    const QDateTime tenAgo(QDate(2026, 12, 13), QTime(11, 59, 50));

    EXPECT_EQ(SecondsSince(tenAgo), 10); // now counts in whole seconds
    EXPECT_TRUE(IsTimeElapsed(tenAgo, 10));
    EXPECT_FALSE(IsTimeElapsed(tenAgo, 11));
    EXPECT_TRUE(IsTimeElapsed(now.addSecs(5), 1000)); // a future date
    // A stamp from earlier in this second, past its half, is no future date.
    EXPECT_EQ(SecondsSince(now.addMSecs(-100)), 0);
    EXPECT_FALSE(IsTimeElapsed(now.addMSecs(-100), 60));
    EXPECT_EQ(SecondsSince(now), 0);
    EXPECT_TRUE(IsTimeElapsed(now.addMSecs(1), 60));
    // A date with milliseconds counts from its own fraction of a second.
    EXPECT_FALSE(IsTimeElapsed(QDateTime(QDate(2026, 12, 13), QTime(11, 59, 50, 701)), 10));
    // From 11:59:50.700 to 12:00:00.700 is exactly 10 seconds, which counts as elapsed. The date
    // above is one millisecond later and gives 9.999.
    EXPECT_TRUE(IsTimeElapsed(QDateTime(QDate(2026, 12, 13), QTime(11, 59, 50, 700)), 10));
    EXPECT_TRUE(IsTimeElapsed(QDateTime(QDate(2026, 12, 13), QTime(11, 59, 49, 900)), 10));
    EXPECT_EQ(SecondsSince(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 5))), -5);
    // Halves round away from zero.
    EXPECT_EQ(SecondsSince(QDateTime(QDate(2026, 12, 13), QTime(11, 59, 49, 500))), 11);
    // The present counts as 12:00:00 without its 700 ms, so the two differences are 10.5 and -1.5
    // seconds, rounded to 11 and -2.
    EXPECT_EQ(SecondsSince(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 1, 500))), -2);

    EXPECT_EQ(MillisecondsSince(QDateTime(QDate(2026, 12, 13), QTime(11, 59, 59, 900))), 800);
    // 90061 seconds are one day, one hour, one minute and one second.
    EXPECT_EQ(AddSeconds(tenAgo, 90061), QDateTime(QDate(2026, 12, 14), QTime(13, 0, 51)));
    EXPECT_FLOAT_EQ(SecondsToMinutes(90), 1.5f);
}

// The moment is always a whole second, because SecondsSince changes only there. For a date at
// 12:00:00.501 the difference at 12:00:08 is 7.499 and rounds to 7, so the mark of 8 is reached at
// 12:00:09. At .500 it is 7.5, which rounds up to 8 one second sooner.
TEST(DateHelpers, SecondsSinceReachesItsMarkAtTheMomentNamedForIt)
{
    struct Case {
        const char* name;
        QTime date;
        qint64 seconds;
        QTime moment;
    };
    const Case cases[] = {
        {"whole second", QTime(12, 0, 0), 8, QTime(12, 0, 8)},
        {"before the half", QTime(12, 0, 0, 300), 8, QTime(12, 0, 8)},
        {"at the half", QTime(12, 0, 0, 500), 8, QTime(12, 0, 8)},
        {"after the half", QTime(12, 0, 0, 501), 8, QTime(12, 0, 9)},
        {"one second, late in its own", QTime(12, 0, 0, 999), 1, QTime(12, 0, 2)},
    };
    FakeClock clock;
    ScopedClock scope(clock);
    const QDate day(2026, 12, 13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime date(day, c.date);
        const QDateTime moment = WhenSecondsSinceReaches(date, c.seconds);
        EXPECT_EQ(moment, QDateTime(day, c.moment));
        // One millisecond earlier the clock is still in the previous whole second, so the mark
        // must not have been reached.
        clock.set(moment.addMSecs(-1));
        EXPECT_LT(SecondsSince(date), c.seconds);
        clock.set(moment);
        EXPECT_EQ(SecondsSince(date), c.seconds);
    }
}

TEST(DateHelpers, DateTexts)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)));
    ScopedClock scope(clock);
    EXPECT_EQ(FormatDateTime(clock.now()), "2026-03-05 07:08:09");
    EXPECT_EQ(GetTodayStartText(), "2026-03-05 00:00:00");
    EXPECT_EQ(GetTodayEndText(), "2026-03-05 23:59:59");
}
