/*
 * Follows the screen page's values from the setting object into the controls and back through
 * SaveSetting, for users A and B. Format lists work by row while the settings hold format ids, so
 * selected rows are turned into ids before they are compared. The title is a single value without
 * a user, which both pages show but only A's page may edit and write. Stored values are set before
 * open, since the page takes them over then.
 */
#include "settingslib/DlgScreenSetting.h"

#include "settingslib/BtnAttributeFunctions.h"
#include "settingslib/ImageListBox.h"
#include "widgets/ButtonST.h"

#include "UserDialogTest.h"
#include "UserPageFixtures.h"
#include "UserValueSnapshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <vector>

namespace {



class DlgScreenSettingTest : public UserDialogTest {
protected:
    void writeFixture() { WriteScreenPageFixture(setting); }

    std::unique_ptr<CDlgScreenSetting> open(U user) { return UserDialogTest::open<CDlgScreenSetting>(user); }

    // Walks the rows from top to bottom, so the ids come out in row order, whatever order they
    // were stored or selected in.
    static QList<int> selectedFormats(CImageListBox* list)
    {
        QList<int> ids;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->isSelected())
                ids << CDlgScreenSetting::FormatIdAt(row);
        return ids;
    }
};

} // namespace

TEST_F(DlgScreenSettingTest, FormatTableMapsPositionsAndIds)
{
    EXPECT_EQ(CDlgScreenSetting::FormatIdAt(0), 0);
    // Positions and ids differ, and the table is not sorted by id: position 23 holds 55, then
    // position 24 goes back to 30. Both lookups answer -1 for something outside the table, such as
    // position 36 or id 99.
    EXPECT_EQ(CDlgScreenSetting::FormatIdAt(7), 11);
    EXPECT_EQ(CDlgScreenSetting::FormatIdAt(23), 55);
    EXPECT_EQ(CDlgScreenSetting::FormatIdAt(24), 30);
    EXPECT_EQ(CDlgScreenSetting::FormatIdAt(35), 45);
    EXPECT_EQ(CDlgScreenSetting::FormatIdAt(36), -1);
    EXPECT_EQ(CDlgScreenSetting::PositionOfFormat(13), 9);
    EXPECT_EQ(CDlgScreenSetting::PositionOfFormat(99), -1);
}

TEST_F(DlgScreenSettingTest, SaveWithoutEditsKeepsEveryValue)
{
    writeFixture();
    const auto before = SnapshotUserValues(setting);
    for (U user : {U::A, U::B})
        open(user)->SaveSetting();
    EXPECT_EQ(ChangedUserValues(before, SnapshotUserValues(setting)), (std::map<QString, QString>{}));
    // The title getters take no user, and B's page was saved last, so these checks also show that
    // saving B leaves the title alone.
    EXPECT_EQ(setting.GetTitleLeft(), "Grill");
    EXPECT_EQ(setting.GetTitleMiddle(), "Kitchen");
    EXPECT_EQ(setting.GetTitleRightType(), 1);
    EXPECT_EQ(setting.GetTitleRight(), "Late shift");
    EXPECT_EQ(setting.GetTitleAttr(), 0x1234);
    EXPECT_TRUE(setting.GetShowTitle());
}

TEST_F(DlgScreenSettingTest, EnabledFormatsSelectOnlyTheFormatsTheyName)
{
    struct Case {
        const char* stored;
        QList<int> selected;
        const char* saved;
    };
    // The stored text is a run of two-digit ids, so "0113" means 1 and 13. Id 99 has no row,
    // selects nothing and is gone after the save. "1301" selects the same rows as "0113" and is
    // saved in row order.
    const Case cases[] = {{"0113", {1, 13}, "0113"}, {"99", {}, ""}, {"", {}, ""}, {"1301", {1, 13}, "0113"}};
    for (const Case& c : cases) {
        setting.SetText(VxValue::EnSwFmt, c.stored, U::A);
        auto dialog = open(U::A);
        auto* list = control<CImageListBox>(*dialog, 1155);
        EXPECT_EQ(list->count(), CDlgScreenSetting::kDeviceFormatCount);
        EXPECT_EQ(selectedFormats(list), c.selected) << c.stored;
        dialog->SaveSetting();
        EXPECT_EQ(setting.GetText(VxValue::EnSwFmt, U::A), c.saved) << c.stored;
    }
}

TEST_F(DlgScreenSettingTest, NoDefaultFormatSavesMinusOne)
{
    setting.SetInt(VxValue::OrderSwFmt, 13, U::A);
    auto dialog = open(U::A);
    EXPECT_EQ(selectedFormats(control<CImageListBox>(*dialog, 1018)), QList<int>({13}));
    // An empty selection has to be stored as -1 because 0 is a real format id, the one at position
    // 0.
    control<CImageListBox>(*dialog, 1018)->clearSelection();
    dialog->SaveSetting();
    EXPECT_EQ(setting.GetInt(VxValue::OrderSwFmt, U::A), -1);
}

TEST_F(DlgScreenSettingTest, TableLineCharacterSavesItsFirstCode)
{
    struct Case {
        const char* typed;
        int saved;
    };
    auto dialog = open(U::A);
    // Only the first character counts: "AB" gives 65, the code of A. An empty field gives 0 and
    // replaces the 65 saved by the case before it.
    for (const Case& c : {Case{"AB", 65}, Case{"", 0}}) {
        control<QLineEdit>(*dialog, 1141)->setText(c.typed);
        dialog->SaveSetting();
        EXPECT_EQ(setting.GetInt(VxValue::TblLnChar, U::A), c.saved) << c.typed;
    }
}

TEST_F(DlgScreenSettingTest, ManualSortingDisablesTheOtherChoicesButSavesThem)
{
    setting.SetUserOptionInt(176, U::A, 2);
    auto dialog = open(U::A);
    auto* by = control<QComboBox>(*dialog, 8141);
    EXPECT_TRUE(by->isEnabled());
    // Index 1 is the manual choice. It disables the two boxes beside it but leaves what they hold.
    control<QComboBox>(*dialog, 8140)->setCurrentIndex(1);
    EXPECT_FALSE(by->isEnabled());
    EXPECT_FALSE(control<QComboBox>(*dialog, 8142)->isEnabled());
    dialog->SaveSetting();
    EXPECT_EQ(setting.GetUserOptionInt(175, U::A, 0), 1);
    // The disabled box is still written, so the 2 stored before opening survives. The default 0
    // would show up a lost value.
    EXPECT_EQ(setting.GetUserOptionInt(176, U::A, 0), 2);
}

TEST_F(DlgScreenSettingTest, OnlyUserAEditsAndSavesTheTitle)
{
    writeFixture();
    auto a = open(U::A);
    auto b = open(U::B);
    for (int id : {1006, 1010, 1017})
        EXPECT_FALSE(control<QLineEdit>(*b, id)->isEnabled()) << id;
    EXPECT_FALSE(control<CButtonST>(*b, 11128)->isEnabled());
    EXPECT_FALSE(control<QRadioButton>(*b, 11126)->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(*a, 1006)->isEnabled());

    CBtnAttributeFunctions::SetButtonAttr(*control<CButtonST>(*a, 11128), 0x2B00);
    // setText also works on a disabled field, so B's page now holds a different title. B is saved
    // after A on purpose: if B wrote its title, "ignored" would replace "Grill" here.
    control<QLineEdit>(*b, 1006)->setText("ignored");
    a->SaveSetting();
    b->SaveSetting();
    EXPECT_EQ(setting.GetTitleAttr(), 0x2B00);
    EXPECT_EQ(setting.GetTitleLeft(), "Grill");
}
