/*
 * Fills an order history table and checks the service-time reports made from it, both as whole
 * files compared with golden ones and as single figures. A report covers one day from the start
 * time on, cut into slots of the interval's length, with a count, a time sum and alert levels for
 * each destination. Start time and interval are set before figures are asked for; without them the
 * defaults apply. The failure tests check that an earlier report survives when the database cannot
 * be read.
 */
#include "StatisticRowsTest.h"

#include "LogText.h"

#include "reports/Statistic.h"

#include <QDir>

namespace {

class StatisticTest : public StatisticRowsTest {
protected:
    void SetUp() override
    {
        StatisticRowsTest::SetUp();
        statistic.SetDatabase(&db);
    }

    // Three destinations on 2026-12-13: "Drive" has a row a day later
    // only, so none in the report; "Eat in" and "To go" have slot edges,
    // an order on two stations and every alert level.
    void fillDay()
    {
        // An order belongs to the slot in which it ends, and a slot includes its start but not its
        // end. With slots of four hours from 6:00, this one falls into slot 0, while the next,
        // ending at 10:00:00, falls into slot 1.
        history(1, "a", "Eat in", "2026-12-13 05:55:00", "2026-12-13 06:00:00"); // 5:00 at the start
        history(1, "b", "Eat in", "2026-12-13 09:54:01", "2026-12-13 10:00:00"); // 5:59 at slot 0's end
        history(1, "c", "Eat in", "2026-12-13 11:00:00", "2026-12-13 11:06:00"); // 6:00
        history(2, "c", "Eat in", "2026-12-13 11:00:00", "2026-12-13 11:04:00"); // same order, shorter
        history(1, "d", "Eat in", "2026-12-13 12:00:00", "2026-12-13 12:16:00"); // 16:00
        history(1, "e", "Eat in", "2026-12-14 05:00:00", "2026-12-14 06:00:00"); // the next report day
        history(1, "f", "To go", "2026-12-13 20:00:00", "2026-12-13 20:07:30");
        // Counts on the day it ends, although it began the day before.
        history(1, "h", "To go", "2026-12-12 23:00:00", "2026-12-13 19:00:00"); // 20 hours
        history(1, "i", "To go", "2026-12-13 20:00:00", "");                    // still on screen
        history(3, "g", "Drive", "2026-12-14 06:00:00", "2026-12-14 06:30:00");
    }

    // Writes the report with six slots of four hours from 6:00 and reads it back under the name
    // made from its date, so the file name is checked along with the content.
    QByteArray report(int format)
    {
        statistic.SetStartTime("6:00");
        statistic.SetInterval(240);
        EXPECT_TRUE(statistic.Report(at(13, 15), path(), format));
        return readFile(CStatistic::ReportFileName(QDate(2026, 12, 13), format));
    }

    // Destroyed before the inherited db it works on.
    CStatistic statistic;
};

} // namespace

TEST_F(StatisticTest, GoldenTextReport)
{
    fillDay();
    EXPECT_EQ(report(CStatistic::TextFormat), golden("report_text.txt"));
}

TEST_F(StatisticTest, GoldenXmlReport)
{
    fillDay();
    EXPECT_EQ(report(CStatistic::XmlFormat), golden("report_xml.xml"));
}

TEST_F(StatisticTest, SlotEdgesDuplicatesAndAlertLevels)
{
    fillDay();
    statistic.SetStartTime("6:00");
    statistic.SetInterval(240);
    CStatistic::Figures figures;
    ASSERT_TRUE(statistic.CollectDestination(at(13, 0), "Eat in", figures));
    // Slot 1 holds b, c and d. Order c has a row from each of two stations but counts once.
    EXPECT_EQ(figures.counts, (std::vector<int>{1, 3, 0, 0, 0, 0}));
    // In seconds: 5:59 for b, the longer 6:00 of the two rows for c, and 16:00 for d.
    EXPECT_FLOAT_EQ(figures.minutes[1], float((359 + 360 + 960) / 60.0));
    const CStatisticByAlert& t = figures.totals;
    // The levels are 5, 10 and 15 minutes. Both 5:00 and 5:59 fall into the first, 6:00 into the
    // second, and 16:00 is over the third.
    EXPECT_EQ((std::vector<int>{t.m_withinAlert1, t.m_withinAlert2, t.m_withinAlert3, t.m_overAlert3}),
              (std::vector<int>{2, 1, 0, 1}));

    // Twenty hours of service, past what sixteen bits hold in seconds.
    ASSERT_TRUE(statistic.CollectDestination(at(13, 0), "To go", figures));
    // 20 hours are 1200 minutes, and the 7:30 order adds 7.5. The order still on screen has no end
    // time and adds nothing.
    EXPECT_FLOAT_EQ(figures.minutes[3], 1207.5f);
}

