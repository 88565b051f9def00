/*
 * Checks which stations an item is routed to, from the station lists of the item and of its
 * category, and how the other filter values are stored and read back. Rows are seeded either
 * through the database object or over a second connection, which can write NULLs and odd values
 * directly. Reading over that second connection separates the stored form from the answer the
 * object gives. Routing answers are kept between calls, so the last test alternates reads with
 * changes from several sources and expects each next answer to follow.
 */
#include "FilterDatabaseTest.h"

#include "orderdb/BackupDB.h"
#include "orders/ItemXml.h"

#include <QLocale>
#include <algorithm>
#include <clocale>
#include <functional>

#include <sqlite3.h>

namespace {

class FilterRoutingTest : public FilterDatabaseTest {
protected:
    // Fills only the category and name of a record, the pair by which these tests look up filter
    // rows.
    static CItemXml item(const QString& category, const QString& name)
    {
        CItemXml record;
        record.Category = category;
        record.Name = name;
        return record;
    }
};

} // namespace

TEST_F(FilterRoutingTest, StationListTextsHoldExactlyTheirEntries)
{
    // The separator is "; " with its blank, and an entry must equal the station's plain decimal
    // text. So "3;7" is one entry that matches neither 3 nor 7, "03" is not 3, "3; 7" does not
    // hold 37, and a stray blank as in " 7" prevents a match.
    const struct {
        const char* list;
        int station;
        bool held;
    } cases[] = {
        {"3; 7", 3, true},  {"3; 7", 7, true},  {"3; 7", 37, false}, {"3;7", 3, false},  {"3;7", 7, false},
        {"03", 3, false},   {"3; ", 3, true},   {"", 0, false},      {"3; ; 7", 7, true}, {" 7", 7, false},
        {"7 ", 7, false},   {"12", 1, false},   {"0", 0, true},      {"199; 5", 199, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBackupDB::IsStationInList(c.station, QString::fromUtf8(c.list)), c.held)
            << '"' << c.list << "\" station " << c.station;

    // An empty entry is kept at the front and in the middle but dropped at the end: "; 4" gives
    // two entries, "3; " gives one, and an empty text gives none.
    const struct {
        const char* list;
        QStringList entries;
    } splits[] = {
        {"3; 7", {"3", "7"}}, {"3; ; 7", {"3", "", "7"}}, {"3; ", {"3"}}, {"3;7", {"3;7"}}, {"", {}}, {"; 4", {"", "4"}},
    };
    for (const auto& s : splits) {
        QStringList entries;
        EXPECT_EQ(CBackupDB::SplitStationList(QString::fromUtf8(s.list), entries), s.entries.size()) << s.list;
        EXPECT_EQ(entries, s.entries) << s.list;
    }
}

// Any of the four lists routes the item; the item's own primary list alone
// decides its primary station when it is set.
TEST_F(FilterRoutingTest, RoutingFollowsItemAndCategoryLists)
{
    // Caesar has empty lists and Nicoise has NULL ones, which must act alike. Soup's category has
    // no row, so only its own list can route it.
    run(QStringLiteral(
        "insert into f_category(name, bg, fg, p_station, s_station) values('Grill', 0, 0, '5', '');"
        "insert into f_items(name, category, p_station, s_station) values('Burger', 'Grill', '2', '');"
        "insert into f_items(name, category, p_station, s_station) values('Steak', 'Grill', '3; 7', '9');"
        "insert into f_category(name, bg, fg, p_station, s_station) values('Salads', 0, 0, '', '4');"
        "insert into f_items(name, category, p_station, s_station) values('Caesar', 'Salads', '', '');"
        "insert into f_items(name, category, p_station, s_station) values('Nicoise', 'Salads', NULL, NULL);"
        "insert into f_items(name, category, p_station, s_station) values('Soup', 'Nowhere', '6', '');"));

    // Burger is on 2 by its own list and on 5 by Grill's, but 5 is not primary because Burger has
    // a primary list of its own. The unknown item in Grill has none, so there Grill's 5 is
    // primary. Caesar is on 4 through the category's secondary list only. Station 0 must not match
    // an empty list, and Burger asked for under Salads is not found, since the lookup takes
    // category and name together.
    const struct {
        const char* category;
        const char* name;
        int station;
        bool on;
        bool primary;
    } cases[] = {
        {"Grill", "Burger", 2, true, true},     {"Grill", "Burger", 5, true, false},
        {"Grill", "Burger", 3, false, false},   {"Grill", "Steak", 3, true, true},
        {"Grill", "Steak", 7, true, true},      {"Grill", "Steak", 9, true, false},
        {"Grill", "Steak", 5, true, false},     {"Grill", "Steak", 37, false, false},
        {"Salads", "Caesar", 4, true, false},   {"Salads", "Caesar", 0, false, false},
        {"Salads", "Nicoise", 4, true, false},  {"Grill", "Unknown", 5, true, true},
        {"Grill", "Unknown", 2, false, false},  {"Nowhere", "Soup", 6, true, true},
        {"Nowhere", "Other", 6, false, false},  {"Salads", "Burger", 2, false, false},
    };
    for (const auto& c : cases) {
        const QString category = QString::fromUtf8(c.category);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(db.IsItemOnStation(c.station, item(category, name)), c.on)
            << c.category << '/' << c.name << " on " << c.station;
        // The listing has to agree with the single question above: sorted, and with the station in
        // it once even if several lists could supply it.
        const std::vector<int> listed = db.GetItemStations(item(category, name));
        EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
        EXPECT_EQ(std::count(listed.begin(), listed.end(), c.station), c.on ? 1 : 0)
            << c.category << '/' << c.name << " listed " << c.station;
        EXPECT_EQ(db.IsItemPrimaryStation(category, name, c.station), c.primary)
            << c.category << '/' << c.name << " primary " << c.station;
    }

    // The last argument picks the primary or the secondary list. The answer is 1 for a station in
    // the list, 0 for a list that lacks it, and -1 when there is nothing to decide by: Burger's
    // secondary list is empty, and Unknown has no row.
    EXPECT_EQ(db.MatchItemStation(2, "Grill", "Burger", true), 1);
    EXPECT_EQ(db.MatchItemStation(5, "Grill", "Burger", true), 0);
    EXPECT_EQ(db.MatchItemStation(5, "Grill", "Burger", false), -1);
    EXPECT_EQ(db.MatchItemStation(5, "Grill", "Unknown", true), -1);
    // Station 4 stands in the secondary list of Salads only, so the primary question is denied. A
    // category without a row is on no station.
    EXPECT_TRUE(db.IsCategoryOnStation(4, "Salads", false));
    EXPECT_FALSE(db.IsCategoryOnStation(4, "Salads", true));
    EXPECT_FALSE(db.IsCategoryOnStation(4, "Unknown", false));
}

TEST_F(FilterRoutingTest, UnknownNamesRouteNowhereUntilListsAreSet)
{
    const CItemXml fries = item("Sides", "Fries");
    for (int station = 0; station < 200; ++station)
        ASSERT_FALSE(db.IsItemOnStation(station, fries)) << station;

    // The item can be registered before its category has a row.
    EXPECT_TRUE(db.AddFilterItem("Fries", "Sides"));
    EXPECT_TRUE(db.AddCategory("Sides", 0, 0));
    // Registration leaves the station lists empty, and empty lists still route nowhere.
    for (int station = 0; station < 200; ++station)
        ASSERT_FALSE(db.IsItemOnStation(station, fries)) << station;

    // The last argument selects the list to write: false for secondary, true for primary.
    db.SetCategoryStations("Sides", "8; 11", false);
    db.SetItemStations("Sides", "Fries", "12", true);
    EXPECT_TRUE(db.IsItemOnStation(8, fries));
    EXPECT_TRUE(db.IsItemOnStation(11, fries));
    EXPECT_TRUE(db.IsItemOnStation(12, fries));
    // Station 1 must not be found inside "11" or "12".
    EXPECT_FALSE(db.IsItemOnStation(1, fries));
    EXPECT_EQ(db.GetItemPrimaryStations("Sides", "Fries"), "12");
    // The item's getter reports the item's own list; the category's "8; 11" routes the item but
    // does not show up here.
    EXPECT_EQ(db.GetItemSecondaryStations("Sides", "Fries"), "");
}

TEST_F(FilterRoutingTest, RegistrationTrimsAndAddsEachNameOnce)
{
    // Blanks and tabs are trimmed before the name is compared and stored, so the later spellings
    // all meet the same row and are refused.
    EXPECT_TRUE(db.AddCategory(" Drinks\t", 3, 12));
    EXPECT_FALSE(db.AddCategory("Drinks", 1, 1));
    EXPECT_FALSE(db.AddCategory("  Drinks  ", 1, 1));
    EXPECT_TRUE(db.AddFilterItem("  Cola ", " Drinks "));
    EXPECT_FALSE(db.AddFilterItem("Cola", "Drinks"));
    EXPECT_FALSE(db.AddFilterItem(" Cola", "Drinks "));
    // The same name in another category is another item.
    EXPECT_TRUE(db.AddFilterItem("Cola", "Bar"));

    // The colours are still those of the first call, so a refused add changes nothing. The lists
    // are stored as empty texts, while the printable flag, r0 and r1 stay NULL.
    EXPECT_EQ(select("select name, bg, fg, p_station, s_station, printable, r0, r1 from f_category"),
              QStringList{"Drinks|3|12|||<null>|<null>|<null>"});
    EXPECT_EQ(select("select name, category, p_station, s_station, ptm, factor, printable, r0 from f_items order by sid"),
              (QStringList{"Cola|Drinks|||0.0|<null>|<null>|<null>", "Cola|Bar|||0.0|<null>|<null>|<null>"}));

    // Defaults as the readers see them.
    EXPECT_EQ(db.GetCategoryDelay("Drinks"), 0.0f);
    EXPECT_EQ(db.GetCategoryScreen("Drinks"), -1);
    EXPECT_EQ(db.IsCategoryPrintable("Drinks"), 1);
    EXPECT_EQ(db.GetItemPrepTime("Drinks", "Cola"), 0.0f);
    EXPECT_EQ(db.GetItemFactor("Drinks", "Cola"), 0.0f);
    EXPECT_EQ(db.GetItemScreen("Drinks", "Cola"), -1);
    EXPECT_EQ(db.IsItemPrintable("Drinks", "Cola"), 1);
    int bg = -1, fg = -1;
    EXPECT_TRUE(db.GetCategoryColors("Drinks", bg, fg));
    // Both colours are checked in one number: 3 * 256 + 12 = 780.
    EXPECT_EQ(bg * 256 + fg, 780);
}

TEST_F(FilterRoutingTest, PrintabilityMatrix)
{
    // Category printable by name: "N" NULL, "0", "1"; "-" means no category row.
    const struct {
        const char* category;
        const char* itemPrintable; // nullptr: no item row
        // 1 means printable, 0 not printable, and -1 that no item row answers. A category set to 0
        // decides alone, even over an item set to 1 or a missing item. Otherwise the item's row
        // decides, with NULL counting as 1, whether or not the category has a row.
        int expected;
    } cases[] = {
        {"C0", "1", 0},   {"C0", "NULL", 0}, {"C0", nullptr, 0}, {"CN", "NULL", 1}, {"CN", "0", 0},
        {"CN", nullptr, -1}, {"C1", "0", 0}, {"C1", "1", 1},     {"C1", nullptr, -1}, {"Cx", "NULL", 1},
        {"Cx", "0", 0},   {"Cx", nullptr, -1},
    };
    // The 7 checks that a nonzero value counts as printable.
    run("insert into f_category(name, printable) values('C0', 0);"
        "insert into f_category(name, printable) values('CN', NULL);"
        "insert into f_category(name, printable) values('C1', 7);");
    int n = 0;
    for (const auto& c : cases) {
        // Rows stay in the file from case to case, so each case takes its own item name; a shared
        // one could be answered by an earlier row.
        const QString name = QStringLiteral("item%1").arg(n++);
        if (c.itemPrintable)
            run(QStringLiteral("insert into f_items(name, category, printable) values('%1', '%2', %3);")
                    .arg(name, QLatin1String(c.category), QLatin1String(c.itemPrintable)));
        EXPECT_EQ(db.IsItemPrintable(c.category, name), c.expected) << c.category << '/' << (c.itemPrintable ? c.itemPrintable : "no row");
    }
    EXPECT_EQ(db.IsCategoryPrintable("C0"), 0);
    EXPECT_EQ(db.IsCategoryPrintable("CN"), 1);
    EXPECT_EQ(db.IsCategoryPrintable("C1"), 1);
    // Without a row the category's own answer is -1, which differs from the 1 given for a NULL
    // flag.
    EXPECT_EQ(db.IsCategoryPrintable("Cx"), -1);
}

// Quotes, separators of SQL and of station lists, and text outside ASCII all
// reach the rows and come back unchanged.
TEST_F(FilterRoutingTest, AwkwardNamesRoundTripThroughEveryGetterAndSetter)
{
    const QStringList categories = {"Chef's \"Best\"", "Crème brûlée; ', --", "汉堡 🍔", "x' or '1'='1"};
    // Each item belongs to the category at the same index. One name contains "; 3", which looks
    // like part of a station list, and the last would drop the table if it ran as SQL; the row
    // count at the end shows that it does not.
    const QStringList items = {"O'Brien's", "Müsli \"bio\"", "Пирог; 3", "a'); drop table f_items; --"};
    for (int i = 0; i < categories.size(); ++i) {
        const QString& category = categories.at(i);
        const QString& name = items.at(i);
        SCOPED_TRACE(category.toStdString());
        // The colours differ from one category to the next, so a read that hits another category's
        // row shows up below.
        ASSERT_TRUE(db.AddCategory(category, i, i + 1));
        ASSERT_TRUE(db.AddFilterItem(name, category));
        EXPECT_TRUE(db.FilterCategoryExists(category));
        EXPECT_TRUE(db.FilterItemExists(category, name));
        EXPECT_GT(db.GetItemId(category, name), 0);
        // This lookup goes by item name alone, which has one answer here because each name is used
        // in a single category.
        EXPECT_EQ(db.GetItemCategory(name), category);

        // The primary and secondary lists are written one after the other, and neither write may
        // disturb the other list.
        db.SetItemStations(category, name, "3; 7", true);
        db.SetItemStations(category, name, "9", false);
        db.SetCategoryStations(category, "1; 2", true);
        db.SetCategoryStations(category, "4", false);
        // The fractions used here are exact in binary and fit in two decimals, so the values read
        // back can be compared for equality.
        EXPECT_TRUE(db.SetItemPrepTime(category, name, 2.5f));
        EXPECT_TRUE(db.SetItemFactor(category, name, 1.25f));
        db.SetItemScreen(category, name, 1);
        db.SetItemPrintable(category, name, false);
        db.SetCategoryDelay(category, 3.75f);
        db.SetCategoryScreen(category, 0);
        db.SetCategoryPrintable(category, true);
        const QStringList cards = {name + ".png", "second 'card'.bmp"};
        EXPECT_TRUE(db.SetItemCards(category, name, cards, 1));

        EXPECT_EQ(db.GetItemPrimaryStations(category, name), "3; 7");
        EXPECT_EQ(db.GetItemSecondaryStations(category, name), "9");
        EXPECT_TRUE(db.IsItemOnStation(7, item(category, name)));
        // Station 4 comes from the category's secondary list, although the item has lists of its
        // own.
        EXPECT_TRUE(db.IsItemOnStation(4, item(category, name)));
        EXPECT_TRUE(db.IsItemPrimaryStation(category, name, 3));
        EXPECT_EQ(db.GetItemPrepTime(category, name), 2.5f);
        EXPECT_EQ(db.GetItemFactor(category, name), 1.25f);
        EXPECT_EQ(db.GetItemScreen(category, name), 1);
        EXPECT_EQ(db.IsItemPrintable(category, name), 0);
        EXPECT_EQ(db.GetCategoryDelay(category), 3.75f);
        EXPECT_EQ(db.GetCategoryScreen(category), 0);
        EXPECT_EQ(db.IsCategoryPrintable(category), 1);
        int bg = -1, fg = -1;
        EXPECT_TRUE(db.GetCategoryColors(category, bg, fg));
        EXPECT_EQ(bg, i);
        EXPECT_EQ(fg, i + 1);
        QStringList names;
        EXPECT_TRUE(db.GetCategoryItemNames(category, names));
        EXPECT_EQ(names, QStringList{name});
        QStringList files;
        EXPECT_EQ(db.GetItemCards(category, name, files, 1), 2);
        EXPECT_EQ(files, cards);
    }

    QStringList names, primary, secondary, screen, delay;
    QList<int> bg, fg, printable;
    // Categories come in the order they were added, and the delay comes as text.
    EXPECT_EQ(db.GetCategoryList(names, &bg, &fg, &primary, &secondary, &screen, &printable, &delay), 4);
    EXPECT_EQ(names, categories);
    EXPECT_EQ(primary, QStringList(4, "1; 2"));
    EXPECT_EQ(delay, QStringList(4, "3.75"));

    // A rename carries the items along.
    const QString renamed = QStringLiteral("Nouveau «chef's»");
    EXPECT_TRUE(db.UpdateCategory(categories.at(0), renamed, 9, 8));
    EXPECT_FALSE(db.FilterCategoryExists(categories.at(0)));
    EXPECT_EQ(db.GetItemCategory(items.at(0)), renamed);
    // The item is found under the new category name with its own station list intact.
    EXPECT_EQ(db.GetItemPrimaryStations(renamed, items.at(0)), "3; 7");
    EXPECT_EQ(select("select count(*) from f_items"), QStringList{"4"});
}

TEST_F(FilterRoutingTest, NumbersAreStoredAsTwoDecimalsWhateverTheLocale)
{
    // German writes a decimal comma, which would turn 2.5 into "2,50". Qt's default and the C
    // runtime's locale are separate settings, so both are switched.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Where the locale is not installed this call changes nothing, and only the Qt setting is put
    // to the test.
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // where installed
    db.AddCategory("Grill", 0, 0);
    db.AddFilterItem("Steak", "Grill");
    db.SetCategoryDelay("Grill", 2.5f);
    db.SetItemPrepTime("Grill", "Steak", 4.126f);
    db.SetItemFactor("Grill", "Steak", 0.5f);
    // Both settings hold for the whole process, so they are put back before the checks and do not
    // reach later tests.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());

    // The delay is kept as text with two decimals, while the item's values read back as numbers:
    // 4.126 is rounded to 4.13, and 0.50 shows as 0.5.
    EXPECT_EQ(select("select r0 from f_category"), QStringList{"2.50"});
    EXPECT_EQ(select("select ptm, factor from f_items"), QStringList{"4.13|0.5"});
    EXPECT_FLOAT_EQ(db.GetCategoryDelay("Grill"), 2.5f);
    EXPECT_FLOAT_EQ(db.GetItemPrepTime("Grill", "Steak"), 4.13f);
    // Without an item row there is nothing to update, so the setters report false. The getter
    // answers -1, which sets a missing item apart from one with a time of 0.
    EXPECT_FALSE(db.SetItemPrepTime("Grill", "Fillet", 1.0f));
    EXPECT_FALSE(db.SetItemFactor("Grill", "Fillet", 1.0f));
    EXPECT_EQ(db.GetItemPrepTime("Grill", "Fillet"), -1.0f);
}

TEST_F(FilterRoutingTest, CategoryListFormatsItsValues)
{
    // Each row puts a different mix of NULL, empty and set values into the same columns.
    run("insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) values('A', 1, 2, '3; 7', '4', NULL, NULL, NULL);"
        "insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) values('B', NULL, NULL, NULL, NULL, 0, '2.5', '');"
        "insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) values('C', 5, 6, '', '', 3, '', '-1');"
        "insert into f_category(name, bg, fg, p_station, s_station, printable, r0, r1) values('D', 5, 6, '', '', 1, '1.005', '1');");
    QStringList names = {"kept"}, primary, secondary, screen, delay;
    QList<int> bg, fg, printable;
    // The result is the length of names after appending, so the entry already there counts: 1 + 4
    // = 5. The other lists began empty and hold 4, so their index runs one behind that of names.
    EXPECT_EQ(db.GetCategoryList(names, &bg, &fg, &primary, &secondary, &screen, &printable, &delay), 5);
    EXPECT_EQ(names, (QStringList{"kept", "A", "B", "C", "D"}));
    // NULL colours read as 0.
    EXPECT_EQ(bg, (QList<int>{1, 0, 5, 5}));
    EXPECT_EQ(fg, (QList<int>{2, 0, 6, 6}));
    EXPECT_EQ(primary, (QStringList{"3; 7", "", "", ""}));
    EXPECT_EQ(secondary, (QStringList{"4", "", "", ""}));
    // NULL, an empty text and "-1" all mean no screen and give an empty entry.
    EXPECT_EQ(screen, (QStringList{"", "", "", "1"}));
    EXPECT_EQ(printable, (QList<int>{1, 0, 1, 1}));
    // A NULL or empty delay is written as "0.00". The value 1.005 has no exact binary form and
    // lies slightly below, so it rounds to "1.00".
    EXPECT_EQ(delay, (QStringList{"0.00", "2.50", "0.00", "1.00"}));

    QStringList onlyNames;
    // A caller can pass null for each list it does not need.
    EXPECT_EQ(db.GetCategoryList(onlyNames, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 4);
    EXPECT_EQ(db.GetCategoryScreen("C"), -1);
    EXPECT_EQ(db.GetCategoryScreen("D"), 1);
    EXPECT_EQ(db.GetCategoryScreen("missing"), -1);
    EXPECT_FLOAT_EQ(db.GetCategoryDelay("B"), 2.5f);
    EXPECT_EQ(db.GetCategoryDelay("missing"), 0.0f);
    // These start values show that a missing category leaves the caller's variables alone.
    int bg0 = -5, fg0 = -5;
    EXPECT_FALSE(db.GetCategoryColors("missing", bg0, fg0));
    EXPECT_EQ(bg0, -5);
}

TEST_F(FilterRoutingTest, ItemNamesAndSummaryNames)
{
    QStringList names = {"untouched"};
    // With no items found the result is false and the list keeps its content.
    EXPECT_FALSE(db.GetCategoryItemNames("Grill", names));
    EXPECT_EQ(names, QStringList{"untouched"});
    db.AddFilterItem("Steak", "Grill");
    db.AddFilterItem("Burger", "Grill");
    db.AddFilterItem("Cola", "Drinks");
    EXPECT_TRUE(db.GetCategoryItemNames("Grill", names));
    // On success the old content is replaced, unlike in the category list and summary name calls,
    // which append. The order is that of adding, not the alphabet.
    EXPECT_EQ(names, (QStringList{"Steak", "Burger"}));

    QStringList sums = {"first"}, quantities;
    // With nothing to add the result is 0, although the list already holds one entry.
    EXPECT_EQ(db.GetItemSumNames("Grill", "Steak", sums, &quantities), 0);
    EXPECT_EQ(db.GetItemSumNames("Grill", "Fillet", sums, &quantities), 0);
    EXPECT_EQ(sums, QStringList{"first"});
    EXPECT_TRUE(quantities.isEmpty());

    const int id = db.GetItemId("Grill", "Steak");
    // Both statements take the same id, since arg() replaces every %1.
    run(QStringLiteral("insert into f_sumname(itemid, name, qty) values(%1, 'Meat''s', 2);"
                       "insert into f_sumname(itemid, name, qty) values(%1, 'Plates', NULL);")
            .arg(id));
    // When names are found, the result is the length of the whole list, 1 + 2 = 3. The next call
    // appends the same two again and gives 5.
    EXPECT_EQ(db.GetItemSumNames("Grill", "Steak", sums, &quantities), 3);
    EXPECT_EQ(sums, (QStringList{"first", "Meat's", "Plates"}));
    // A NULL quantity still gets an entry, "0", so the quantities stay in step with the names.
    EXPECT_EQ(quantities, (QStringList{"2.0", "0"}));
    EXPECT_EQ(db.GetItemSumNames("Grill", "Steak", sums, nullptr), 5);
    EXPECT_EQ(db.GetItemId("Grill", "Fillet"), -1);
    EXPECT_EQ(db.GetItemCategory("Fillet"), "");
}

namespace {

// Another connection deletes the item rows the moment a statement that
// reads an item id starts on the connection under test, once.
class ItemGoesAsItsIdIsRead {
public:
    // The connection under test and the deleting one are separate, because the row has to vanish
    // by a commit that the first did not make.
    ItemGoesAsItsIdIsRead(CBackupDB& db, const QString& path) : m_db(db), m_other(path)
    {
        // SQLite calls Started as a statement begins to run on this connection and passes this
        // pointer back, so the object has to stay at its address while the hook is set.
        sqlite3_trace_v2(m_db.Database().Handle(), SQLITE_TRACE_STMT, &ItemGoesAsItsIdIsRead::Started, this);
    }
    // The hook is removed before the members go, so no later statement calls into a destroyed
    // object.
    ~ItemGoesAsItsIdIsRead() { sqlite3_trace_v2(m_db.Database().Handle(), 0, nullptr, nullptr); }
    // A copy would not be known to SQLite, and its destructor would remove the original's hook.
    ItemGoesAsItsIdIsRead(const ItemGoesAsItsIdIsRead&) = delete;
    ItemGoesAsItsIdIsRead& operator=(const ItemGoesAsItsIdIsRead&) = delete;

    // Becomes true only once the delete has succeeded. It limits the hook to one delete and lets
    // the test prove that the row really went at that moment.
    bool gone = false;

private:
    static int Started(unsigned, void* self, void*, void* sql)
    {
        auto& hook = *static_cast<ItemGoesAsItsIdIsRead*>(self);
        const QString text = QString::fromUtf8(static_cast<const char*>(sql));
        // The lookup is recognised by its SQL text. If that text changes, the hook does not fire,
        // gone stays false, and the test fails instead of passing without having tested anything.
        if (!hook.gone && text.contains(QLatin1String("select sid from f_items")))
            hook.gone = hook.m_other.run(QStringLiteral("delete from f_items"));
        return 0;
    }

    CBackupDB& m_db;
    SqliteFile m_other;
};

} // namespace

// An item whose row goes while its id is looked up has no id, and nothing
// is written for it: not under item 0, nor under any other.
TEST_F(FilterRoutingTest, AnItemGoneAsItsIdIsReadHasNoIdAndGetsNoRows)
{
    // Three calls that need the item's id, each turned into a bool that must be false once the row
    // has gone.
    const struct {
        const char* name;
        std::function<bool()> use;
    } uses[] = {
        {"its id", [&] { return db.GetItemId("Grill", "Steak") >= 0; }},
        {"its cards", [&] { return db.SetItemCards("Grill", "Steak", {"a.png"}, 1); }},
        {"a summary name", [&] { return db.AddSumName("Grill", "Steak", "Meat", 2); }},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.name);
        // The hook deleted the item in the round before, so each round adds it again.
        ASSERT_TRUE(db.AddFilterItem("Steak", "Grill"));
        // Read before the hook is set, this shows that the item has an id, so a later failure
        // comes from the delete alone.
        ASSERT_GE(db.GetItemId("Grill", "Steak"), 0);
        // Made inside the loop, so its destructor takes the hook off before the next round adds
        // the item.
        ItemGoesAsItsIdIsRead goes(db, path(QStringLiteral("backup.db")));
        EXPECT_FALSE(u.use());
        ASSERT_TRUE(goes.gone);
        EXPECT_EQ(select("select count(*) from f_itemcard"), QStringList{"0"});
        EXPECT_EQ(select("select count(*) from f_sumname"), QStringList{"0"});
    }
}

TEST_F(FilterRoutingTest, CardsReplaceOneDeviceTypeAndNeedAnItemRow)
{
    db.AddFilterItem("Steak", "Grill");
    const int id = db.GetItemId("Grill", "Steak");
    // One card of the type to be replaced, one of another type that must stay, and one stored
    // under -1, the value an item without a row gets as its id.
    run(QStringLiteral("insert into f_itemcard(itemid, idx, file, devtype) values(%1, 0, 'old.png', 1);"
                       "insert into f_itemcard(itemid, idx, file, devtype) values(%1, 0, 'vx.png', 0);"
                       "insert into f_itemcard(itemid, idx, file, devtype) values(-1, 0, 'stray.png', 1);")
            .arg(id));

    EXPECT_TRUE(db.SetItemCards("Grill", "Steak", {"a.png", "b.png", "c.png"}, 1));
    // The index starts again at 0 and follows the order of the list given. The type 0 card is
    // untouched, and old.png is gone.
    EXPECT_EQ(select(QStringLiteral("select idx, file, devtype from f_itemcard where itemid=%1 order by devtype, idx").arg(id)),
              (QStringList{"0|vx.png|0", "0|a.png|1", "1|b.png|1", "2|c.png|1"}));
    QStringList files;
    EXPECT_EQ(db.GetItemCards("Grill", "Steak", files, 1), 3);
    EXPECT_EQ(files, (QStringList{"a.png", "b.png", "c.png"}));
    files.clear();
    EXPECT_EQ(db.GetItemCards("Grill", "Steak", files, 0), 1);
    EXPECT_EQ(files, QStringList{"vx.png"});

    // An item without a row has no cards, and none are stored for it.
    files.clear();
    // Using -1 as an ordinary id would return the stray card here.
    EXPECT_EQ(db.GetItemCards("Grill", "Fillet", files, 1), 0);
    EXPECT_TRUE(files.isEmpty());
    EXPECT_FALSE(db.SetItemCards("Grill", "Fillet", {"x.png"}, 1));
    // Only the stray card is left under -1, so x.png was not stored. The total of 5 is three new
    // cards, the type 0 card and the stray one.
    EXPECT_EQ(select("select count(*) from f_itemcard where itemid=-1"), QStringList{"1"});
    EXPECT_EQ(select("select count(*) from f_itemcard"), QStringList{"5"});
}

TEST_F(FilterRoutingTest, CategoryColourAndLongestPreparationTime)
{
    db.AddCategory("Grill", 3, 12);
    const struct {
        const char* category;
        int color;
        bool keep;
        // Grill's colour is 3 * 256 + 12 = 780. It fills in for a record colour of 0 and replaces
        // 5 when keep is false, but with keep set the 5 stays. A category without a row gives 0.
        int expected;
    } colours[] = {{"Grill", 0, true, 780}, {"Grill", 5, true, 5}, {"Grill", 5, false, 780}, {"None", 5, false, 0}};
    for (const auto& c : colours) {
        CItemXml record = item(c.category, "x");
        record.Color = c.color;
        EXPECT_TRUE(db.ApplyCategoryColor(record, c.keep));
        EXPECT_EQ(record.Color, c.expected) << c.category << ' ' << c.color << ' ' << c.keep;
    }

    // Fillet has the longest time but a quantity of 0 in the first order, and its other row
    // belongs to a different order, so neither may count there.
    run("insert into f_items(name, category, ptm) values('Steak', 'Grill', 4);"
        "insert into f_items(name, category, ptm) values('Fillet', 'Grill', 7);"
        "insert into f_items(name, category, ptm) values('Ribs', 'Grill', 5);"
        "insert into items(orderid, itemid, qty, category, name) values('O''1', 'i1', 1, 'Grill', 'Steak');"
        "insert into items(orderid, itemid, qty, category, name) values('O''1', 'i2', 0, 'Grill', 'Fillet');"
        "insert into items(orderid, itemid, qty, category, name) values('O''1', 'i3', 2, 'Grill', 'Ribs');"
        "insert into items(orderid, itemid, qty, category, name) values('O2', 'i9', 1, 'Grill', 'Fillet');");
    QString id = "stale";
    // Ribs wins with 5 over Steak with 4, and its item id replaces the old content of the
    // variable.
    EXPECT_FLOAT_EQ(db.GetLongestPrepTime("O'1", "Grill", id, ""), 5.0f);
    EXPECT_EQ(id, "i3");
    // The last argument leaves one item id out of the search. Without i3 the longest is Steak with
    // 4.
    EXPECT_FLOAT_EQ(db.GetLongestPrepTime("O'1", "Grill", id, "i3"), 4.0f);
    EXPECT_EQ(id, "i1");
    EXPECT_EQ(db.GetLongestPrepTime("O'1", "Drinks", id, ""), 0.0f);
    // When nothing matches, the id is cleared, so the caller does not go on with the one found
    // before.
    EXPECT_EQ(id, "");
}

TEST_F(FilterRoutingTest, ClosedConnection)
{
    db.AddCategory("Grill", 0, 0);
    db.Close();
    // With the connection closed, the getters give their "no value" answers, routing says no and
    // the add is refused.
    EXPECT_EQ(db.GetItemScreen("Grill", "Steak"), -1);
    EXPECT_EQ(db.GetCategoryScreen("Grill"), -1);
    EXPECT_FALSE(db.IsItemOnStation(1, item("Grill", "Steak")));
    EXPECT_FALSE(db.AddCategory("Drinks", 0, 0));
}

// Routing answers are kept between calls; each must still be the one a fresh
// read gives, whoever changed the filter and however.
TEST_F(FilterRoutingTest, KeptAnswersFollowEveryChangeOfTheFilter)
{
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Grill"), 2, 7));
    ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Steak"), QStringLiteral("Grill")));
    db.SetCategoryStations(QStringLiteral("Grill"), QStringLiteral("1"), true);
    const CItemXml steak = item(QStringLiteral("Grill"), QStringLiteral("Steak"));
    // These reads come first so that there are kept answers, both yes and no, for the changes
    // below to overturn.
    ASSERT_TRUE(db.IsItemOnStation(1, steak));
    ASSERT_FALSE(db.IsItemOnStation(2, steak));
    ASSERT_FALSE(db.IsItemPrimaryStation(QStringLiteral("Grill"), QStringLiteral("Steak"), 2));

    // Another connection (the settings library) commits a change.
    run(QStringLiteral("update f_items set p_station='2', ptm=5.5, factor=2 where name='Steak';"
                       "update f_category set bg=9, r0='1.50' where name='Grill';"));
    EXPECT_TRUE(db.IsItemOnStation(2, steak));
    EXPECT_TRUE(db.IsItemPrimaryStation(QStringLiteral("Grill"), QStringLiteral("Steak"), 2));
    // Station 1 is still in Grill's primary list, but Steak now has a primary list of its own, and
    // that one decides.
    EXPECT_FALSE(db.IsItemPrimaryStation(QStringLiteral("Grill"), QStringLiteral("Steak"), 1));
    EXPECT_FLOAT_EQ(db.GetItemPrepTime(QStringLiteral("Grill"), QStringLiteral("Steak")), 5.5f);
    EXPECT_FLOAT_EQ(db.GetItemFactor(QStringLiteral("Grill"), QStringLiteral("Steak")), 2.0f);
    EXPECT_FLOAT_EQ(db.GetCategoryDelay(QStringLiteral("Grill")), 1.5f);
    int bg = 0, fg = 0;
    EXPECT_TRUE(db.GetCategoryColors(QStringLiteral("Grill"), bg, fg));
    EXPECT_EQ(bg, 9);

    // This connection's own write.
    db.SetItemStations(QStringLiteral("Grill"), QStringLiteral("Steak"), QStringLiteral("3"), false);
    // The change was made on this connection, so it has to be noticed by another way than a commit
    // from outside.
    EXPECT_TRUE(db.IsItemOnStation(3, steak));

    // A write taken back to a savepoint leaves the answer as before it.
    ASSERT_TRUE(db.ExecuteSql(QStringLiteral("savepoint probe")));
    db.SetItemStations(QStringLiteral("Grill"), QStringLiteral("Steak"), QStringLiteral("4"), false);
    // Reading inside the savepoint matters: it brings in answers based on the uncommitted list,
    // and these have to be dropped when the write is taken back.
    EXPECT_TRUE(db.IsItemOnStation(4, steak));
    EXPECT_FALSE(db.IsItemOnStation(3, steak));
    ASSERT_TRUE(db.ExecuteSql(QStringLiteral("rollback to probe")));
    // Rolling back to a savepoint leaves it open, so it is released to end the transaction it
    // began.
    ASSERT_TRUE(db.ExecuteSql(QStringLiteral("release probe")));
    EXPECT_TRUE(db.IsItemOnStation(3, steak));
    EXPECT_FALSE(db.IsItemOnStation(4, steak));

    // An item without a row, then given one by the other connection.
    const CItemXml soup = item(QStringLiteral("Grill"), QStringLiteral("Soup"));
    // The answer for an item without a row counts as a kept answer too, and it has to give way
    // once the other connection adds the row.
    EXPECT_FALSE(db.IsItemOnStation(8, soup));
    run(QStringLiteral("insert into f_items(name, category, p_station, s_station) values('Soup', 'Grill', '8', '')"));
    EXPECT_TRUE(db.IsItemOnStation(8, soup));
}
