/*
 * Shows one category's items in a table whose station, screen and build-card cells are edited
 * through column delegates. SetCallback comes first, then Setup, which creates the delegates, and
 * then the columns are filled. The name column has to be filled before the others, because it sets
 * the number of rows and rebuilds their cells.
 */
#include "settingslib/ItemsGrid.h"

#include "common/TextIds.h"
#include "settingslib/GridCellCombo.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

const int rowExtraHeight = 5;
const int nameWidth = 100;

} // namespace

void CItemsGrid::SetCallback(Callback callback, void* userData)
{
    m_callback = std::move(callback);
    m_userData = userData;
}

void CItemsGrid::AttachCallback(int, int column)
{
    // One delegate serves the column; the row a callback gets counts the
    // header as the dialogs do.
    if (!m_cards || column != CardsColumn || !m_callback)
        return;
    // The callback is copied into the delegate, so a later SetCallback takes effect only when
    // AttachCallback runs again.
    m_cards->SetCallback(
        [callback = m_callback](void* data, QAbstractItemView* grid, int row, int cellColumn, const QString& text) {
            // The view counts data rows from 0 and leaves out the header: its row 0 is reported as
            // row 1.
            return callback(data, grid, row + 1, cellColumn, text);
        },
        m_userData);
}

void CItemsGrid::Setup()
{
    CFilterGrid::Setup();
    QTableWidget* grid = GetGrid();
    SetColumns({{kTextColumnItemName, nullptr, 10},
                {kTextColumnPrimaryStation, nullptr, 50},
                {kTextColumnSlaveStation, nullptr, 50},
                {kTextColumnScreen, nullptr, 50},
                {kTextColumnBuildCard, nullptr, 50},
                {kTextColumnPreparationTime, nullptr, 50},
                {kTextColumnPrintable, nullptr, 50}});
    grid->setColumnWidth(NameColumn, nameWidth);
    // One delegate is shared by the three choice columns. A view does not own its delegates, so
    // the grid is given as the parent.
    auto* combos = new CGridCellCombo(grid);
    for (const int column : {PrimaryColumn, SecondaryColumn, ScreenColumn})
        grid->setItemDelegateForColumn(column, combos);
    m_cards = new CGridCellButton(grid);
    grid->setItemDelegateForColumn(CardsColumn, m_cards);
    SortOnHeaderClick();
    grid->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize() + rowExtraHeight);
    StretchColumns();
}

bool CItemsGrid::FillColumn(int column, const QStringList& texts, int firstRow)
{
    // Three names from row 1 make four rows, with row 0 as the header.
    if (column == NameColumn)
        SetupRows(int(firstRow + texts.size()));
    const bool filled = CFilterGrid::FillColumn(column, texts, firstRow);
    // A build card's name shows whole beside its button.
    if (column == CardsColumn)
        WidenToTexts(CardsColumn);
    return filled;
}

bool CItemsGrid::FillNumberColumn(int column, const QList<int>& numbers)
{
    QStringList texts;
    // A preparation time of 75 shows as "0.75"; in another column 75 stays "75".
    for (const int number : numbers)
        texts << (column == PrepTimeColumn ? QString::number(number / 100.0, 'f', 2) : QString::number(number));
    return FillColumn(column, texts, 1);
}

void CItemsGrid::SetupRows(int rowCount)
{
    // Shrinking to the header first drops the old data rows, so that nothing of the previous
    // category remains in the new cells.
    SetRowCount(1);
    SetRowCount(rowCount);
    for (int row = 1; row < rowCount; ++row) {
        MakeComboCell(row, PrimaryColumn, StationChoices());
        MakeComboCell(row, SecondaryColumn, StationChoices());
        MakeComboCell(row, ScreenColumn, ScreenChoices());
        Cell(row, CardsColumn);
        AttachCallback(row, CardsColumn);
        MakeCheckCell(row, PrintableColumn);
    }
    MakeFixedColumn(NameColumn);
}
