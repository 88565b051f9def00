/*
 * Tests how the order database turns item rows into summary entries: totals by name or by name and
 * condiment set, replacement by summary names, colours, and sorting. Each test gets its own
 * database file and fills the tables through the fixture's insert helpers, or skips the query and
 * passes entries straight to the step under test. Results are reduced to name, quantity and
 * condiments before comparison, so category and colours are checked separately where they matter.
 * Order is part of every such comparison.
 */
#include "TempDirTest.h"

#include "orderdb/BackupDB.h"

#include <sqlite3.h>

namespace {

// The compared part of a summary entry. Condiments default to none, so {"Fries", 4} is a complete
// expectation.
struct Line {
    QString name;
    int quantity;
    QStringList condiments = {};
};

class SummaryTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
    }

    void addItem(const QString& orderId, const QString& name, int quantity, int marked = 0,
                 const QStringList& condiments = {}, int station = 1, int user = 0, int attr = 0)
    {
        // A fresh ID per row keeps equal names apart and ties the condiments below to exactly this
        // item.
        const QString itemId = QStringLiteral("I%1").arg(++m_items);
        db.ExecuteSql(QStringLiteral("insert into items(station, user, orderid, itemid, qty, category, name, attr, "
                                     "marked) values(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {station, user, orderId, itemId, quantity, QStringLiteral("Grill"), name, attr, marked});
        for (const QString& condiment : condiments)
            db.ExecuteSql(QStringLiteral("insert into condiments(station, user, orderid, itemid, name) "
                                         "values(?, ?, ?, ?, ?)"),
                          {station, user, orderId, itemId, condiment});
    }

    // Registers an item name in a category, with the summary names that replace it and the
    // quantity of each per item sold. An empty list gives a filter row that has a category but no
    // replacement.
    void addFilterItem(const QString& name, const QString& category, const QList<std::pair<QString, double>>& sumNames)
    {
        db.ExecuteSql(QStringLiteral("insert into f_items(name, category) values(?, ?)"), {name, category});
        // The new row's key is read back by name and category, so use each pair only once in a
        // test.
        const int id = db.Scalar(QStringLiteral("select sid from f_items where name=? and category=?"), {name, category});
        for (const auto& [sumName, qty] : sumNames)
            db.ExecuteSql(QStringLiteral("insert into f_sumname(itemid, name, qty) values(?, ?, ?)"), {id, sumName, qty});
    }

    static std::vector<Line> lines(const std::vector<CSumItem>& items)
    {
        std::vector<Line> out;
        for (const CSumItem& item : items)
            out.push_back({item.Name, item.Quantity, item.CondimentNames});
        return out;
    }

    // The way back from lines, for tests that need no query. Condiments are not copied, and all
    // entries share one category.
    static std::vector<CSumItem> entries(const std::vector<Line>& from, const QString& category = QString())
    {
        std::vector<CSumItem> out;
        for (const Line& line : from) {
            CSumItem item;
            item.Name = line.name;
            item.Quantity = line.quantity;
            item.Category = category;
            out.push_back(item);
        }
        return out;
    }

    CBackupDB db;

private:
    int m_items = 0;
};

// Condiments are compared in order, so an expectation must list them as the database returns them.
// This operator and PrintTo sit in the namespace of Line so that argument-dependent lookup finds
// them from inside std::vector and GoogleTest.
bool operator==(const Line& a, const Line& b)
{
    return a.name == b.name && a.quantity == b.quantity && a.condiments == b.condiments;
}

void PrintTo(const Line& line, std::ostream* os)
{
    *os << line.name.toStdString() << ' ' << line.quantity << " (" << line.condiments.join(u',').toStdString()
        << ')';
}

// The order IDs most tests ask for; rows of order C are there to be left out.
const QStringList shown = {QStringLiteral("A"), QStringLiteral("B")};

} // namespace

