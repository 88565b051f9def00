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
    leave(control<QLineEdit>(*dialog, 8131), "");
    EXPECT_EQ(control<QLineEdit>(*dialog, 8131)->text(), "30");
    dialog->SaveSetting();
    EXPECT_EQ(setting.GetUserOptionInt(19, U::A, 0), 20);
    EXPECT_EQ(setting.GetUserOptionInt(108, U::A, 0), 30);
}

TEST_F(DlgBumpingSettingTest, UncheckedBumpedItemMarkIsSavedForThatUserOnly)
{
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
    dialog.reset();
    EXPECT_TRUE(prompts.asked().isEmpty());
}
