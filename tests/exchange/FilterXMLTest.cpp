/*
 * Checks the XML form of the item filter: the exact bytes CFilterXML exports, how an import merges
 * a document into existing tables, and the small text rules both rest on. Tests put rows in with
 * raw SQL where they need nulls or odd values, run Export or Import, and read back either table
 * columns or the values CBackupDB's getters return. The round-trip test joins both directions,
 * into the same tables and into an empty second database. Relative file names are resolved in the
 * temporary folder, which the fixture's base class provides.
 */
#include "DatabaseRows.h"
#include "FakeClock.h"
#include "RecordingNotifier.h"
#include "TempDirTest.h"

#include "common/Log.h"
#include "common/XML.h"
#include "orderdb/BackupDB.h"
#include "orders/ItemXml.h"
#include "exchange/FilterXML.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <clocale>
#include <algorithm>
#include <climits>

namespace {

// The scoped objects refer to the clock and notifier declared just before them, so that order must
// stay. db and filter come last and are destroyed first, while the fakes still exist.
class FilterXMLTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
    }

    void sql(const QString& text)
    {
        // A failed statement is reported with its text, but the assertion leaves only this helper
        // and the test continues.
        ASSERT_TRUE(db.ExecuteSql(text)) << text.toStdString();
    }
    QStringList rows(CBackupDB& from, const QString& query) { return DatabaseRows(from, query); }
    QStringList rows(const QString& query) { return rows(db, query); }

    // The filter as its readers see it, line by line.
    static QStringList snapshot(CBackupDB& from, bool withFactor)
    {
        // These lists run in parallel: index i stands for the same category in each of them after
        // GetCategoryList.
        QStringList lines, names, primary, secondary, screen, delay;
        QList<int> bg, fg, printable;
        from.GetCategoryList(names, &bg, &fg, &primary, &secondary, &screen, &printable, &delay);
        for (int i = 0; i < names.size(); ++i) {
            const QString& category = names.at(i);
            lines << QStringLiteral("C %1|%2|%3|%4|%5|%6|%7|%8|%9")
                         .arg(category)
                         .arg(bg.at(i))
                         .arg(fg.at(i))
                         .arg(primary.at(i), secondary.at(i), screen.at(i))
                         .arg(printable.at(i))
                         .arg(delay.at(i))
                         .arg(from.GetCategoryScreen(category));
            QStringList items;
            from.GetCategoryItemNames(category, items);
            for (const QString& name : items) {
                QStringList cards;
                // The last argument picks one of two separate card lists, 1 or 0. The export
                // writes list 1, so that is the one compared here.
                from.GetItemCards(category, name, cards, 1);
                // Without withFactor a constant 0 takes the factor's place. That lets a database
                // filled from a file, which carries no factor, be compared with its source.
                lines << QStringLiteral("  I %1|%2|%3|%4|%5|%6|%7|%8")
                             .arg(name, from.GetItemPrimaryStations(category, name),
                                  from.GetItemSecondaryStations(category, name))
                             .arg(from.GetItemScreen(category, name))
                             .arg(from.IsItemPrintable(category, name))
                             .arg(from.GetItemPrepTime(category, name))
                             .arg(withFactor ? from.GetItemFactor(category, name) : 0.0f)
                             .arg(cards.join(u','));
            }
        }
        return lines;
    }

    // The fixed date also decides the name of the log file that the merge test reads.
    FakeClock clock; // 2026-12-13 12:00:00
    ScopedClock scopedClock{clock};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{notifier};
    CBackupDB db;
    CFilterXML filter;
};

} // namespace

