/*
 * Builds the statistics, monitor and setting pages through the factory and checks which widgets
 * come out and how the monitor lets go of a station's screen. The station control comes first,
 * since the factory works over its manager. Each page is held by its interface, and its Widget()
 * is cast to the concrete class.
 */
#include "app/KdsStationControl.h"
#include "app/ProgramPages.h"
#include "app/pages/VxDemoWnd.h"
#include "app/pages/VxSpector.h"
#include "app/statistics/VxStatistic.h"
#include "screen/DosScreenView.h"
#include "screen/DosScreenWidget.h"
#include "stations/DosScreen.h"

#include "AppFakes.h"

#include "TempDirTest.h"

#include <QListWidget>

#include <memory>

using ProgramPagesTest = TempDirTest;

// The real program shows its own three pages.
TEST_F(ProgramPagesTest, ThePagesAreTheRealOnesOverTheManager)
{
    KdsStationControl stations;
    RecordingLibraryCalls library(NewCallList());
    ProgramPageFactory factory(stations.Manager(), library);
    // Declared before the pages and so destroyed after them: as their parent, the window would
    // otherwise delete widgets that the page pointers still refer to.
    QWidget window;

    std::unique_ptr<IStatisticsPage> page(factory.CreateStatisticsPage(&window));
    auto* statistics = qobject_cast<CVxStatistic*>(page->Widget());
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->parentWidget(), &window);
    ASSERT_NE(statistics->GeneralPage(), nullptr);
    ASSERT_NE(statistics->AverageTimePage(), nullptr);

    std::unique_ptr<IMonitorPage> monitor(factory.CreateMonitorPage(&window));
    EXPECT_NE(dynamic_cast<CVxSpector*>(monitor->Widget()), nullptr);
    std::unique_ptr<IStationSettingPage> setting(factory.CreateSettingPage(&window));
    EXPECT_NE(dynamic_cast<CVxDemoWnd*>(setting->Widget()), nullptr);
    monitor->ClosePage();
}

// Deleted at once while it shows a station's screen, the monitor hands the
// screen back to the living station.
TEST_F(ProgramPagesTest, TheMonitorDeletedWhileShowingAScreenLeavesTheStationWhole)
{
    // Installed before the stations are made and, being declared first, removed only after they
    // are gone.
    ScopedScreenViewFactory views([](CDosScreen& cells) { return std::make_unique<DosScreenView>(cells); });
    writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><VX7 StnIp=\"127.0.0.1\" StnPort=\"1\"/></Setting>");
    KdsStationControl stations;
    IStationControl::ReloadFlags flags{};
    stations.Start(false, flags);
    RecordingLibraryCalls library(NewCallList());
    ProgramPageFactory factory(stations.Manager(), library);
    QWidget window;

    std::unique_ptr<IMonitorPage> monitor(factory.CreateMonitorPage(&window));
    auto* page = dynamic_cast<CVxSpector*>(monitor->Widget());
    ASSERT_NE(page, nullptr);
    // VX7 is the only station in the settings, so row 0 selects it and the screen asked for below
    // is number 7.
    page->StationList()->setCurrentRow(0);
    page->OnListClick();
    // A QPointer turns null when its widget is destroyed, so after the reset it can tell a screen
    // handed back from one deleted with the page.
    QPointer<DosScreenWidget> shown = page->AttachedScreen();
    ASSERT_FALSE(shown.isNull());

    monitor.reset();
    ASSERT_FALSE(shown.isNull());
    // Without a parent the screen is out of the page's widget tree, whose destruction would have
    // taken it along.
    EXPECT_EQ(shown->parentWidget(), nullptr);
    EXPECT_FALSE(stations.Manager().GetStationScreen(7)->IsActive());
    stations.Stop();
}
