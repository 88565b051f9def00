/*
 * Tests the dialog that assigns keyboard keys to functions, mostly inside its settings page and
 * sometimes on its own or in the whole sheet. A key assignment is a text of two three-digit codes,
 * shown as names that depend on the keyboard type. Codes the keyboard lacks show as blanks but
 * stay stored, and finding one makes the dialog write the settings file at once. Choices made in
 * grid cells wait for the page's OK, while the key buttons store at once. Modal dialogs are
 * answered by steps that have to be queued with the driver before they open.
 */
#include "settingslib/DlgKeyAssignment.h"

#include "common/VXSetting.h"
#include "settingslib/KDSPropSheet.h"
#include "settingslib/VXPPKey.h"
#include "widgets/ButtonST.h"

#include "ModalDriver.h"
#include "ScriptedPrompts.h"
#include "SheetPageFixture.h"
#include "WritesFail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using U = SettingUserIndex;

// Option numbers for the GetUserOption calls. In the grid, row 2 shows option 113 and row 3 option
// 115; option 104 is edited in field 8086.
constexpr int kRefreshKeyOption = 113;
constexpr int kBumpKey1Option = 115;
constexpr int kSpeedOption = 104;
// Option-A keys, keyboard type 2: Ctrl (162) and "1" (49) are items 1 and 8
// of the chooser's lists; "A" (65) and "B" (66) are no keys of it.
constexpr int kCtrlItem = 1;
constexpr int kOneItem = 8;

// User A of station 3, its dialog opened by its page as the sheet opens
// it, with scripted message boxes.
class KeyAssignmentTest : public SheetPageFixture<CVXPPKey> {
protected:
    // The elements of station 3: its own, then user A's inside <UserA>.
    static QByteArray station3(const QByteArray& station, const QByteArray& user)
    {
        return "<VX3>" + station + "<UserA>" + user + "</UserA></VX3>";
    }
    void writeSettings(const QByteArray& elements) const
    {
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\">" + elements + "</Setting>");
    }

    CDlgKeyAssignment& open(const QByteArray& station, const QByteArray& user)
    {
        openWith(station3(station, user));
        EXPECT_NE(page.GetKeyDialog(), nullptr);
        return *page.GetKeyDialog();
    }
    // A dialog of its own on the setting object as it is now.
    std::unique_ptr<CDlgKeyAssignment> openAnother()
    {
        auto dialog = std::make_unique<CDlgKeyAssignment>();
        dialog->SetSetting(&setting);
        // This call may already write the settings file, so a test that compares the file has to
        // read it beforehand.
        dialog->InitDialog();
        return dialog;
    }

    static CVXSetting reloaded()
    {
        // The file is read into a new object, so that a check sees what was saved and not what
        // setting holds in memory.
        CVXSetting fresh;
        fresh.Load(3, U::A, nullptr, true);
        return fresh;
    }

    // Rows count the header as row 0, as the page counts them.
    static QTableWidgetItem* cell(QWidget& dialog, int row, int column)
    {
        // The table widget does not count its header, so row 2 here is its item row 1. Column 0
        // holds the check box, column 1 the name and column 2 the keys.
        return find<QTableWidget>(dialog, "8050")->item(row - 1, column);
    }

    template <typename Widget>
    static Widget* find(QWidget& dialog, const char* id)
    {
        // A control of another type comes back as null, which fails the check below.
        auto* widget = qobject_cast<Widget*>(ModalDriver::Find(dialog, QString::fromLatin1(id)));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    // Picks two list items in the key chooser and presses OK.
    static ModalDriver::Step choose(int first, int second)
    {
        // The step runs after this function has returned, so it holds the two numbers by value.
        // Entry 0 stands for no key: choose(0, 0) ends up as 000000.
        return [first, second](QWidget& chooser) {
            find<QComboBox>(chooser, "1153")->setCurrentIndex(first);
            find<QComboBox>(chooser, "1154")->setCurrentIndex(second);
            ModalDriver::Click(chooser, "1");
        };
    }

    // Runs station 3's sheet with the step inside; the step closes it. The
    // sheet's result.
    int runSheet(const std::function<void(CKDSPropSheet&)>& step)
    {
        setting.Load(3, U::A, nullptr, true);
        CKDSPropSheet sheet(QStringLiteral("sheet"));
        sheet.SetSetting(&setting);
        // The step is queued first because SetUserCount returns when the sheet has closed, with 1
        // after OK and 2 after Cancel. It can hold references, since the sheet and the step live
        // until then.
        driver.Then([&](QWidget&) { step(sheet); });
        return sheet.SetUserCount(1, true);
    }

    ScriptedPrompts prompts;
    // Destroyed before prompts, so the installed script still exists when it is taken out.
    const ScopedPrompts installed{prompts};
    ModalDriver driver;
};

} // namespace

