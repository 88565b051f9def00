/*
 * Puts each filter grid on a plain QTableWidget and checks its headings, cell kinds, texts, ticks
 * and colours. The test owns the table, hands it over with SetGrid and calls Setup before filling
 * anything. Grid rows count the heading as row 0, so grid row 1 is table row 0, and direct looks
 * into the table have to subtract one. Filling column 0 creates the rows; the other columns are
 * then filled into them.
 */
#include "settingslib/CategoryGrid.h"
#include "settingslib/FilterViewGrid.h"
#include "settingslib/GridCellCombo.h"
#include "settingslib/ItemsGrid.h"
#include "settingslib/SumNameGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Needs a heading item in every column, since horizontalHeaderItem returns null where none was
// set.
QStringList headersOf(const QTableWidget& table)
{
    QStringList headers;
    for (int i = 0; i < table.columnCount(); ++i)
        headers << table.horizontalHeaderItem(i)->text();
    return headers;
}

// Takes a grid row, so row 1 reads table row 0. The cell must exist, because the item is
// dereferenced unchecked.
QStringList choicesOf(const QTableWidget& table, int row, int column)
{
    return CGridCellCombo::GetChoices(*table.item(row - 1, column));
}

// Tests whether the cell can be ticked, not whether it is ticked.
bool isCheckCell(const QTableWidget& table, int row, int column)
{
    return table.item(row - 1, column)->flags().testFlag(Qt::ItemIsUserCheckable);
}

} // namespace

// Each grid's headings stand a whole line of their font high once it is
// shown, whichever font it had when its columns were made.
TEST(FilterGridTest, HeadingsReadInFull)
{
    QTableWidget table;
    CCategoryGrid grid;
    grid.SetGrid(&table);
    grid.Setup();
    table.resize(600, 300);
    table.show();
    const QHeaderView* header = table.horizontalHeader();
    EXPECT_GE(header->height(), header->fontMetrics().height() + 4);
}

