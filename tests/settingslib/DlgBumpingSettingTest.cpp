#include "settingslib/DlgBumpingSetting.h"

#include "widgets/ButtonST.h"

#include "UserDialogTest.h"
#include "UserValueSnapshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <vector>

namespace {


const std::vector<UserFixtureValue> kValues = {
    {VxValue::BmpOff, 1, 1},        {VxValue::CfmUnp, 0, 0},          {VxValue::CfmBmpItm, 0, 0},
    {VxValue::EnRsvDel, 1, 1},      {VxValue::VodQtCC, 1, 1},         {VxValue::AttrDelItem, 0x0102, 0x0203},
    {VxValue::VodQtMs, 1, 1},       {VxValue::VodQtMsA, 0x0304, 0x0405}, {VxValue::VodEdCC, 1, 1},
    {VxValue::VodEdAtr, 0x0506, 0x0607}, {VxValue::VodEdChA, 1, 1},   {VxValue::VodEdLAtr, 0x0708, 0x0809},
    {VxValue::VodEdQtD, 1, 1},      {VxValue::ExpImMt, 0, 0},         {VxValue::ExpImCr, 1, 1},
    {VxValue::BmpImMt, 0, 0},       {VxValue::BmpImCr, 1, 1},         {VxValue::BmpItmAttr, 0x0A0B, 0x0B0C},
    {VxValue::EnImQtyEvt, 1, 1},    {VxValue::ChgQtyAttr, 0x0C0D, 0x0D0E}, {VxValue::ImEvClr, 3, 2},
    {VxValue::ChgZeroQty, 0x1E1F, 0x2F20},
};
const std::vector<UserFixtureOption> kOptions = {{106, 0x1011, 0x1112}, {20, 1, 1}, {19, 15, 25}, {107, 1, 1}, {108, 30, 45}, {109, 1, 1}};

class DlgBumpingSettingTest : public UserDialogTest {
protected:
    void writeFixture()
    {
        writeValues(kValues, kOptions);
        for (U user : {U::A, U::B}) {
            setting.SetText(VxValue::DelMStr, "Changed", user);
            setting.SetText(VxValue::ExpFshChr, "+", user);
            setting.SetText(VxValue::ExpFBIC, "!", user);
            setting.SetText(VxValue::BmpItmChr, "%", user);
        }
    }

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
