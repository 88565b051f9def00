/*
 * Checks the line-based text form of the item filter: how CFilterXML reads one line, writes a
 * database out and merges a file back in. The fixture opens backup.db in the temporary folder; the
 * export and import tests fill it through CBackupDB or raw SQL and then compare stored rows, file
 * bytes and log messages. The parsing and splitting tests share the fixture but touch no rows.
 */
#include "DatabaseRows.h"
#include "FakeClock.h"
#include "LogText.h"
#include "RecordingNotifier.h"
#include "TempDirTest.h"

#include "orderdb/BackupDB.h"
#include "exchange/FilterXML.h"

#include <sqlite3.h>

namespace {

// Members are destroyed in reverse order, so db goes first, while the scoped clock and notifier
// still exist; keep it below them.
class FilterTextTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
    }

    // ASSERT_TRUE returns from this helper only, so after a failed statement the calling test runs
    // on.
    void sql(const QString& text) { ASSERT_TRUE(db.ExecuteSql(text)) << text.toStdString(); }
    QStringList rows(const QString& query) { return DatabaseRows(db, query); }
    // Every value the text file carries, and the factor it must leave alone.
    QStringList filterRows()
    {
        // Sorting makes the result independent of insertion order; category rows come first, item
        // rows after them.
        return rows(QStringLiteral("select name, bg, fg, r0 from f_category order by name")) +
               rows(QStringLiteral("select category, name, ptm, factor from f_items order by category, name"));
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{notifier};
    CFilterXML filter;
    CBackupDB db;
};

} // namespace

TEST_F(FilterTextTest, LinesParseIntoNamesAndValues)
{
    // An item's number comes back in first as hundredths: 2.5 gives 250. Tea 0.29 guards the
    // rounding, since 0.29 * 100 is slightly below 29 in a double and truncation would give 28. A
    // category needs three pieces after its name, so "Burgers 12 1.5" is all name. In "216  0 1.5"
    // the last three pieces are an empty one, 0 and 1.5, which leaves 216 in the name.
    const struct {
        const char* line;
        int kind;
        const char* name;
        int first;
        int second;
        double delay;
    } cases[] = {
        {"French Fries", 2, "French Fries", 0, 0, 0},
        {"Cola 2.5", 2, "Cola", 250, 0, 0},
        {"Pizza 12 inch 1.00", 2, "Pizza 12 inch", 100, 0, 0},
        {"Tea 0.29", 2, "Tea", 29, 0, 0},
        {"  Cola 2.5 \r", 2, "Cola", 250, 0, 0},
        {"Category:Hot Drinks 216 0 1.5", 1, "Hot Drinks", 216, 0, 1.5},
        {"Category:Hot  Drinks 216 0 1.5", 1, "Hot  Drinks", 216, 0, 1.5},
        {"Category:Hot Drinks 216  0 1.5", 1, "Hot Drinks 216", 0, 0, 1.5},
        {"Category:Burgers", 1, "Burgers", 0, 0, 0},
        {"Category:Burgers 12 1.5", 1, "Burgers 12 1.5", 0, 0, 0},
        {"Category:Cold x y 2", 1, "Cold", 0, 0, 2},
        {"Cola -2.5", 2, "Cola -2.5", 0, 0, 0},
        {"Category:Hot 1 2 -3", 1, "Hot 1 2 -3", 0, 0, 0},
        {"Cola 1234567890", 2, "Cola 1234567890", 0, 0, 0},
        {"Cola 2,5", 2, "Cola 2,5", 0, 0, 0},
        {"Mains Category:Grill 1 2 3", 1, "Mains Grill", 1, 2, 3},
    };
    for (const auto& c : cases) {
        QString name;
        // No case expects -1, so an output the parser leaves unset is caught, even for a line
        // without numbers.
        int first = -1;
        int second = -1;
        double delay = -1;
        EXPECT_EQ(CFilterXML::ParseTextLine(QString::fromUtf8(c.line), name, first, second, delay), c.kind) << c.line;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(first, c.first) << c.line;
        EXPECT_EQ(second, c.second) << c.line;
        EXPECT_DOUBLE_EQ(delay, c.delay) << c.line;
    }
}

