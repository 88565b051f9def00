#include "stations/VX7100.h"

#include "FakeClock.h"
#include "RecordingCellLink.h"
#include "RecordingUserMode.h"
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The monitor reads a station's values on the user-interface thread while
// the status thread draws it and its settings and link events change it.
TEST(MonitorConcurrency, AStationsValuesAreReadWhileItsThreadsWriteThem)
{
    // In UTC: the C library's local-time conversion locks where the thread
    // sanitizer cannot see it.
    FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC));
    ScopedClock scopedClock(clock);
    RecordingUserModes modes;
    RecordingWindow window;
    CVX7100 device;
    device.SetNotifyWindow(&window);
    device.SetUserMode(0);
    RecordingUserMode* mode = modes.Last();
    CDosScreen& cells = device.GetDosScreen();
    std::atomic<int> repaints{0};
    cells.SetRepaintHandler([&] { ++repaints; });
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());
    mode->duringDraw = [&] { cells.PutString(0, 0, 0x0700, QStringLiteral("pass")); };

    constexpr int kPasses = 2000;
    const QString addresses[] = {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")};
    std::atomic<int> finished{0};
    std::atomic<int> reads{0};
    // The status thread goes on until the monitor has read a while, so a
    // loaded machine cannot finish the threads before the first read.
    std::thread status([&] {
        for (int i = 0; i < kPasses || reads < 50; ++i) {
            device.OnIdle(link);
            cells.TakeDirtyCells();
        }
        ++finished;
    });
    std::thread settingsAndEvents([&] {
        for (int i = 0; i < kPasses; ++i) {
            device.SetAddress(addresses[i % 2], 8000 + i % 2);
            device.OnControllerStatus(i % 3);
            device.OnPrinterStatus(1, i % 2 == 0 ? 255 : 0);
        }
        ++finished;
    });

    while (finished < 2) {
        const QString address = device.GetIpAddress();
        EXPECT_TRUE(address.isEmpty() || address == addresses[0] || address == addresses[1]) << address.toStdString();
        const int port = device.GetPort();
        EXPECT_TRUE(port == 0 || port == 8000 || port == 8001) << port;
        EXPECT_GE(device.GetControllerStatus(), 0);
        const int printer = device.GetPrinterStatus();
        EXPECT_TRUE(printer == 0 || printer == 255) << printer;
        EXPECT_GE(device.GetOrderCount(), 0);
        int columns = 0, rows = 0;
        const auto shown = cells.Snapshot(columns, rows);
        EXPECT_EQ(int(shown.size()), columns * rows);
        cells.SetActive(reads % 2);
        ++reads;
    }
    status.join();
    settingsAndEvents.join();

    EXPECT_GT(reads, 0);
    EXPECT_GT(repaints, 0);
    EXPECT_EQ(device.GetIpAddress(), addresses[(kPasses - 1) % 2]);
    EXPECT_EQ(device.GetPort(), 8000 + (kPasses - 1) % 2);
}
