/*
 * Divides a rectangle into panels and keeps their text boxes in one flat list, panel after panel
 * along a row and row after row, each panel's lines first and its marker last. The geometry
 * methods turn rows, columns, list indexes and screen points into one another from the same width
 * and height formulas that placed the cells. Changing the rectangle or the layout makes new, empty
 * cells, while several of the setters for looks just raise a dirty flag for a later draw. Panels
 * reserved for a summary take the end of the list, so the visible cells are its first part.
 */
#include "screen/KDSTable.h"

#include <algorithm>

#include "common/VXSetting.h"
#include "orders/ElementID.h"

CKDSTable::CKDSTable()
{
    ResetPanelNumbers();
}

CKDSTable::~CKDSTable() = default;

// An unchanged rectangle returns early and so keeps the cells with their text; a new one drops
// them all.
void CKDSTable::SetRect(const KDSRect& rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    Rebuild();
    m_gridDirty = 1;
}

// Unlike SetRect, rebuilds even when nothing changed, so texts, tags and panel numbers are lost
// and must be written again. Negative counts become 0, which gives a table without cells.
void CKDSTable::SetLayout(int rows, int columns)
{
    m_rows = qMax(rows, 0);
    m_columns = qMax(columns, 0);
    Rebuild();
}

void CKDSTable::LoadSettings(const CVXSetting& settings, SettingUserIndex user)
{
    if (settings.GetShowPanelNumber(user))
        m_flags |= ShowNumbersFlag;
    else
        m_flags &= ~ShowNumbersFlag;
    SetNumberAttr(settings.GetPanelNumberAttr(user));
    SetShowLines(settings.GetShowTableLine(user));
    m_lineAttr = settings.GetTableLineAttr(user);
    m_defaultPanelAttr = settings.GetDefaultPanelAttr(user);
    // The type goes first: SetCustomChar refuses a character unless the border is already custom.
    SetBorderType(settings.GetTableLineType(user));
    SetCustomChar(char(settings.GetTableLineChar(user)));
    m_defaultScreenAttr = settings.GetDefaultScreenAttr(user);
    // With more than one row this changes row heights and cell indexes, but the existing cells
    // keep their places until the next rebuild.
    m_secondRowDown = settings.GetSecondRowDown(user);
    m_numbersAtBottom = settings.GetUserOptionBool(kOptionBtmPelN, user, false);
    m_showFooter = settings.GetShowOrderFooter(user);
    m_footerAttr = settings.GetOrderFooterAttr(user);
    m_summaryPanels = settings.GetShowSummaryPanel(user) ? settings.GetSummaryPanelCount(user) : 0;
}

void CKDSTable::SetShowNumbers(bool on)
{
    if (on)
        m_flags |= ShowNumbersFlag;
    else
        m_flags &= ~ShowNumbersFlag;
}

void CKDSTable::SetNumberAttr(int attribute)
{
    if (attribute == m_numberAttr)
        return;
    m_numberAttr = attribute;
    m_numbersDirty = 1;
}

void CKDSTable::SetShowLines(bool on)
{
    if (on == IsShowLines())
        return;
    // Reached only when the flag differs from the request, so toggling it gives the requested
    // state.
    m_flags ^= ShowLinesFlag;
    m_gridDirty = 1;
}

void CKDSTable::SetBorderType(int type)
{
    if (type == m_borderType)
        return;
    m_borderType = type;
    m_gridDirty = 1;
}

bool CKDSTable::SetCustomChar(char character)
{
    if (m_borderType != BorderCustom)
        return false;
    if (character != m_customChar) {
        m_customChar = character;
        m_gridDirty = 1;
    }
    return true;
}

void CKDSTable::SetPanelNumber(int panel, int value)
{
    // The range test comes first and guards the index. exchange stores the value and returns the
    // old one in a single step, so the dirty flag is raised only for a real change, and after the
    // number is in place.
    if (panel < 0 || panel >= kMaxPanels || m_panelNumbers[panel].exchange(value) == value)
        return;
    m_numbersDirty = 1;
}

int CKDSTable::GetPanelNumber(int panel) const
{
    return panel >= 0 && panel < kMaxPanels ? m_panelNumbers[panel].load() : kNoNumber;
}

void CKDSTable::ResetPanelNumbers()
{
    for (std::atomic<int>& number : m_panelNumbers)
        number = kNoNumber;
}

