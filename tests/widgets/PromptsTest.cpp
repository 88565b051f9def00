/*
 * Covers the replaceable prompts and file pickers, and the versions that open real dialogs. The
 * first test checks the defaults and the nesting of scopes. The others open modal dialogs, which
 * block the caller, so the answer is queued in a ModalDriver before the call that opens the
 * dialog.
 */
#include "widgets/FileDialogPicker.h"
#include "widgets/MessageBoxPrompts.h"

#include "ModalDriver.h"
#include "ScriptedPrompts.h"
#include "TempDirTest.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(PromptSeams, DefaultsAnswerNegativelyAndScopesRestoreTheirPredecessor)
{
    // No scope is active yet, so the defaults answer: No where there is no Cancel button,
    // otherwise Cancel, and no folder at all.
    EXPECT_EQ(IPrompts::current().Ask("?", "c", IPrompts::Buttons::YesNo, IPrompts::Icon::Question),
              IPrompts::Answer::No);
    EXPECT_EQ(IPrompts::current().Ask("?", "c", IPrompts::Buttons::YesNoCancel, IPrompts::Icon::Question),
              IPrompts::Answer::Cancel);
    EXPECT_FALSE(IFilePicker::current().PickFolder("c", "."));

    ScriptedPrompts outer;
    ScopedPrompts outerScope(outer);
    {
        ScriptedPrompts inner;
        inner.Then(IPrompts::Answer::Yes);
        ScopedPrompts innerScope(inner);
        EXPECT_TRUE(IPrompts::current().Confirm("Sure?", "Confirm"));
        EXPECT_EQ(inner.texts(), QStringList{"Sure?"});
    }
    // The inner scope has ended, so this must reach the outer prompts again. Their list holds
    // "Done" alone, which shows that the inner question never got there.
    IPrompts::current().Tell("Done", "Message");
    EXPECT_EQ(outer.texts(), QStringList{"Done"});
}

TEST(MessageBoxPrompts, ShowsTheBoxAndReturnsTheButtonPressed)
{
    MessageBoxPrompts prompts;
    QString shown;
    ModalDriver driver;
    driver.Then([&](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        // A failed assertion leaves this lambda, not the test.
        ASSERT_NE(box, nullptr);
        shown = box->text() + "|" + box->windowTitle();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(prompts.Ask("Delete it?", "Confirm", IPrompts::Buttons::YesNo, IPrompts::Icon::Question),
              IPrompts::Answer::Yes);
    EXPECT_EQ(shown, "Delete it?|Confirm");

    driver.ThenAnswer(QMessageBox::No);
    EXPECT_EQ(prompts.Ask("Again?", "Confirm", IPrompts::Buttons::YesNoCancel, IPrompts::Icon::Warning),
              IPrompts::Answer::No);

    // Closes the box without pressing a button, which must count as Cancel.
    driver.Then([](QWidget& dialog) { qobject_cast<QMessageBox*>(&dialog)->reject(); });
    EXPECT_EQ(prompts.Ask("Closed", "Warning", IPrompts::Buttons::OkCancel, IPrompts::Icon::Warning),
              IPrompts::Answer::Cancel);
    // Shows that no queued answer is left over, so each expected dialog did open.
    EXPECT_TRUE(driver.Finished());
}

using FileDialogPickerTest = TempDirTest;

TEST_F(FileDialogPickerTest, ReturnsTheChosenFileOrNothing)
{
    writeFile("in/Filter.xml", "<Filter/>");
    FileDialogPicker picker;
    ModalDriver driver;
    driver.Then([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    IFilePicker::FileRequest open;
    open.caption = "Import";
    // The start path names the file itself, so accepting the dialog unchanged returns it. The file
    // has to exist for that, hence the writeFile above.
    open.start = path("in/Filter.xml");
    open.filter = "XML files (*.xml);;All files (*)";
    EXPECT_EQ(picker.PickFile(open), path("in/Filter.xml"));

    driver.Then([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    // A cancelled dialog gives no value, which differs from an empty path.
    EXPECT_EQ(picker.PickFile(open), std::nullopt);

    driver.Then([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    EXPECT_EQ(picker.PickFolder("Folder", path("in")), path("in"));
    EXPECT_TRUE(driver.Finished());
}
