/*
 * Opens the order page for user A or B, works its controls by their numeric ids and checks what
 * SaveSetting leaves in the shared setting object. The page takes over the stored values when it
 * opens, so a test that needs certain values writes them before calling open. Warnings are
 * collected in prompts, where a test counts them and reads their text. A modal colour picker is
 * answered by a step queued on a driver before the click that opens it.
 */
#include "settingslib/DlgOrderSetting.h"

#include "settingslib/BtnAttributeFunctions.h"
#include "settingslib/VX256ColorPickerDlg.h"
#include "widgets/ButtonST.h"

#include "ModalDriver.h"
#include "UserDialogTest.h"
#include "UserPageFixtures.h"
#include "UserValueSnapshot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

using U = SettingUserIndex;



class DlgOrderSettingTest : public UserDialogTest {
protected:
    void writeFixture() { WriteOrderPageFixture(setting); }

    std::unique_ptr<CDlgOrderSetting> open(U user) { return UserDialogTest::open<CDlgOrderSetting>(user); }
};

// Combo boxes that choose a line; a change of caption mode puts them back to "1". The list after
// it holds the ones that choose a position, which go back to "Left".
const QList<int> kLineIds = {1031, 1033, 1034, 1146, 1132, 8080, 1238, 1032, 8126, 1144};
const QList<int> kPositionIds = {1009, 1028, 1030, 1147, 1133, 8081, 1239, 1027, 8089};

} // namespace

TEST_F(DlgOrderSettingTest, SaveWithoutEditsKeepsEveryValueButTheSingleLineMapping)
{
    writeFixture();
    const auto before = SnapshotUserValues(setting);
    for (U user : {U::A, U::B})
        open(user)->SaveSetting();
    // The whole snapshot is compared, so a change to any other value in it fails as well. B lists
    // only "1" and "Footer": its stored 1 shows as the footer and is written back as 2, the
    // footer's index in the three-entry list.
    EXPECT_EQ(ChangedUserValues(before, SnapshotUserValues(setting)),
              (std::map<QString, QString>{{"B.TimerLn", "1 -> 2"}}));
}

TEST_F(DlgOrderSettingTest, StoredLinesShowAsTheModeListsThem)
{
    writeFixture();
    auto two = open(U::A);
    EXPECT_EQ(entries(control<QComboBox>(*two, 1032)), QStringList({"1", "2", "Footer"}));
    EXPECT_EQ(control<QComboBox>(*two, 1032)->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>(*two, 1144)->currentIndex(), 2);
    auto single = open(U::B);
    EXPECT_EQ(entries(control<QComboBox>(*single, 1032)), QStringList({"1", "Footer"}));
    EXPECT_EQ(control<QComboBox>(*single, 1032)->currentIndex(), 1) << "a stored line 1 shows as the footer";
    EXPECT_EQ(control<QComboBox>(*single, 1031)->currentIndex(), 1);
    EXPECT_EQ(entries(control<QComboBox>(*single, 1027)), QStringList({"Left", "Center", "Right"}));
}

TEST_F(DlgOrderSettingTest, SwitchingCaptionModeResetsEveryLineAndPosition)
{
    writeFixture();
    auto dialog = open(U::A);
    // A already starts in the mode with three line entries, so clicking 10904 alone would change
    // no mode. Going through 10903 and back forces the reset while ending with three entries
    // again.
    control<QRadioButton>(*dialog, 10903)->click();
    control<QRadioButton>(*dialog, 10904)->click();
    for (int id : kLineIds) {
        EXPECT_EQ(control<QComboBox>(*dialog, id)->currentText(), "1") << id;
        EXPECT_EQ(control<QComboBox>(*dialog, id)->count(), 3) << id;
    }
    for (int id : kPositionIds)
        EXPECT_EQ(control<QComboBox>(*dialog, id)->currentText(), "Left") << id;
    dialog->SaveSetting();
    EXPECT_EQ(setting.GetInt(VxValue::TimerLn, U::A), 0);
    EXPECT_EQ(setting.GetInt(VxValue::CapType, U::A), 1);
}

