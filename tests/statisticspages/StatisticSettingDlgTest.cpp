/*
 * Checks the statistics settings dialog against the values stored in "zentabo.xml". A dialog test
 * writes settings or leaves them unset, constructs the dialog, which fills its fields at once, and
 * then works on those fields through Fields(). OnOK must write them back, which a fresh
 * CSysSetting confirms from the file, while reject must leave the file byte for byte. The last
 * test needs no dialog and checks the mapping between minutes and combo box index.
 */
#include "PagesFixture.h"

#include "app/statistics/StatisticFields.h"
#include "app/statistics/StatisticSettingDlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

using StatisticSettingDlgTest = PagesTest;

} // namespace

TEST_F(StatisticSettingDlgTest, StoresWhatItShows)
{
    settings("Reports", 12, false, 0, "6:05", 45);
    CStatisticSettingDlg dialog;
    CStatisticFields& fields = *dialog.Fields();
    // The stored 45 minutes is no entry of the combo box, so it falls back to index 0; OnOK then
    // stores the 15 shown, not the 45 read.
    EXPECT_EQ(fields.IntervalCombo()->currentText(), "15 Mins");
    EXPECT_EQ(fields.StartTimeEdit()->time(), QTime(6, 5));
    EXPECT_EQ(fields.FolderEdit()->text(), "Reports");
    // Alert levels count from 0 here, so index 2 is the value read back as StsAlt3.
    fields.AlertEdit(2)->setValue(20);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    CSysSetting stored;
    ASSERT_TRUE(stored.LoadStatistics());
    EXPECT_EQ(stored.GetStsInter(), 15);
    EXPECT_EQ(stored.GetText(SysValue::StsTime), "06:05");
    EXPECT_EQ(stored.GetStsDays(), 12);
    EXPECT_EQ(stored.GetInt(SysValue::StsAlt3), 20);
    EXPECT_EQ(stored.GetStsPath(), "Reports");
}

// Without statistics values: the defaults, and the default folder, made.
TEST_F(StatisticSettingDlgTest, DefaultsAndTheDefaultFolder)
{
    CStatisticSettingDlg dialog;
    CStatisticFields& fields = *dialog.Fields();
    EXPECT_EQ(fields.StartTimeEdit()->time(), QTime(0, 0));
    EXPECT_EQ(fields.IntervalCombo()->currentText(), "30 Mins");
    EXPECT_EQ(fields.KeepDaysEdit()->value(), 30);
    int levels[3];
    fields.GetAlertLevels(levels[0], levels[1], levels[2]);
    EXPECT_EQ((std::vector<int>{levels[0], levels[1], levels[2]}), (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(fields.FolderEdit()->text(), "./Statistic");
    // The folder must exist before OnOK: constructing the dialog makes it.
    EXPECT_TRUE(QFileInfo(path("Statistic")).isDir());

    dialog.OnOK();
    CSysSetting stored;
    ASSERT_TRUE(stored.LoadStatistics());
    EXPECT_EQ(stored.GetStsPath(), "./Statistic");
    EXPECT_EQ(stored.GetText(SysValue::StsTime), "00:00");
    EXPECT_EQ(stored.GetStsInter(), 30);
}

TEST_F(StatisticSettingDlgTest, CancelLeavesTheFileAsItWas)
{
    settings("Reports");
    const QByteArray before = readFile("zentabo.xml");
    CStatisticSettingDlg dialog;
    dialog.Fields()->IntervalCombo()->setCurrentIndex(5);
    dialog.Fields()->FolderEdit()->setText("Elsewhere");
    dialog.reject();
    EXPECT_EQ(readFile("zentabo.xml"), before);
}

TEST_F(StatisticSettingDlgTest, BrowseTakesTheChosenFolder)
{
    settings("Reports");
    CStatisticSettingDlg dialog;
    // Each OnBrowse uses one scripted answer, so it is queued first; std::nullopt is a picker
    // closed without a choice.
    picker.Then(std::nullopt);
    dialog.OnBrowse();
    EXPECT_EQ(dialog.Fields()->GetFolder(), "Reports");
    picker.Then(QStringLiteral("/srv/reports"));
    dialog.OnBrowse();
    EXPECT_EQ(dialog.Fields()->GetFolder(), "/srv/reports");
    ASSERT_EQ(picker.folderRequests().size(), 2);
    EXPECT_EQ(picker.folderRequests()[0].caption, "Select folder");
    EXPECT_EQ(picker.folderRequests()[0].start, "Reports");
}

TEST(StatisticFieldsTest, IntervalIndexes)
{
    const struct {
        int minutes;
        int index;
    } cases[] = {{15, 0}, {30, 1}, {60, 2}, {120, 3}, {180, 4}, {240, 5}, {45, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CStatisticFields::IntervalToIndex(c.minutes), c.index) << c.minutes;
    // Indexes outside 0 to 5 give 30 minutes, whereas unknown minutes give index 0, which is 15.
    EXPECT_EQ(CStatisticFields::IndexToMinutes(-1), 30);
    EXPECT_EQ(CStatisticFields::IndexToMinutes(6), 30);
    EXPECT_EQ(CStatisticFields::IndexToMinutes(3), 120);
}