void CKDSTable::InvalidateCells()
{
    m_gridDirty = 1;
    for (const auto& cell : m_cells)
        cell->SetDirty(1);
}

// Geometry ------------------------------------------------------------------

int CKDSTable::GetColumnWidth(int column) const
{
    if (column < 0 || column >= m_columns)
        return 0;
    // One column goes to each panel's separating line, and the remainder widens the leftmost
    // panels by one. From 0 to 80 with three columns, 77 are usable, giving widths 26, 26 and 25;
    // the last panel starts at 55 and ends just before the frame at 80.
    const int usable = m_rect.right - m_rect.left - m_columns;
    return qMax(0, usable / m_columns + (column < usable % m_columns ? 1 : 0));
}

int CKDSTable::GetRowHeight(int row) const
{
    if (row < 0 || row >= m_rows)
        return 0;
    // Here the remainder goes to the last row. From 0 to 24 with two rows and the extra line, 21
    // are usable, giving heights 10 and 11.
    const int usable = m_rect.bottom - m_rect.top - m_rows - (HasExtraLine() ? 1 : 0);
    return qMax(0, usable / m_rows + (row == m_rows - 1 ? usable % m_rows : 0));
}

bool CKDSTable::GetCellOrigin(int row, int column, int& x, int& y) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return false;
    x = m_rect.left + 1;
    for (int c = 0; c < column; ++c)
        x += GetColumnWidth(c) + 1;
    // The extra line lies between the first and second row, so it moves each later row down by
    // one. In the example of heights 10 and 11 the second row starts at 13 and ends just before
    // the frame at 24.
    y = m_rect.top + 1 + (row > 0 && HasExtraLine() ? 1 : 0);
    for (int r = 0; r < row; ++r)
        y += GetRowHeight(r) + 1;
    return true;
}

bool CKDSTable::GetCellPos(int row, int column, int line, int& x, int& y) const
{
    if (!GetCellOrigin(row, column, x, y))
        return false;
    y += line;
    return true;
}

// Right and bottom are the first column and row past the text, where the separating lines run. A
// panel outside the table gives an empty rectangle, which contains no point.
KDSRect CKDSTable::GetPanelRect(int row, int column) const
{
    int x = 0, y = 0;
    if (!GetCellOrigin(row, column, x, y))
        return {};
    return {x, y, x + GetColumnWidth(column), y + GetRowHeight(row)};
}

// Each panel takes its height plus one cells, the extra one being its marker. With four columns
// and row heights 10 and 11, row 1, column 2 starts at 11 * 4 + 2 * 12 = 68. Row and column are
// not range-checked.
int CKDSTable::GetFirstCellIndex(int row, int column) const
{
    int index = 0;
    for (int r = 0; r < row; ++r)
        index += (GetRowHeight(r) + 1) * m_columns;
    return index + column * (GetRowHeight(row) + 1);
}

// SetMarkerLayout uses this to recognise a marker that is the first cell of its panel, which means
// the panel has no lines.
bool CKDSTable::IsPanelStart(int index) const
{
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            if (GetFirstCellIndex(r, c) == index)
                return true;
        }
    }
    return false;
}

int CKDSTable::GetRowOfCell(int index) const
{
    if (index < 0)
        return -1;
    int end = 0;
    for (int r = 0; r < m_rows; ++r) {
        end += (GetRowHeight(r) + 1) * m_columns;
        if (index < end)
            return r;
    }
    return -1;
}

int CKDSTable::GetSummaryPanelCount() const
{
    return qBound(0, m_summaryPanels, m_columns);
}

bool CKDSTable::IsSummaryPanel(int row, int column) const
{
    const int count = GetSummaryPanelCount();
    return count > 0 && row >= m_rows - 1 && column >= m_columns - count;
}

// The last row is built last and its right-hand panels end it, so these cells, markers included,
// are the tail of m_cells. Code that walks only up to the visible count relies on that order.
int CKDSTable::GetSummaryCellCount() const
{
    const int count = GetSummaryPanelCount();
    return count > 0 ? count * (GetRowHeight(m_rows - 1) + 1) : 0;
}

int CKDSTable::GetCellCount(bool visibleOnly) const
{
    const int all = int(m_cells.size());
    // With columns but no rows the list is empty while the summary count may be above 0, so the
    // difference is kept from going negative.
    return visibleOnly ? qMax(0, all - GetSummaryCellCount()) : all;
}