TEST_F(FilterXMLTest, ExportWritesEveryValueInItsOrder)
{
    // For a category r0 holds the delay and r1 the screen value. The nulls show what the export
    // writes for them: printable becomes 1 and the screen stays empty, while the delay 2.5 gets
    // two decimals.
    sql("insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) "
        "values('Grill & \"Co\"', 3, 12, '3; 7', '', NULL, '2.5', NULL)");
    // A bg of -1 comes out as 65535, its unsigned 16-bit form, and a null delay as 0.00.
    sql("insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) "
        "values('Cold', -1, 0, '', '4', 0, NULL, '1')");
    // For an item r0 holds the screen value. A null prep time is written as -1.00, unlike the 0.00
    // of Fries, which was merely registered.
    sql("insert into f_items(name, category, ptm, p_station, s_station, printable, r0) "
        "values('Burger', 'Grill & \"Co\"', NULL, '2', '', 1, '1')");
    // Salad is printable in its own row but its category is not, so the file says Printable="0"
    // for both. Its screen value of -1 is written as an empty text.
    sql("insert into f_items(name, category, ptm, p_station, s_station, printable, r0) "
        "values('Salad', 'Cold', 3.5, '', '9', 1, '-1')");
    ASSERT_TRUE(db.SetItemCards("Grill & \"Co\"", "Burger", {"a.png", "b'.png"}, 1));
    // Card list 0 is filled as well to show that it stays out of the file: vx.png must not appear
    // below.
    ASSERT_TRUE(db.SetItemCards("Grill & \"Co\"", "Burger", {"vx.png"}, 0));
    // What an order brings: registration alone.
    ASSERT_TRUE(db.AddFilterItem("Fries", "Grill & \"Co\""));

    // A decimal comma in the user's locale must not reach the file.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // QLocale and the C library keep separate locales, so both are switched to German; number
    // formatting through either one could bring in the comma.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // The result is kept and asserted only after both locales are back. An assertion here would
    // leave the test early and pass the German settings on to later tests in the same process.
    const bool written = filter.Export(CFilterXML::GetFilterFilePath(), &db);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(written);

    // Grill stands before Cold, so categories follow their insertion order and not the alphabet.
    // Fries has no build cards and is closed as an empty element.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Filter>\n"
        "    <Category Name=\"Grill &amp; &quot;Co&quot;\" BG=\"3\" FG=\"12\" PrimaryStation=\"3; 7\" "
        "SlaveStation=\"\" Screen=\"\" Printable=\"1\" Delay=\"2.50\">\n"
        "        <Item Name=\"Burger\" PrimaryStation=\"2\" SlaveStation=\"\" Screen=\"1\" Printable=\"1\" "
        "PrepTime=\"-1.00\">\n"
        "            <BuildCards Count=\"2\" B0=\"a.png\" B1=\"b'.png\"/>\n"
        "        </Item>\n"
        "        <Item Name=\"Fries\" PrimaryStation=\"\" SlaveStation=\"\" Screen=\"\" Printable=\"1\" "
        "PrepTime=\"0.00\"/>\n"
        "    </Category>\n"
        "    <Category Name=\"Cold\" BG=\"65535\" FG=\"0\" PrimaryStation=\"\" SlaveStation=\"4\" Screen=\"1\" "
        "Printable=\"0\" Delay=\"0.00\">\n"
        "        <Item Name=\"Salad\" PrimaryStation=\"\" SlaveStation=\"9\" Screen=\"\" Printable=\"0\" "
        "PrepTime=\"3.50\"/>\n"
        "    </Category>\n"
        "</Filter>\n";
    EXPECT_EQ(readFile(QStringLiteral("Filter.xml")), expected);
    EXPECT_EQ(CFilterXML::GetFilterFilePath(), "./Filter.xml");
    EXPECT_TRUE(CFilterXML::IsFilterDocument(QStringLiteral("Filter.xml")));
}

TEST_F(FilterXMLTest, FailedExportReportsAndKeepsTheOldFile)
{
    db.AddCategory("Grill", 0, 0);
    EXPECT_FALSE(filter.Export(path(QStringLiteral("missing/Filter.xml")), &db));
    // A folder cannot be replaced by a file, so this must fail as the absent folder above does.
    EXPECT_FALSE(filter.Export(path(), &db)); // a folder
    EXPECT_FALSE(filter.Export(QStringLiteral("Filter.xml"), nullptr));
    // With a null database the export has to give up before it creates anything, not leave an
    // empty file behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Filter.xml"))));
}