// A stored key names no key of a bump bar's map: its cell shows nothing,
// keeps its text, and the page saves the file as it opens.
TEST_F(KeyAssignmentTest, StoredKeysTheKeyboardLacksShowNoNamesAndSaveTheFileAtOpening)
{
    // The code 000 means no key, so 000000 lacks nothing and causes no write. In 000065 a single
    // unknown key is enough for one. Keyboard type 0 does know 65 and 66 and shows them as a+b.
    const struct {
        int keyboardType;
        QByteArray stored;
        QString shown;
        bool written;
    } cases[] = {
        {2, "162049", "Ctrl+1", false},
        {2, "000000", "", false},
        {2, "065066", "", true},
        {2, "000065", "", true},
        {0, "065066", "a+b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " on keyboard type " + std::to_string(c.keyboardType));
        // The built-in second summary key (189) is no Option-A key either.
        writeSettings(station3("", "<KeyLgd>" + QByteArray::number(c.keyboardType)
                                       + "</KeyLgd><KeySum2>000000</KeySum2><KeyRefh>" + c.stored + "</KeyRefh>"));
        const QByteArray before = readFile("zentabo.xml");
        setting.Load(3, U::A, nullptr, true);
        auto dialog = openAnother();
        EXPECT_EQ(cell(*dialog, 2, 2)->text(), c.shown);
        EXPECT_EQ(dialog->HasUnmatchedKeys(), c.written);
        EXPECT_EQ(readFile("zentabo.xml") != before, c.written);
        // A blank cell must not turn into an empty stored key.
        EXPECT_EQ(reloaded().GetUserOptionText(kRefreshKeyOption, U::A, QString()), c.stored);
    }
}

TEST_F(KeyAssignmentTest, WriteBackAtOpeningKeepsEveryStoredValue)
{
    CDlgKeyAssignment& dialog =
        open("", "<KeyLgd>2</KeyLgd><KeyRefh>065000</KeyRefh><FnshKey0>066000</FnshKey0><FnshKey7>067000</FnshKey7>"
                 "<ordstsk0>068000</ordstsk0><ordstsk2>069000</ordstsk2><EnDel>1</EnDel><EnStatus>1</EnStatus>"
                 "<EnDblClk>1</EnDblClk><DblClkSpd>250</DblClkSpd>");
    // The file is written at opening because of an unmatched key; without one, the checks on the
    // reloaded file would prove little.
    ASSERT_TRUE(dialog.HasUnmatchedKeys());
    // The button carries the stored text as data, apart from its caption, so 066000 is kept
    // although the caption is empty.
    EXPECT_EQ(CDlgKeyAssignment::GetKeyData(*find<CButtonST>(dialog, "1069")), "066000");
    EXPECT_EQ(find<CButtonST>(dialog, "1069")->text(), "");

    const CVXSetting saved = reloaded();
    EXPECT_EQ(saved.GetKeyboardType(U::A), 2);
    EXPECT_EQ(saved.GetUserOptionText(kRefreshKeyOption, U::A, QString()), "065000");
    EXPECT_EQ(saved.GetBumpOffKey(0, U::A), "066000");
    EXPECT_EQ(saved.GetBumpOffKey(7, U::A), "067000");
    EXPECT_EQ(saved.GetOrderStatusKey(U::A, 0), "068000");
    EXPECT_EQ(saved.GetOrderStatusKey(U::A, 2), "069000");
    // Written before the controls showed them: the loaded values, not blanks.
    EXPECT_TRUE(saved.IsBumpOffKeysEnabled(U::A));
    EXPECT_TRUE(saved.IsOrderStatusKeysEnabled(U::A));
    EXPECT_TRUE(saved.GetUserOptionBool(103, U::A, false));
    EXPECT_EQ(saved.GetUserOptionInt(kSpeedOption, U::A, 0), 250);
    EXPECT_TRUE(find<QCheckBox>(dialog, "10801")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(dialog, "8085")->isChecked());
    EXPECT_EQ(find<QLineEdit>(dialog, "8086")->text(), "250");
}

TEST_F(KeyAssignmentTest, FailedWriteBackIsToldAndLeavesTheFile)
{
    writeSettings(station3("", "<KeyLgd>2</KeyLgd><KeyRefh>065000</KeyRefh>"));
    const QByteArray before = readFile("zentabo.xml");
    setting.Load(3, U::A, nullptr, true);
    std::unique_ptr<CDlgKeyAssignment> dialog;
    {
        // Writes fail just while the dialog opens; the guard is gone before the checks.
        WritesFail fail;
        dialog = openAnother();
    }
    EXPECT_TRUE(dialog->HasUnmatchedKeys());
    EXPECT_EQ(prompts.texts(), QStringList({"The key assignments could not be saved to the settings file."}));
    EXPECT_EQ(readFile("zentabo.xml"), before);
    EXPECT_EQ(setting.GetUserOptionText(kRefreshKeyOption, U::A, QString()), "065000");
}

TEST_F(KeyAssignmentTest, KeyboardTypeChoiceRenamesTheKeysAndSavesOnceOneIsUnmatched)
{
    CDlgKeyAssignment& dialog = open("", "<KeyLgd>0</KeyLgd><KeyRefh>065000</KeyRefh>");
    const QByteArray before = readFile("zentabo.xml");
    EXPECT_EQ(cell(dialog, 2, 2)->text(), "a");
    EXPECT_FALSE(dialog.HasUnmatchedKeys());

    // No OK is pressed: under the new type, code 065 has no key, and that makes the dialog write
    // the file.
    control<QComboBox>("1241")->setCurrentIndex(2);
    EXPECT_EQ(dialog.GetKeyboardType(), 2);
    EXPECT_EQ(cell(dialog, 2, 2)->text(), "");
    EXPECT_NE(readFile("zentabo.xml"), before);
    const CVXSetting saved = reloaded();
    EXPECT_EQ(saved.GetKeyboardType(U::A), 2);
    EXPECT_EQ(saved.GetUserOptionText(kRefreshKeyOption, U::A, QString()), "065000");
}

TEST_F(KeyAssignmentTest, DeviceTypeChangeOnTheIpPageRebuildsTheGridAndReloadsTheRows)
{
    // Row 20 is "Help Menu*" in table B, "Sort orders by" in table A.
    writeSettings(station3("<DevTyp>1</DevTyp>", "<KeyLgd>2</KeyLgd><StByEn>1</StByEn><StByKey1>162049</StByKey1>"
                                                 "<KHelp0>162050</KHelp0>"));
    EXPECT_EQ(runSheet([&](CKDSPropSheet& sheet) {
        CDlgKeyAssignment& dialog = *sheet.GetKeyPage()->GetKeyDialog();
        auto* grid = find<QTableWidget>(dialog, "8050");
        EXPECT_EQ(grid->rowCount(), 32);
        EXPECT_EQ(cell(dialog, 20, 1)->text(), "Help Menu*");
        EXPECT_EQ(cell(dialog, 20, 2)->text(), "Ctrl+2");

        // This list sits on another page of the same sheet. The change rebuilds the grid within
        // the same dialog and table, so the references taken above still hold. Row 20 gets another
        // meaning, and the help key, Ctrl+2, moves to row 21.
        find<QComboBox>(sheet, "8007")->setCurrentIndex(0);
        EXPECT_EQ(dialog.GetDeviceType(), 0);
        EXPECT_EQ(grid->rowCount(), 34);
        EXPECT_EQ(cell(dialog, 20, 1)->text(), "Sort orders by");
        EXPECT_EQ(cell(dialog, 20, 0)->checkState(), Qt::Checked);
        EXPECT_EQ(cell(dialog, 20, 2)->text(), "Ctrl+1");
        EXPECT_EQ(cell(dialog, 21, 2)->text(), "Ctrl+2");
        ModalDriver::Click(sheet, "1");
    }), 1);
}

TEST_F(KeyAssignmentTest, KeyButtonsStoreTheChosenKeysAtOnce)
{
    CDlgKeyAssignment& dialog = open("", "<KeyLgd>2</KeyLgd><FnshKey5>162049</FnshKey5><ordstsk1>162050</ordstsk1>");
    auto* bumpOffKey = find<CButtonST>(dialog, "1069");
    // Choosing entry 5 loads the key stored for it into the button.
    find<QComboBox>(dialog, "1066")->setCurrentIndex(5);
    EXPECT_EQ(bumpOffKey->text(), "Ctrl+1");
    // Queued before the click, because click() does not return until the chooser has been closed.
    driver.Then(choose(0, 0));
    bumpOffKey->click();
    EXPECT_EQ(setting.GetBumpOffKey(5, U::A), "000000");
    EXPECT_EQ(CDlgKeyAssignment::GetKeyData(*bumpOffKey), "000000");
    EXPECT_EQ(bumpOffKey->text(), "");

    auto* statusKey = find<CButtonST>(dialog, "1051");
    find<QComboBox>(dialog, "1084")->setCurrentIndex(1);
    EXPECT_EQ(statusKey->text(), "Ctrl+2");
    driver.Then([](QWidget& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "Order Status");
        choose(kCtrlItem, kOneItem)(chooser);
    });
    statusKey->click();
    EXPECT_EQ(setting.GetOrderStatusKey(U::A, 1), "162049");
    // A key that was just chosen is shown with spaces around the plus, one read from the setting
    // without them.
    EXPECT_EQ(statusKey->text(), "Ctrl + 1");
    EXPECT_TRUE(driver.Finished());
}