KDSRect CKDSTable::GetSummaryRect() const
{
    const int count = GetSummaryPanelCount();
    if (count == 0)
        return {};
    const KDSRect first = GetPanelRect(m_rows - 1, m_columns - count);
    const KDSRect last = GetPanelRect(m_rows - 1, m_columns - 1);
    KDSRect rect{first.left, first.top, last.right, last.bottom};
    // A panel's right and bottom already lie on its lines, so with lines shown they serve as the
    // frame. The left edge moves onto a line only when the summary spans all columns, and the top
    // only when the line above is not shared with the row before. With lines hidden, right and
    // bottom step back onto the last text cells.
    if (IsShowLines()) {
        if (count == m_columns)
            --rect.left;
        if (HasExtraLine() || m_rows == 1)
            --rect.top;
    } else {
        --rect.right;
        --rect.bottom;
    }
    return rect;
}

CKDSTable::BorderChars CKDSTable::GetBorderChars(bool showLines, int type, char custom)
{
    BorderChars chars;
    if (!showLines) {
        chars.fill(' ');
        return chars;
    }
    if (type == BorderCustom) {
        chars.fill(custom);
        return chars;
    }
    // The order must follow BorderChar, whose values index these arrays.
    static constexpr BorderChars single = {'\xB3', '\xC4', '\xDA', '\xBF', '\xC0', '\xD9',
                                           '\xC5', '\xC1', '\xC3', '\xB4', '\xC2'};
    static constexpr BorderChars twin = {'\xBA', '\xCD', '\xC9', '\xBB', '\xC8', '\xBC',
                                         '\xCE', '\xCA', '\xCC', '\xB9', '\xCB'};
    // A type from a hand-edited file outside the known ones draws single lines.
    return type == BorderDouble ? twin : single;
}

// Layout --------------------------------------------------------------------

void CKDSTable::Rebuild()
{
    // The old cells go before the flags they point into, and the separator list goes with them
    // because its indexes name old cells.
    DeleteCells();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            int x = 0, y = 0;
            GetCellOrigin(r, c, x, y);
            const int width = GetColumnWidth(c);
            const int height = GetRowHeight(r);
            for (int k = 0; k < height; ++k) {
                auto cell = std::make_unique<CKDSTextBox>();
                cell->SetX(x);
                cell->SetY(y + k);
                cell->SetWidth(width);
                m_cells.push_back(std::move(cell));
            }
            auto marker = std::make_unique<CKDSTextBox>();
            marker->SetMarker();
            // In a panel 19 wide starting at column 1 the marker covers columns 16 to 18, on the
            // row just below the last text line.
            marker->SetX(x + width - 4);
            marker->SetY(y + height);
            marker->SetWidth(3);
            m_cells.push_back(std::move(marker));
        }
    }
    // The flags can be allocated only once the number of cells is known. They start false, so the
    // first blanking skips no cell.
    m_knownBlank = std::make_unique<std::atomic<bool>[]>(m_cells.size());
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->WatchBlank(&m_knownBlank[i]);
    ResetPanelNumbers();
    // The new markers stand where layout 0 puts them, so a caller wanting another layout must ask
    // for it again after a rebuild.
    m_markerLayout = 0;
}

void CKDSTable::SetMarkerLayout(int layout)
{
    if (layout == m_markerLayout)
        return;
    m_markerLayout = layout;
    for (int i = 0; i < int(m_cells.size()); ++i) {
        CKDSTextBox& marker = *m_cells[i];
        // A panel without line cells has nothing to place its marker from.
        if (!marker.IsMarker() || IsPanelStart(i))
            continue;
        // The cell before a marker is its panel's last line; the check above also keeps i - 1 from
        // becoming -1.
        const CKDSTextBox& last = *m_cells[i - 1];
        const int px = last.GetX(), py = last.GetY(), pw = last.GetWidth();
        switch (layout) {
        case 0:
            marker.SetX(px + pw - 4);
            marker.SetY(py + 1);
            marker.SetWidth(3);
            marker.SetLeftAligned();
            break;
        case 1:
            // Runs down the right border beside the last three rows of the panel.
            marker.SetX(px + pw);
            marker.SetY(py - 2);
            marker.SetWidth(3);
            marker.SetVertical();
            break;
        case 2: {
            const int row = GetRowOfCell(i - 1);
            if (row < 0)
                break;
            const int height = GetRowHeight(row);
            marker.SetX(px + pw);
            // Goes from the last line back to the panel's first: with the last line at row 10 and
            // a height of 10, the marker starts at row 1.
            marker.SetY(py - height + 1);
            marker.SetWidth(height);
            marker.SetVertical();
            break;
        }
        case 3:
            // Lies over the last text line instead of on the border and takes its full width.
            marker.SetX(px);
            marker.SetY(py);
            marker.SetWidth(pw);
            marker.SetRightAligned();
            break;
        default:
            break;
        }
    }
}

