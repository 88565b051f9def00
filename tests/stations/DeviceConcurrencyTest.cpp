#include "stations/VX7100.h"

#include "FakeClock.h"
#include "RecordingCellLink.h"
#include "RecordingUserMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

// The status thread and the link's ready-to-send notification draw the same
// station; their passes must never overlap.
TEST(DeviceConcurrency, DrawingPassesNeverOverlap)
{
    // In UTC: the C library's local-time conversion locks where the thread
    // sanitizer cannot see it.
    FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC));
    ScopedClock scopedClock(clock);
    RecordingUserModes modes;
    CVX7100 device;
    device.SetUserMode(0);
    RecordingUserMode* mode = modes.Last();
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());

    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> draws{0};
    mode->duringDraw = [&] {
        if (inside.fetch_add(1) != 0)
            ++overlaps;
        ++draws;
        std::this_thread::yield();
        inside.fetch_sub(1);
    };

    constexpr int kPasses = 2000;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPasses; ++i) {
                if (t == 0)
                    device.OnIdle(link);
                else
                    device.OnIdle();
            }
            ++finished;
        });
    }
    // Time moves on meanwhile, so keep-alives go out as well.
    while (finished < 2) {
        clock.advance(1s);
        std::this_thread::yield();
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(overlaps, 0);
    EXPECT_GT(draws, 0);
    EXPECT_EQ(device.OnIdle(link), 1);
}