TEST_F(KeyAssignmentTest, KeyCellTakesTwoKeysAndIsStoredWhenTheStateIsWritten)
{
    CDlgKeyAssignment& dialog = open("", "<KeyLgd>2</KeyLgd><KeyDelFcs1>000000</KeyDelFcs1>");
    driver.Then([](QWidget& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "Bump");
        choose(kCtrlItem, kOneItem)(chooser);
    });
    // Editing the cell opens the chooser, which the queued step answers.
    find<QTableWidget>(dialog, "8050")->editItem(cell(dialog, 3, 2));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(cell(dialog, 3, 2)->text(), "Ctrl + 1");
    EXPECT_EQ(setting.GetUserOptionText(kBumpKey1Option, U::A, QString()), "000000") << "not before the OK";

    page.OnOK();
    EXPECT_EQ(setting.GetUserOptionText(kBumpKey1Option, U::A, QString()), "162049");
    EXPECT_EQ(cell(*openAnother(), 3, 2)->text(), "Ctrl+1");
}

TEST_F(KeyAssignmentTest, StatusWithoutNameHasNoKey)
{
    CDlgKeyAssignment& dialog = open("", "<KeyLgd>2</KeyLgd><ordstsk3>162049</ordstsk3><ordstsk4>162050</ordstsk4>");
    auto* statusKey = find<CButtonST>(dialog, "1051");
    auto* statuses = find<QComboBox>(dialog, "1084");
    ASSERT_EQ(statuses->count(), 5);
    EXPECT_EQ(statuses->itemText(4), "");
    statuses->setCurrentIndex(3);
    EXPECT_TRUE(statusKey->isEnabled());
    EXPECT_EQ(statusKey->text(), "Ctrl+1");

    // The fifth status has no name. Selecting it disables the button, and its key reads as empty
    // even though the file held 162050, while the key of entry 3 is kept.
    statuses->setCurrentIndex(4);
    EXPECT_FALSE(statusKey->isEnabled());
    EXPECT_EQ(statusKey->text(), "");
    EXPECT_EQ(setting.GetOrderStatusKey(U::A, 4), "");
    page.OnOK();
    EXPECT_EQ(setting.GetOrderStatusKey(U::A, 4), "");
    EXPECT_EQ(setting.GetOrderStatusKey(U::A, 3), "162049");
}

