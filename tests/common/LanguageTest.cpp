/*
 * Checks how the text table is filled and read. Loading begins with the built-in English texts and
 * lays those of a language file over them by id, so an id the file lacks keeps its English text. A
 * file that cannot be parsed leads to a message and the built-in texts, while a missing or
 * forbidden name is refused without one. Further tests cover the font, the default file written at
 * start, and the placeholders in texts.
 */
#include "common/LanguageManager.h"
#include "common/LanguageTexts.h"
#include "common/XML.h"

#include "LanguageFile.h"
#include "RecordingNotifier.h"
#include "TempDirTest.h"

#include <QFile>
#include <QFontDatabase>
#include <gtest/gtest.h>

// The recorder takes the place of the notifier for the length of a test, so messages to the user
// can be counted. It is declared before the scope, which is thus destroyed first and never refers
// to a dead recorder.
class LanguageTest : public TempDirTest {
protected:
    RecordingNotifier notifier;
    ScopedNotifier scope{notifier};
};

TEST_F(LanguageTest, WithoutFileUsesBuiltInTexts)
{
    CLanguageManager table;
    EXPECT_TRUE(table.Load(QString()));
    EXPECT_EQ(table.GetText(30950), "Run");
    // An id listed twice in the built-in table must have the same text both times, or this loop
    // would fail at one of them.
    for (const BuiltInText& entry : BuiltInLanguageTexts())
        EXPECT_EQ(table.GetText(entry.id), QString::fromUtf8(entry.text)) << entry.id;
    // An unknown id gives an empty text, not an error.
    EXPECT_EQ(table.GetText(99999), "");
    EXPECT_EQ(table.GetFont(), nullptr);
    EXPECT_TRUE(notifier.messages().isEmpty());
    EXPECT_EQ(&CLanguageManager::GetInstance(), &CLanguageManager::GetInstance());
}

TEST_F(LanguageTest, OwnTextsHaveEnglishDefaultsAndCanBeTranslated)
{
    const QString kept = QStringLiteral("backup.db.damaged1");
    // FormatOrBuiltIn has to work at this stage too, so that a damaged file can be reported before
    // any language has been loaded.
    CLanguageManager table; // nothing loaded yet
    EXPECT_EQ(table.FormatOrBuiltIn(DamagedDatabaseKeptTextId, {kept}),
              "The order database was damaged and has been replaced by a new one. The damaged file was kept as "
              "backup.db.damaged1.");
    EXPECT_EQ(table.FormatOrBuiltIn(SettingsFileKeptTextId, {"s.xml", "s.xml.bad-1"}),
              "The settings file s.xml could not be read. It was kept as s.xml.bad-1 and the built-in settings are "
              "used.");

    writeFile("Language/own.xml",
              LanguageFile(R"(<Str Id="90000" Foreign="Datenbank ersetzt, alte Datei: %1"/>)"
                           R"(<Str Id="90002" Foreign="Einstellungen %1 unlesbar"/>)"));
    ASSERT_TRUE(table.Load(QStringLiteral("own.xml")));
    EXPECT_EQ(table.FormatOrBuiltIn(DamagedDatabaseKeptTextId, {kept}), "Datenbank ersetzt, alte Datei: backup.db.damaged1");
    // The argument itself contains "%2" and has to come out unchanged, although it looks like a
    // placeholder.
    EXPECT_EQ(table.FormatOrBuiltIn(SettingsFileLeftTextId, {"%2.xml"}), "Einstellungen %2.xml unlesbar");
}