TEST_F(DlgOrderSettingTest, StatusOnTheFooterTakesTheFooterBackground)
{
    writeFixture();
    auto dialog = open(U::A);
    auto* status = control<CButtonST>(*dialog, 10939);
    // The high byte is the background and the low byte stays 0x55 throughout, so each check below
    // shows that only the background follows the line.
    EXPECT_EQ(CBtnAttributeFunctions::GetButtonAttr(*status), 0x1155) << "line 2 has the caption background";
    control<QComboBox>(*dialog, 1238)->setCurrentIndex(2);
    EXPECT_EQ(CBtnAttributeFunctions::GetButtonAttr(*status), 0x6655);

    // The step is queued first because click() does not return until the modal picker has closed.
    // The cast inside is unchecked and relies on the picker being the window that opens.
    ModalDriver driver;
    driver.Then([](QWidget& picker) {
        static_cast<CVX256ColorPickerDlg&>(picker).SetAttribute(0x4400);
        ModalDriver::Click(picker, "1");
    });
    control<CButtonST>(*dialog, 10948)->click();
    // Only the high byte of the picked 0x4400 reaches the status button: 0x6655 becomes 0x4455.
    EXPECT_EQ(CBtnAttributeFunctions::GetButtonAttr(*status), 0x4455) << "a new footer colour recolours it";
    dialog->SaveSetting();
    EXPECT_EQ(setting.GetInt(VxValue::OrdStsAttr, U::A), 0x4455);
}

TEST_F(DlgOrderSettingTest, TimerAndIconOnOneLineWarnOnEitherChoice)
{
    writeFixture();
    auto dialog = open(U::A);
    auto* timer = control<QComboBox>(*dialog, 1032);
    auto* icon = control<QComboBox>(*dialog, 8126);
    control<QCheckBox>(*dialog, 10936)->setChecked(true);
    timer->setCurrentIndex(0);
    icon->setCurrentIndex(0);
    EXPECT_TRUE(prompts.asked().isEmpty()) << "the icon is not shown";

    control<QCheckBox>(*dialog, 8125)->setChecked(true);
    // Two of these four steps leave both lists on the same index: both on 1 after the second, both
    // on 0 after the fourth. That matches the two prompts expected.
    timer->setCurrentIndex(1);
    icon->setCurrentIndex(1);
    timer->setCurrentIndex(0);
    icon->setCurrentIndex(0);
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked()[0].text,
              "The Timer and Icon are in same line, this will slow down KDS speed.\nWe suggest you change them.");
    EXPECT_EQ(prompts.asked()[0].caption, "Warning");
    EXPECT_EQ(prompts.asked()[0].icon, IPrompts::Icon::Warning);
}

TEST_F(DlgOrderSettingTest, NumericEditsWarnAndSaveAsRead)
{
    struct Case {
        const char* text;
        bool warns;
        int saved;
    };
    // A warning does not stop the save. "007" warns and still saves 7, while an empty text and the
    // ten-digit number warn and save 0.
    const Case cases[] = {{"007", true, 7}, {"-1", true, -1}, {"", true, 0}, {"1234567890", true, 0}, {"42", false, 42}};
    auto dialog = open(U::A);
    for (const Case& c : cases) {
        // One dialog serves every case and prompts keeps growing, so each case counts only what
        // was added since this point.
        const auto asked = prompts.asked().size();
        leave(control<QLineEdit>(*dialog, 1100), c.text);
        EXPECT_EQ(prompts.asked().size() - asked, c.warns ? 1 : 0) << c.text;
        dialog->SaveSetting();
        // The default 99 is none of the expected numbers, so an option that was never written
        // cannot pass as a saved 0.
        EXPECT_EQ(setting.GetUserOptionInt(94, U::A, 99), c.saved) << c.text;
    }
    EXPECT_EQ(prompts.asked().first().text, "Please input a valid numeric string.");
    EXPECT_EQ(prompts.asked().first().caption, "Warning");

    const auto asked = prompts.asked().size();
    leave(control<QLineEdit>(*dialog, 1108), "-3");
    EXPECT_EQ(prompts.asked().size(), asked + 1) << "a beep cannot be negative";
}