TEST_F(FilterXMLTest, ImportMergesNamedRowsAndLeavesOthersAlone)
{
    sql("insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) "
        "values('Grill', 1, 1, '5', '', 1, '1.00', '1')");
    // The factor 1.5 has no counterpart in the file and must still be there after Burger's other
    // values are overwritten.
    sql("insert into f_items(name, category, ptm, factor, p_station, s_station, printable, r0) "
        "values('Burger', 'Grill', 2, 1.5, '2', '', 1, '0')");
    sql("insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) "
        "values('Drinks', 7, 8, '6', '', 0, '3.00', '0')");
    sql("insert into f_items(name, category, ptm, factor, p_station, s_station, printable, r0) "
        "values('Cola', 'Drinks', 1, 2, '6', '', 1, '1')");
    // Steak belongs to a category that the file names, but is not named itself. It shows that
    // merging a category does not clear out its remaining items.
    sql("insert into f_items(name, category, ptm, p_station) values('Steak', 'Grill', 9, '8')");
    db.SetItemCards("Grill", "Steak", {"steak.png"}, 1);
    db.SetItemCards("Grill", "Burger", {"old.png"}, 1);
    // Whole rows are kept for the comparison, so a change in any column is noticed, including
    // those the other checks do not list.
    const QStringList drinksBefore = rows("select * from f_category where name='Drinks'");
    const QStringList colaBefore = rows("select * from f_items where name='Cola'");
    const QStringList steakBefore = rows("select * from f_items where name='Steak'");

    // Burger's station list becomes "3; 7": 03 loses its zero, the second 7 is a duplicate, 250 is
    // above the limit of 199 and x is no number. "4.5 min" counts as 4.5. Of its three cards only
    // b0.png has a plain file name. Desserts gives its delay as a child element, and Cake
    // announces two cards but names one.
    writeFile(QStringLiteral("in/drop.xml"), R"(<?xml version="1.0"?>
<Filter>
  <Category Name="Grill" BG="3" FG="12" PrimaryStation="3;7" SlaveStation="" Screen="0" Printable="1" Delay="2.5">
    <Item Name="Burger" PrimaryStation="03; 7; 7; 250; x" SlaveStation="" Screen="" Printable="0" PrepTime="4.5 min">
      <BuildCards Count="3" B0="b0.png" B1="../escape.png" B2=".hidden"/>
    </Item>
  </Category>
  <Category Name="Desserts" BG="2" FG="4" PrimaryStation="11" SlaveStation="12; 13">
    <Delay>1.25</Delay>
    <Item Name="Cake &amp; 'Cream'" PrimaryStation="" SlaveStation="12">
      <PrepTime>2.5e0</PrepTime>
      <BuildCards Count="2" B0="cake.png"/>
    </Item>
  </Category>
</Filter>
)");
    EXPECT_TRUE(filter.Import(path(QStringLiteral("in/drop.xml")), &db));

    // The existing category and item take the file's values.
    EXPECT_EQ(rows("select bg, fg, p_station, s_station, printable, r0, r1 from f_category where name='Grill'"),
              QStringList{"3|12|3; 7||1|2.50|0"});
    EXPECT_EQ(rows("select ptm, factor, p_station, s_station, printable, r0 from f_items where name='Burger'"),
              QStringList{"4.5|1.5|3; 7||0|-1"});
    // The valid card replaces old.png; the two refused names neither stop the import nor leave
    // gaps in the list.
    QStringList cards;
    EXPECT_EQ(db.GetItemCards("Grill", "Burger", cards, 1), 1);
    EXPECT_EQ(cards, QStringList{"b0.png"});

    // The new category and item are added with the file's values and the defaults.
    EXPECT_EQ(rows("select bg, fg, p_station, s_station, printable, r0, r1 from f_category where name='Desserts'"),
              QStringList{"2|4|11|12; 13|1|1.25|0"});
    EXPECT_EQ(rows("select ptm, p_station, s_station, printable, r0 from f_items where category='Desserts'"),
              QStringList{"2.5||12|1|-1"});
    // GetItemCards appends to the list it is given, so without this the cards of the previous item
    // would still be in front.
    cards.clear();
    EXPECT_EQ(db.GetItemCards("Desserts", "Cake & 'Cream'", cards, 1), 1);
    EXPECT_EQ(cards, QStringList{"cake.png"});

    // What the file does not name stays as it was.
    EXPECT_EQ(rows("select * from f_category where name='Drinks'"), drinksBefore);
    EXPECT_EQ(rows("select * from f_items where name='Cola'"), colaBefore);
    EXPECT_EQ(rows("select * from f_items where name='Steak'"), steakBefore);
    cards.clear();
    EXPECT_EQ(db.GetItemCards("Grill", "Steak", cards, 1), 1);
    // Grill and Drinks were there before and Desserts is new; the items are Burger, Cola, Steak
    // and the new cake.
    EXPECT_EQ(rows("select count(*) from f_category"), QStringList{"3"});
    EXPECT_EQ(rows("select count(*) from f_items"), QStringList{"4"});

    // The merge, and what it left out, are logged with the file's name.
    theLog.Close();
    // The name carries the fake clock's date, 2026-12-13. The log is closed first so that its
    // lines can be read from the file.
    const QStringList logged = QString::fromUtf8(readFile(QStringLiteral("log/KDSLog_20261213.log")))
                                   .split(QStringLiteral("\r\n"));
    // Looks for part of a line, so the checks do not depend on what else the log puts on it.
    const auto has = [&](const QString& text) {
        return std::any_of(logged.begin(), logged.end(), [&](const QString& line) { return line.contains(text); });
    };
    EXPECT_TRUE(has("Merging the item filter file drop.xml"));
    // These numbers count what the file named, whether updated or added: Grill and Desserts,
    // Burger and the cake. Drinks, Cola and Steak do not count.
    EXPECT_TRUE(has("Merged the item filter file drop.xml: 2 categories, 2 items"));
    // The second 7 is dropped without a message; only entries that are no valid station number are
    // reported.
    EXPECT_TRUE(has("drop.xml: item \"Burger\" PrimaryStation ignores the entries \"250\", \"x\""));
    EXPECT_TRUE(has("drop.xml: item \"Burger\" skips the build card \"../escape.png\""));
    EXPECT_TRUE(has("drop.xml: item \"Burger\" skips the build card \".hidden\""));
}

