#pragma once

#include "settingslib/CategoryGrid.h"
#include "settingslib/GridCellButton.h"

// The items of the category the item filter dialog selected: name (fixed),
// primary and secondary stations, screen, build cards (a button cell, as
// wide as its names need), preparation time, printable.
class CItemsGrid : public CFilterGrid {
public:
    enum ColumnIndex {
        NameColumn, PrimaryColumn, SecondaryColumn, ScreenColumn, CardsColumn, PrepTimeColumn, PrintableColumn
    };
    // As the button cell's, with rows counted as the dialogs count them.
    using Callback = CGridCellButton::Callback;

    // Set before Setup; the build-card cells run it.
    void SetCallback(Callback callback, void* userData);
    void AttachCallback(int row, int column);

    void Setup() override;
    bool IsItemsGrid() const override { return true; }
    bool FillColumn(int column, const QStringList& texts, int firstRow) override;
    // Preparation times (hundredths of a minute) as "%.2f" minutes; whole
    // numbers in any other column. From row 1.
    bool FillNumberColumn(int column, const QList<int>& numbers);
    void SetupRows(int rowCount);

    void SetCategory(const QString& category) { m_category = category; }
    QString GetCategory() const { return m_category; }

private:
    Callback m_callback;
    void* m_userData = nullptr;
    CGridCellButton* m_cards = nullptr;
    QString m_category;
};
