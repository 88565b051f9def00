/*
 * Checks that a LockedFile shuts out a second holder while it is open, and that appending, reading
 * the tail and truncating work through one open file.
 */
#include "platform/LockedFile.h"

#include "TempDirTest.h"

using LockedFileTest = TempDirTest;

TEST_F(LockedFileTest, SecondHolderIsRefusedUntilTheFirstCloses)
{
    LockedFile first;
    ASSERT_TRUE(first.open("a.log"));
    EXPECT_FALSE(LockedFile::isFree("a.log"));
    LockedFile second;
    EXPECT_FALSE(second.open("a.log"));

    first.close();
    EXPECT_TRUE(LockedFile::isFree("a.log"));
    EXPECT_TRUE(second.open("a.log"));
    // A file that does not exist is not reported as free.
    EXPECT_FALSE(LockedFile::isFree("missing.log"));
}

TEST_F(LockedFileTest, AppendsKeepContentsAndTruncateEmpties)
{
    writeFile("a.log", "old");
    LockedFile file;
    ASSERT_TRUE(file.open("a.log"));
    EXPECT_EQ(file.size(), 3);
    EXPECT_TRUE(file.append("new"));
    EXPECT_EQ(file.tail(2), QByteArray("ew"));
    // Asking for more than the file holds returns all of it.
    EXPECT_EQ(file.tail(100), QByteArray("oldnew"));
    EXPECT_TRUE(file.truncate());
    EXPECT_EQ(file.size(), 0);
    EXPECT_TRUE(file.tail(1).isEmpty());
    EXPECT_TRUE(file.append("x"));
    file.close();
    EXPECT_EQ(readFile("a.log"), QByteArray("x"));
}