TEST_F(SummaryTest, ByNameSumsTheUnmarkedItemsOfTheShownOrders)
{
    addItem("A", "Burger", 1);
    addItem("B", "Burger", 2);
    // Any nonzero mark excludes a row: Burger stays at 1 + 2 = 3 without this 5, and Soup, whose
    // single row is marked, gets no entry at all.
    addItem("A", "Burger", 5, 0x02);
    addItem("A", "Fries", 4);
    addItem("C", "Burger", 7);                 // order not shown
    addItem("A", "Burger", 9, 0, {}, 2);       // other station
    addItem("A", "Burger", 9, 0, {}, 1, 1);    // other user
    addItem("B", "Soup", 1, 0x04);             // only marked rows
    addFilterItem("Burger", "Grill", {});

    std::vector<CSumItem> result;
    EXPECT_EQ(db.GetSummaryItems(1, 0, shown, result, false, false), 2);
    // Larger totals come first, so Fries with 4 precede Burger with 3.
    EXPECT_EQ(lines(result), (std::vector<Line>{{"Fries", 4}, {"Burger", 3}}));
    // The category comes from the filter row; Fries have none and stay empty, although every item
    // row itself says Grill.
    EXPECT_EQ(result[1].Category, QStringLiteral("Grill"));
    EXPECT_EQ(result[0].Category, QString()) << "no filter row";
    EXPECT_EQ(result[1].Background, 0);
}

TEST_F(SummaryTest, SplitGroupsEqualCondimentSetsWhateverTheirOrder)
{
    addItem("A", "Burger", 1, 0, {"Onion", "Cheese"});
    addItem("B", "Burger", 2, 0, {"Cheese", "Onion"});
    addItem("B", "Burger", 1);
    addItem("A", "Burger", 6, 0, {"Cheese"});
    addItem("A", "Burger", 5, 0x02, {"Cheese", "Onion"});
    addItem("A", "Salad", 0);   // sums to 0: left out
    addItem("A", "Fries", 4);
    addItem("B", "Fries", -1);  // a void row takes its quantity away
    addItem("C", "Tea", 2);     // order not shown

    std::vector<CSumItem> result;
    EXPECT_EQ(db.GetSummaryItems(1, 0, shown, result, true, false), 4);
    // Onion with Cheese and Cheese with Onion form one group of 1 + 2 = 3, the marked 5 staying
    // out. Fries come to 4 - 1 = 3, and the plain Burger is a group of its own.
    EXPECT_EQ(lines(result), (std::vector<Line>{{"Burger", 6, {"Cheese"}},
                                                {"Burger", 3, {"Cheese", "Onion"}},
                                                {"Fries", 3},
                                                {"Burger", 1}}));
}

TEST_F(SummaryTest, SummaryNamesAbsorbEarlierEntriesAndStayApartFromLaterOnes)
{
    // One Combo stands for 1 Burger and 2 Fries, so 2 Combos give 2 and 4. If an entry of 1 Fries
    // stands before them, it grows to 1 + 4 = 5 and keeps its place; if it stands after them, it
    // remains a separate line. For Kids, 3 times 0.5 is not used: Toy gets the full 3.
    addFilterItem("Combo", "Meals", {{"Burger", 1}, {"Fries", 2}});
    addFilterItem("Kids", "Meals", {{"Toy", 0.5}});
    const struct {
        const char* label;
        std::vector<Line> before;
        std::vector<Line> after;
    } cases[] = {
        {"replaced", {{"Combo", 2}}, {{"Burger", 2}, {"Fries", 4}}},
        {"earlier entry absorbs", {{"Fries", 1}, {"Combo", 2}}, {{"Fries", 5}, {"Burger", 2}}},
        {"later entry stays apart", {{"Combo", 2}, {"Fries", 1}}, {{"Burger", 2}, {"Fries", 4}, {"Fries", 1}}},
        {"fraction takes the own quantity", {{"Kids", 3}}, {{"Toy", 3}}},
        {"two combos merge", {{"Combo", 1}, {"Combo", 2}}, {{"Burger", 3}, {"Fries", 6}}},
    };
    for (const auto& c : cases) {
        // The entries carry the same category as the filter rows above.
        std::vector<CSumItem> result = entries(c.before, QStringLiteral("Meals"));
        EXPECT_TRUE(db.ApplySumNames(result));
        EXPECT_EQ(lines(result), c.after) << c.label;
    }
}

