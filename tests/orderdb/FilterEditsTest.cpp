/*
 * Adds, renames and deletes rows of the filter tables through the database object, then reads the
 * tables back over a second connection. Most tests start from one shared category with an item,
 * summary names and cards, and check both the returned bool and the rows, because a refused edit
 * has to leave the tables as they were. Separate tests cover the conversion of palette indices and
 * screen names, and edits that meet a locked file.
 */
#include "FilterDatabaseTest.h"
#include "LogText.h"

#include "orderdb/BackupDB.h"
#include "orderdb/ScreenNames.h"
#include "common/VX256Attr.h"

#include <sqlite3.h>

namespace {

class FilterEditsTest : public FilterDatabaseTest {
protected:
    // Flattens four tables into one sorted list, so a snapshot taken before an edit can be
    // compared with one taken after it. The leading letter tells the tables apart. Station lists,
    // printable flags and preparation times are not read here, so a change in those does not show.
    QStringList filterRows()
    {
        return select(QStringLiteral("select 'c', name, bg, fg from f_category union all "
                                     "select 'i', name, category, sid from f_items union all "
                                     "select 's', name, itemid, qty from f_sumname union all "
                                     "select 'b', file, itemid, idx from f_itemcard order by 1, 2"));
    }

    // Category "Grill" with the item "Burger", two summary names and two cards.
    void addBurger()
    {
        ASSERT_TRUE(db.AddCategory(QStringLiteral("Grill"), 12, 200));
        // The item has to exist before its summary names and cards, since both are stored under
        // the id of its row.
        ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Burger"), QStringLiteral("Grill")));
        ASSERT_TRUE(db.AddSumName(QStringLiteral("Grill"), QStringLiteral("Burger"), QStringLiteral("Patty"), 1));
        ASSERT_TRUE(db.AddSumName(QStringLiteral("Grill"), QStringLiteral("Burger"), QStringLiteral("Bun"), 2));
        ASSERT_TRUE(db.SetItemCards(QStringLiteral("Grill"), QStringLiteral("Burger"),
                                    {QStringLiteral("a.bmp"), QStringLiteral("b.bmp")}, 1));
    }
};

} // namespace

TEST_F(FilterEditsTest, QuotedNamesAreAddedRenamedFoundAndDeleted)
{
    // The apostrophe would end an SQL literal early if a name were pasted in unescaped. Both names
    // carry one, so the old and the new side of each rename are covered.
    const QString chef = QStringLiteral("Chef's");
    const QString chefs = QStringLiteral("Chef's Own");

    ASSERT_TRUE(db.AddCategory(chef, 0, 0));
    ASSERT_TRUE(db.UpdateCategory(chef, chefs, 0, 0));
    EXPECT_TRUE(db.FilterCategoryExists(chefs));
    EXPECT_FALSE(db.FilterCategoryExists(chef));

    ASSERT_TRUE(db.AddFilterItem(chef, chefs));
    // The item takes the same text as its category, which is no clash: an item name only has to
    // differ from the others in its category.
    ASSERT_TRUE(db.RenameFilterItem(chefs, chef, chefs));
    EXPECT_TRUE(db.FilterItemExists(chefs, chefs));

    ASSERT_TRUE(db.AddSumName(chefs, chefs, chef, 0));
    EXPECT_TRUE(db.SumNameExists(chefs, chefs, chef));
    ASSERT_TRUE(db.RenameSumName(chefs, chefs, chef, chefs));
    EXPECT_FALSE(db.SumNameExists(chefs, chefs, chef));
    EXPECT_TRUE(db.SumNameExists(chefs, chefs, chefs));
    // The summary name goes first because deleting the item would leave it behind, and the table
    // check at the end expects no rows.
    EXPECT_TRUE(db.DeleteSumName(chefs, chefs, chefs));

    EXPECT_TRUE(db.DeleteFilterItem(chefs, chefs));
    EXPECT_TRUE(db.DeleteCategory(chefs));
    EXPECT_TRUE(filterRows().isEmpty());
}

TEST_F(FilterEditsTest, DeletingACategoryTakesItsItemsAndLeavesSumNamesAndCards)
{
    addBurger();
    // A second category with its own item shows that the delete is limited to the named one.
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Bar"), 0, 0));
    ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Cola"), QStringLiteral("Bar")));

    EXPECT_TRUE(db.DeleteCategory(QStringLiteral("Grill")));

    EXPECT_EQ(select(QStringLiteral("select name from f_category")), QStringList{"Bar"});
    EXPECT_EQ(select(QStringLiteral("select name from f_items")), QStringList{"Cola"});
    // Summary names and cards point to the item by id, and deleting the category does not follow
    // that link, so two of each remain.
    EXPECT_EQ(select(QStringLiteral("select count(*) from f_sumname")), QStringList{"2"});
    EXPECT_EQ(select(QStringLiteral("select count(*) from f_itemcard")), QStringList{"2"});
}

