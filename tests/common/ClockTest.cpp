#include "FakeClock.h"
#include "RecordingNotifier.h"

#include <gtest/gtest.h>

TEST(Clock, InstalledClockReplacesTheSystemClockForItsScope)
{
    FakeClock fake;
    {
        ScopedClock scope(fake);
        EXPECT_EQ(Clock::current().now(), fake.now());
        Clock::current().sleep(std::chrono::milliseconds(300));
        EXPECT_EQ(fake.sleeps().size(), 1u);
        EXPECT_EQ(fake.now().time(), QTime(12, 0, 0, 300));
    }
    EXPECT_NE(&Clock::current(), &fake);
}

TEST(Notifier, DefaultIsSilentAndRecorderKeepsMessages)
{
    EXPECT_FALSE(Notifier::current().question("Delete?"));
    RecordingNotifier recorder;
    recorder.setAnswer(true);
    ScopedNotifier scope(recorder);
    Notifier::current().message("hello");
    EXPECT_TRUE(Notifier::current().question("Delete?"));
    EXPECT_EQ(recorder.messages(), QStringList{"hello"});
    EXPECT_EQ(recorder.questions(), QStringList{"Delete?"});
}