// 06:30 with hour slots: no slot ends on a full hour.
TEST_F(StatisticTest, HalfHourStartWithHourSlots)
{
    history(1, "a", "Eat in", "2026-12-13 07:00:00", "2026-12-13 07:10:00");
    statistic.SetStartTime("06:30");
    statistic.SetInterval(60);
    // 02:00 is before the day's start, yet the report day is still the 13th: the date given
    // decides, not the time.
    EXPECT_EQ(statistic.GetIntervalStart(at(13, 2), 0), at(13, 6, 30));
    // 24 slots of an hour fill the day, so the last one ends where the next day's first begins.
    EXPECT_EQ(statistic.GetIntervalEnd(at(13, 2), 23), at(14, 6, 30));

    QStringList lines;
    ASSERT_TRUE(statistic.BuildTextColumn(at(13, 2), "Eat in", lines));
    // One row for each of the 24 slots, and 16 other lines, three of which come first.
    ASSERT_EQ(lines.size(), 24 + 16);
    EXPECT_EQ(lines[3], "30      1        10.0    10.0");
    for (int slot = 0; slot < 24; ++slot)
        EXPECT_TRUE(lines[3 + slot].startsWith("30      ")) << lines[3 + slot].toStdString();

    ASSERT_TRUE(statistic.Report(at(13, 2), path(), CStatistic::XmlFormat));
    const QString xml = QString::fromUtf8(readFile("report_2026-12-13.xml"));
    EXPECT_TRUE(xml.contains("<StartTime>2026-12-13 06:30</StartTime>"));
    // A slot is named by its end: the order finished at 07:10 lies between 06:30 and 07:30.
    EXPECT_TRUE(xml.contains("<Interval Time=\"07:30\" Count=\"1\" SvTime=\"10.0\" Avg=\"10.0\"/>"))
        << xml.toStdString();
}

