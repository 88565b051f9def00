/*
 * Checks the parked order icon list, the dialog that edits one of its rows and the label that
 * previews a picture. Row r keeps its note in icon option text 25 + r and its file name in 57 + r;
 * InitDialog fills the list from a CVXSetting and SaveSetting writes it back. Pictures are created
 * in the temporary folder, and file choices, messages and modal dialogs are answered by scripted
 * helpers, so no case waits for a person.
 */
#include "settingslib/DlgOrderIconEdit.h"
#include "settingslib/DlgParkedOrderSetting.h"
#include "settingslib/PicLabel.h"

#include "common/LanguageManager.h"
#include "common/VXSetting.h"

#include "ModalDriver.h"
#include "ScriptedPrompts.h"
#include "SolidPicture.h"
#include "TempDirTest.h"
#include "WanderingPicker.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

constexpr char kWarning[] = "This image can not be shown in VX4200 or VX7100.\nPlease select a 24bits colors image.";

class ParkedOrderSettingTest : public TempDirTest {
protected:
    // The base class goes first because the settings file is written into its folder, and the file
    // has to exist before Load reads it.
    void SetUp() override
    {
        TempDirTest::SetUp();
        CLanguageManager::GetInstance().Load(QString());
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><VX3/></Setting>");
        setting.Load(3, SettingUserIndex::A, nullptr, true);
    }
    void TearDown() override
    {
        CLanguageManager::GetInstance().Clear();
        TempDirTest::TearDown();
    }

    // The format decides the pixel layout and type the file encoding; the extension in name
    // decides neither. If saving fails the test is marked failed, but the path is still returned.
    QString picture(const QString& name, QImage::Format format, const char* type)
    {
        EXPECT_TRUE(SaveSolidPicture(path(name), format, type));
        return path(name);
    }

    void select(CDlgParkedOrderSetting& dialog, int row)
    {
        dialog.IconList()->setCurrentItem(dialog.IconList()->topLevelItem(row));
    }

    // The order of these two members matters: scopedPrompts is built from prompts and, being
    // declared later, is destroyed before it.
    ScriptedPrompts prompts;
    ScopedPrompts scopedPrompts{prompts};
    CVXSetting setting;
};

} // namespace

TEST_F(ParkedOrderSettingTest, RemovingARowEmptiesItsIconOptions)
{
    setting.SetIconOptionText(25 + 5, "Rush");
    setting.SetIconOptionText(57 + 5, "rush.bmp");
    setting.SetIconOptionText(25 + 6, "VIP");
    CDlgParkedOrderSetting dialog;
    dialog.SetSetting(&setting);
    dialog.InitDialog();
    // With 32 rows the notes take 25 to 56 and the files 57 to 88, so the two ranges meet without
    // overlapping. Row 5 is 30 and 62, and row 6 begins at 31.
    ASSERT_EQ(dialog.IconList()->topLevelItemCount(), 32);
    EXPECT_EQ(dialog.IconList()->topLevelItem(5)->text(1), "Rush");

    dialog.OnRemove(); // nothing selected: nothing happens
    select(dialog, 5);
    dialog.OnRemove();
    dialog.SaveSetting();
    // The "x" passed here tells a stored empty text from a missing one that falls back to it.
    EXPECT_EQ(setting.GetIconOptionText(30, "x"), "");
    EXPECT_EQ(setting.GetIconOptionText(62, "x"), "");
    EXPECT_EQ(setting.GetIconOptionText(31, ""), "VIP");
}

