/*
 * Tests the service time page, which writes daily reports on a timer, lists them, and removes old
 * reports and history rows. Tests store the settings first, then open the page, which at once
 * writes the report that is due. After that they move the clock and call OnTimer by hand, so no
 * test waits for real time. Prompts and the report viewer are replaced by recorders that the tests
 * read back.
 */
#include "PagesFixture.h"

#include "LogText.h"

#include "app/statistics/DlgStatisticGeneral.h"
#include "app/statistics/StatisticFields.h"
#include "app/statistics/StatisticSettingDlg.h"

#include <QApplication>
#include <QTimer>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QTimeEdit>
#include <QListWidget>

namespace {

class DlgStatisticGeneralTest : public PagesTest {
protected:
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < page->ReportList()->count(); ++i)
            names << page->ReportList()->item(i)->text();
        return names;
    }
    void open()
    {
        // The page is built here and not with the fixture, because each test must store its
        // settings before the page exists.
        page = std::make_unique<CDlgStatisticGeneral>();
        page->SetDatabase(&db);
    }
    void age(const QString& name, int days)
    {
        QFile f(path("Statistic/" + name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Ages are counted from the test clock, not from the real date. The file is opened for
        // writing because its time is set through the open handle.
        ASSERT_TRUE(f.setFileTime(clock.now().addDays(-days), QFileDevice::FileModificationTime));
    }

    std::unique_ptr<CDlgStatisticGeneral> page;
};

} // namespace

// Before the start time the running report day is yesterday.
TEST_F(DlgStatisticGeneralTest, TickWritesTheRunningReportDay)
{
    settings("Statistic");
    QDir().mkpath("Statistic");
    open();
    EXPECT_EQ(listed(), QStringList{"report_2026-12-12.txt"});
    EXPECT_TRUE(page->IsReportTimerActive());

    // Half past six lies after the start time, so this tick belongs to the report day of the 13th.
    // It adds a second report and leaves the first in the list.
    clock.set(at(13, 6, 30));
    page->OnTimer();
    EXPECT_EQ(listed(), (QStringList{"report_2026-12-12.txt", "report_2026-12-13.txt"}));
    EXPECT_TRUE(prompts.asked().isEmpty());
}