// Cells ---------------------------------------------------------------------

CKDSTextBox* CKDSTable::GetCell(int index) const
{
    return IsIndex(index) ? m_cells[index].get() : nullptr;
}

bool CKDSTable::SetCellText(int index, const QString& text, int attribute)
{
    if (!IsIndex(index))
        return false;
    m_cells[index]->SetText(text, attribute);
    return true;
}

bool CKDSTable::ReplaceCellText(int index, const QString& text)
{
    if (!IsIndex(index))
        return false;
    m_cells[index]->ReplaceText(text);
    return true;
}

bool CKDSTable::SetCellAttribute(int index, int attribute)
{
    if (!IsIndex(index))
        return false;
    m_cells[index]->SetAttribute(attribute);
    return true;
}

bool CKDSTable::SetCellColorRuns(int index, const CKDSTextBox::Runs& starts, const CKDSTextBox::Runs& attributes)
{
    if (!IsIndex(index))
        return false;
    m_cells[index]->SetColorRuns(starts, attributes);
    return true;
}

// An index outside the list answers true, so a loop that steps over markers also steps past the
// end and must then test its index against the cell count, as the summary window's fill does.
bool CKDSTable::IsCellMarker(int index) const
{
    return !IsIndex(index) || m_cells[index]->IsMarker();
}

int CKDSTable::GetCellWidth(int index) const
{
    return IsIndex(index) ? m_cells[index]->GetWidth() : -1;
}

// Takes visible cells only, matching the range FindCellByTag searches, while SetCellText also
// reaches the reserved summary cells.
bool CKDSTable::SetCellTag(int index, const QString& tag)
{
    if (!IsVisibleIndex(index))
        return false;
    m_cells[index]->SetTag(tag);
    return true;
}

QString CKDSTable::GetCellTag(int index) const
{
    return IsVisibleIndex(index) ? m_cells[index]->GetTag() : QString();
}

int CKDSTable::FindCellByTag(const QString& tag) const
{
    const int count = GetCellCount(true);
    for (int i = 0; i < count; ++i) {
        if (m_cells[i]->GetTag() == tag)
            return i;
    }
    return -1;
}

void CKDSTable::ClearCellModes(int index)
{
    if (IsIndex(index))
        m_cells[index]->ClearSpecialModes();
}

void CKDSTable::BlankCell(int index, int attribute, bool keepModes)
{
    if (IsVisibleIndex(index))
        m_cells[index]->Blank(attribute, keepModes);
}

namespace {
std::atomic<bool> blankEveryCell{false};
}

void CKDSTable::SetBlankEveryCell(bool on)
{
    blankEveryCell = on;
}

void CKDSTable::BlankCellsFrom(int index)
{
    const int count = GetCellCount(true);
    const int lineAttr = GetLineAttr();
    const int panelAttr = GetDefaultPanelAttr();
    // A cell known blank in other colours is not blank in these.
    if (m_blankColours != std::pair(lineAttr, panelAttr)) {
        // Hidden cells are reset too, because a smaller summary count can make them visible later.
        // After a rebuild m_blankColours holds nothing, so the first pass comes through here.
        for (size_t i = 0; i < m_cells.size(); ++i)
            m_knownBlank[i].store(false, std::memory_order_relaxed);
        m_blankColours = std::pair(lineAttr, panelAttr);
    }
    // Each layout blanks the cells after its last order; most were blank
    // after the one before, and looking at them is most of the cost.
    const bool everyCell = blankEveryCell.load(std::memory_order_relaxed);
    for (int i = qMax(index, 0); i < count; ++i) {
        if (!everyCell && m_knownBlank[i].load(std::memory_order_acquire))
            continue;
        CKDSTextBox& cell = *m_cells[i];
        const bool marker = cell.IsMarker();
        cell.BlankKnown(marker ? lineAttr : panelAttr, marker);
    }
}

