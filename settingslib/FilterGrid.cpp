/*
 * Fills, reads, sizes and sorts one table widget in the dialogs' row numbering, so dialog row 1 is
 * row 0 of the widget. A few low-level methods make that shift, and the fill methods build on
 * them. The widget has to be set before Setup empties it; SetColumns then gives it headings and
 * widths, and filling a column fits the row count and creates missing cells. Stretching and
 * widening measure the widths and texts of that moment, so they belong after the steps that set
 * them.
 */
#include "settingslib/FilterGrid.h"

#include "orderdb/ScreenNames.h"
#include "settingslib/GridCellCombo.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

namespace {

const int highestStation = 199;
const int headerExtraHeight = 9;

bool isWhite(const QColor& colour)
{
    // rgb() leaves the alpha out, so a translucent white counts as white too.
    return colour.rgb() == qRgb(255, 255, 255);
}

} // namespace

CFilterGrid::~CFilterGrid() = default;

bool CFilterGrid::FillColumnWithColors(int column, const QStringList& texts, const QList<QColor>& textColours,
                                       const QList<QColor>& backColours, int firstRow)
{
    // The count becomes exactly firstRow plus the texts, which also cuts rows below them: 3 texts
    // from row 1 give a count of 4, header included. Columns filled one after another therefore
    // need lists of equal length.
    if (firstRow + texts.size() != GetRowCount())
        SetRowCount(int(firstRow + texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        QTableWidgetItem* cell = Cell(firstRow + i, column);
        // Colour lists may be shorter than the texts; a missing entry reads as white.
        const QColor back = backColours.value(i, Qt::white);
        const QColor text = textColours.value(i, Qt::white);
        // White on white would be unreadable, so that pair serves as the mark for "no colours".
        // White on a coloured ground, or black on white, is set as given.
        if (!(isWhite(back) && text == back)) {
            cell->setBackground(back);
            cell->setForeground(text);
        }
        cell->setText(texts.at(i));
    }
    return true;
}

bool CFilterGrid::FillColumn(int column, const QStringList& texts, int firstRow)
{
    if (firstRow + texts.size() != GetRowCount())
        SetRowCount(int(firstRow + texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        Cell(firstRow + i, column)->setText(texts.at(i));
    return true;
}

void CFilterGrid::Setup()
{
    // Without selection a cell can still be the current one, which GetFocusedName relies on.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

QString CFilterGrid::GetFocusedName() const
{
    // currentRow() is -1 without a current cell, which gives row 0 here and so an empty name.
    const int row = m_grid->currentRow() + 1;
    return row > 0 ? GetText(row, 0) : QString();
}

void CFilterGrid::SetText(int row, int column, const QString& text)
{
    // A row or column outside the grid is ignored; the grid does not grow, so a row must be added
    // before its texts are set.
    if (row >= 1 && row < GetRowCount() && column >= 0 && column < m_grid->columnCount())
        Cell(row, column)->setText(text);
}

QString CFilterGrid::GetText(int row, int column) const
{
    const QTableWidgetItem* cell = row >= 1 ? m_grid->item(row - 1, column) : nullptr;
    return cell ? cell->text() : QString();
}

void CFilterGrid::Clear()
{
    SetRowCount(1);
}

void CFilterGrid::SetChecks(int column, const QList<int>& words, int firstRow)
{
    if (firstRow + words.size() != GetRowCount())
        SetRowCount(int(firstRow + words.size()));
    for (int i = 0; i < words.size(); ++i) {
        // The cell must be checkable first, because GetCheck reports a cell without that flag as
        // not ticked.
        MakeCheckCell(firstRow + i, column);
        Cell(firstRow + i, column)->setCheckState(words.at(i) != 0 ? Qt::Checked : Qt::Unchecked);
    }
}

bool CFilterGrid::GetCheck(int row, int column) const
{
    const QTableWidgetItem* cell = row >= 1 ? m_grid->item(row - 1, column) : nullptr;
    return cell && (cell->flags() & Qt::ItemIsUserCheckable) && cell->checkState() == Qt::Checked;
}

bool CFilterGrid::IsFromGrid(const QObject* sender) const
{
    return sender && sender == m_grid;
}

int CFilterGrid::GetRowCount() const
{
    // As the header is counted, an empty grid gives 1, and the result is also the number of the
    // next row to append.
    return m_grid->rowCount() + 1;
}

QStringList CFilterGrid::StationChoices()
{
    // The empty entry comes first, so station n stands at index n + 1, and the list has 201
    // entries.
    QStringList choices{QString()};
    for (int station = 0; station <= highestStation; ++station)
        choices << QString::number(station);
    return choices;
}

QStringList CFilterGrid::ScreenChoices()
{
    return {QString(), ScreenNameText(0), ScreenNameText(1)};
}

void CFilterGrid::SetRowCount(int count)
{
    // Counts 0 and 1 both leave no data rows. Rows cut off lose their items, and new rows start
    // without items until Cell makes them.
    m_grid->setRowCount(qMax(0, count - 1));
}

QTableWidgetItem* CFilterGrid::Cell(int row, int column)
{
    QTableWidgetItem* cell = m_grid->item(row - 1, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        // The table widget owns the item from here on.
        m_grid->setItem(row - 1, column, cell);
    }
    return cell;
}

void CFilterGrid::SetColumns(const QList<Column>& columns)
{
    m_grid->setColumnCount(int(columns.size()));
    QStringList headers;
    for (const Column& column : columns) {
        headers << (column.textId ? CLanguageManager::GetInstance().FormatOrBuiltIn(column.textId, {})
                                  : QString::fromUtf8(column.fixedText));
    }
    // The labels go in before the widths are set, since HeadingWidth reads them back from the
    // header items.
    m_grid->setHorizontalHeaderLabels(headers);
    // Sized from the headings themselves: before any column exists the
    // header's size hint has no text to measure.
    QHeaderView* header = m_grid->horizontalHeader();
    header->setMinimumHeight(header->sizeHint().height() + headerExtraHeight);
    // A column is never narrower than its heading.
    for (int i = 0; i < columns.size(); ++i) {
        // With a width of 40 and a heading that needs 65, the column gets 65.
        const int width = columns.at(i).width > 0 ? columns.at(i).width : header->defaultSectionSize();
        m_grid->setColumnWidth(i, qMax(width, HeadingWidth(i)));
    }
}

int CFilterGrid::HeadingWidth(int column) const
{
    const QHeaderView* header = m_grid->horizontalHeader();
    const QTableWidgetItem* heading = m_grid->horizontalHeaderItem(column);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int width = 0;
    // A heading may have several lines; the widest one counts, with the margin on both sides.
    // Without a heading the two margins remain.
    for (const QString& line : (heading ? heading->text() : QString()).split('\n'))
        width = qMax(width, header->fontMetrics().horizontalAdvance(line) + 2 * margin);
    return width;
}

int CFilterGrid::TextsWidth(int column) const
{
    // QTableView keeps its own override of the view's public call protected.
    return static_cast<const QAbstractItemView*>(m_grid)->sizeHintForColumn(column);
}

void CFilterGrid::StretchColumns()
{
    int total = 0;
    QList<int> shown;
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        total += m_grid->columnWidth(i);
        // A column of width 0 is hidden and must stay so, hence it gets no share.
        if (m_grid->columnWidth(i) > 0)
            shown << i;
    }
    const int spare = m_grid->viewport()->width() - total;
    if (spare <= 0 || shown.isEmpty())
        return;
    // The division drops the remainder: 100 spare pixels over 7 columns add 14 to each and leave 2
    // unused.
    for (const int i : shown)
        m_grid->setColumnWidth(i, m_grid->columnWidth(i) + spare / int(shown.size()));
}

void CFilterGrid::WidenToTexts(int column)
{
    // Measures the texts now in the column, so it has to be filled before this call.
    const int needed = TextsWidth(column);
    const int extra = needed - m_grid->columnWidth(column);
    if (extra <= 0)
        return;
    // The other columns give what they have beyond their headings and texts,
    // each in its share, so the grid stays within its control where it can;
    // a last column that fills the rest follows by itself.
    const int filling = m_grid->horizontalHeader()->stretchLastSection() ? m_grid->columnCount() - 1 : -1;
    QList<int> spare(m_grid->columnCount(), 0);
    int allSpare = 0;
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        // The widened column and the filling one keep a spare of 0 and are passed over when the
        // room is taken.
        if (i != column && i != filling)
            spare[i] = qMax(0, m_grid->columnWidth(i) - qMax(HeadingWidth(i), TextsWidth(i)));
        allSpare += spare.at(i);
    }
    // Shares rounded up, so that together they give at least what is asked.
    const int given = qMin(extra, allSpare);
    // With extra 10 and three spares of 10, each column gives (10 * 10 + 29) / 30 = 4, together
    // 12. No share exceeds its column's spare, because given is at most allSpare. If allSpare is
    // 0, no column passes the test and nothing is divided by it.
    for (int i = 0; i < m_grid->columnCount(); ++i)
        if (spare.at(i) > 0)
            m_grid->setColumnWidth(i, m_grid->columnWidth(i) - (spare.at(i) * given + allSpare - 1) / allSpare);
    m_grid->setColumnWidth(column, needed);
}

void CFilterGrid::SortOnHeaderClick()
{
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionsClickable(true);
    // The lambda holds the widget and not this object, and the widget is also the connection's
    // context, so sorting works for as long as the widget lives.
    QObject::connect(header, &QHeaderView::sectionClicked, m_grid, [grid = m_grid](int column) {
        const QHeaderView* header = grid->horizontalHeader();
        // The header's sort indicator is the record of the last sort: a click on another column
        // sorts ascending, and a further click on the same column turns the order round.
        const bool ascending = header->sortIndicatorSection() != column
            || header->sortIndicatorOrder() == Qt::DescendingOrder;
        grid->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        grid->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
}

void CFilterGrid::MakeComboCell(int row, int column, const QStringList& choices)
{
    // The choices are stored in the cell itself, where CGridCellCombo reads them when it opens its
    // editor.
    CGridCellCombo::SetChoices(*Cell(row, column), choices);
}

void CFilterGrid::MakeCheckCell(int row, int column)
{
    QTableWidgetItem* cell = Cell(row, column);
    // Leaving out the editable flag keeps a text editor from opening over the check box.
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // A cell without a check state shows no box, so it gets one; an existing tick is kept.
    if (cell->data(Qt::CheckStateRole).isNull())
        cell->setCheckState(Qt::Unchecked);
}

void CFilterGrid::MakeFixedColumn(int column)
{
    // Covers the rows present now. Cells created later have the default flags, so the column is
    // fixed after filling.
    for (int row = 1; row < GetRowCount(); ++row)
        Cell(row, column)->setFlags(Qt::ItemIsEnabled);
}