TEST_F(StatisticTest, EmptyTableGivesHeaderOnly)
{
    // Neither start time nor interval is set, so the header shows the defaults: midnight and 30
    // minutes.
    ASSERT_TRUE(statistic.Report(at(13, 12), path(), CStatistic::TextFormat));
    EXPECT_EQ(readFile("report_2026-12-13.txt"), "Mirvale KDS Service Time Report\r\n"
                                                 "Report period start time: 00:00 12/13/2026\r\n"
                                                 "Report statistics time range:  30 minutes\r\n\r\n");
    ASSERT_TRUE(statistic.Report(at(13, 12), path(), CStatistic::XmlFormat));
    EXPECT_EQ(readFile("report_2026-12-13.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ServiceTimeStatistic>"
              "<StartTime>2026-12-13 00:00</StartTime><TimeRange>30</TimeRange></ServiceTimeStatistic>\n");
}

// A folder that cannot be written: logged with the path, never reported
// as written.
TEST_F(StatisticTest, UnwritableFolderFails)
{
    history(1, "a", "Eat in", "2026-12-13 07:00:00", "2026-12-13 07:10:00");
    // A file stands where the parent folder should be, so the folder cannot be created whatever
    // rights the user has.
    writeFile("blocker", "a file, not a folder");
    for (int format : {0, 1}) {
        EXPECT_FALSE(statistic.Report(at(13, 12), path("blocker/reports"), format));
        const QString file = CStatistic::ReportFileName(QDate(2026, 12, 13), format);
        EXPECT_TRUE(LogText().contains(path("blocker/reports/") + file));
    }
}

TEST_F(StatisticTest, ClosedDatabaseKeepsTheDaysReport)
{
    writeFile("report_2026-12-13.txt", "earlier figures");
    db.Close();
    // The report must fail before it touches the file, or a day's figures would be lost to a
    // database that is briefly closed.
    EXPECT_FALSE(statistic.Report(at(13, 12), path(), CStatistic::TextFormat));
    EXPECT_EQ(readFile("report_2026-12-13.txt"), "earlier figures");
}

// The destinations can be read but not their service times (an older
// history table): the day's report stays as it was, and the log says why.
TEST_F(StatisticTest, AFailedServiceQueryKeepsTheDaysReport)
{
    ASSERT_TRUE(db.ExecuteSql("drop table st_orders"));
    ASSERT_TRUE(db.ExecuteSql("create table st_orders(orderid text, dest text)"));
    ASSERT_TRUE(db.ExecuteSql("insert into st_orders values('a', 'Eat in')"));
    for (int format : {0, 1}) {
        const QString file = CStatistic::ReportFileName(QDate(2026, 12, 13), format);
        // Written anew for each format, as each has its own file name.
        writeFile(file, "earlier figures");
        EXPECT_FALSE(statistic.Report(at(13, 12), path(), format));
        EXPECT_EQ(readFile(file), "earlier figures");
        EXPECT_TRUE(LogText().contains("service-time report not written: " + path(file)));
    }
}

TEST_F(StatisticTest, NoDatabaseWritesNothing)
{
    CStatistic alone;
    // With no database set at all, a report succeeds and writes nothing; with one set but closed
    // it fails.
    EXPECT_TRUE(alone.Report(at(13, 12), path(), 0));
    int count = 0;
    float minutes = 0;
    CStatisticByAlert levels;
    EXPECT_FALSE(alone.QueryInterval("x", at(13, 0), at(14, 0), count, minutes, levels));
    EXPECT_TRUE(QDir(path()).entryList({"report_*"}).isEmpty());
}

TEST(StatisticFigures, SlotsPerDay)
{
    const struct {
        int interval;
        // The day's 1440 minutes divided by the interval: 1440 / 45 = 32. Zero and negative
        // intervals give no slots instead of a division by zero.
        int slots;
    } cases[] = {{15, 96}, {30, 48}, {60, 24}, {120, 12}, {180, 8}, {240, 6}, {0, 0}, {-5, 0}, {45, 32}};
    CStatistic statistic;
    for (const auto& c : cases) {
        statistic.SetInterval(c.interval);
        EXPECT_EQ(statistic.GetIntervalsPerDay(), c.slots) << c.interval;
    }
}

TEST(StatisticFigures, RoundingAveragesAndCells)
{
    EXPECT_FLOAT_EQ(RoundToDigits(7.25, 1), 7.3f);
    EXPECT_FLOAT_EQ(RoundToDigits(7.24, 1), 7.2f);
    // No orders give an average of zero, not a division by zero.
    EXPECT_EQ(CStatistic::FormatAverage(0, 12.0f), "0.0");
    // 33 / 4 = 8.25, which rounds up at the half.
    EXPECT_EQ(CStatistic::FormatAverage(4, 33.0f), "8.3");
    EXPECT_EQ(CStatistic::FormatAverage(3, 28.0f), "9.3");
    // Cells have a fixed width: longer text is cut, shorter text is filled with blanks on the
    // right.
    EXPECT_EQ(CStatistic::PadText("123.4", 4), "123.");
    EXPECT_EQ(CStatistic::PadText("ab", 4), "ab  ");
    EXPECT_EQ(CStatistic::PadText("ab", 0), "");

    CStatistic statistic;
    EXPECT_EQ(statistic.AlertLevelNames(),
              (QStringList{"Under  5 mins", "Under 10 mins", "Under 15 mins", "Over 15 mins"}));
    // The cells are 8, 9, 8 and 4 characters wide.
    EXPECT_EQ(statistic.FormatRow("TIME", "COUNT", "SV TIME", "AVG"), "TIME    COUNT    SV TIME AVG ");
    // An unreadable start time starts the day at midnight.
    statistic.SetStartTime("six");
    EXPECT_EQ(statistic.GetReportStart(QDateTime(QDate(2026, 12, 13), QTime(9, 0))),
              QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
}
