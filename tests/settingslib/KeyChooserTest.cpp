/*
 * Runs the key chooser dialog on a known keyboard map and checks how a stored text of three-digit
 * key codes becomes two list selections and back. The keyboard, its type and the text are set
 * before the dialog opens. The driver's step is queued before exec, which blocks until that step
 * clicks a button. Both lists start with a "Null" item for no key, so the key at index n is list
 * item n + 1.
 */
#include "settingslib/KeyChooserDlg.h"

#include "ModalDriver.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

QComboBox* list(QWidget& dialog, const char* id)
{
    return qobject_cast<QComboBox*>(ModalDriver::Find(dialog, QString::fromLatin1(id)));
}

CVX7Keyboard BuiltInKeyboard()
{
    CVX7Keyboard keyboard;
    CVX7Keyboard::BumpBarTables tables;
    tables.fill(CVX7Keyboard::BuiltInBumpBarKeys());
    // Gives one table a key that can be told apart: the type 1 case below finds code 200 at list
    // item 4, which is index 3 plus the "Null" item.
    tables[5][3] = 200; // Option-G "Park/Serve"
    keyboard.SetBumpBarTables(tables);
    return keyboard;
}

} // namespace

TEST(KeyChooser, OpensOnTheStoredKeysAndReturnsTheChosenOnes)
{
    CVX7Keyboard pc;
    const int pcA = pc.GetKeyIndex('A') + 1;
    const QString nameA = pc.GetKeyName(pcA - 1);
    // Each text holds two codes: 162050 is 162 then 050 and opens on items 1 and 9. A short text
    // such as 065 comes back padded as 065000, unknown codes open on "Null" and return 000000, and
    // a lone second key is shown without a plus sign.
    const struct {
        int type;
        QString text;
        int openFirst, openSecond; // list items the dialog opens on
        int first, second;         // list items chosen
        QString assignment, shown;
    } cases[] = {
        {0, "", 0, 0, 0, 0, "000000", ""},
        {0, "", 0, 0, 0, pcA, "000065", nameA},
        {0, "065", pcA, 0, pcA, 0, "065000", nameA},
        {2, "162050", 1, 9, 1, 9, "162050", "Ctrl + 2"},
        {2, "999888", 0, 0, 0, 0, "000000", ""},
        {2, "", 0, 0, 0, 17, "000013", "Enter"},
        {1, "200", 4, 0, 4, 1, "200162", "Park/Serve + Bump Item"},
    };
    for (const auto& c : cases) {
        CVX7Keyboard keyboard = BuiltInKeyboard();
        CKeyChooserDlg dialog;
        dialog.SetKeyboard(&keyboard);
        dialog.SetKeyboardType(c.type);
        dialog.SetAssignmentText(c.text);
        dialog.SetTitle(QStringLiteral("Bump"));
        ModalDriver driver;
        driver.Then([&](QWidget& d) {
            EXPECT_EQ(d.windowTitle(), "Bump");
            EXPECT_EQ(list(d, "1153")->currentIndex(), c.openFirst);
            EXPECT_EQ(list(d, "1154")->currentIndex(), c.openSecond);
            list(d, "1153")->setCurrentIndex(c.first);
            list(d, "1154")->setCurrentIndex(c.second);
            ModalDriver::Click(d, QStringLiteral("1"));
        });
        const std::string label = std::to_string(c.type) + " " + c.text.toStdString();
        EXPECT_EQ(dialog.exec(), QDialog::Accepted) << label;
        EXPECT_EQ(dialog.GetAssignmentText(), c.assignment) << label;
        EXPECT_EQ(dialog.GetShownText(), c.shown) << label;
    }
}

TEST(KeyChooser, ListsTheKeysOfTheKeyboardTypeAndCancelKeepsTheText)
{
    // names leaves out the "Null" item, so type 0 lists 102 items. A null last skips the check of
    // the final name.
    const struct {
        int type;
        int names;
        const char* last;
    } cases[] = {{0, 101, nullptr}, {2, 17, "Enter"}, {3, 17, "Redraw"}, {1, 17, "Enter"}};
    for (const auto& c : cases) {
        CVX7Keyboard keyboard = BuiltInKeyboard();
        CKeyChooserDlg dialog;
        dialog.SetKeyboard(&keyboard);
        dialog.SetKeyboardType(c.type);
        dialog.SetAssignmentText(QStringLiteral("048049"));
        ModalDriver driver;
        driver.Then([&](QWidget& d) {
            for (const char* id : {"1153", "1154"}) {
                EXPECT_EQ(list(d, id)->count(), c.names + 1) << c.type;
                EXPECT_EQ(list(d, id)->itemText(0), "Null");
                if (c.last) {
                    EXPECT_EQ(list(d, id)->itemText(c.names), c.last);
                }
            }
            // Changes a selection before cancelling, so an unchanged text shows that the choice
            // was dropped.
            list(d, "1153")->setCurrentIndex(0);
            ModalDriver::Click(d, QStringLiteral("2"));
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(dialog.GetAssignmentText(), "048049") << c.type;
        EXPECT_EQ(dialog.GetShownText(), "");
    }
}

TEST(KeyChooser, ANullKeyInTheMapIsNoKeyOfTheText)
{
    CVX7Keyboard keyboard = BuiltInKeyboard();
    CVX7Keyboard::BumpBarTables tables = keyboard.GetBumpBarTables();
    tables[0][5] = 0; // Option-A "Space" set to no code
    keyboard.SetBumpBarTables(tables);
    CKeyChooserDlg dialog;
    dialog.SetKeyboard(&keyboard);
    dialog.SetKeyboardType(2);
    // The second code, 000, means no key. If it were looked up in the map it would match the key
    // set to 0 above, at index 5, and the list would open on item 6 instead of 0.
    dialog.SetAssignmentText(QStringLiteral("048000"));
    dialog.InitDialog();
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("1154"))->currentIndex(), 0);
}