TEST(FilterGridTest, CategoryRowsComeWithTheirCells)
{
    QTableWidget table;
    CCategoryGrid grid;
    grid.SetGrid(&table);
    grid.Setup();
    EXPECT_EQ(headersOf(table), (QStringList{"Category name", "Primary station", "Slave station", "Screen",
                                             "Printable", "Delay(mins)"}));
    // The heading counts as a row, so an empty grid has one row, not zero.
    EXPECT_EQ(grid.GetRowCount(), 1);

    // Column 0 goes first because it makes the rows that the next two calls fill. The first colour
    // list is for the text, the second for the background, and the last argument is the grid row
    // to start at.
    grid.FillColumnWithColors(0, {"Grill", "Bar", "Cold"}, {Qt::white, QColor(0, 0, 0), QColor(1, 2, 3)},
                              {Qt::white, QColor(255, 0, 0), Qt::white}, 1);
    grid.FillColumn(CCategoryGrid::DelayColumn, {"1.50", "0.00", "2.00"}, 1);
    // Any nonzero number ticks the cell, so the 7 ticks row 3.
    grid.SetChecks(CCategoryGrid::PrintableColumn, {1, 0, 7}, 1);

    ASSERT_EQ(grid.GetRowCount(), 4);
    ASSERT_EQ(table.rowCount(), 3);
    for (int row = 1; row <= 3; ++row) {
        // An empty choice plus the stations "0" to "199" makes 201 entries.
        EXPECT_EQ(choicesOf(table, row, CCategoryGrid::PrimaryColumn).size(), 201);
        EXPECT_EQ(choicesOf(table, row, CCategoryGrid::SecondaryColumn).size(), 201);
        EXPECT_EQ(choicesOf(table, row, CCategoryGrid::ScreenColumn), (QStringList{"", "Screen 1", "Screen 2"}));
        EXPECT_TRUE(isCheckCell(table, row, CCategoryGrid::PrintableColumn));
        EXPECT_FALSE(table.item(row - 1, 0)->flags().testFlag(Qt::ItemIsEditable));
    }
    EXPECT_EQ(choicesOf(table, 1, 1).mid(0, 3), (QStringList{"", "0", "1"}));
    EXPECT_EQ(choicesOf(table, 1, 1).last(), "199");
    EXPECT_EQ(grid.GetText(2, 0), "Bar");
    EXPECT_EQ(grid.GetText(1, CCategoryGrid::DelayColumn), "1.50");
    // The last check asks a delay cell, which has no tick box; GetCheck answers false for it.
    EXPECT_EQ((QList<bool>{grid.GetCheck(1, 4), grid.GetCheck(2, 4), grid.GetCheck(3, 4), grid.GetCheck(1, 5)}),
              (QList<bool>{true, false, true, false}));

    // White on white keeps the grid's colours; any other pair is applied.
    EXPECT_EQ(table.item(0, 0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(table.item(1, 0)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(table.item(1, 0)->foreground().color(), QColor(0, 0, 0));
    // Here only the background is white. The text colour is (1, 2, 3), so the pair is applied and
    // the cell gets a real white brush, unlike row 1.
    EXPECT_EQ(table.item(2, 0)->background().color(), QColor(Qt::white));

    // Refilling column 0 starts every row afresh.
    grid.FillColumn(0, {"Only"}, 1);
    EXPECT_EQ(grid.GetRowCount(), 2);
    // Row 1 held "1.50" and a tick before; neither is carried over to the new row.
    EXPECT_EQ(grid.GetText(1, CCategoryGrid::DelayColumn), "");
    EXPECT_FALSE(grid.GetCheck(1, CCategoryGrid::PrintableColumn));
    grid.Clear();
    EXPECT_EQ(grid.GetRowCount(), 1);
}

TEST(FilterGridTest, FocusedNameIsColumnZeroOfTheFocusRow)
{
    QTableWidget table;
    CSumNameGrid grid;
    grid.SetGrid(&table);
    grid.Setup();
    EXPECT_EQ(headersOf(table), (QStringList{"Name", "Qty"}));
    grid.FillColumn(0, {"Patty", "Bun"}, 1);
    EXPECT_EQ(grid.GetFocusedName(), "");
    // setCurrentCell counts table rows, so this is the second name. The focus is on the Qty
    // column, yet the name still comes from column 0.
    table.setCurrentCell(1, 1);
    EXPECT_EQ(grid.GetFocusedName(), "Bun");
    // Row and column -1 take the focus away, and with no focus row the name is empty.
    table.setCurrentCell(-1, -1);
    EXPECT_EQ(grid.GetFocusedName(), "");
    EXPECT_TRUE(grid.IsFromGrid(&table));
    EXPECT_FALSE(grid.IsFromGrid(nullptr));
    EXPECT_FALSE(grid.IsItemsGrid() || grid.IsCategoryGrid());
}

TEST(FilterGridTest, ItemRowsShowTimesAndCarryTheCardCallback)
{
    QTableWidget table;
    CItemsGrid grid;
    grid.SetGrid(&table);
    int rowSeen = -1;
    // The callback is given before Setup, and the delegate found on the cards column afterwards
    // carries it. The lambda holds rowSeen by reference, so it must not outlive this test.
    grid.SetCallback(
        [&](void*, QAbstractItemView*, int row, int, const QString&) {
            rowSeen = row;
            return QStringLiteral("a.bmp");
        },
        nullptr);
    grid.Setup();
    EXPECT_EQ(headersOf(table), (QStringList{"Item name", "Primary station", "Slave station", "Screen",
                                             "Build card", "Preparation time(Mins)", "Printable"}));
    EXPECT_TRUE(grid.IsItemsGrid());

    grid.FillColumn(0, {"Burger", "Fries"}, 1);
    // Times are given in hundredths, so 250 shows as "2.50" and 0 as "0.00". The cards column
    // takes its numbers as they are.
    grid.FillNumberColumn(CItemsGrid::PrepTimeColumn, {250, 0});
    grid.FillNumberColumn(CItemsGrid::CardsColumn, {3, 4});
    EXPECT_EQ(grid.GetText(1, CItemsGrid::PrepTimeColumn), "2.50");
    EXPECT_EQ(grid.GetText(2, CItemsGrid::PrepTimeColumn), "0.00");
    EXPECT_EQ(grid.GetText(2, CItemsGrid::CardsColumn), "4");
    EXPECT_TRUE(isCheckCell(table, 2, CItemsGrid::PrintableColumn));
    EXPECT_EQ(choicesOf(table, 2, CItemsGrid::ScreenColumn).size(), 3);

    auto* cards = qobject_cast<CGridCellButton*>(table.itemDelegateForColumn(CItemsGrid::CardsColumn));
    ASSERT_NE(cards, nullptr);
    // Starting an edit is what runs the callback. Model row 1 is reported as grid row 2, heading
    // included, and the returned text goes into the cell.
    cards->createEditor(table.viewport(), QStyleOptionViewItem(), table.model()->index(1, CItemsGrid::CardsColumn));
    EXPECT_EQ(rowSeen, 2);
    EXPECT_EQ(grid.GetText(2, CItemsGrid::CardsColumn), "a.bmp");
}

// A build card's name shows whole beside its button: its column grows for
// the names, the others give their room beyond their headings, and the grid
// still fits its control.
TEST(FilterGridTest, BuildCardColumnGrowsForItsNamesWithinTheGrid)
{
    QTableWidget table;
    table.resize(760, 300);
    table.show();
    CItemsGrid grid;
    grid.SetGrid(&table);
    grid.Setup();
    table.horizontalHeader()->setStretchLastSection(true);
    const QString longest = QStringLiteral("cheeseburger.bmp");
    grid.FillColumn(CItemsGrid::NameColumn, {"Cheeseburger", "Steak"}, 1);
    grid.FillColumn(CItemsGrid::CardsColumn, {longest, "steak.bmp"}, 1);
    // Runs pending events so that the widths below are read after any delayed layout.
    QApplication::processEvents();

    const QFontMetrics metrics = table.fontMetrics();
    // The column needs room for the longest name and, beside it, about a row height for the
    // button.
    EXPECT_GE(table.columnWidth(CItemsGrid::CardsColumn), metrics.horizontalAdvance(longest) + table.rowHeight(0));
    int total = 0;
    for (int column = 0; column < table.columnCount(); ++column) {
        SCOPED_TRACE(column);
        total += table.columnWidth(column);
        EXPECT_GE(table.columnWidth(column),
                  table.horizontalHeader()->fontMetrics().horizontalAdvance(table.horizontalHeaderItem(column)->text()));
    }
    // The columns together stay within the viewport, so growing the card column must not push the
    // grid into sideways scrolling.
    EXPECT_LE(total, table.viewport()->width());
}

TEST(FilterGridTest, ViewGridListsCategoriesWithTheirItemsReadOnly)
{
    QTableWidget table;
    CFilterViewGrid grid;
    grid.SetGrid(&table);
    grid.Setup();
    EXPECT_EQ(headersOf(table).last(), "User");
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);

    // The background colour comes first here, the reverse of FillColumnWithColors, where the text
    // colours lead.
    grid.AddCategoryRow(QStringLiteral("Grill"), QColor(255, 0, 0), QColor(0, 0, 0), QStringLiteral("1; 2"),
                        QStringLiteral("3"));
    // The lists run in parallel, one entry per item, and the rows go below the category added
    // last. An item's name stands in column 1, leaving column 0 to the categories.
    grid.AddItemRows({"Burger", "Fries"}, {"1", ""}, {"", "4"}, {"a.bmp", ""}, {250, 0}, {"Screen 1", ""});
    grid.AddCategoryRow(QStringLiteral("Bar"), Qt::white, Qt::white, QString(), QString());

    // The heading, Grill, its two items and Bar make five rows.
    ASSERT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetText(1, 0), "Grill");
    EXPECT_EQ(grid.GetText(1, 2), "1; 2");
    EXPECT_EQ(grid.GetText(2, 1), "Burger");
    EXPECT_EQ(grid.GetText(2, 4), "a.bmp");
    EXPECT_EQ(grid.GetText(2, 5), "2.50");
    EXPECT_EQ(grid.GetText(2, 6), "Screen 1");
    EXPECT_EQ(grid.GetText(3, 3), "4");
    EXPECT_EQ(grid.GetText(3, 5), "0.00");
    EXPECT_EQ(grid.GetText(4, 0), "Bar");
    EXPECT_EQ(table.item(0, 0)->background().color(), QColor(255, 0, 0));
    // Bar was added white on white, so its cell keeps the grid's own colours.
    EXPECT_EQ(table.item(3, 0)->background().style(), Qt::NoBrush);
}
