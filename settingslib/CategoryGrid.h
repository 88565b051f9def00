#pragma once

#include "settingslib/FilterGrid.h"

// The categories of the item filter dialog: name (fixed), primary and
// secondary stations, screen, printable, delay. Filling column 0 builds the
// rows, so it comes first.
class CCategoryGrid : public CFilterGrid {
public:
    enum ColumnIndex { NameColumn, PrimaryColumn, SecondaryColumn, ScreenColumn, PrintableColumn, DelayColumn };

    void Setup() override;
    bool IsCategoryGrid() const override { return true; }
    bool FillColumnWithColors(int column, const QStringList& texts, const QList<QColor>& textColours,
                              const QList<QColor>& backColours, int firstRow) override;
    bool FillColumn(int column, const QStringList& texts, int firstRow) override;
    // The row count (header included); every data row gets its cell kinds.
    void SetupRows(int rowCount);

    void SetStationChoices(int row, int column);
    void SetScreenChoices(int row, int column);
};