TEST_F(FilterXMLTest, OnlyAFilterDocumentIsMerged)
{
    db.AddCategory("Grill", 1, 2);
    const QStringList before = rows("select * from f_category");
    // Filter may be the root or a direct child of the root, even after a sibling, but no deeper
    // and not under a namespace prefix. The document must also be well formed, which rules out an
    // unclosed element and a second root. The accepted documents contain no category, so the table
    // has to stay the same in every case.
    const struct {
        const char* name;
        const char* content;
        // The expected answer for both the quick look and the import; inside the loop the plain
        // name filter is still the fixture's CFilterXML.
        bool filter;
    } files[] = {
        {"order.xml", "<Transaction><Category Name=\"New\"/></Transaction>", false},
        {"broken.xml", "<Filter><Category Name=\"New\">", false},
        {"empty.xml", "", false},
        {"nested.xml", "<Export><Filter/></Export>", true},
        {"second.xml", "<Export><Order/><Filter/></Export>", true},
        {"deeper.xml", "<Export><Wrap><Filter/></Wrap></Export>", false},
        {"prefixed.xml", "<Export xmlns:x=\"urn:x\"><x:Filter/></Export>", false},
        {"declared.xml", "<!DOCTYPE Filter [<!ENTITY e \"x\">]><Filter>&e;</Filter>", true},
        {"order after a filter.xml", "<Transaction><Order/></Transaction><Filter/>", false},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        writeFile(QLatin1String(f.name), QByteArray(f.content));
        // The quick look of the intake answers as the document's tree does.
        CXML tree;
        // Two independent ways of judging the same file must agree, otherwise the intake could
        // pick a file that the import then refuses, or pass over one it would take.
        EXPECT_EQ(CFilterXML::IsFilterDocument(QLatin1String(f.name)), tree.Open(QLatin1String(f.name), "Filter", false));
        EXPECT_EQ(CFilterXML::IsFilterDocument(QLatin1String(f.name)), f.filter) << f.name;
        EXPECT_EQ(filter.Import(QLatin1String(f.name), &db), f.filter) << f.name;
        EXPECT_EQ(rows("select * from f_category"), before) << f.name;
    }
    EXPECT_FALSE(CFilterXML::IsFilterDocument(QStringLiteral("absent.xml")));
    EXPECT_FALSE(filter.Import(QStringLiteral("absent.xml"), &db));
}

