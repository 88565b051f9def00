/*
 * Checks the file and folder helpers against real files in a temporary folder, including the
 * override of the program's folder and the check of a folder typed into a field.
 */
#include "common/FolderHelpers.h"

#include "TempDirTest.h"

#include <QCoreApplication>
#include <QDir>

using FolderHelpersTest = TempDirTest;

TEST_F(FolderHelpersTest, FilesAndFolders)
{
    writeFile("orders/a.xml", "x");
    EXPECT_TRUE(FileExists("orders/a.xml"));
    // FileExists also accepts a folder; FolderExists is the stricter of the two and refuses a
    // file.
    EXPECT_TRUE(FileExists("orders"));
    EXPECT_FALSE(FileExists("missing"));
    EXPECT_TRUE(FolderExists("orders"));
    EXPECT_FALSE(FolderExists("orders/a.xml"));
    EXPECT_FALSE(FolderExists(""));

    // Comes after the checks with relative paths, which would no longer resolve from inside
    // "orders".
    EXPECT_TRUE(SetCurrentFolder("orders"));
    EXPECT_EQ(QDir(GetCurrentFolder()).canonicalPath(), QDir(path("orders")).canonicalPath());

    EXPECT_EQ(GetModuleFolder(), QCoreApplication::applicationDirPath() + '/');
    EXPECT_EQ(GetListSeparator(), "; ");
}

TEST_F(FolderHelpersTest, AToolsSampleFolderStandsForTheProgramsFolderUntilGivenBack)
{
    SetModuleFolder(path());
    EXPECT_EQ(GetModuleFolder(), path() + '/');
    SetModuleFolder(QString());
    EXPECT_EQ(GetModuleFolder(), QCoreApplication::applicationDirPath() + '/');
}

// A bare name has to exist, with blanks around it ignored. Text with a slash or backslash is
// accepted even if there is no such folder, and so is a blank field.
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
}
