#include "common/LogThrottle.h"

#include "FakeClock.h"
#include "LogText.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

class LogThrottleTest : public TempDirTest {
protected:
    FakeClock clock;
    ScopedClock scope{clock};

    // The log's lines after the stamp, in order.
    static QStringList Lines()
    {
        QStringList lines;
        for (const QString& line : LogText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.append(line.section(QStringLiteral(">>"), 1));
        return lines;
    }
    // The main thread's flusher writes the counts; the clock stands still.
    static bool WaitForLines(int count)
    {
        return QTest::qWaitFor([&] { return Lines().size() >= count; }, kWaitLimitMs);
    }
};

} // namespace

TEST_F(LogThrottleTest, ARepeatedMessageIsWrittenOnceASecondWithTheCountHeldBack)
{
    CLogThrottle log;
    for (int i = 0; i < 50; ++i) {
        log.Write(QStringLiteral("resync"), QStringLiteral("dropped %1").arg(i));
        clock.advance(100ms);
    }
    // 5 s of a line every 100 ms: one a second, each after the first the
    // last of those held back, with their count.
    const QStringList expected = {
        QStringLiteral("dropped 0"),
        QStringLiteral("dropped 9 (repeated 9 times)"),
        QStringLiteral("dropped 19 (repeated 10 times)"),
        QStringLiteral("dropped 29 (repeated 10 times)"),
        QStringLiteral("dropped 39 (repeated 10 times)"),
    };
    EXPECT_EQ(Lines(), expected);
    // Quiet since the last: the last second's count goes out without waiting
    // for another line of its message.
    ASSERT_TRUE(WaitForLines(6));
    EXPECT_EQ(Lines().last(), QStringLiteral("dropped 49 (repeated 10 times)"));
}

TEST_F(LogThrottleTest, AnotherMessageOrSourceIsWrittenAtOnce)
{
    CLogThrottle one;
    CLogThrottle other;
    one.Write(QStringLiteral("a"), QStringLiteral("one a"));
    one.Write(QStringLiteral("b"), QStringLiteral("one b"));
    other.Write(QStringLiteral("a"), QStringLiteral("other a"));
    one.Write(QStringLiteral("a"), QStringLiteral("one a again"));
    other.WriteError(QStringLiteral("c"), QStringLiteral("other c"));
    other.WriteError(QStringLiteral("c"), QStringLiteral("other c again"));
    other.WriteError(QStringLiteral("c"), QStringLiteral("other c once more"));
    const QStringList atOnce = {
        QStringLiteral("one a"),
        QStringLiteral("one b"),
        QStringLiteral("other a"),
        QStringLiteral("Error:other c"),
    };
    EXPECT_EQ(Lines(), atOnce);
    // A line held alone goes out as it is, an error still an error.
    clock.advance(1s);
    ASSERT_TRUE(WaitForLines(6));
    QStringList held = Lines().mid(4);
    held.sort();
    EXPECT_EQ(held, (QStringList{QStringLiteral("Error:other c once more (repeated 2 times)"),
                                 QStringLiteral("one a again")}));
    // A quiet second later the next line goes out at once, with nothing to count.
    clock.advance(5s);
    one.Write(QStringLiteral("a"), QStringLiteral("one a later"));
    EXPECT_EQ(Lines().last(), QStringLiteral("one a later"));
}

TEST_F(LogThrottleTest, AHeldCountWaitsForItsSecondAndGoesWithItsSource)
{
    {
        CLogThrottle log;
        log.Write(QStringLiteral("m"), QStringLiteral("first"));
        clock.advance(400ms);
        log.Write(QStringLiteral("m"), QStringLiteral("second"));
        log.Write(QStringLiteral("m"), QStringLiteral("third"));
        // Due 600 ms on; before that nothing is written.
        EXPECT_EQ(log.Flush(), std::optional<std::chrono::milliseconds>(600ms));
        EXPECT_EQ(Lines(), QStringList{QStringLiteral("first")});
        clock.advance(600ms);
        EXPECT_EQ(log.Flush(), std::nullopt);
        EXPECT_EQ(Lines().last(), QStringLiteral("third (repeated 2 times)"));

        clock.advance(100ms);
        log.Write(QStringLiteral("m"), QStringLiteral("fourth"));
    }
    // The throttle went holding a line: it is written, not lost.
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("first"), QStringLiteral("third (repeated 2 times)"),
                                    QStringLiteral("fourth")}));
}

TEST_F(LogThrottleTest, LinesHeldOnAnotherThreadAreFlushedByTheMainThread)
{
    CLogThrottle log;
    std::thread writer([&] {
        for (int i = 0; i < 100; ++i)
            log.WriteError(QStringLiteral("flood"), QStringLiteral("flood %1").arg(i));
    });
    writer.join();
    clock.advance(1s);
    ASSERT_TRUE(WaitForLines(2));
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Error:flood 0"),
                                    QStringLiteral("Error:flood 99 (repeated 99 times)")}));
}