TEST_F(FilterTextTest, SplitKeepsEmptyPiecesButNoTrailingOne)
{
    const struct {
        const char* text;
        QStringList pieces;
    } cases[] = {
        {"", {}}, {"a", {"a"}}, {"a b", {"a", "b"}}, {"a  b", {"a", "", "b"}}, {"a b ", {"a", "b"}}, {" a", {"", "a"}},
    };
    for (const auto& c : cases) {
        // The old entry must disappear: the split replaces the list instead of appending to it.
        QStringList pieces{QStringLiteral("old")};
        EXPECT_EQ(SplitText(QString::fromUtf8(c.text), QStringLiteral(" "), pieces), c.pieces.size()) << c.text;
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

TEST_F(FilterTextTest, ExportWritesCategoriesWithTheirItems)
{
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Burgers"), 12, 200));
    ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Cheeseburger"), QStringLiteral("Burgers")));
    ASSERT_TRUE(db.SetItemPrepTime(QStringLiteral("Burgers"), QStringLiteral("Cheeseburger"), 1.5f));
    ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Fries"), QStringLiteral("Burgers")));
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Desserts"), 0, 0));
    ASSERT_TRUE(db.SetCategoryDelay(QStringLiteral("Desserts"), 2.25f));

    ASSERT_TRUE(filter.ExportText(&db, path(QStringLiteral("filter.txt"))));
    // A category line carries its three numbers even when they are zero, while an item without a
    // prep time is written as its bare name, as Fries is.
    EXPECT_EQ(readFile(QStringLiteral("filter.txt")),
              "Category:Burgers 12 200 0.00\r\nCheeseburger 1.50\r\nFries\r\nCategory:Desserts 0 0 2.25\r\n");
    EXPECT_FALSE(filter.ExportText(&db, path(QStringLiteral("missing/filter.txt"))));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:cannot write")));
}

TEST_F(FilterTextTest, ExportThenImportKeepsEveryValueAndFactor)
{
    sql(QStringLiteral("insert into f_category(name, bg, fg, r0) values ('Hot  Drinks', 216, 7, '1.50'), "
                       "('Crème brûlée', 3, 4, '0.00')"));
    // A prep time of 0 is written as no number and must read back as 0; 0.29 and 700.25 must
    // survive the two-decimal text.
    sql(QStringLiteral("insert into f_items(name, category, ptm, factor) values ('Tea', 'Hot  Drinks', 0.29, 0.5), "
                       "('Latte Grande', 'Hot  Drinks', 700.25, 1.25), ('Crème brûlée', 'Crème brûlée', 0, 2)"));
    const QStringList before = filterRows();
    ASSERT_TRUE(filter.ExportText(&db, path(QStringLiteral("filter.txt"))));
    EXPECT_TRUE(QString::fromUtf8(readFile(QStringLiteral("filter.txt")))
                    .contains(QStringLiteral("Category:Crème brûlée 3 4 0.00\r\nCrème brûlée\r\n")));

    ASSERT_TRUE(filter.ImportText(&db, path(QStringLiteral("filter.txt"))));
    // The file holds no factor, so equal rows also prove that the import left 0.5, 1.25 and 2
    // alone.
    EXPECT_EQ(filterRows(), before);
}

TEST_F(FilterTextTest, ImportAddsAndUpdatesButDeletesNothing)
{
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Bar"), 1, 2));
    ASSERT_TRUE(db.AddFilterItem(QStringLiteral("Cola"), QStringLiteral("Bar")));
    ASSERT_TRUE(db.SetItemFactor(QStringLiteral("Bar"), QStringLiteral("Cola"), 0.5f));
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Kept"), 9, 9));
    writeFile(QStringLiteral("filter.txt"), "Loose 1\n\n  Category:Bar 5 6 0.5  \nCola 2.5\nBeer\r\n"
                                            "Category: Cold\nIce 0.29\nCategory:  1 2 3\n");

    ASSERT_TRUE(filter.ImportText(&db, path(QStringLiteral("filter.txt"))));

    // Cola takes the time 2.5 and keeps its factor 0.5; Kept still has a null delay because
    // nothing has set one.
    EXPECT_EQ(filterRows(), (QStringList{"Bar|5|6|0.50", "Cold|0|0|0.00", "Kept|9|9|<null>",
                                         "|Loose|1.0|0.0", "Bar|Beer|0.0|0.0", "Bar|Cola|2.5|0.5",
                                         "Cold|Ice|0.29|0.0"}));
    EXPECT_TRUE(LogText().contains(QStringLiteral("filter.txt: line 8 names nothing")));
}

// Files from older systems are in the ANSI code page.
TEST_F(FilterTextTest, WindowsFileImports)
{
    // These bytes are not valid UTF-8. The literal is split after \xe9 because the following e is
    // a hex digit and would be read as part of the escape.
    writeFile(QStringLiteral("filter.txt"), "Category:Cr\xe8me br\xfbl\xe9" "e 1 2 0.00\r\nTarte 1.00\r\n");
    ASSERT_TRUE(filter.ImportText(&db, path(QStringLiteral("filter.txt"))));
    EXPECT_EQ(rows(QStringLiteral("select category, name from f_items")), QStringList{"Crème brûlée|Tarte"});
}

TEST_F(FilterTextTest, UnreadableFileOrBusyDatabaseChangesNothing)
{
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Bar"), 1, 2));
    const QStringList before = filterRows();
    EXPECT_FALSE(filter.ImportText(&db, path(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(filter.ImportText(nullptr, path(QStringLiteral("missing.txt"))));

    // Merged even in part, this file would add New or Tea or turn Bar into 7 7, and the comparison
    // of rows would show it.
    writeFile(QStringLiteral("filter.txt"), "Category:New 1 2 0\r\nTea\r\nCategory:Bar 7 7 0\r\n");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path(QStringLiteral("backup.db")).toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE gives the second connection SQLite's write lock on the same file, so db
    // cannot write until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; insert into orders(station, orderid) values(9, 'x');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    EXPECT_FALSE(filter.ImportText(&db, path(QStringLiteral("filter.txt"))));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(filterRows(), before);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:import_filter_text failed; its changes are undone")));
}
