/*
 * Turns a filter grid into one whose data rows offer station and screen lists and a tick cell.
 * Setup must run before filling, and the name column is filled before the others, because only its
 * fill calls SetupRows; the fills of other columns write into the rows it left. Row 0 is the
 * header, so data starts at row 1.
 */
#include "settingslib/CategoryGrid.h"

#include "common/TextIds.h"
#include "settingslib/GridCellCombo.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

const int rowExtraHeight = 5;
const int nameWidth = 200;

} // namespace

void CCategoryGrid::Setup()
{
    CFilterGrid::Setup();
    QTableWidget* grid = GetGrid();
    SetColumns({{kTextColumnCategoryName, nullptr, 10},
                {kTextColumnPrimaryStation, nullptr, 50},
                {kTextColumnSlaveStation, nullptr, 50},
                {kTextColumnScreen, nullptr, 50},
                {kTextColumnPrintable, nullptr, 50},
                {50211, nullptr, 50}});
    grid->setColumnWidth(NameColumn, nameWidth);
    // One delegate, owned by the grid, serves the three list columns; the view does not take
    // ownership of it.
    auto* combos = new CGridCellCombo(grid);
    for (const int column : {PrimaryColumn, SecondaryColumn, ScreenColumn})
        grid->setItemDelegateForColumn(column, combos);
    SortOnHeaderClick();
    grid->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize() + rowExtraHeight);
    StretchColumns();
}

bool CCategoryGrid::FillColumnWithColors(int column, const QStringList& texts, const QList<QColor>& textColours,
                                         const QList<QColor>& backColours, int firstRow)
{
    // firstRow counts the rows above the data: 3 names from row 1 give 4 rows, of which 1 to 3 are
    // set up.
    if (column == NameColumn)
        SetupRows(int(firstRow + texts.size()));
    return CFilterGrid::FillColumnWithColors(column, texts, textColours, backColours, firstRow);
}

bool CCategoryGrid::FillColumn(int column, const QStringList& texts, int firstRow)
{
    if (column == NameColumn)
        SetupRows(int(firstRow + texts.size()));
    return CFilterGrid::FillColumn(column, texts, firstRow);
}

void CCategoryGrid::SetupRows(int rowCount)
{
    // Refilled rows start afresh: no text, tick or colour of the old ones.
    SetRowCount(1);
    // Going straight from 4 to 4 rows would change nothing, so the old cells have to go first.
    SetRowCount(rowCount);
    for (int row = 1; row < rowCount; ++row) {
        SetStationChoices(row, PrimaryColumn);
        SetStationChoices(row, SecondaryColumn);
        SetScreenChoices(row, ScreenColumn);
        MakeCheckCell(row, PrintableColumn);
    }
    MakeFixedColumn(NameColumn);
}

void CCategoryGrid::SetStationChoices(int row, int column)
{
    MakeComboCell(row, column, StationChoices());
}

void CCategoryGrid::SetScreenChoices(int row, int column)
{
    MakeComboCell(row, column, ScreenChoices());
}