TEST_F(FilterXMLTest, MissingNamesEndTheMergeOrTheCategory)
{
    writeFile(QStringLiteral("f.xml"), R"(<Filter>
  <Category Name="A"><Item Name="a1"/><Item PrepTime="3"/><Item Name="a3"/></Category>
  <Category Name="B"><Item Name="b1"/></Category>
  <Category BG="3"><Item Name="c1"/></Category>
  <Category Name="D"/>
</Filter>)");
    // The two missing names have different reach. The nameless item ends category A, so a3 is not
    // read, but B still follows. The nameless category ends the whole merge, so c1 and D are not
    // added.
    EXPECT_FALSE(filter.Import(QStringLiteral("f.xml"), &db));
    // A false result does not mean that nothing was written: what was merged before the nameless
    // category stays in the tables.
    EXPECT_EQ(rows("select name from f_category order by sid"), (QStringList{"A", "B"}));
    EXPECT_EQ(rows("select category || '/' || name from f_items order by sid"), (QStringList{"A/a1", "B/b1"}));
}

// Values the file leaves out take the defaults; values may stand as child
// elements too, except the build-card names.
TEST_F(FilterXMLTest, AbsentValuesTakeTheirDefaults)
{
    // Each stored value differs from its default, so a value the import failed to reset would be
    // seen.
    sql("insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) "
        "values('Grill', 5, 5, '1', '2', 0, '9.00', '1')");
    sql("insert into f_items(name, category, ptm, p_station, s_station, printable, r0) "
        "values('Steak', 'Grill', 7, '1', '2', 0, '1')");
    sql("insert into f_items(name, category, ptm, p_station, s_station, printable, r0) "
        "values('Ribs', 'Grill', 7, '1', '2', 0, '1')");
    db.SetItemCards("Grill", "Steak", {"kept.png"}, 1);
    db.SetItemCards("Grill", "Ribs", {"ribs.png"}, 1);
    // Steak has no BuildCards element and Ribs has a Count of 0; both keep the cards they had, and
    // new.png is not taken. Salad's Name, Screen and Count are read from child elements, but its
    // B0 is not, so it ends up without a card.
    writeFile(QStringLiteral("f.xml"), R"(<Filter>
  <Category Name="Grill">
    <Item Name="Steak"/>
    <Item Name="Ribs" Screen=""><BuildCards Count="0" B0="new.png"/></Item>
  </Category>
  <Category Name="Cold" Screen="" Printable="0"><Item><Name>Salad</Name><Screen>1</Screen><BuildCards><B0>x.png</B0><Count>1</Count></BuildCards></Item></Category>
</Filter>)");
    EXPECT_TRUE(filter.Import(QStringLiteral("f.xml"), &db));
    // A category without a Screen attribute gets 0, as Grill does, while an empty one gives -1, as
    // for Cold.
    EXPECT_EQ(rows("select name, bg, fg, p_station, s_station, printable, r0, r1 from f_category order by sid"),
              (QStringList{"Grill|0|0|||1|0.00|0", "Cold|0|0|||0|0.00|-1"}));
    // Items differ from categories here: Steak without Screen and Ribs with an empty one both get
    // -1. Salad is stored as printable although its category is not.
    EXPECT_EQ(rows("select name, ptm, p_station, s_station, printable, r0 from f_items order by sid"),
              (QStringList{"Steak|0.0|||1|-1", "Ribs|0.0|||1|-1", "Salad|0.0|||1|1"}));
    QStringList cards;
    // The three calls add to one list, so the comparison below also proves that Salad contributed
    // nothing.
    db.GetItemCards("Grill", "Steak", cards, 1);
    db.GetItemCards("Grill", "Ribs", cards, 1);
    db.GetItemCards("Cold", "Salad", cards, 1);
    EXPECT_EQ(cards, (QStringList{"kept.png", "ribs.png"}));
}

