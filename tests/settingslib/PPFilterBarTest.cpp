/*
 * Checks the settings page for the status bar and the item filter. A test opens the page on a
 * small station XML, changes controls as a user would, calls OnOK and reads the result from the
 * setting. The filter view is filled from a real database that SetUp attaches before a test opens
 * the page, so categories and items have to be added before opening to be listed.
 */
#include "settingslib/PPFilterBar.h"

#include "orderdb/BackupDB.h"

#include "ModalDriver.h"
#include "ScriptedPrompts.h"
#include "SheetPageFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The page on a real order database as well.
class PPFilterBarTest : public SheetPageFixture<CPPFilterBar> {
protected:
    void SetUp() override
    {
        // Runs first because page and path come from the base fixture.
        SheetPageFixture::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        page.SetDatabase(&db);
    }

    void open(const QByteArray& station) { openWith(station); }

    QStringList viewRow(int row)
    {
        QStringList texts;
        for (int column = 0; column < 7; ++column)
            texts << page.FilterView().GetText(row, column);
        return texts;
    }

    ScriptedPrompts prompts;
    ScopedPrompts scopedPrompts{prompts};
    CBackupDB db;
};

} // namespace

TEST_F(PPFilterBarTest, EachConditionKeepsItsOwnText)
{
    open("<VX3><SBSwPOS>pos</SBSwPOS></VX3>");
    auto* state = control<QComboBox>("1243");
    auto* text = control<QLineEdit>("1107");
    state->setCurrentIndex(2); // "Order Focused"
    text->setText("focused");
    state->setCurrentIndex(3); // "Item Selected"
    // Switching the condition must swap the text as well, or one condition's text would be saved
    // under another.
    EXPECT_NE(text->text(), "focused");
    state->setCurrentIndex(2);
    EXPECT_EQ(text->text(), "focused");
    state->setCurrentIndex(1); // "Showing POS Information"
    EXPECT_EQ(text->text(), "pos");
    // No switch follows this edit, so OnOK itself has to pick up the text of the condition still
    // selected.
    text->setText("pos shown");

    page.OnOK();
    EXPECT_EQ(setting.GetStatusBarText(2), "focused");
    EXPECT_EQ(setting.GetStatusBarText(1), "pos shown") << "the text typed under a condition is that condition's";
}

TEST_F(PPFilterBarTest, ChecksAndColourSourceAreSavedAsTheirOptions)
{
    open("<VX3><EnTchScr>1</EnTchScr><POSCR>1</POSCR><HideSTSB>0</HideSTSB></VX3>");
    // This box is the reverse of its option: EnTchScr 1 shows it unchecked, and checking it stores
    // 0 in option 17.
    EXPECT_FALSE(control<QCheckBox>("11208")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("11210")->isChecked());
    control<QCheckBox>("11208")->setChecked(true);
    control<QAbstractButton>("11211")->click();
    control<QCheckBox>("11207")->setChecked(true);
    control<QCheckBox>("11212")->setChecked(true);
    control<QCheckBox>("8127")->setChecked(true);

    page.OnOK();
    // The fallback -1 tells a stored 0 from an option that is missing.
    EXPECT_EQ(setting.GetStationOptionInt(17, -1), 0);
    EXPECT_FALSE(setting.GetUsePosColors());
    EXPECT_TRUE(setting.GetHideStatusBar());
    EXPECT_EQ(setting.GetStationOptionInt(16, -1), 1);
    EXPECT_TRUE(setting.GetStationOptionBool(92, false));
}

TEST_F(PPFilterBarTest, StatusBarColoursRoundTrip)
{
    // One number holds both colours: 4611 is 18 * 256 + 3, so the high byte 0x12 is the background
    // and the low byte 0x03 the foreground. Saving without an edit must keep both.
    open("<VX3><AttrSts>4611</AttrSts></VX3>"); // 0x1203
    page.OnOK();
    int background = 0;
    int foreground = 0;
    setting.GetStatusBarColors(background, foreground);
    EXPECT_EQ(background, 0x12);
    EXPECT_EQ(foreground, 0x03);
}

TEST_F(PPFilterBarTest, ViewListsEachCategoryThenItsItems)
{
    ASSERT_TRUE(db.AddCategory("Drinks", 1, 2));
    ASSERT_TRUE(db.AddCategory("Food", 0, 0));
    ASSERT_TRUE(db.SetCategoryStations("Drinks", "1,2", true));
    ASSERT_TRUE(db.AddFilterItem("Tea", "Drinks"));
    // The flag picks the column: station 3, set with true, appears in column 2 and station 4, set
    // with false, in column 3.
    ASSERT_TRUE(db.SetItemStations("Drinks", "Tea", "3", true));
    ASSERT_TRUE(db.SetItemStations("Drinks", "Tea", "4", false));
    ASSERT_TRUE(db.SetItemPrepTime("Drinks", "Tea", 2.5f));
    ASSERT_TRUE(db.AddFilterItem("Soup", "Food"));
    open("<VX3/>");

    // One heading row, two categories and two items make five, so the data starts at row 1.
    EXPECT_EQ(page.FilterView().GetRowCount(), 5);
    EXPECT_EQ(viewRow(1).mid(0, 4), (QStringList{"Drinks", "", "1,2", ""}));
    EXPECT_EQ(viewRow(2).mid(0, 6), (QStringList{"", "Tea", "3", "4", "", "2.50"}));
    EXPECT_EQ(viewRow(3).at(0), "Food");
    EXPECT_EQ(viewRow(4).at(1), "Soup");
}

TEST_F(PPFilterBarTest, CancelledItemFilterStillTellsTheSheetButKeepsTheView)
{
    ASSERT_TRUE(db.AddCategory("Drinks", 0, 0));
    open("<VX3/>");
    // Added after the page was filled, so a refill would show three rows instead of two.
    ASSERT_TRUE(db.AddCategory("Food", 0, 0));
    QSignalSpy edited(&page, &CPPFilterBar::filterEdited);

    ModalDriver driver;
    driver.Then([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    control<QAbstractButton>("11213")->click();

    EXPECT_TRUE(driver.Finished());
    // The signal is sent once even though the dialog was rejected.
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(page.FilterView().GetRowCount(), 2) << "the view was not refilled";
}