TEST_F(KeyAssignmentTest, DoubleClickSpeedWarnsWhenLeftInvalidAndIsReadWhenWritten)
{
    // A text that brings up the warning can still be stored: 12a gives its leading 12, and -5 goes
    // in as it is. An empty or ten-digit text gives 400, the built-in speed, and not the value
    // before it, which was -5 for the last case.
    const struct {
        QString text;
        bool warns;
        int stored;
    } cases[] = {
        {"", true, 400},
        {"250", false, 250},
        {"12a", true, 12},
        {"-5", true, -5},
        {"1234567890", true, 400},
    };
    CDlgKeyAssignment& dialog = open("", "");
    auto* speed = find<QLineEdit>(dialog, "8086");
    EXPECT_EQ(speed->text(), "400");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The script keeps the earlier boxes, so mid() takes just those added by this case.
        const qsizetype asked = prompts.asked().size();
        speed->setText(c.text);
        // The event is sent straight to the edit, so the test needs no window with keyboard focus.
        QFocusEvent left(QEvent::FocusOut);
        QCoreApplication::sendEvent(speed, &left);
        const auto boxes = prompts.asked().mid(asked);
        ASSERT_EQ(boxes.size(), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_EQ(boxes[0].text, "Please input a valid numeric string.");
            EXPECT_EQ(boxes[0].caption, "Warning");
            EXPECT_EQ(boxes[0].icon, IPrompts::Icon::Warning);
        }
        EXPECT_EQ(speed->text(), c.text) << "the text stays";
        page.OnOK();
        EXPECT_EQ(setting.GetUserOptionInt(kSpeedOption, U::A, 0), c.stored);
    }
}