TEST_F(FilterEditsTest, DeletingAnItemTakesItsCardsAndLeavesItsSumNames)
{
    addBurger();
    EXPECT_TRUE(db.DeleteFilterItem(QStringLiteral("Grill"), QStringLiteral("Burger")));
    EXPECT_EQ(select(QStringLiteral("select count(*) from f_items")), QStringList{"0"});
    EXPECT_EQ(select(QStringLiteral("select count(*) from f_itemcard")), QStringList{"0"});
    EXPECT_EQ(select(QStringLiteral("select count(*) from f_sumname")), QStringList{"2"});
    // The row is already gone, so a second delete finds nothing and reports false.
    EXPECT_FALSE(db.DeleteFilterItem(QStringLiteral("Grill"), QStringLiteral("Burger")));
}

TEST_F(FilterEditsTest, RenamedItemKeepsItsSumNamesAndCards)
{
    addBurger();
    ASSERT_TRUE(db.RenameFilterItem(QStringLiteral("Grill"), QStringLiteral("Burger"), QStringLiteral("Big Burger")));

    QStringList names;
    // Names and cards hang on the item's id, so they are found under the new name only if the
    // rename keeps the row and its id.
    db.GetItemSumNames(QStringLiteral("Grill"), QStringLiteral("Big Burger"), names, nullptr);
    EXPECT_EQ(names, (QStringList{"Patty", "Bun"}));
    // The file names of one device type are joined with "; ". Both cards were stored for type 1,
    // so type 0 gives an empty text.
    EXPECT_EQ(db.GetItemCardsText(QStringLiteral("Grill"), QStringLiteral("Big Burger"), 1), "a.bmp; b.bmp");
    EXPECT_EQ(db.GetItemCardsText(QStringLiteral("Grill"), QStringLiteral("Big Burger"), 0), "");
}

// A rename onto a name that already stands beside it would make two rows
// answer to one name.
TEST_F(FilterEditsTest, RenameOntoAnExistingNameChangesNothing)
{
    addBurger();
    ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Fries"), QStringLiteral("Grill")));
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Bar"), 1, 2));
    const QStringList before = filterRows();

    EXPECT_FALSE(db.RenameFilterItem(QStringLiteral("Grill"), QStringLiteral("Fries"), QStringLiteral("Burger")));
    EXPECT_FALSE(db.RenameSumName(QStringLiteral("Grill"), QStringLiteral("Burger"), QStringLiteral("Bun"),
                                  QStringLiteral("Patty")));
    // The new colours come in the same call as the refused name. Storing them alone would turn
    // Bar's 1 and 2 into 5 and 5 and break the comparison below.
    EXPECT_FALSE(db.UpdateCategory(QStringLiteral("Bar"), QStringLiteral("Grill"), 5, 5));
    // This one fails for another reason: there is no item Shake to rename.
    EXPECT_FALSE(db.RenameFilterItem(QStringLiteral("Grill"), QStringLiteral("Shake"), QStringLiteral("Malt")));
    EXPECT_EQ(filterRows(), before);

    // The same name is no clash: a category keeps its name and takes colours.
    EXPECT_TRUE(db.UpdateCategory(QStringLiteral("Bar"), QStringLiteral("Bar"), 5, 6));
    // Columns of a row come back joined with "|".
    EXPECT_EQ(select(QStringLiteral("select bg, fg from f_category where name='Bar'")), QStringList{"5|6"});
}

TEST_F(FilterEditsTest, SumNamesAreStoredTrimmedAndOnce)
{
    addBurger();
    const QString grill = QStringLiteral("Grill");
    const QString burger = QStringLiteral("Burger");

    // A duplicate is refused even when it brings a different quantity.
    EXPECT_FALSE(db.AddSumName(grill, burger, QStringLiteral("Patty"), 3));
    EXPECT_TRUE(db.AddSumName(grill, burger, QStringLiteral(" Fries "), 0));
    EXPECT_FALSE(db.AddSumName(grill, burger, QStringLiteral("Fries"), 0));
    // Trimming comes before the comparison, so " Bun" meets the stored "Bun", and a name of blanks
    // alone becomes empty and is refused.
    EXPECT_FALSE(db.AddSumName(grill, burger, QStringLiteral(" Bun"), 0));
    EXPECT_FALSE(db.AddSumName(grill, burger, QStringLiteral("   "), 0));
    // An item without a row has no id to store the name under.
    EXPECT_FALSE(db.AddSumName(grill, QStringLiteral("Nothing"), QStringLiteral("Fries"), 0));
    EXPECT_TRUE(db.SetSumNameQty(grill, burger, QStringLiteral("Patty"), 2.5));
    EXPECT_FALSE(db.SetSumNameQty(grill, burger, QStringLiteral("Shake"), 2.5));

    EXPECT_EQ(select(QStringLiteral("select name, qty from f_sumname order by rowid")),
              (QStringList{"Patty|2.5", "Bun|2.0", "Fries|0.0"}));
}

