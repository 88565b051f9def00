/*
 * Checks which files in a report folder count as reports and which of them a purge deletes. The
 * fixture writes files and sets their modification times back, GetKeepLimit turns a number of days
 * into a point in time, and Purge deletes reports last written before it and returns those that
 * stay.
 */
#include "StatisticRowsTest.h"

#include "LogText.h"

#include "reports/ReportFolder.h"

#include <QFileInfo>

namespace {

class ReportFolderTest : public StatisticRowsTest {
protected:
    // A file in "Statistic" last written at the given time.
    void file(const QString& name, const QDateTime& written)
    {
        writeFile("Statistic/" + name, "x");
        // Reopened because setFileTime needs an open file; the time is set after the content, as
        // writing would renew it.
        QFile f(path("Statistic/" + name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    bool exists(const QString& name) const { return QFileInfo::exists(path("Statistic/" + name)); }
};

} // namespace

// An added letter, suffix or slash, or an upper-case ending, is enough to refuse a name.
TEST(ReportFolderNames, OnlyTheWritersNames)
{
    const struct {
        const char* name;
        bool report;
    } cases[] = {
        {"report_2026-12-13.txt", true},  {"report_2026-12-13.xml", true},   {"report_2026-12-13.TXT", false},
        {"notes.txt.old", false},         {"report_2026-12-13.txt.old", false}, {"zentabo.xml", false},
        {"report_latest.txt", false},     {"xreport_2026-12-13.txt", false}, {"report_2026-12-13.txt/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CReportFolder::IsReportFileName(c.name), c.report) << c.name;
}

TEST_F(ReportFolderTest, KeepLimit)
{
    // Today is 2026-12-13 here. The limit is the last second of the day, so a report written at
    // noon 30 days ago is already past it.
    EXPECT_EQ(CReportFolder::GetKeepLimit(30), QDateTime(QDate(2026, 11, 13), QTime(23, 59, 59)));
    EXPECT_EQ(CReportFolder::GetKeepLimit(0), QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59)));
}

// Keep 30 days: the report of 30 days ago goes, that of 29 days stays;
// other files and a read-only report stay, the latter with a log line.
TEST_F(ReportFolderTest, PurgeDeletesOnlyOldReports)
{
    file("report_2026-11-13.txt", at(13, 12).addDays(-30));
    file("report_2026-11-14.xml", at(13, 12).addDays(-29));
    file("notes.txt.old", at(13, 12).addDays(-60));
    file("report_2026-10-01.txt", at(13, 12).addDays(-60));
    // Done after file(), which has to open the report for writing. At 60 days only the permission
    // keeps it.
    QFile::setPermissions(path("Statistic/report_2026-10-01.txt"), QFileDevice::ReadOwner);

    const QStringList kept = CReportFolder("Statistic").Purge(CReportFolder::GetKeepLimit(30));
    // The list names only reports: notes.txt.old stays in the folder but is not in it.
    EXPECT_EQ(kept, (QStringList{"report_2026-10-01.txt", "report_2026-11-14.xml"}));
    EXPECT_FALSE(exists("report_2026-11-13.txt"));
    EXPECT_TRUE(exists("report_2026-11-14.xml"));
    EXPECT_TRUE(exists("notes.txt.old"));
    EXPECT_TRUE(exists("report_2026-10-01.txt"));
    EXPECT_TRUE(LogText().contains("report is read-only, kept: Statistic/report_2026-10-01.txt"));
}

// A folder "." holds the settings file: it stays.
TEST_F(ReportFolderTest, PurgeOfTheProgramFolderKeepsItsFiles)
{
    writeFile("zentabo.xml", "<Settings/>");
    writeFile("report.xml", "<x/>");
    // A limit 400 days ahead makes both files old enough, so their age cannot be what keeps them.
    EXPECT_TRUE(CReportFolder(".").Purge(CReportFolder::GetKeepLimit(0).addDays(400)).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path("zentabo.xml")));
    EXPECT_TRUE(QFileInfo::exists(path("report.xml")));
}