TEST_F(SummaryTest, SummaryNamesThroughTheQueryCarryColours)
{
    db.ExecuteSql(QStringLiteral("insert into f_category(name, bg, fg) values('Meals', 7, 9)"));
    addFilterItem("Combo", "Meals", {{"Burger", 1}});
    addFilterItem("Shake", "Meals", {});
    addItem("A", "Combo", 2);
    // The colour word holds the background in its high byte and the foreground in its low byte:
    // 0x0304 gives 3 and 4. Combo has 0 here and falls back to its category's 7 and 9.
    addItem("B", "Shake", 1, 0, {}, 1, 0, 0x0304);

    std::vector<CSumItem> result;
    EXPECT_EQ(db.GetSummaryItems(1, 0, shown, result, false, true), 2);
    // Burger has no filter row; it inherits the colours of the Combo it replaced. Shake has no
    // summary names and stays itself.
    ASSERT_EQ(lines(result), (std::vector<Line>{{"Burger", 2}, {"Shake", 1}}));
    EXPECT_EQ(std::pair(result[0].Background, result[0].Foreground), std::pair(7, 9)) << "category colours";
    EXPECT_EQ(std::pair(result[1].Background, result[1].Foreground), std::pair(3, 4)) << "the item's own word";

    // Start values that no expected colour equals, so an untouched output would be noticed.
    int bg = -1;
    int fg = -1;
    EXPECT_TRUE(db.GetItemColors(QStringLiteral("Combo"), bg, fg));
    EXPECT_EQ(std::pair(bg, fg), std::pair(7, 9));
    db.ExecuteSql(QStringLiteral("delete from items where name='Combo'"));
    EXPECT_TRUE(db.GetItemColors(QStringLiteral("Combo"), bg, fg)) << "a row gone meanwhile is no failure";
    EXPECT_FALSE(db.GetItemColors(QStringLiteral("Unknown"), bg, fg));
}

TEST_F(SummaryTest, SortTable)
{
    // Sorting by name is case-sensitive, with capitals ahead of small letters. Sorting by quantity
    // keeps ties in input order both ways: banana stays before apple and Apple before Banana, so
    // descending is not simply ascending reversed.
    const std::vector<Line> mixed = {{"banana", 2}, {"Apple", 5}, {"apple", 2}, {"Banana", 5}};
    const struct {
        bool byQuantity;
        bool descending;
        std::vector<Line> expected;
    } cases[] = {
        {false, false, {{"Apple", 5}, {"Banana", 5}, {"apple", 2}, {"banana", 2}}},
        {false, true, {{"banana", 2}, {"apple", 2}, {"Banana", 5}, {"Apple", 5}}},
        {true, true, {{"Apple", 5}, {"Banana", 5}, {"banana", 2}, {"apple", 2}}},
        {true, false, {{"banana", 2}, {"apple", 2}, {"Apple", 5}, {"Banana", 5}}},
    };
    for (const auto& c : cases) {
        std::vector<CSumItem> items = entries(mixed);
        CBackupDB::SortSumItems(items, c.byQuantity, c.descending);
        EXPECT_EQ(lines(items), c.expected) << "by quantity " << c.byQuantity << " descending " << c.descending;
    }

    // Sorting by quantity through the database also filters: 0 and -1 are dropped, and b stays
    // ahead of e at 2 each. In the ascending run below, the entry with 99999 is dropped as well.
    std::vector<CSumItem> picked = entries({{"a", 0}, {"b", 2}, {"c", -1}, {"d", 5}, {"e", 2}});
    EXPECT_TRUE(db.SortSumItemsByQty(picked, true));
    EXPECT_EQ(lines(picked), (std::vector<Line>{{"d", 5}, {"b", 2}, {"e", 2}}));
    picked = entries({{"a", 3}, {"b", 1}, {"c", 99999}});
    EXPECT_TRUE(db.SortSumItemsByQty(picked, false));
    EXPECT_EQ(lines(picked), (std::vector<Line>{{"b", 1}, {"a", 3}}));
}

