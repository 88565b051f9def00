/*
 * Checks that CheckFolderEdit accepts an existing folder silently, and that it clears the field
 * and reports a missing one, in the loaded language if there is one.
 */
#include "widgets/FolderEdit.h"

#include "common/LanguageManager.h"

#include "RecordingNotifier.h"
#include "TempDirTest.h"

#include <QFile>
#include <QLineEdit>

using FolderEditTest = TempDirTest;

TEST_F(FolderEditTest, MissingFolderIsReportedAndCleared)
{
    // Writing the file also creates the folder that the first check needs.
    writeFile("orders/a.xml", "x");
    RecordingNotifier notifier;
    ScopedNotifier scope(notifier);
    QLineEdit edit;
    edit.setText("orders");
    EXPECT_TRUE(CheckFolderEdit(edit));
    EXPECT_EQ(edit.text(), "orders");
    EXPECT_TRUE(notifier.messages().isEmpty());

    edit.setText("nowhere");
    EXPECT_FALSE(CheckFolderEdit(edit));
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(notifier.messages(), QStringList{"Please input a valid folder path."});

    // A loaded language file translates the warning.
    QFile source(fixture(QStringLiteral("language/de.xml")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    writeFile("Language/de.xml", source.readAll());
    CLanguageManager& table = CLanguageManager::GetInstance();
    ASSERT_TRUE(table.Load(QStringLiteral("de.xml")));
    // Set again because the failed check above emptied the field.
    edit.setText("nowhere");
    EXPECT_FALSE(CheckFolderEdit(edit));
    // The table is shared by the whole process, so it is emptied before the last check to keep
    // German texts out of other tests.
    table.Clear();
    EXPECT_EQ(notifier.messages().last(), QStringLiteral("Bitte einen g\u00fcltigen Ordner eingeben."));
}
