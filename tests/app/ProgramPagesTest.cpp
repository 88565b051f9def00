#include "app/KdsStationControl.h"
#include "app/ProgramPages.h"
#include "app/pages/VxDemoWnd.h"
#include "app/pages/VxSpector.h"
#include "app/statistics/VxStatistic.h"

#include "AppFakes.h"

#include "TempDirTest.h"

#include <memory>

using ProgramPagesTest = TempDirTest;

// The real program shows its own three pages.
TEST_F(ProgramPagesTest, ThePagesAreTheRealOnesOverTheManager)
{
    KdsStationControl stations;
    RecordingLibraryCalls library(NewCallList());
    ProgramPageFactory factory(stations.Manager(), library);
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
