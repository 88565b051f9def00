// The footer's mode and the panels' rectangle it gives change under the
// panels' lock, as the rest of the table's rebuilds do: the status pass's
// draw, held at its first clock reading inside that lock, must send the
// page of one mode while another thread moves the footer over the table's
// line.
#include "MainWindowTest.h"
#include "PanelsLockWaits.h"

#include <string>
#include <thread>

namespace {

class MainWindowConcurrency : public MainWindowTest {};

TEST_F(MainWindowConcurrency, AFooterModeChangeWaitsForADrawHoldingThePanels)
{
    Place(false);
    list.SetCurrentID(QStringLiteral("1"));
    window.UpdateWaitingCounts(&list);
    window.Draw(&list, &link);
    const std::string page = link.Dump().toStdString();
    window.Invalidate();

    // The refresh's blink check is the draw's first clock reading.
    HoldingClock holding(clock.now(), HoldingClock::Now);
    ScopedClock useHolding(holding);
    PanelsWaiters waiters;
    std::thread status([&] {
        holding.HoldThisThread();
        window.Draw(&list, &link);
        waiters.FinishedHere();
    });
    if (!holding.WaitUntilHeld()) {
        holding.Open();
        status.join();
        FAIL() << "the draw never read the clock";
    }
    std::thread settings([&] {
        window.UseBorderFooter();
        waiters.FinishedHere();
    });
    const PanelsWaiters::Seen seen = waiters.WaitFor(window.GetOrdersShow(), settings.get_id());
    holding.Open();
    status.join();
    settings.join();
    EXPECT_TRUE(seen == PanelsWaiters::Seen::Waiting) << "the footer's mode changed inside the draw";
    EXPECT_EQ(link.Dump().toStdString(), page) << "the draw sent a page of two footer modes";
    EXPECT_EQ(window.GetFooterMode(), CKDSMainWindow::OverTableLine);
    EXPECT_EQ(window.GetOrdersRect().bottom, 12);
}

} // namespace
