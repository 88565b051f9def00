/*
 * Tests the dialog that assigns PC key codes to the keys of a bump bar, with one key map per
 * model. A test may write a settings file, then opens the dialog, picks a key on the drawn bar and
 * chooses a code from the list. The edits stay in the dialog's maps until accept saves them, and
 * stored key assignments are then rewritten to the new codes. If the save fails, the dialog stays
 * open with its edits.
 */
#include "settingslib/BumpBarKeyDlg.h"

#include "settingslib/BumpBarMap.h"
#include "stations/VkXtAt.h"

#include "ModalDriver.h"
#include "ReadOnlyFolder.h"
#include "ScriptedPrompts.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class BumpBarKeyDlgTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        dialog = std::make_unique<CBumpBarKeyDlg>();
    }

    // A settings file has to be written before this call, since the maps are loaded here and then
    // shown by InitDialog.
    void open()
    {
        dialog->LoadKeyMaps();
        dialog->InitDialog();
    }
    QComboBox* list(const char* id) const { return dialog->findChild<QComboBox*>(QString::fromLatin1(id)); }
    void pickKey(int key)
    {
        QTest::mouseClick(dialog->Map(), Qt::LeftButton, Qt::NoModifier, dialog->Map()->KeyRect(key).center());
    }
    // Chooses a PC key (its virtual-key code; 0 "Null") for the picked key
    // with the hidden Update button.
    void choose(int vk)
    {
        // Entry 0 is "Null", so a key's entry is its FindByVk index plus 1.
        list("8082")->setCurrentIndex(vk == 0 ? 0 : CVkXtAt::FindByVk(vk) + 1);
        dialog->findChild<QPushButton*>(QStringLiteral("10307"))->click();
    }

    std::unique_ptr<CBumpBarKeyDlg> dialog;
};

} // namespace

TEST_F(BumpBarKeyDlgTest, RemapsAssignmentTextsToTheEditedMaps)
{
    open();
    dialog->SetKeyCode(0, 0, 17); // Option-A key 0: 162 becomes 17
    pickKey(5);
    choose(0); // Option-A key 5: 32 becomes no code, through the list
    ASSERT_EQ(dialog->GetKeyMaps()[0][0], 17);
    ASSERT_EQ(dialog->GetKeyMaps()[0][5], 0);

    // A text is two three-digit codes, each looked up on its own: 162050 becomes 017050 because
    // 162 is now 17 and 50 was not edited. A short 048 is filled up to 048000. Types 0 and 7 give
    // an empty text, while type 1 gives the text back unchanged.
    const struct {
        const char* text;
        int keyboardType;
        const char* remapped;
    } cases[] = {
        {"162050", 2, "017050"}, {"050162", 2, "050017"}, {"048", 2, "048000"}, {"162050", 0, ""},
        {"032048", 2, "000048"}, {"099162", 2, "099017"}, {"", 2, ""},          {"162050", 1, "162050"},
        {"162", 7, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialog->RemapAssignmentText(c.text, c.keyboardType), c.remapped)
            << c.text << " type " << c.keyboardType;
}

TEST_F(BumpBarKeyDlgTest, OpensOnOptionAWithTheBuiltInMapAndFollowsTheModel)
{
    open();
    EXPECT_EQ(list("1262")->currentIndex(), 0);
    EXPECT_EQ(list("8082")->count(), 102);
    EXPECT_EQ(list("8082")->currentText(), CVkXtAt::GetName(CVkXtAt::FindByVk(162))) << "key 0 sends Left Ctrl";
    EXPECT_EQ(dialog->windowTitle(), "Bump bar setting");

    pickKey(16);
    EXPECT_EQ(list("8082")->currentText(), CVkXtAt::GetName(CVkXtAt::FindByVk(13)));
    // The choice goes into Option-A's map. Model 5 must still show 13 for key 16, and going back
    // to model 0 must show A.
    choose('A');
    list("1262")->setCurrentIndex(5);
    EXPECT_EQ(dialog->GetModel(), 5);
    EXPECT_EQ(dialog->Map()->GetModel(), 5);
    EXPECT_EQ(dialog->Map()->GetSelectedKey(), 16) << "the picked key stays across models";
    EXPECT_EQ(list("8082")->currentText(), CVkXtAt::GetName(CVkXtAt::FindByVk(13))) << "Option-G's own code";
    list("1262")->setCurrentIndex(0);
    EXPECT_EQ(list("8082")->currentText(), CVkXtAt::GetName(CVkXtAt::FindByVk('A')));
}

// A stored code that is no PC key shows "Null"; passing through the list
// without choosing must not store 0 over it.
TEST_F(BumpBarKeyDlgTest, OnlyAnExplicitChoiceStoresACode)
{
    writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><BumpBar><bumpbarA k0=\"7\"/></BumpBar></Setting>");
    open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), kWaitLimitMs));
    EXPECT_EQ(list("8082")->currentIndex(), 0);
    list("8082")->setFocus(Qt::TabFocusReason);
    list("1262")->setFocus(Qt::TabFocusReason);
    list("1262")->setCurrentIndex(1);
    list("1262")->setCurrentIndex(0);
    EXPECT_EQ(dialog->GetKeyMaps()[0][0], 7);

    // Qt sends activated when a user chooses an entry, not from setCurrentIndex, so the signal is
    // sent by hand. Entry 0 is already the current one.
    Q_EMIT list("8082")->activated(0);
    EXPECT_EQ(dialog->GetKeyMaps()[0][0], 0) << "choosing Null does store 0";
    dialog->hide();
}

TEST_F(BumpBarKeyDlgTest, AFailedSaveTellsAndKeepsTheDialogAndTheFile)
{
    writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><Default KeyLgd=\"2\" KeyDelFcs1=\"162000\"/></Setting>");
    const QByteArray before = readFile("zentabo.xml");
    ScriptedPrompts prompts;
    ScopedPrompts scoped(prompts);
    open();
    dialog->SetKeyCode(0, 0, 17);
    {
        // The save fails while this guard lives; the second accept runs after it is gone.
        ReadOnlyFolder readOnly;
        dialog->accept();
    }
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << "still open";
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_TRUE(prompts.asked()[0].text.contains("could not be saved"));
    EXPECT_EQ(readFile("zentabo.xml"), before);

    // The edit outlived the failed save, so the assignment 162000 is now written as 017000.
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(readFile("zentabo.xml").contains("KeyDelFcs1=\"017000\"")) << readFile("zentabo.xml").toStdString();
}
