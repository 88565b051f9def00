#pragma once

#include "common/LanguageManager.h"

#include <QColor>
#include <QList>
#include <QStringList>

class QObject;
class QTableWidget;
class QTableWidgetItem;

// Lays out and fills one grid of the item filter editors: a table widget
// that the owning dialog keeps. Rows are counted as the dialogs count them:
// row 0 is the header, data rows start at 1, and a row count includes the
// header.
class CFilterGrid {
public:
    // One column of a grid's layout; a text id 0 takes the fixed text. The
    // column is as wide as width (0: the grid's default), or as its heading
    // where that is wider.
    struct Column {
        LanguageTextId textId;
        const char* fixedText;
        int width;
    };

    CFilterGrid() = default;
    virtual ~CFilterGrid();
    CFilterGrid(const CFilterGrid&) = delete;
    CFilterGrid& operator=(const CFilterGrid&) = delete;

    void SetGrid(QTableWidget* grid) { m_grid = grid; }
    QTableWidget* GetGrid() const { return m_grid; }

    // Texts (with their colours) into a column from firstRow on, the row
    // count made to fit. A cell whose colours are both white keeps the
    // grid's own.
    virtual bool FillColumnWithColors(int column, const QStringList& texts, const QList<QColor>& textColours,
                                      const QList<QColor>& backColours, int firstRow);
    virtual bool FillColumn(int column, const QStringList& texts, int firstRow);
    // Selection off, no rows or columns, rows of fixed height, a taller
    // header; each grid adds its columns.
    virtual void Setup();
    virtual bool IsItemsGrid() const { return false; }
    virtual bool IsCategoryGrid() const { return false; }
    // Column 0 of the focused row; "" when the focus is on the header or
    // nowhere.
    virtual QString GetFocusedName() const;

    void SetText(int row, int column, const QString& text);
    QString GetText(int row, int column) const;
    // Only the header is left.
    void Clear();
    // Check cells from firstRow on, ticked for every word that is not 0.
    void SetChecks(int column, const QList<int>& words, int firstRow);
    // True when the cell exists and is ticked.
    bool GetCheck(int row, int column) const;
    bool IsFromGrid(const QObject* sender) const;
    int GetRowCount() const;

    // The choices of the station cells ("", "0" ... "199") and of the screen
    // cells ("", "Screen 1", "Screen 2").
    static QStringList StationChoices();
    static QStringList ScreenChoices();

protected:
    void SetRowCount(int count);
    // The cell, created when the row has none yet.
    QTableWidgetItem* Cell(int row, int column);
    void SetColumns(const QList<Column>& columns);
    // The width left in the control, shared equally among visible columns.
    void StretchColumns();
    // A column made wide enough for the texts of its rows (never narrower),
    // the others giving up their room beyond their headings and texts.
    void WidenToTexts(int column);
    void SortOnHeaderClick();
    void MakeComboCell(int row, int column, const QStringList& choices);
    void MakeCheckCell(int row, int column);
    void MakeFixedColumn(int column);

private:
    // What a column's heading needs, and what the texts of its rows do.
    int HeadingWidth(int column) const;
    int TextsWidth(int column) const;

    QTableWidget* m_grid = nullptr;
};
