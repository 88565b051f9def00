/*
 * Tests a settings dialog that is opened for one user at a time and works on a setting object
 * shared by the users. Opening fills the controls from the setting, and SaveSetting writes them
 * back, which must change nothing that was not edited. Minute fields are checked when they are
 * left, and a bad entry gives a message and is replaced by the last good number. The tests also
 * cover which buttons a check box enables and where the controls are placed.
 */
#include "settingslib/DlgBumpingSetting.h"

#include "widgets/ButtonST.h"

#include "UserDialogTest.h"
#include "UserPageFixtures.h"
#include "UserValueSnapshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <vector>

namespace {



class DlgBumpingSettingTest : public UserDialogTest {
protected:
    void writeFixture() { WriteBumpingPageFixture(setting); }

    std::unique_ptr<CDlgBumpingSetting> open(U user) { return UserDialogTest::open<CDlgBumpingSetting>(user); }
};

} // namespace

TEST_F(DlgBumpingSettingTest, SaveWithoutEditsKeepsEveryValueAndTheHiddenZeroColour)
{
    writeFixture();
    // Taken before the dialogs save, so that an empty difference proves that neither save changed
    // a value.
    const auto before = SnapshotUserValues(setting);
    for (U user : {U::A, U::B})
        open(user)->SaveSetting();
    EXPECT_EQ(ChangedUserValues(before, SnapshotUserValues(setting)), (std::map<QString, QString>{}));
    EXPECT_EQ(setting.GetInt(VxValue::ChgZeroQty, U::B), 0x2F20);
}

TEST_F(DlgBumpingSettingTest, MinutesThatAreNoNumberWarnAndComeBack)
{
    writeFixture();
    auto dialog = open(U::A);
    auto* minutes = control<QLineEdit>(*dialog, 8109);
    leave(minutes, "20");
    EXPECT_TRUE(prompts.asked().isEmpty());
    leave(minutes, "abc");
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].text, "Please input a valid numeric string.");
    EXPECT_EQ(minutes->text(), "20") << "the last accepted number comes back";
    // An emptied field goes back to its earlier number, 30, just as abc went back to 20.
    leave(control<QLineEdit>(*dialog, 8131), "");
    EXPECT_EQ(control<QLineEdit>(*dialog, 8131)->text(), "30");
    dialog->SaveSetting();
    EXPECT_EQ(setting.GetUserOptionInt(19, U::A, 0), 20);
    EXPECT_EQ(setting.GetUserOptionInt(108, U::A, 0), 30);
}

TEST_F(DlgBumpingSettingTest, UncheckedBumpedItemMarkIsSavedForThatUserOnly)
{
    // Both dialogs are open at once and B saves last, so B's ticked box must not overwrite what A
    // stored.
    auto a = open(U::A);
    auto b = open(U::B);
    ASSERT_TRUE(control<QCheckBox>(*a, 10971)->isChecked());
    control<QCheckBox>(*a, 10971)->setChecked(false);
    a->SaveSetting();
    b->SaveSetting();
    EXPECT_FALSE(setting.GetMarkBumpedItem(U::A));
    EXPECT_TRUE(setting.GetMarkBumpedItem(U::B));
}

TEST_F(DlgBumpingSettingTest, ClosingWithAFocusedInvalidMinuteEditAsksNothing)
{
    auto dialog = open(U::A);
    dialog->show();
    dialog->activateWindow();
    QCoreApplication::processEvents();
    auto* minutes = control<QLineEdit>(*dialog, 8109);
    minutes->setFocus();
    minutes->setText("abc");
    if (QApplication::focusWidget() != minutes)
        GTEST_SKIP() << "no keyboard focus on this platform";
    // Destroying the dialog takes the focus from the edit that still holds abc, and this must not
    // bring up the message.
    dialog.reset();
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(DlgBumpingSettingTest, EveryColourButtonFollowsTheCheckOnItsRow)
{
    // Built-in values: every colour check off; the fixture turns them on.
    const int rows[][2] = {{10959, 10960}, {10961, 10962}, {10964, 10965}, {10966, 10967},
                           {10969, 10970}, {10972, 10973}, {8110, 8084}};
    auto dialog = open(U::A);
    // Ticking the box has to enable the button at once, without a save.
    for (const auto& [check, button] : rows) {
        SCOPED_TRACE(check);
        EXPECT_FALSE(control<QCheckBox>(*dialog, check)->isChecked());
        EXPECT_FALSE(control<CButtonST>(*dialog, button)->isEnabled());
        control<QCheckBox>(*dialog, check)->setChecked(true);
        EXPECT_TRUE(control<CButtonST>(*dialog, button)->isEnabled());
    }
    writeFixture();
    // No box is clicked here: the buttons must be enabled from the loaded values alone.
    auto loaded = open(U::B);
    for (const auto& [check, button] : rows)
        EXPECT_TRUE(control<CButtonST>(*loaded, button)->isEnabled()) << check << " ticked in the file";
}

TEST_F(DlgBumpingSettingTest, EachVoidChoiceHasItsSettingsSetInUnderIt)
{
    auto dialog = open(U::A);
    dialog->show();
    // Positions are mapped to the dialog, since pos() would be relative to each control's own
    // parent.
    const auto place = [&](int id) { return control<QWidget>(*dialog, id)->mapTo(dialog.get(), QPoint()); };
    const QPoint direct = place(10958);
    const QPoint voidLine = place(10963);
    for (const int id : {10959, 10961}) {
        EXPECT_GT(place(id).x(), direct.x()) << id;
        EXPECT_GT(place(id).y(), direct.y()) << id;
        EXPECT_LT(place(id).y(), voidLine.y()) << id;
    }
    for (const int id : {10964, 10966}) {
        EXPECT_GT(place(id).x(), voidLine.x()) << id;
        EXPECT_GT(place(id).y(), voidLine.y()) << id;
    }
}