void CKDSTable::SetCellSeparator(int index)
{
    CKDSTextBox* cell = GetCell(index);
    if (!cell)
        return;
    // Keeps each index in the list once, however often its cell is marked.
    if (std::find(m_separatorCells.begin(), m_separatorCells.end(), index) == m_separatorCells.end())
        m_separatorCells.push_back(index);
    cell->SetSeparator(true);
}

void CKDSTable::ClearSeparators()
{
    // A cell past the visible ones keeps its mark, as it always did.
    const int count = GetCellCount(true);
    // Moves the indexes past the visible cells to the front and keeps them: with 40 visible cells
    // and 5, 44 and 12 listed, 5 and 12 are unmarked and removed while 44 stays.
    const auto hidden = std::partition(m_separatorCells.begin(), m_separatorCells.end(),
                                       [&](int index) { return index >= count; });
    for (auto it = hidden; it != m_separatorCells.end(); ++it)
        m_cells[*it]->SetSeparator(false);
    m_separatorCells.erase(hidden, m_separatorCells.end());
}

void CKDSTable::SetMarkerAttribute(int attribute)
{
    const int count = GetCellCount(true);
    for (int i = 0; i < count; ++i) {
        if (m_cells[i]->IsMarker())
            m_cells[i]->SetAttribute(attribute);
    }
}

void CKDSTable::ClearCellPicture(int index)
{
    if (IsIndex(index))
        m_cells[index]->ClearPicture();
}

// Finds the given cell by its address, then walks the list and returns the first one with the same
// X; whether it is a marker is not tested. In marker layout 0 and panels wider than four columns,
// passing a marker therefore leads to the marker of a neighbouring row.
const CKDSTextBox* CKDSTable::FindMarkerInColumn(const CKDSTextBox* cell, int direction) const
{
    if (direction == 0 || !cell)
        return nullptr;
    const int count = GetCellCount(true);
    int at = -1;
    for (int i = 0; i < count && at < 0; ++i) {
        if (m_cells[i].get() == cell)
            at = i;
    }
    if (at < 0)
        return nullptr;
    const int step = direction < 0 ? 1 : -1;
    for (int i = at + step; i >= 0 && i < count; i += step) {
        if (m_cells[i]->GetX() == cell->GetX())
            return m_cells[i].get();
    }
    return nullptr;
}

// Touches -------------------------------------------------------------------

bool CKDSTable::HitTestPanel(int column, int row, int* panelRow, int* panelColumn) const
{
    // A point on a separating line belongs to no panel; the result is then false and the outputs
    // keep the caller's values.
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            if (!GetPanelRect(r, c).ContainsExclusive(column, row))
                continue;
            if (panelRow)
                *panelRow = r;
            if (panelColumn)
                *panelColumn = c;
            return true;
        }
    }
    return false;
}

// The first cell in list order that holds the point decides. A marker ends the search without
// touching index, while a miss sets it to -1, so callers must test the returned pointer and not
// the index.
CKDSTextBox* CKDSTable::CellAtPoint(int column, int row, int* index) const
{
    const int count = GetCellCount(true);
    for (int i = 0; i < count; ++i) {
        CKDSTextBox* cell = m_cells[i].get();
        if (!cell->GetRect().ContainsExclusive(column, row))
            continue;
        if (cell->IsMarker())
            return nullptr;
        if (index)
            *index = i;
        return cell;
    }
    if (index)
        *index = -1;
    return nullptr;
}

QString CKDSTable::ElementAtPoint(int column, int row) const
{
    int index = -1;
    const CKDSTextBox* cell = CellAtPoint(column, row, &index);
    if (!cell)
        return {};
    const QString tag = cell->GetTag();
    if (tag.isEmpty())
        return {};
    CElementID id;
    id.SetText(tag);
    if (!id.HasCondimentNo())
        return tag;
    // A condiment line answers for the item it belongs to.
    const int item = FindItemCell(index);
    return item < 0 ? QString() : m_cells[item]->GetTag();
}

// Walks back through the list, so a condiment carried over into the next panel still finds its
// item in the one before. With an item at 3 and condiments at 4 and 5, index 5 gives 3. An index
// past the visible cells starts from the last of them, and a negative one gives -1.
int CKDSTable::FindItemCell(int index) const
{
    for (int i = qMin(index, GetCellCount(true) - 1); i >= 0; --i) {
        CElementID id;
        id.SetText(m_cells[i]->GetTag());
        if (id.IsItem())
            return i;
    }
    return -1;
}
