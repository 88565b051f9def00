/*
 * Builds a seven-column list by appending rows at the end of the grid. Setup must run first, as it
 * creates the columns that the two Add methods write to by number. A category row is followed by
 * its items because the caller adds them in that order; the grid does not sort or group them.
 */
#include "settingslib/FilterViewGrid.h"

#include "common/TextIds.h"

#include <QTableWidget>

void CFilterViewGrid::Setup()
{
    // The base Setup resets the column count to 0, so it has to come before SetColumns.
    CFilterGrid::Setup();
    QTableWidget* grid = GetGrid();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetColumns({{kTextColumnCategoryName, nullptr, 0},
                {kTextColumnItemName, nullptr, 0},
                {kTextColumnPrimaryStation, nullptr, 0},
                {kTextColumnSlaveStation, nullptr, 0},
                {kTextColumnBuildCard, nullptr, 0},
                {kTextColumnPreparationTime, nullptr, 0},
                {0, "User", 0}});
    // Vertical lines only: the items of a category read as one block.
    grid->setShowGrid(false);
    grid->setStyleSheet(QStringLiteral("QTableView::item { border-right: 1px solid palette(mid); }"));
    StretchColumns();
}

void CFilterViewGrid::AddCategoryRow(const QString& name, const QColor& back, const QColor& text,
                                     const QString& primary, const QString& secondary)
{
    // The row count includes the header and so names the first free row: with 3 data rows it is 4,
    // and the fill then raises the count to 5.
    const int row = GetRowCount();
    FillColumnWithColors(0, {name}, {text}, {back}, row);
    // SetText ignores rows that do not exist, so it follows the fill that adds the row.
    SetText(row, 2, primary);
    SetText(row, 3, secondary);
}

void CFilterViewGrid::AddItemRows(const QStringList& names, const QStringList& primary,
                                  const QStringList& secondary, const QStringList& cards,
                                  const QList<int>& prepTimes, const QStringList& screens)
{
    for (int i = 0; i < names.size(); ++i) {
        const int row = GetRowCount();
        FillColumn(1, {names.at(i)}, row);
        // The names decide the number of rows; a shorter list yields empty texts here, and a
        // preparation time of 0.00.
        SetText(row, 2, primary.value(i));
        SetText(row, 3, secondary.value(i));
        SetText(row, 4, cards.value(i));
        // 125 is shown as 1.25.
        SetText(row, 5, QString::number(prepTimes.value(i) / 100.0, 'f', 2));
        SetText(row, 6, screens.value(i));
    }
}
