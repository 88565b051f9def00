#include "common/BaseSetting.h"
#include "common/SysSetting.h"
#include "common/XML.h"

#include "FakeClock.h"
#include "RecordingNotifier.h"
#include "SettingsTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(SettingsParse, NumbersReadAsTheCLibraryDoes)
{
    struct Case {
        const char* text;
        int parsed;
        int textToInt; // with default -9
    };
    const Case cases[] = {
        {"", 0, -9},           {"12abc", 12, 12},          {"abc", 0, 0},       {"  -7x", -7, -7},
        {"+5", 5, 5},          {" 12 ", 12, 12},           {"123456789", 123456789, 123456789},
        {"1234567890", 1234567890, -9}, {"99999999999", 2147483647, -9}, {"-", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CBaseSetting::ParseInt(QString::fromLatin1(c.text)), c.parsed);
        EXPECT_EQ(CBaseSetting::TextToInt(QString::fromLatin1(c.text), -9), c.textToInt);
    }
    EXPECT_TRUE(CBaseSetting::ParseBool("2"));
    EXPECT_FALSE(CBaseSetting::ParseBool("x1"));
}

TEST(SettingsParse, OptionMapLookups)
{
    SettingOptionMap map;
    CBaseSetting::SetMapText(map, 1, "1234567890");
    CBaseSetting::SetMapText(map, 2, "");
    CBaseSetting::SetMapBool(map, 3, true);
    CBaseSetting::SetMapInt(map, 4, -12);
    EXPECT_EQ(CBaseSetting::LookupInt(map, 1, 5), 5); // ten characters: default
    EXPECT_EQ(CBaseSetting::LookupInt(map, 2, 5), 5); // empty: default
    EXPECT_EQ(CBaseSetting::LookupInt(map, 9, 5), 5); // absent: default
    EXPECT_EQ(CBaseSetting::LookupText(map, 9, "d"), "d");
    EXPECT_EQ(CBaseSetting::LookupText(map, 2, "d"), "");
    EXPECT_TRUE(CBaseSetting::LookupBool(map, 3, false));
    EXPECT_EQ(CBaseSetting::LookupText(map, 4, ""), "-12");
}

using SettingsFileOpen = SettingsFileTest;

TEST_F(SettingsFileOpen, MissingFileGivesAnEmptySettingRootAndIsNotCreated)
{
    CXML xml;
    ASSERT_TRUE(CBaseSetting::OpenSettingsFile(xml));
    QString version;
    EXPECT_TRUE(xml.GetValue("Version", version));
    EXPECT_EQ(version, "1.0.0.2");
    EXPECT_EQ(xml.GetCursor().tagName(), "Setting");
    EXPECT_FALSE(QFile::exists(kFile));
}

TEST_F(SettingsFileOpen, VersionIsAddedAtTheNextSaveAndOtherContentStays)
{
    writeFile(kFile, "<Setting><Extra a=\"1\"><Inner>x</Inner></Extra></Setting>");
    CXML xml;
    ASSERT_TRUE(CBaseSetting::OpenSettingsFile(xml));
    ASSERT_TRUE(CBaseSetting::SaveSettingsFile(xml));
    EXPECT_EQ(element("Setting").attribute("Version"), "1.0.0.2");
    EXPECT_EQ(element("Setting/Extra").attribute("a"), "1");
    EXPECT_EQ(text("Setting/Extra", "Inner"), "x");
}

TEST_F(SettingsFileOpen, SettingInsideAForeignDocumentElementIsUsedAndTheRestKept)
{
    writeFile(kFile, "<Root><Other>keep</Other><Setting><System><DBPath>in</DBPath></System></Setting></Root>");
    CSysSetting sys;
    ASSERT_TRUE(sys.Load());
    EXPECT_EQ(sys.GetDBPath(), "in");
    ASSERT_TRUE(sys.Save());
    EXPECT_EQ(text("Root", "Other"), "keep");
    EXPECT_EQ(text("Root/Setting/System", "DBPath"), "in");
}

TEST_F(SettingsFileOpen, AttributeOfTheSectionWinsOverTheChildElement)
{
    writeSettings("<System DBPath=\"attr\"><DBPath>child</DBPath></System>");
    CSysSetting sys;
    ASSERT_TRUE(sys.Load());
    EXPECT_EQ(sys.GetDBPath(), "attr");
}

// A file that is not a settings document must survive: the old behaviour
// replaced it with defaults at the next save.
TEST_F(SettingsFileOpen, UnreadableFileIsKeptAsideAndNeverOverwritten)
{
    const QByteArray cases[] = {
        "<Setting><System><DBPath>half",                 // not well-formed
        "this is not xml",                               // no XML at all
        "<Other><System><DBPath>x</DBPath></System></Other>", // foreign document element
        "",                                              // empty file
    };
    FakeClock clock;
    ScopedClock clockScope(clock);
    for (const QByteArray& bad : cases) {
        SCOPED_TRACE(bad.constData());
        QDir here(path());
        for (const QString& f : here.entryList(QDir::Files))
            here.remove(f);
        writeFile(kFile, bad);
        RecordingNotifier notifier;
        ScopedNotifier notifierScope(notifier);

        CSysSetting sys;
        ASSERT_TRUE(sys.Load());
        EXPECT_EQ(sys.GetDsTcpPort(), 6666);
        EXPECT_TRUE(sys.GetShowPass());

        const QString aside = QStringLiteral("zentabo.xml.bad-20261213-120000");
        EXPECT_EQ(readFile(aside), bad);
        ASSERT_EQ(notifier.messages().size(), 1);
        EXPECT_TRUE(notifier.messages().first().contains(aside));

        sys.SetDBPath("new");
        ASSERT_TRUE(sys.Save());
        EXPECT_EQ(readFile(aside), bad);
        EXPECT_EQ(text("Setting/System", "DBPath"), "new");
        EXPECT_EQ(notifier.messages().size(), 1);
    }
}

TEST_F(SettingsFileOpen, SecondBadFileInTheSameSecondGetsItsOwnName)
{
    FakeClock clock;
    ScopedClock clockScope(clock);
    writeFile(kFile, "bad one");
    CSysSetting().Load();
    writeFile(kFile, "bad two");
    CSysSetting().Load();
    EXPECT_EQ(readFile("zentabo.xml.bad-20261213-120000"), "bad one");
    EXPECT_EQ(readFile("zentabo.xml.bad-20261213-120000-2"), "bad two");
}

// A save trusts the document it read only while the file is that one: a
// file replaced meanwhile, even by one of the same size within the same
// tick, is checked again.
TEST_F(SettingsFileOpen, SaveRefusesToReplaceAFileThatTurnedBadMeanwhile)
{
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"no file at the open", {}, "not a settings file"},
        {"a settings file at the open", "<Setting><A>1</A></Setting>", "<Settinx><A>1</A></Settinx>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(kFile);
        if (!c.before.isEmpty())
            writeFile(kFile, c.before);
        CXML xml;
        ASSERT_TRUE(CBaseSetting::OpenSettingsFile(xml));
        writeFile(kFile, c.after);
        EXPECT_FALSE(CBaseSetting::SaveSettingsFile(xml));
        EXPECT_EQ(readFile(kFile), c.after);
    }
}
