/*
 * Checks how the summary page turns list indexes, a spin box and short texts into stored values
 * when SaveSetting runs. A stored value that a control cannot show is treated in two ways: the
 * column count is mapped to a listed one, while the panel count is kept until someone edits it.
 * Tests that open the page write their values first, since it takes them over on opening.
 */
#include "settingslib/DlgSummarySetting.h"

#include "UserDialogTest.h"
#include "UserPageFixtures.h"
#include "UserValueSnapshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <vector>

namespace {

class DlgSummarySettingTest : public UserDialogTest {
protected:
    void writeFixture() { WriteSummaryPageFixture(setting); }

    std::unique_ptr<CDlgSummarySetting> open(U user) { return UserDialogTest::open<CDlgSummarySetting>(user); }
};

} // namespace

TEST_F(DlgSummarySettingTest, SaveWithoutEditsKeepsEveryValueButTheColumnMapping)
{
    writeFixture();
    const auto before = SnapshotUserValues(setting);
    for (U user : {U::A, U::B})
        open(user)->SaveSetting();
    // The list offers 1, 2, 4, 6 and 8 columns. The stored 3 and 0 are not among them, so saving
    // writes 2 for A and 1 for B.
    EXPECT_EQ(ChangedUserValues(before, SnapshotUserValues(setting)),
              (std::map<QString, QString>{{"A.SumCols", "3 -> 2"}, {"B.SumCols", "0 -> 1"}}));
}

TEST_F(DlgSummarySettingTest, ColumnListStoresCounts)
{
    const int stored[] = {1, 2, 4, 6, 8};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(CDlgSummarySetting::ColumnsAt(index), stored[index]);
        EXPECT_EQ(CDlgSummarySetting::ColumnIndexOf(stored[index]), index);
    }
}

TEST_F(DlgSummarySettingTest, EmptyBorderCharacterIsSavedAsZero)
{
    writeFixture();
    auto dialog = open(U::A);
    EXPECT_EQ(control<QLineEdit>(*dialog, 1107)->text(), "=");
    control<QLineEdit>(*dialog, 1107)->clear();
    dialog->SaveSetting();
    EXPECT_EQ(setting.GetInt(VxValue::SumBrChr, U::A), 0);
}

TEST_F(DlgSummarySettingTest, PanelCountIsOneSpinBoxThatKeepsAStoredCountItCannotShow)
{
    writeFixture();
    auto dialog = open(U::A);
    // Controls carry their numeric id as object name, so a lookup by "8053" would find a second
    // field.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("8053"), nullptr) << "no second control shows the count";
    auto* spin = control<QSpinBox>(*dialog, 8054);
    EXPECT_EQ(spin->value(), 3);
    spin->setValue(12);
    EXPECT_EQ(spin->value(), 8) << "the spin box stops at 8";
    dialog->SaveSetting();
    EXPECT_EQ(setting.GetInt(VxValue::PSumCt, U::A), 8);

    setting.SetInt(VxValue::PSumCt, 12, U::B);
    auto other = open(U::B);
    EXPECT_EQ(control<QSpinBox>(*other, 8054)->value(), 8);
    other->SaveSetting();
    // The box shows 8 for the stored 12. Writing the shown value back would lose the 12, so an
    // unedited box must not be saved. For A above, setValue moved the box from 3 to 8, which
    // counts as an edit.
    EXPECT_EQ(setting.GetInt(VxValue::PSumCt, U::B), 12) << "untouched, the stored count stays";
    control<QSpinBox>(*other, 8054)->setValue(2);
    other->SaveSetting();
    EXPECT_EQ(setting.GetInt(VxValue::PSumCt, U::B), 2);
}

TEST_F(DlgSummarySettingTest, TranslationShowsJustItemsOnlyWhenTheStationTranslates)
{
    for (bool translated : {false, true}) {
        setting.SetStationOptionBool(18, translated);
        setting.SetInt(VxValue::SumItmC, 1, U::B);
        auto dialog = open(U::B);
        // The stored 1 shows as "Item with condiments" while station option 18 is off. With it on,
        // this call leaves "Just item" showing, and the save then writes 0.
        dialog->ApplySummaryTranslation();
        EXPECT_EQ(control<QComboBox>(*dialog, 1296)->currentText(), translated ? "Just item" : "Item with condiments");
        dialog->SaveSetting();
        EXPECT_EQ(setting.GetInt(VxValue::SumItmC, U::B), translated ? 0 : 1);
    }
}
