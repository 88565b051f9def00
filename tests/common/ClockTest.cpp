/*
 * Checks that a clock or notifier installed through a scope object is the one that callers of
 * current() get, and for a clock, that it is gone when the scope ends. The fake clock moves by
 * calls alone, so times can be compared exactly. The real system clock is held to order and bounds
 * only.
 */
#include "FakeClock.h"
#include "RecordingNotifier.h"

#include <gtest/gtest.h>

TEST(Clock, InstalledClockReplacesTheSystemClockForItsScope)
{
    FakeClock fake;
    {
        ScopedClock scope(fake);
        EXPECT_EQ(Clock::current().now(), fake.now());
        // Sleeping on the fake takes no real time; it records the request and moves the fake from
        // 12:00:00.000 to 12:00:00.300.
        Clock::current().sleep(std::chrono::milliseconds(300));
        EXPECT_EQ(fake.sleeps().size(), 1u);
        EXPECT_EQ(fake.now().time(), QTime(12, 0, 0, 300));
    }
    EXPECT_NE(&Clock::current(), &fake);
}

TEST(Clock, SteadyReadingIgnoresSettingTheWallTime)
{
    FakeClock fake;
    const auto start = fake.steadyNow();
    fake.sleep(std::chrono::milliseconds(250));
    fake.advance(std::chrono::milliseconds(50));
    fake.set(fake.now().addSecs(-3600));
    // The 250 ms slept and the 50 ms advanced add up to 300. Setting the wall time back an hour,
    // and later forward two, adds nothing.
    EXPECT_EQ(fake.steadyNow() - start, std::chrono::milliseconds(300));
    fake.set(fake.now().addSecs(7200));
    EXPECT_EQ(fake.steadyMsecs() - start.count(), 300);

    SystemClock system;
    const auto before = system.steadyNow();
    EXPECT_LE(before, system.steadyNow());
    // Read between two readings of the wall clock, however long either takes.
    const qint64 wallBefore = QDateTime::currentMSecsSinceEpoch();
    const qint64 read = system.msecsSinceEpoch();
    EXPECT_GE(read, wallBefore);
    EXPECT_LE(read, QDateTime::currentMSecsSinceEpoch());
}

TEST(Notifier, DefaultIsSilentAndRecorderKeepsMessages)
{
    // Without an installed notifier a question is answered with no, so an unattended delete is not
    // confirmed.
    EXPECT_FALSE(Notifier::current().question("Delete?"));
    RecordingNotifier recorder;
    recorder.setAnswer(true);
    ScopedNotifier scope(recorder);
    Notifier::current().message("hello");
    EXPECT_TRUE(Notifier::current().question("Delete?"));
    EXPECT_EQ(recorder.messages(), QStringList{"hello"});
    EXPECT_EQ(recorder.questions(), QStringList{"Delete?"});
}
