#include "settingslib/KDSPropSheet.h"

#include "common/LanguageManager.h"
#include "common/VXSetting.h"
#include "settingslib/BtnAttributeFunctions.h"
#include "settingslib/UserSettingDlg.h"
#include "settingslib/UserTabPages.h"
#include "widgets/ButtonST.h"

#include "ModalDriver.h"
#include "TempDirTest.h"
#include "UserPageFixtures.h"
#include "UserValueSnapshot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

using U = SettingUserIndex;

// The user pages as the sheet hosts them, on a two-user station.
class UserPagesSheetTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        CLanguageManager::GetInstance().Load(QString());
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><VX2><UserMode>1</UserMode>"
                                 "<UserB><SwTimer>0</SwTimer></UserB></VX2></Setting>");
        setting.Load(2, U::A, nullptr, true);
    }
    void TearDown() override
    {
        CLanguageManager::GetInstance().Clear();
        TempDirTest::TearDown();
    }

    void runSheet(const std::function<void(CKDSPropSheet&)>& step)
    {
        CKDSPropSheet sheet(QStringLiteral("sheet"));
        sheet.SetSetting(&setting);
        driver.Then([&](QWidget&) {
            step(sheet);
            ModalDriver::Click(sheet, "1");
        });
        EXPECT_EQ(sheet.SetUserCount(2, true), 1);
    }

    template <typename Widget>
    static Widget* control(CUserTabPage& page, int tab, int id)
    {
        auto* widget = page.GetUserDialog(tab)->findChild<Widget*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    CVXSetting setting;
    ModalDriver driver;
};

} // namespace

// Captions on the footer line take the footer's background: the only
// change a confirmation without edits makes to built-in values. The void
// colours (entry 0xE0, the same colour as 0xD7) keep their stored entry.
TEST_F(UserPagesSheetTest, OkWithoutEditsChangesOnlyTheFooterCaptionColour)
{
    const auto before = SnapshotUserValues(setting);
    runSheet([](CKDSPropSheet&) {});
    EXPECT_EQ(ChangedUserValues(before, SnapshotUserValues(setting)),
              (std::map<QString, QString>{{"A.OrdStsAttr", "60119 -> 215"}, {"B.OrdStsAttr", "60119 -> 215"}}));
}

// Every key of the four pages holds a value of its own for both users: the
// sheet confirmed without edits keeps them all but the pages' own mappings.
TEST_F(UserPagesSheetTest, OkWithoutEditsKeepsEveryOwnValueButThePagesMappings)
{
    WriteOrderPageFixture(setting);
    WriteScreenPageFixture(setting);
    WriteSummaryPageFixture(setting);
    WriteBumpingPageFixture(setting);
    const auto before = SnapshotUserValues(setting);
    runSheet([](CKDSPropSheet&) {});
    EXPECT_EQ(ChangedUserValues(before, SnapshotUserValues(setting)),
              (std::map<QString, QString>{{"B.TimerLn", "1 -> 2"}, {"A.SumCols", "3 -> 2"}, {"B.SumCols", "0 -> 1"}}));
}

TEST_F(UserPagesSheetTest, CopyShowsTheOtherUsersUnconfirmedEdits)
{
    runSheet([&](CKDSPropSheet& sheet) {
        CUserTabPage& page = *sheet.GetOrderPage();
        EXPECT_TRUE(control<QCheckBox>(page, 0, 10936)->isChecked());
        control<QLineEdit>(page, 1, 1097)->setText("44");
        control<QPushButton>(page, 0, 8138)->click();
        EXPECT_FALSE(control<QCheckBox>(page, 0, 10936)->isChecked()) << "user B's stored value";
        EXPECT_EQ(control<QLineEdit>(page, 0, 1097)->text(), "44") << "user B's edit not yet confirmed";
    });
    EXPECT_FALSE(setting.GetFlag(VxValue::SwTimer, U::A));
    EXPECT_EQ(setting.GetInt(VxValue::MaxBckupDel, U::A), 44);
}

TEST_F(UserPagesSheetTest, TitleAttributeIsEditedOnTheFirstTabOnly)
{
    runSheet([&](CKDSPropSheet& sheet) {
        CUserTabPage& page = *sheet.GetScreenPage();
        EXPECT_FALSE(control<CButtonST>(page, 1, 11128)->isEnabled());
        EXPECT_FALSE(control<QLineEdit>(page, 1, 1006)->isEnabled());
        CBtnAttributeFunctions::SetButtonAttr(*control<CButtonST>(page, 0, 11128), 0x1F00);
    });
    EXPECT_EQ(setting.GetTitleAttr(), 0x1F00);
}