// Keep 30: the old report goes, the rest stays, the rows are purged even
// though one report could not be deleted.
TEST_F(DlgStatisticGeneralTest, RefreshPurgesFilesAndRows)
{
    settings("Statistic", 30, false);
    for (const char* name :
         {"report_2026-11-13.txt", "report_2026-11-14.txt", "notes.txt.old", "report_2026-10-01.xml"})
        writeFile(QStringLiteral("Statistic/") + name, "x");
    // The limit is inclusive: at 30 days the report is deleted, at 29 it stays. The .old file is
    // neither listed nor deleted, although it is 90 days old.
    age("report_2026-11-13.txt", 30);
    age("report_2026-11-14.txt", 29);
    age("notes.txt.old", 90);
    age("report_2026-10-01.xml", 90);
    // This has to come after age, which needs to open the file for writing.
    QFile::setPermissions(path("Statistic/report_2026-10-01.xml"), QFileDevice::ReadOwner);
    history(1, "old", "D", "2026-11-10 12:00:00", "2026-11-10 12:05:00");
    history(1, "new", "D", "2026-12-13 05:00:00", "2026-12-13 05:05:00");

    open();
    EXPECT_EQ(listed(), (QStringList{"report_2026-10-01.xml", "report_2026-11-14.txt"}));
    EXPECT_FALSE(QFileInfo::exists(path("Statistic/report_2026-11-13.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("Statistic/notes.txt.old")));
    EXPECT_TRUE(LogText().contains("report is read-only, kept"));
    // The row from 10 November is past the 30 days and is gone; the one from 13 December remains.
    EXPECT_EQ(statisticRows(), 1);
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(DlgStatisticGeneralTest, UnwritableFolderWarnsOnceAndKeepsWorking)
{
    // A plain file stands where the parent folder should be, so the report folder cannot be
    // created below it.
    writeFile("blocker", "not a folder");
    settings("blocker/Statistic");
    history(1, "a", "D", "2026-12-12 07:00:00", "2026-12-12 07:05:00");
    open();
    clock.set(at(13, 7));
    page->OnTimer();
    page->OnTimer();
    // Opening the page and two ticks all meet the same bad folder, yet the list holds a single
    // prompt. Otherwise a page left running would pile up message boxes.
    EXPECT_EQ(prompts.texts(), QStringList{"The service-time report could not be written to blocker/Statistic."});
    EXPECT_TRUE(LogText().contains("service-time report not written: blocker/Statistic/report_2026-12-12.txt"));

    // Pointed at a folder that works, the page goes on as before.
    page->Fields()->SetFolder("Statistic");
    QDir().mkpath("Statistic");
    page->OnTimer();
    // The new folder takes effect with the next tick, without reopening the page. At seven o'clock
    // the report day is already the 13th.
    EXPECT_EQ(listed(), QStringList{"report_2026-12-13.txt"});
}

TEST_F(DlgStatisticGeneralTest, SwitchAndFormatAreStoredAtOnce)
{
    settings("Statistic", 30, false);
    QDir().mkpath("Statistic");
    open();
    EXPECT_FALSE(page->IsReportTimerActive());
    page->AutoReportBox()->setChecked(true);
    page->OnAutoReport();
    EXPECT_TRUE(page->IsReportTimerActive());
    page->FormatCombo()->setCurrentIndex(1);
    page->OnFormatChanged();

    // Loading into a fresh object proves that both changes reached the stored settings and do not
    // live only in the page.
    CSysSetting stored;
    ASSERT_TRUE(stored.LoadStatistics());
    EXPECT_TRUE(stored.GetStsEnb());
    EXPECT_EQ(stored.GetStsFmt(), 1);
    // Switching on and changing the format have together raised one prompt; switching off below
    // raises the second.
    EXPECT_EQ(prompts.texts(), QStringList{"KDS must be restarted to change this option"});

    page->AutoReportBox()->setChecked(false);
    page->OnAutoReport();
    EXPECT_FALSE(page->IsReportTimerActive());
    EXPECT_EQ(prompts.texts().size(), 2);
}

// "View" opens the absolute path of the report; "Remove" deletes it.
TEST_F(DlgStatisticGeneralTest, ViewAndRemove)
{
    const QString folder = path("Reports");
    settings(folder);
    QDir().mkpath(folder);
    open();
    ASSERT_EQ(listed(), QStringList{"report_2026-12-12.txt"});
    page->OnView();
    // Nothing is selected yet, so View does nothing. The same call after the selection opens the
    // file.
    EXPECT_TRUE(viewer.opened.isEmpty());

    page->ReportList()->item(0)->setSelected(true);
    page->OnView();
    EXPECT_EQ(viewer.opened, QStringList{folder + "/report_2026-12-12.txt"});
    page->OnRemove();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + "/report_2026-12-12.txt"));
}

TEST_F(DlgStatisticGeneralTest, RelativeFolderViewedFromTheProgramFolder)
{
    settings("");
    open();
    EXPECT_TRUE(QFileInfo(path("Statistic")).isDir());
    page->ReportList()->item(0)->setSelected(true);
    page->OnView();
    EXPECT_EQ(viewer.opened, QStringList{path("Statistic/report_2026-12-12.txt")});
}

namespace {

// Answers the settings dialog once it runs modally.
void answerSettingDialog(const std::function<void(CStatisticSettingDlg&)>& answer)
{
    // Must be called before OnChangeSetting, which blocks while the dialog is open; the queued
    // call then runs inside the dialog's event loop. The answer is captured by copy because this
    // function has returned by that time.
    QTimer::singleShot(0, [answer] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CStatisticSettingDlg*>(widget); dialog && dialog->isVisible())
                return answer(*dialog);
    });
}

} // namespace

// OK reloads the page and starts the timer even without automatic
// reports; Cancel changes nothing.
TEST_F(DlgStatisticGeneralTest, ChangeSetting)
{
    settings("Statistic", 30, false);
    QDir().mkpath("Statistic");
    open();
    // The interval is changed in the dialog and then rejected, so the page must still have 60
    // minutes and a stopped timer.
    answerSettingDialog([](CStatisticSettingDlg& dialog) {
        dialog.Fields()->IntervalCombo()->setCurrentIndex(1);
        dialog.reject();
    });
    page->OnChangeSetting();
    EXPECT_FALSE(page->IsReportTimerActive());
    EXPECT_EQ(page->Statistic().GetInterval(), 60);

    answerSettingDialog([](CStatisticSettingDlg& dialog) {
        dialog.Fields()->IntervalCombo()->setCurrentIndex(5);
        dialog.Fields()->StartTimeEdit()->setTime(QTime(7, 15));
        dialog.OnOK();
    });
    page->OnChangeSetting();
    EXPECT_TRUE(page->IsReportTimerActive());
    // Index 5 of the interval list is 240 minutes. The page's own combo box must follow as well,
    // not just the stored value.
    EXPECT_EQ(page->Statistic().GetInterval(), 240);
    EXPECT_EQ(page->Statistic().GetStartTime(), "07:15");
    EXPECT_EQ(page->Fields()->IntervalCombo()->currentIndex(), 5);
}
