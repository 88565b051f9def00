/*
 * Tests the average time page, which lists for each station in a range the number of finished
 * orders and their mean time in seconds, and exports the same rows as tab-separated text. Tests
 * write history rows, choose the range in the two combo boxes and refresh or export. The last test
 * reaches the page through the statistics window instead, with the station manager's database.
 */
#include "PagesFixture.h"

#include "app/statistics/DlgStatisticAvgTime.h"
#include "app/statistics/VxStatistic.h"
#include "stations/VX7KDS.h"
#include "widgets/TabCtrlEx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QTreeWidget>

namespace {

class DlgStatisticAvgTimeTest : public PagesTest {
protected:
    void range(int from, int to)
    {
        // The combo index equals the station number, so the tests can pass stations directly.
        page.FromCombo()->setCurrentIndex(from);
        page.ToCombo()->setCurrentIndex(to);
    }

    CDlgStatisticAvgTime page;
};

} // namespace

// Station 3: two rows, 60 and 130 s; station 4: nothing finished; station
// 5: one row of 59.9 s, shown as 59; rows of other days do not count.
TEST_F(DlgStatisticAvgTimeTest, ExportOfStationsThreeToFive)
{
    history(3, "a", "", "2026-12-13 01:00:00", "2026-12-13 01:01:00");
    history(3, "b", "", "2026-12-13 01:00:00", "2026-12-13 01:02:10");
    // Thirty minutes on the day before. If this row counted, station 3 would show three orders and
    // a far higher average than (60 + 130) / 2 = 95.
    history(3, "c", "", "2026-12-12 23:00:00", "2026-12-12 23:30:00");
    history(4, "d", "", "2026-12-13 01:00:00", "");
    history(5, "e", "", "2026-12-13 02:00:00", "2026-12-13 02:00:59");
    page.SetDatabase(&db);
    range(3, 5);
    picker.Then(path("export.txt"));
    page.OnOutputToFile();
    EXPECT_EQ(readFile("export.txt"), golden("average_3_to_5.txt"));

    page.OnRefresh();
    ASSERT_EQ(page.List()->topLevelItemCount(), 3);
    const QTreeWidgetItem* station3 = page.List()->topLevelItem(0);
    EXPECT_EQ((QStringList{station3->text(0), station3->text(1), station3->text(2)}), (QStringList{"3", "2", "95"}));
}

TEST_F(DlgStatisticAvgTimeTest, FromAfterToGivesTheHeaderOnly)
{
    page.SetDatabase(&db);
    // A reversed range is not swapped. It holds no station, so the export stops after the column
    // titles.
    range(5, 3);
    page.OnRefresh();
    EXPECT_EQ(page.List()->topLevelItemCount(), 0);
    EXPECT_EQ(page.ExportText(), "Order average time statistic\r\n\r\n"
                                 "=============================================\r\n"
                                 "Date: 2026-12-13\r\nStation\tOrders Count\tAvg Time(secs)\r\n");
}

TEST_F(DlgStatisticAvgTimeTest, WithoutDatabaseMinusOne)
{
    // No database was set. -1 in both columns keeps this case apart from a station with no
    // finished orders, which shows 0.
    range(7, 7);
    page.OnRefresh();
    const QTreeWidgetItem* row = page.List()->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((QStringList{row->text(1), row->text(2)}), (QStringList{"-1", "-1"}));
    EXPECT_TRUE(page.ExportText().endsWith("7\t-1\t\t-1\t\r\n"));
}

TEST(AverageTimeLines, TabGrid)
{
    // The second column takes two tabs after a short count. With tab stops every eight columns
    // that reaches column 16 of the field, like the 12 characters of "Orders Count" and one tab.
    EXPECT_EQ(CDlgStatisticAvgTime::FormatFileLine("3", "12", "95"), "3\t12\t\t95\t\r\n");
    EXPECT_EQ(CDlgStatisticAvgTime::FormatFileLine("199", "0", "0"), "199\t0\t\t0\t\r\n");
    EXPECT_EQ(CDlgStatisticAvgTime::PadToTabs("Avg Time(secs)", 8), "Avg Time(secs)");
    // A text that already fills the width gets no tab at all.
    EXPECT_EQ(CDlgStatisticAvgTime::PadToTabs("sixteen chars xx", 16), "sixteen chars xx");
}

// The page with both tabs on the station manager's database.
TEST_F(DlgStatisticAvgTimeTest, StatisticsPageHostsBothTabs)
{
    CVX7KDS manager(path("manager.db"));
    CVxStatistic statistics;
    statistics.SetStationManager(&manager);
    statistics.CreatePages();
    ASSERT_EQ(statistics.Tabs()->count(), 2);
    EXPECT_EQ(statistics.Tabs()->tabText(0), "Service Time");
    EXPECT_EQ(statistics.Tabs()->tabText(1), "Average Time");
    statistics.AverageTimePage()->FromCombo()->setCurrentIndex(0);
    statistics.AverageTimePage()->OnRefresh();
    // 0 and not -1 shows that the page did receive a database through the station manager.
    EXPECT_EQ(statistics.AverageTimePage()->List()->topLevelItem(0)->text(1), "0");
}