TEST_F(KeyAssignmentTest, StatusListIsRefilledAfterTheStatusDialogsOkOnly)
{
    CDlgKeyAssignment& dialog = open("", "");
    auto* statuses = find<QComboBox>(dialog, "1084");
    // An entry other than the first shows whether the selection is still there after the list has
    // been refilled.
    statuses->setCurrentIndex(3);
    auto* names = find<QPushButton>(dialog, "1266");

    // Button 2 is Cancel, so the typed name is dropped. The second step presses button 1, which is
    // OK.
    driver.Then([](QWidget& status) {
        ModalDriver::SetText(status, "1109", "Plated");
        ModalDriver::Click(status, "2");
    });
    names->click();
    EXPECT_EQ(statuses->itemText(2), "Delivering to Counter");

    driver.Then([](QWidget& status) {
        ModalDriver::SetText(status, "1109", "Plated");
        ModalDriver::SetText(status, "1267", "Served");
        ModalDriver::Click(status, "1");
    });
    names->click();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(statuses->itemText(2), "Plated");
    EXPECT_EQ(statuses->itemText(4), "Served");
    EXPECT_EQ(statuses->currentIndex(), 3);
}

TEST_F(KeyAssignmentTest, StatusNamesSavedByTheirDialogStayAfterTheSheetIsCancelled)
{
    writeSettings(station3("", "<KeyLgd>2</KeyLgd>"));
    // The sheet ends with 2, its Cancel. The status dialog has stored its names by then, and
    // cancelling the sheet must not take them back.
    EXPECT_EQ(runSheet([&](CKDSPropSheet& sheet) {
        // The sheet's Cancel is queued behind the status dialog's OK.
        driver.Then([&sheet](QWidget& status) {
            for (const char* edit : {"1107", "1108", "1109", "1110", "1267"})
                ModalDriver::SetText(status, edit, "");
            ModalDriver::SetText(status, "1108", "Cooking");
            ModalDriver::Click(status, "1");
            ModalDriver::Click(sheet, "2");
        });
        ModalDriver::Click(*sheet.GetKeyPage()->GetKeyDialog(), "1266");
    }), 2);
    EXPECT_TRUE(driver.Finished());
    // The names are read by a static call, apart from the setting object that the cancelled sheet
    // used.
    QStringList names;
    CVXSetting::LoadOrderStatusNames(names);
    EXPECT_EQ(names, QStringList({"", "Cooking", "", "", ""}));
}
