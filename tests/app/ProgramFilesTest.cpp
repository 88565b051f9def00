/*
 * Checks two helpers that work on the folder they are given, here the test's temporary one: the
 * first turns the stations of zentabo.xml into config.xml, the second empties the Errors folder.
 */
#include "TempDirTest.h"

#include "app/ProgramFiles.h"
#include "common/XML.h"

#include <QDir>

TEST_F(TempDirTest, ConfigXmlListsTheStationsWithAnAddress)
{
    writeFile(QStringLiteral("zentabo.xml"),
              "<Setting Version=\"1.0.0.2\"><VX0 StnIp=\"10.0.0.1\"/><VX5 StnIp=\"0.0.0.0\"/>"
              "<VX199 StnIp=\"10.0.0.199\" StnPort=\"9100\"/></Setting>");
    ASSERT_TRUE(WriteConfigXml(path()));
    const QString text = QString::fromUtf8(readFile(QStringLiteral("config.xml")));
    // The space after the name keeps the "<stations>" element out of this count.
    EXPECT_EQ(text.count(QStringLiteral("<station ")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("id=\"0\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("ip=\"10.0.0.1\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("port=\"8888\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("id=\"199\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("port=\"9100\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("id=\"5\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<stations>2</stations>")));
    // The count follows the stations.
    EXPECT_GT(text.indexOf(QStringLiteral("<stations>")), text.lastIndexOf(QStringLiteral("<station ")));
}

TEST_F(TempDirTest, ErrorsFolderIsEmptiedAndKept)
{
    writeFile(QStringLiteral("Errors/Failed_1.xml"), "a");
    writeFile(QStringLiteral("Errors/.hidden"), "b");
    writeFile(QStringLiteral("Errors/sub/deeper.xml"), "c");
    writeFile(QStringLiteral("outside.xml"), "d");
    // The link leads out of the folder: clearing must remove the link itself and leave its target,
    // which the last check looks for.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside.xml")), path(QStringLiteral("Errors/link.xml"))));
    EXPECT_TRUE(ClearErrorsFolder(path()));
    const QDir errors(path(QStringLiteral("Errors")));
    EXPECT_TRUE(errors.exists());
    // Hidden is needed to see a leftover ".hidden", and System to see a link whose target is gone.
    EXPECT_TRUE(errors.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("outside.xml"))));
}

TEST_F(TempDirTest, AMissingErrorsFolderIsNoError)
{
    EXPECT_TRUE(ClearErrorsFolder(path()));
    EXPECT_FALSE(QDir(path(QStringLiteral("Errors"))).exists());
}