TEST_F(FilterXMLTest, StationListsAreKeptWholeAndNormalised)
{
    // An entry counts if it consists of digits and lies between 0 and 199. Others are dropped
    // without losing the rest: " 12 ;x; 4" becomes "12; 4". A sign, a space inside an entry or a
    // number too large for an int makes it invalid. Duplicates keep their first position, so "7;
    // 7; 3" becomes "7; 3".
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"3; 7", "3; 7"}, {"3;7", "3; 7"},     {"03", "3"},        {"3; ", "3"},       {"", ""},
        {"abc", ""},      {"-1", ""},          {"200", ""},        {"199;0", "199; 0"}, {"7; 7; 3", "7; 3"},
        {" 12 ;x; 4", "12; 4"}, {"3 7", ""},   {"+5", ""},         {"99999999999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFilterXML::NormalizeStationList(QString::fromUtf8(c.text)), QString::fromUtf8(c.stored)) << c.text;

    // Rejected entries are listed trimmed and in order. The empty entry between 300 and 2 is
    // skipped without being reported, so a trailing semicolon causes no message.
    QStringList rejected;
    CFilterXML::NormalizeStationList("1; x; 300; ; 2", &rejected);
    EXPECT_EQ(rejected, (QStringList{"x", "300"}));
}

TEST_F(FilterXMLTest, CardNamesMustBePlainFileNames)
{
    // A name is refused if it is empty, contains a slash, begins with a dot or has two dots in a
    // row anywhere, which is why x..png fails too. Spaces and accented letters are fine.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"card.png", true},  {"two words.bmp", true}, {"", false},         {"../x.png", false},
        {"a/b.png", false},  {"/etc/passwd", false},  {".hidden", false},  {"..", false},
        {"x..png", false},   {"Crème.png", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFilterXML::IsPlainFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

TEST_F(FilterXMLTest, NumberReadingOfTheFile)
{
    // Reading stops at the first character that does not belong to the number, so a station list
    // yields its first station.
    EXPECT_EQ(CFilterXML::TextToIntOr("3; 7", -1), 3);
    EXPECT_EQ(CFilterXML::TextToIntOr("", -1), -1);
    // The fallback is for empty text only. Text without a leading number gives 0, here and for the
    // float "x" below, whatever fallback was passed.
    EXPECT_EQ(CFilterXML::TextToIntOr("abc", -1), 0);
    EXPECT_EQ(CFilterXML::TextToIntOr("  -12x", 0), -12);
    // Too many digits stop at the largest int instead of wrapping around.
    EXPECT_EQ(CFilterXML::TextToIntOr("123456789012345", 0), INT_MAX);
    EXPECT_FLOAT_EQ(CFilterXML::TextToFloatOr("-1.00", 0), -1.0f);
    EXPECT_FLOAT_EQ(CFilterXML::TextToFloatOr(" 2.5e1 minutes", 0), 25.0f);
    EXPECT_FLOAT_EQ(CFilterXML::TextToFloatOr("0000000000004.25", 0), 4.25f);
    EXPECT_EQ(CFilterXML::TextToFloatOr("", 0), 0.0f);
    EXPECT_EQ(CFilterXML::TextToFloatOr("x", 3), 0.0f);
    EXPECT_EQ(CFilterXML::IntToText(-7), "-7");
    EXPECT_EQ(CFilterXML::FloatToText(2.5f), "2.50");
}

TEST_F(FilterXMLTest, ExportThenImportLeavesTheFilterEqual)
{
    // The name needs escaping for SQL and for XML and holds a character outside the 16-bit range,
    // so it tests each encoding step on the way out and back.
    sql("insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) "
        "values('Chef''s \"Grill\" 🍔', 3, 12, '3; 7', '199', NULL, '2.5', NULL)");
    sql("insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) "
        "values('Kalt & Süß', 0, 255, '', '4; 0', 0, NULL, '1')");
    // Null stations and an empty delay text are included because the file can only express them as
    // an empty or default value.
    sql("insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) "
        "values('Empty', 0, 0, NULL, NULL, 1, '', '-1')");
    sql("insert into f_items(name, category, ptm, factor, p_station, s_station, printable, r0) "
        "values('O''Brien''s <Burger>', 'Chef''s \"Grill\" 🍔', NULL, 1.5, '2', '5; 6', NULL, '1')");
    sql("insert into f_items(name, category, ptm, factor, p_station, s_station, printable, r0) "
        "values('Steak', 'Chef''s \"Grill\" 🍔', 12.25, NULL, '', '', 0, '0')");
    sql("insert into f_items(name, category, ptm, factor, p_station, s_station, printable, r0) "
        "values('Crème brûlée', 'Kalt & Süß', 0, NULL, '8', NULL, 1, NULL)");
    db.SetItemCards("Chef's \"Grill\" 🍔", "O'Brien's <Burger>", {"a.png", "b b.png", "c.png"}, 1);
    // This list is not exported, and the snapshots do not read it either, so Steak counts as an
    // item without cards.
    db.SetItemCards("Chef's \"Grill\" 🍔", "Steak", {"vx only.png"}, 0);

    // The getters are compared, not raw columns: a null printable is exported as 1 and comes back
    // as 1, which changes the column but not what a reader sees.
    const QStringList before = snapshot(db, true);
    // Three categories and three items give six lines; an empty snapshot would make the later
    // comparisons pass without testing anything.
    ASSERT_EQ(before.size(), 6);
    ASSERT_TRUE(filter.Export(CFilterXML::GetFilterFilePath(), &db));

    // Into the same tables: nothing changes, the factor included.
    EXPECT_TRUE(filter.Import(CFilterXML::GetFilterFilePath(), &db));
    EXPECT_EQ(snapshot(db, true), before);

    // Into empty tables: the same filter, apart from the factor the file does not carry.
    CBackupDB other;
    ASSERT_TRUE(other.Open(path(QStringLiteral("other.db"))));
    EXPECT_TRUE(filter.Import(CFilterXML::GetFilterFilePath(), &other));
    EXPECT_EQ(snapshot(other, false), snapshot(db, false));

    // The export of the merged copy is the same file.
    const QByteArray first = readFile(QStringLiteral("Filter.xml"));
    // Comparing bytes adds what the snapshots cannot show, such as the order of attributes and the
    // number format.
    ASSERT_TRUE(filter.Export(QStringLiteral("again.xml"), &other));
    EXPECT_EQ(readFile(QStringLiteral("again.xml")), first);
}

// The folder intake hands over a document it has already opened.
TEST_F(FilterXMLTest, ImportOfAnOpenDocument)
{
    CXML document;
    ASSERT_TRUE(document.OpenString(QStringLiteral("<Drop><Filter><Category Name=\"Bar\" PrimaryStation=\"2; 3\">"
                                                   "<Item Name=\"Beer\"/></Category></Filter></Drop>"),
                                    QStringLiteral("Filter")));
    // If the import started from the cursor instead of going back to Filter, it would look for
    // categories inside Bar and add nothing.
    document.EnterChild(QStringLiteral("Category")); // the cursor may stand anywhere
    // No drop.xml exists here; the name merely tells the import what to call the document.
    EXPECT_TRUE(filter.Import(document, QStringLiteral("drop.xml"), &db));
    EXPECT_EQ(db.GetItemCategory("Beer"), "Bar");
    // Beer has no station of its own, so the answer comes from its category's list "2; 3". Asking
    // for 3 shows that entries after the first count as well.
    EXPECT_TRUE(db.IsItemOnStation(3, [] {
        CItemXml beer;
        beer.Category = "Bar";
        beer.Name = "Beer";
        return beer;
    }()));
    EXPECT_FALSE(filter.Import(document, QStringLiteral("drop.xml"), nullptr));
}