// The cases show the order of choice: a foreign text that is not empty, then the file's own
// English, then the built-in text. Id and text may be attributes or child elements, and an entry
// without an id counts as id 0.
TEST_F(LanguageTest, FileReplacesTextsById)
{
    struct Case {
        const char* label;
        QByteArray content;
        int id;
        const char* text;
        int messages;
    };
    const std::vector<Case> cases = {
        {"foreign", LanguageFile(R"(<Str Id="30950" Eng="Run" Foreign="Start"/>)"), 30950, "Start", 0},
        {"empty foreign", LanguageFile(R"(<Str Id="30950" Eng="Run" Foreign=""/>)"), 30950, "Run", 0},
        {"no foreign", LanguageFile(R"(<Str Id="30950" Eng="Go"/>)"), 30950, "Go", 0},
        {"child elements", LanguageFile("<Str><Id>30950</Id><Foreign>Los</Foreign></Str>"), 30950, "Los", 0},
        {"later wins", LanguageFile(R"(<Str Id="1" Foreign="A"/><Note/><Str Id="1" Foreign="B"/>)"), 1, "B", 0},
        {"no id", LanguageFile(R"(<Str Foreign="zero"/>)"), 0, "zero", 0},
        {"untouched id", LanguageFile(R"(<Str Id="1" Foreign="A"/>)"), 2, "Cancel", 0},
        {"utf-8", LanguageFile("<Str Id=\"1\" Foreign=\"Best\xc3\xa4tigen\"/>"), 1, "Best\u00e4tigen", 0},
        {"malformed", "<Language><Str Id=\"30950\" Foreign=\"Start\"/>", 30950, "Run", 1},
        {"other root", "<Lang><Str Id=\"30950\" Foreign=\"Start\"/></Lang>", 30950, "Run", 1},
        {"empty file", "", 30950, "Run", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The recorder is shared by all the cases, so each one is judged by the messages it adds.
        const int before = notifier.messages().size();
        writeFile("Language/test.xml", c.content);
        CLanguageManager table;
        // Load succeeds even for a broken file, because the built-in texts are then in use. The
        // message is what tells the two outcomes apart.
        EXPECT_TRUE(table.Load(QStringLiteral("test.xml")));
        EXPECT_EQ(table.GetText(c.id), QString::fromUtf8(c.text));
        // No case mentions this id, so it shows that the built-in texts lie beneath the file's in
        // good and bad files alike.
        EXPECT_EQ(table.GetText(31400), "Confirm");
        EXPECT_EQ(notifier.messages().size() - before, c.messages);
        // A font exists only after a file has been read without errors.
        EXPECT_EQ(table.GetFont() == nullptr, c.messages > 0);
    }
    ASSERT_FALSE(notifier.messages().isEmpty());
    EXPECT_EQ(notifier.messages().last(),
              "Your language file(Language/test.xml) have errors, please check it!\n\r"
              "The default language will be used.");
}

// Reads a complete translation from the fixtures, with its name, note and font. The two formatted
// texts show both placeholder styles, and the last check finds a text that reads as English under
// the German file too.
TEST_F(LanguageTest, TranslatorsFileReadsWhole)
{
    QFile source(fixture(QStringLiteral("language/de.xml")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    writeFile("Language/de.xml", source.readAll());
    CLanguageManager table;
    ASSERT_TRUE(table.Load(QStringLiteral("de.xml")));
    EXPECT_TRUE(notifier.messages().isEmpty());
    EXPECT_EQ(table.FileName(), "de.xml");
    EXPECT_EQ(table.Name(), "Deutsch");
    EXPECT_EQ(table.Note(), QStringLiteral("\u00dcbersetzung der K\u00fcchenanzeige"));
    EXPECT_EQ(table.FontFace(), "MS Sans Serif");
    EXPECT_EQ(table.FontSize(), 10);
    EXPECT_EQ(table.GetText(30951), "Anhalten");
    EXPECT_EQ(table.GetText(10703), "Kategorien && Artikel bearbeiten");
    EXPECT_EQ(table.Format(50323, {QStringLiteral("2"), QStringLiteral("45")}), "Erledigt:2x45s");
    EXPECT_EQ(table.Format(50310, {QStringLiteral("17")}), "Order 17 is Unpaid.");
    EXPECT_EQ(table.GetText(30300), "VX Testing");
}

TEST_F(LanguageTest, MissingOrUnsafeFileKeepsEnglish)
{
    // Both files exist and are valid, so a refusal is due to the name and not to a file that could
    // not be read.
    writeFile("outside.xml", LanguageFile(R"(<Str Id="30950" Foreign="Escaped"/>)"));
    writeFile("Language/.hidden.xml", LanguageFile(R"(<Str Id="30950" Foreign="Hidden"/>)"));
    // Covers names that climb out of the Language folder, also by way of a subfolder or with
    // backslashes, and a name that starts with a dot.
    for (const char* name : {"missing.xml", "../outside.xml", "sub/../../outside.xml", "..\\outside.xml", ".hidden.xml"}) {
        SCOPED_TRACE(name);
        CLanguageManager table;
        EXPECT_FALSE(table.Load(QString::fromUtf8(name)));
        EXPECT_EQ(table.FileName(), "");
        EXPECT_EQ(table.GetText(30950), "Run");
    }
    EXPECT_TRUE(notifier.messages().isEmpty());
}

TEST_F(LanguageTest, SameNameIsReadOnce)
{
    writeFile("Language/a.xml", LanguageFile(R"(<Str Id="30950" Foreign="First"/>)"));
    writeFile("Language/b.xml", LanguageFile(R"(<Str Id="30951" Foreign="Halt"/>)"));
    CLanguageManager table;
    ASSERT_TRUE(table.Load(QStringLiteral("a.xml")));
    // The file changes on disk, but its name is the one already loaded. The second Load succeeds
    // without reading it again, so the first text stays.
    writeFile("Language/a.xml", LanguageFile(R"(<Str Id="30950" Foreign="Second"/>)"));
    EXPECT_TRUE(table.Load(QStringLiteral("a.xml")));
    EXPECT_EQ(table.GetText(30950), "First");
    // Another name starts over from the built-in texts.
    EXPECT_TRUE(table.Load(QStringLiteral("b.xml")));
    EXPECT_EQ(table.GetText(30950), "Run");
    EXPECT_EQ(table.GetText(30951), "Halt");
    // Clear removes the built-in texts as well, so even a known id is empty until the next Load.
    // The font size goes back to 8.
    table.Clear();
    EXPECT_EQ(table.GetText(30950), "");
    EXPECT_EQ(table.FileName(), "");
    EXPECT_EQ(table.FontSize(), 8);
    EXPECT_EQ(table.GetFont(), nullptr);
}

TEST_F(LanguageTest, FontMapsToDesktopSansSerif)
{
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    struct Case {
        const char* label;
        QByteArray font;
        const char* face;
        int size;
        QString family;
        int pointSize;
    };
    // The classic face stands for the desktop's own font, and an empty name is taken as the
    // classic face. A size of 0 leaves the desktop's point size, while a face of another name is
    // used as given.
    const std::vector<Case> cases = {
        {"no font element", "", "MS Sans Serif", 0, desktop.family(), desktop.pointSize()},
        {"classic face", R"(<Font Name="MS Sans Serif" Size="12"/>)", "MS Sans Serif", 12, desktop.family(), 12},
        {"empty face", R"(<Font Name="" Size="10"/>)", "MS Sans Serif", 10, desktop.family(), 10},
        {"own face", R"(<Font Name="Lucida Test" Size="9"/>)", "Lucida Test", 9, "Lucida Test", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile("Language/f.xml", LanguageFile(c.font));
        CLanguageManager table;
        ASSERT_TRUE(table.Load(QStringLiteral("f.xml")));
        EXPECT_EQ(table.Name(), "Test");
        EXPECT_EQ(table.FontFace(), c.face);
        EXPECT_EQ(table.FontSize(), c.size);
        ASSERT_NE(table.GetFont(), nullptr);
        EXPECT_EQ(table.GetFont()->family(), c.family);
        EXPECT_EQ(table.GetFont()->pointSize(), c.pointSize);
        EXPECT_FALSE(table.GetFont()->bold());
    }
}

TEST_F(LanguageTest, DefaultFileWrittenAtStartReloadsToTheSameTexts)
{
    // StartUp has to replace this content, which is not even XML and could not be opened below.
    writeFile("Language/def.xml", "stale");
    CLanguageManager table;
    ASSERT_TRUE(table.StartUp(QString()));

    CXML xml;
    ASSERT_TRUE(xml.Open(QStringLiteral("Language/def.xml"), QStringLiteral("Language")));
    QString value;
    EXPECT_TRUE(xml.GetValue(QStringLiteral("Name"), value));
    EXPECT_EQ(value, "Default");
    EXPECT_TRUE(xml.GetChildAttribute(QStringLiteral("Font"), QStringLiteral("Name"), value));
    EXPECT_EQ(value, "MS Sans Serif");
    EXPECT_TRUE(xml.GetChildAttribute(QStringLiteral("Font"), QStringLiteral("Size"), value));
    EXPECT_EQ(value, "8");
    int count = 0;
    int shared = 0;
    // EnterChild steps to the first entry and NextElement to the following ones, so the loop also
    // ends properly if there are none.
    for (bool more = xml.EnterChild(QStringLiteral("Str")); more; more = xml.NextElement(QStringLiteral("Str"))) {
        ++count;
        ASSERT_TRUE(xml.GetValue(QStringLiteral("Id"), value));
        // Id 1351 occurs twice in the table and both entries have to be written, which a table
        // keyed by id alone would not manage.
        shared += value == "1351";
        ASSERT_TRUE(xml.GetValue(QStringLiteral("Foreign"), value));
        // The foreign text is left empty for a translator to fill in. When read back, an empty one
        // falls back to the English text, which is why the reloaded table matches.
        EXPECT_EQ(value, "");
    }
    EXPECT_EQ(count, 532 + 3) << "the translators' table and the system's own texts";
    EXPECT_EQ(shared, 2);

    CLanguageManager reloaded;
    ASSERT_TRUE(reloaded.Load(QStringLiteral("def.xml")));
    for (const BuiltInText& entry : BuiltInLanguageTexts())
        EXPECT_EQ(reloaded.GetText(entry.id), table.GetText(entry.id)) << entry.id;
    EXPECT_EQ(reloaded.Name(), "Default");
    EXPECT_TRUE(notifier.messages().isEmpty());
}

// Placeholders are replaced by position, in the plain form "%1" or the long form "%1!d!", whose
// ending disappears with it. Without the closing mark the rest is ordinary text, so "%1!d" with 7
// gives "7!d". "%10" is not read as "%1" followed by a zero.
TEST(LanguageFormat, SubstitutesByPosition)
{
    struct Case {
        const char* pattern;
        QStringList args;
        const char* result;
    };
    const std::vector<Case> cases = {
        {"Bumped:%1!d!x%2!d!s", {"3", "20"}, "Bumped:3x20s"},
        {"Up[%1] Dw[%2]", {"8", "2"}, "Up[8] Dw[2]"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1 and %1", {"x"}, "x and x"},
        {"%1 then %3", {"a", "b"}, "a then %3"},   // unknown placeholder stays
        {"%1", {"%2"}, "%2"},                         // arguments are not patterns
        {"%s %d %n 100%", {"a"}, "%s %d %n 100%"},   // never a printf format
        {"%1!d", {"7"}, "7!d"},
        {"%10", {"x"}, "%10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(CLanguageManager::FormatText(QString::fromUtf8(c.pattern), c.args), c.result);
    }
    CLanguageManager table;
    table.Load(QString());
    // The built-in pattern goes through the same replacement as the German one above and differs
    // only in its wording.
    EXPECT_EQ(table.Format(50323, {QString::number(2), QString::number(45)}), "Bumped:2x45s");
}
