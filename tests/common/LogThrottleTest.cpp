#include "common/LogThrottle.h"

#include "FakeClock.h"
#include "LogText.h"
#include "TempDirTest.h"

#include <gtest/gtest.h>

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
};

} // namespace

TEST_F(LogThrottleTest, ARepeatedKindIsWrittenOnceASecondWithTheCountHeldBack)
{
    CLogThrottle log;
    for (int i = 0; i < 50; ++i) {
        log.Write(QStringLiteral("resync"), QStringLiteral("dropped %1").arg(i));
        clock.advance(100ms);
    }
    // 5 s of a line every 100 ms: one a second, each after the first
    // counting the nine held back.
    const QStringList expected = {
        QStringLiteral("dropped 0"),
        QStringLiteral("dropped 10 (repeated 9 times)"),
        QStringLiteral("dropped 20 (repeated 9 times)"),
        QStringLiteral("dropped 30 (repeated 9 times)"),
        QStringLiteral("dropped 40 (repeated 9 times)"),
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(LogThrottleTest, KindsAndSourcesAreThrottledApart)
{
    CLogThrottle one;
    CLogThrottle other;
    one.Write(QStringLiteral("a"), QStringLiteral("one a"));
    one.Write(QStringLiteral("b"), QStringLiteral("one b"));
    other.Write(QStringLiteral("a"), QStringLiteral("other a"));
    one.Write(QStringLiteral("a"), QStringLiteral("one a again"));
    other.WriteError(QStringLiteral("c"), QStringLiteral("other c"));
    // A quiet second later the next line goes out with nothing to count.
    clock.advance(5s);
    other.Write(QStringLiteral("a"), QStringLiteral("other a later"));
    one.Write(QStringLiteral("a"), QStringLiteral("one a later"));
    const QStringList expected = {
        QStringLiteral("one a"),           QStringLiteral("one b"),
        QStringLiteral("other a"),         QStringLiteral("Error:other c"),
        QStringLiteral("other a later"),   QStringLiteral("one a later (repeated 1 times)"),
    };
    EXPECT_EQ(Lines(), expected);
}
