#include "common/FolderHelpers.h"
#include "common/LanguageManager.h"

#include "RecordingNotifier.h"
#include "TempDirTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using FolderHelpersTest = TempDirTest;

TEST_F(FolderHelpersTest, FilesAndFolders)
{
    writeFile("orders/a.xml", "x");
    EXPECT_TRUE(FileExists("orders/a.xml"));
    EXPECT_TRUE(FileExists("orders"));
    EXPECT_FALSE(FileExists("missing"));
    EXPECT_TRUE(FolderExists("orders"));
    EXPECT_FALSE(FolderExists("orders/a.xml"));
    EXPECT_FALSE(FolderExists(""));

    EXPECT_TRUE(SetCurrentFolder("orders"));
    EXPECT_EQ(QDir(GetCurrentFolder()).canonicalPath(), QDir(path("orders")).canonicalPath());

    EXPECT_EQ(GetModuleFolder(), QCoreApplication::applicationDirPath() + '/');
    EXPECT_EQ(GetListSeparator(), "; ");
}

TEST_F(FolderHelpersTest, FolderFieldCheck)
{
    writeFile("orders/a.xml", "x");
    const struct {
        QString text;
        bool accepted;
    } cases[] = {
        {"", true},        {"  ", true},      {"orders", true},  {" orders ", true},
        {"nowhere", false}, {"/nowhere", true}, {"a\\b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(IsFolderTextAcceptable(c.text), c.accepted);
    }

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
    edit.setText("nowhere");
    EXPECT_FALSE(CheckFolderEdit(edit));
    table.Clear();
    EXPECT_EQ(notifier.messages().last(), QStringLiteral("Bitte einen g\u00fcltigen Ordner eingeben."));
}