TEST_F(ParkedOrderSettingTest, EditWritesNoteAndFileIntoTheRow)
{
    const QString file = picture("icon.png", QImage::Format_RGB32, "PNG");
    CDlgParkedOrderSetting dialog;
    dialog.SetSetting(&setting);
    dialog.InitDialog();
    select(dialog, 3);

    // OnEdit runs the edit dialog modally, so the step that fills it in and clicks "1" has to be
    // queued beforehand. It captures file by reference, which holds because it runs before OnEdit
    // returns.
    ModalDriver driver;
    driver.Then([&](QWidget& edit) {
        EXPECT_EQ(qobject_cast<QLabel*>(ModalDriver::Find(edit, "8122"))->text(), "3");
        qobject_cast<QLineEdit*>(ModalDriver::Find(edit, "8121"))->setText("Allergy");
        qobject_cast<QLineEdit*>(ModalDriver::Find(edit, "8120"))->setText(file);
        ModalDriver::Click(edit, "1");
    });
    dialog.OnEdit();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.IconList()->topLevelItem(3)->text(1), "Allergy");
    EXPECT_EQ(dialog.IconList()->topLevelItem(3)->text(2), file);
    EXPECT_EQ(dialog.findChild<QLabel*>("8123")->text(), "60x40");

    dialog.SaveSetting();
    EXPECT_EQ(setting.GetIconOptionText(28, ""), "Allergy");
    EXPECT_EQ(setting.GetIconOptionText(60, ""), file);
}

TEST_F(ParkedOrderSettingTest, ChosenFilesWarnUnlessAControllerCanShowThem)
{
    // The result depends on encoding and colour depth together: a palette BMP warns and a 24 bit
    // one does not, while of two pictures made from the same 32 bit format the JPG passes and the
    // PNG warns.
    const struct {
        QString file;
        bool warns;
    } cases[] = {
        {picture("palette.bmp", QImage::Format_Indexed8, "BMP"), true},
        {picture("true.bmp", QImage::Format_RGB888, "BMP"), false},
        {picture("photo.jpg", QImage::Format_RGB32, "JPG"), false},
        {picture("icon.png", QImage::Format_RGB32, "PNG"), true},
    };
    ScriptedFilePicker picker;
    const ScopedFilePicker pickerInstalled(picker);
    // One picker serves all four dialogs, so its answers are queued in the order in which the next
    // loop goes through the cases.
    for (const auto& c : cases)
        picker.Then(c.file);
    for (const auto& c : cases) {
        ScriptedPrompts asked;
        // A new recorder for each case keeps the count at 0 or 1; with the fixture's shared one
        // the messages would add up.
        const ScopedPrompts installed(asked);
        CDlgOrderIconEdit dialog;
        dialog.InitDialog();
        dialog.OnChooseFile();
        EXPECT_EQ(dialog.findChild<QLineEdit*>("8120")->text(), c.file) << "the file stays chosen";
        ASSERT_EQ(asked.asked().size(), c.warns ? 1 : 0) << c.file.toStdString();
        if (c.warns) {
            EXPECT_EQ(asked.asked().at(0).text, kWarning);
            EXPECT_EQ(asked.asked().at(0).caption, "Warning");
        }
    }
}

TEST_F(ParkedOrderSettingTest, ChoosingAFileElsewhereKeepsTheCurrentFolder)
{
    // Relative file names are resolved against the current folder, so browsing elsewhere must not
    // leave it changed.
    const QString here = QDir::currentPath();
    QDir(path()).mkdir("elsewhere");
    const QString file = picture("elsewhere/true.bmp", QImage::Format_RGB888, "BMP");
    WanderingPicker picker(path("elsewhere"));
    const ScopedFilePicker installed(picker);
    picker.Then(file);
    CDlgOrderIconEdit dialog;
    dialog.InitDialog();
    dialog.OnChooseFile();
    EXPECT_EQ(QDir::currentPath(), here);
    EXPECT_EQ(dialog.findChild<QLabel*>("8123")->text(), "60x40");
}

TEST_F(ParkedOrderSettingTest, PreviewSizeTextNeedsAPictureThatLoads)
{
    CPicLabel label;
    label.SetPicture(picture("icon.jpg", QImage::Format_RGB32, "JPG"));
    EXPECT_EQ(label.GetSizeText(), "60x40");
    // The label still holds a good picture here, so this also proves that a failed load clears the
    // old size.
    label.SetPicture(path("missing.bmp"));
    EXPECT_EQ(label.GetSizeText(), "");
    label.SetPicture(QString());
    EXPECT_EQ(label.GetSizeText(), "");
}
