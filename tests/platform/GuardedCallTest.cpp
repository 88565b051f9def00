/*
 * Checks that GuardedCall stops exceptions, returns whether the call ran through, and reports each
 * failure once as "name: reason". The fixture installs an error sink that collects the texts in a
 * list.
 */
#include "platform/ErrorSink.h"
#include "platform/GuardedCall.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class GuardedCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorSink([this](const QString& text) { reports << text; });
    }
    // The sink captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { SetErrorSink({}); }

    QStringList reports;
};

} // namespace

TEST_F(GuardedCallTest, ReportsWhatEscapesOnceAndSaysWhetherItRanThrough)
{
    const struct {
        const char* name;
        std::function<void()> call;
        bool ranThrough;
        QStringList reports;
    } cases[] = {
        {"no throw", [] {}, true, {}},
        {"std::exception", [] { throw std::runtime_error("disk gone"); }, false, {"order timer: disk gone"}},
        {"any other throw", [] { throw 42; }, false, {"order timer: unknown exception"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        EXPECT_EQ(GuardedCall("order timer", c.call), c.ranThrough);
        EXPECT_EQ(reports, c.reports);
    }
}

TEST_F(GuardedCallTest, FailingOrMissingSinkLosesOnlyTheReport)
{
    // Replaces the fixture's collecting sink, which is why reports stays empty to the end. An
    // exception from the sink itself must not escape GuardedCall either.
    SetErrorSink([](const QString&) { throw std::runtime_error("sink broken"); });
    EXPECT_FALSE(GuardedCall(QStringLiteral("event %1").arg(7), [] { throw std::logic_error("bad"); }));
    SetErrorSink({});
    EXPECT_FALSE(GuardedCall("event", [] { throw 1; }));
    EXPECT_TRUE(reports.isEmpty());
}