TEST_F(FilterEditsTest, CategoryItemsComeAsParallelArrays)
{
    addBurger();
    // Written directly to mix NULL, empty and odd values in one category. Cola belongs to Bar and
    // must not be counted.
    run(QStringLiteral(
        "insert into f_items(name, category, p_station, s_station, ptm, r0, printable) values"
        " ('Fries', 'Grill', '1; 2', NULL, 1.5, '-1', NULL),"
        " ('Shake', 'Grill', NULL, '7', NULL, NULL, 0),"
        " ('Ribs', 'Grill', '', '', 700.25, '1', 5),"
        " ('Tea', 'Grill', '', '', 0.29, 'x', 1),"
        " ('Cola', 'Bar', '', '', 2, '0', 1);"));
    QStringList names, primary, secondary, cards, screens;
    QList<int> prep, printable;

    EXPECT_EQ(db.GetCategoryItems(QStringLiteral("Grill"), 1, names, &primary, &secondary, &cards, &prep, &screens,
                                  &printable),
              5);

    // Position i in every array describes the item at position i in names, so a missing value
    // still takes a place.
    EXPECT_EQ(names, (QStringList{"Burger", "Fries", "Shake", "Ribs", "Tea"}));
    EXPECT_EQ(primary, (QStringList{"", "1; 2", "", "", ""}));
    EXPECT_EQ(secondary, (QStringList{"", "", "7", "", ""}));
    EXPECT_EQ(cards, (QStringList{"a.bmp; b.bmp", "", "", "", ""}));
    // Preparation times come as whole hundredths: 1.5 gives 150 and NULL gives 0. The 0.29 row
    // needs rounding, because 0.29 * 100 is just below 29 in double arithmetic and would be cut to
    // 28.
    EXPECT_EQ(prep, (QList<int>{0, 150, 0, 70025, 29}));
    // "-1", "x" and NULL all count as no screen and give an empty text.
    EXPECT_EQ(screens, (QStringList{"", "", "", "1", ""}));
    // NULL counts as printable, and a nonzero value such as 5 is reduced to 1.
    EXPECT_EQ(printable, (QList<int>{1, 1, 0, 1, 1}));

    QStringList none{QStringLiteral("kept")};
    EXPECT_EQ(db.GetCategoryItems(QStringLiteral("Empty"), 1, none), 0);
    // A category without items leaves the caller's list as it was.
    EXPECT_EQ(none, QStringList{"kept"});
}

TEST_F(FilterEditsTest, PaletteIndicesBecomeColours)
{
    QList<QColor> colours;
    // The result is 1, not the number of colours, which is checked separately.
    EXPECT_EQ(CBackupDB::ConvertAttrWords({0, 215, 230, 250}, colours), 1);
    ASSERT_EQ(colours.size(), 4);
    EXPECT_EQ(colours.at(0), CVX256Attr::IndexToRGB(0));
    EXPECT_EQ(colours.at(1), CVX256Attr::IndexToRGB(215));
    EXPECT_EQ(colours.at(2), CVX256Attr::IndexToRGB(230));
    // Index 250 comes out as black.
    EXPECT_EQ(colours.at(3), QColor(Qt::black));
}

TEST_F(FilterEditsTest, ScreenNamesRoundTripExactly)
{
    // Screens count from 0 inside and from 1 in the text; -1 stands for no screen and has no text.
    EXPECT_EQ(ScreenNameText(-1), "");
    EXPECT_EQ(ScreenNameText(0), "Screen 1");
    EXPECT_EQ(ScreenNameText(1), "Screen 2");
    // The match is exact: other case, a doubled blank or a trailing blank gives -1, as does a
    // third screen.
    const struct {
        const char* name;
        int screen;
    } cases[] = {{"Screen 1", 0}, {"Screen 2", 1}, {"screen 2", -1}, {"Screen  2", -1},
                 {"Screen 2 ", -1}, {"Screen 3", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ScreenIndexFromName(QString::fromUtf8(c.name)), c.screen) << c.name;
}

// Another connection writes the file past the retry bound: the edit gives
// up, says so, and leaves nothing half done.
TEST_F(FilterEditsTest, BusyFileLeavesTheEditUndone)
{
    addBurger();
    const QStringList before = filterRows();
    SqliteFile other(path(QStringLiteral("backup.db")));
    // With no timeout this connection reports a lock at once instead of waiting.
    sqlite3_busy_timeout(other.handle(), 0);
    // BEGIN IMMEDIATE takes the write lock straight away and holds it until the ROLLBACK, so other
    // connections can read but not write.
    ASSERT_TRUE(other.run(QStringLiteral("BEGIN IMMEDIATE; insert into orders(station, orderid) values(9, 'x');")));

    EXPECT_FALSE(db.DeleteCategory(QStringLiteral("Grill")));
    EXPECT_FALSE(db.DeleteFilterItem(QStringLiteral("Grill"), QStringLiteral("Burger")));
    EXPECT_FALSE(db.SetItemCards(QStringLiteral("Grill"), QStringLiteral("Burger"), {QStringLiteral("c.bmp")}, 1));
    EXPECT_FALSE(db.RenameFilterItem(QStringLiteral("Grill"), QStringLiteral("Burger"), QStringLiteral("Big")));
    // The log has to name both the statement that was given up and the edit that was undone
    // because of it.
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:SQL command dropped: SQLITE_BUSY[5]")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:delete_category failed; its changes are undone")));

    ASSERT_TRUE(other.run(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(filterRows(), before);
}