TEST_F(SummaryTest, EmptyIdListRunsNoQuery)
{
    addItem("A", "Burger", 1);
    int statements = 0;
    // Counts each statement as it starts to run. It is installed after the insert above, so that
    // one isn't counted. The callback is a plain C function pointer, hence the lambda captures
    // nothing and gets the counter through the context argument.
    sqlite3_trace_v2(
        db.Database().Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* count, void*, void*) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &statements);

    std::vector<CSumItem> result;
    QStringList names;
    std::vector<CBackupDB::SummaryRow> rows;
    EXPECT_EQ(db.GetSummaryItems(1, 0, {}, result, false, true), 0);
    EXPECT_EQ(db.GetSummaryItems(1, 0, {}, result, true, true), 0);
    EXPECT_EQ(db.GetItemNamesOfOrders(1, 0, {}, names), 0);
    EXPECT_FALSE(db.QueryUnmarkedItems(rows, 1, 0, {}, QStringLiteral("Burger")));
    EXPECT_EQ(statements, 0);
    EXPECT_TRUE(result.empty());

    // Counter-check: without a query that is seen, the zero above would prove nothing.
    EXPECT_EQ(db.GetSummaryItems(1, 0, {"A"}, result, false, false), 1);
    EXPECT_GT(statements, 0) << "the trace sees queries";
    // The trace holds the address of a local variable, so it is removed before that goes out of
    // scope; the database outlives this function.
    sqlite3_trace_v2(db.Database().Handle(), 0, nullptr, nullptr);
}

TEST_F(SummaryTest, FiveThousandOrderIds)
{
    QStringList ids;
    // One transaction for all the inserts; otherwise SQLite would commit each of them separately.
    ASSERT_TRUE(db.BeginTransaction());
    for (int i = 0; i < 5000; ++i) {
        const QString id = QStringLiteral("O%1").arg(i);
        ids << id;
        // Orders 999, 1999 up to 4999 get Cheese, which makes 5. Fries go to orders 0, 700 up to
        // 4900, which makes 8 orders with 2 each, or 16.
        addItem(id, "Burger", 1, 0, i % 1000 == 999 ? QStringList{"Cheese"} : QStringList{});
        if (i % 700 == 0)
            addItem(id, "Fries", 2);
    }
    ASSERT_TRUE(db.CommitTransaction());
    addItem("Other", "Burger", 1);
    ids << QStringLiteral("O0"); // a repeated ID counts once

    std::vector<CSumItem> byName;
    EXPECT_EQ(db.GetSummaryItems(1, 0, ids, byName, false, false), 2);
    // Counting the repeated O0 twice would give 5001 and 18, and the unlisted order would add
    // another Burger.
    EXPECT_EQ(lines(byName), (std::vector<Line>{{"Burger", 5000}, {"Fries", 16}}));

    std::vector<CSumItem> split;
    EXPECT_EQ(db.GetSummaryItems(1, 0, ids, split, true, false), 3);
    // The 5 Burgers with Cheese split off from the 5000, leaving 4995.
    EXPECT_EQ(lines(split), (std::vector<Line>{{"Burger", 4995}, {"Fries", 16}, {"Burger", 5, {"Cheese"}}}));
}
