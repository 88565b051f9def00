#include "app/KdsStationControl.h"
#include "app/ProgramPages.h"
#include "app/statistics/VxStatistic.h"

#include "TempDirTest.h"

#include <memory>

using ProgramPagesTest = TempDirTest;

// The real program shows the statistics page; the other two stay stand-ins.
TEST_F(ProgramPagesTest, TheStatisticsPageIsTheRealOneOverTheManager)
{
    KdsStationControl stations;
    ProgramPageFactory factory(stations.Manager());
    QWidget window;

    std::unique_ptr<IStatisticsPage> page(factory.CreateStatisticsPage(&window));
    auto* statistics = qobject_cast<CVxStatistic*>(page->Widget());
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->parentWidget(), &window);
    ASSERT_NE(statistics->GeneralPage(), nullptr);
    ASSERT_NE(statistics->AverageTimePage(), nullptr);

    std::unique_ptr<IMonitorPage> monitor(factory.CreateMonitorPage(&window));
    EXPECT_NE(monitor->Widget(), nullptr);
}
