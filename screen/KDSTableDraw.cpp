/*
 * Draws a table on the controller's grid through the link, from the back to the front: border and
 * inner lines, then the panel numbers that sit in those lines, then the cells, which draw
 * themselves. Lines go out as long fills first, and the corners, tees and crossings are then put
 * over single cells of them, so the order of the steps decides what stays visible. Command results
 * are joined with the call on the left of the &&, so one failed command does not hold back the
 * rest. A failure in the lines or the numbers sets their dirty flag again, and the next Draw
 * repeats that part in full.
 */
#include "screen/KDSTable.h"

#include "stations/VX7Socket.h"

#include <algorithm>

namespace {

// A fill of no cells needs no command.
bool fill(CVX7Socket* link, int column, int row, int width, int height, char character, int attribute)
{
    return width <= 0 || height <= 0 || link->FillArea(column, row, width, height, character, quint16(attribute));
}

bool put(CVX7Socket* link, int column, int row, char character, int attribute)
{
    return link->DrawChar(column, row, character, quint16(attribute));
}

} // namespace

// Returns 1 with or without a link; failures show only in the dirty flags that stay set.
int CKDSTable::Draw(CVX7Socket* link)
{
    if (!link)
        return 1;
    const int count = GetCellCount(true);
    // The flag is taken before drawing, so a change made meanwhile on the
    // user-interface thread is drawn by the next pass; a failed line command
    // sets it again for the same reason.
    if (m_gridDirty.exchange(0)) {
        if (!DrawGrid(link))
            m_gridDirty = 1;
        // The markers sit on the lines just drawn over them: what they show
        // is drawn again, as a whole redraw would.
        for (int i = 0; i < count; ++i) {
            if (m_cells[i]->IsMarker())
                m_cells[i]->SetDirty(1);
        }
    }
    DrawPanelNumbers(link);
    const BorderChars chars = GetBorderChars();
    // Cells use this character to fill separators and empty markers, so these carry on the line
    // they lie in: vertical for marker layouts 1 and 2, horizontal otherwise.
    const char fillChar = m_markerLayout == 1 || m_markerLayout == 2 ? chars[Vertical] : chars[Horizontal];
    for (int i = 0; i < count; ++i)
        m_cells[i]->Draw(link, fillChar, this);
    return 1;
}

// The frame goes first because the inner lines put their tees over its cells. Its result is kept
// in a variable so that the inner lines are sent even when the frame failed.
bool CKDSTable::DrawGrid(CVX7Socket* link)
{
    const BorderChars chars = GetBorderChars();
    const bool frame = DrawFrame(link, chars);
    return DrawInnerLines(link, chars) && frame;
}

bool CKDSTable::DrawFrame(CVX7Socket* link, const BorderChars& chars)
{
    const int attribute = GetLineAttr();
    const int left = m_rect.left, top = m_rect.top, right = m_rect.right, bottom = m_rect.bottom;
    const bool lines = IsShowLines();
    const KDSRect summary = GetSummaryRect();
    const bool hasSummary = GetSummaryPanelCount() > 0;
    // Without a summary both edges are -1, and the tests against 0 below then leave the sides at
    // full length.
    const int sl = hasSummary ? summary.left : -1;
    const int st = hasSummary ? summary.top : -1;

    bool ok = true;
    // Starting at left + 1, this length reaches the right edge itself. When the summary touches
    // the top row, the line ends just before it: with left 0 and sl 60 the length is 59, columns 1
    // to 59.
    int length = right - left;
    if (st >= 0 && top >= st)
        length = sl - left - 1;
    ok = fill(link, left + 1, top, length, 1, chars[Horizontal], attribute) && ok;
    length = right - left;
    if (lines && st >= 0 && bottom >= st)
        length = sl - left - 1;
    ok = fill(link, left + 1, bottom, length, 1, chars[Horizontal], attribute) && ok;

    const int fullHeight = bottom - top;
    // A side that runs into the summary covers only the rows from top to st - 1.
    ok = fill(link, left, top, 1, lines && sl >= 0 && left >= sl ? st - top : fullHeight, chars[Vertical], attribute)
         && ok;
    ok = fill(link, right, top, 1, lines && sl >= 0 && right >= sl ? st - top : fullHeight, chars[Vertical],
              attribute)
         && ok;

    // The corners come after the sides, whose fills have also covered corner cells.
    ok = put(link, left, top, chars[TopLeft], attribute) && ok;
    ok = put(link, right, top, chars[TopRight], attribute) && ok;
    ok = put(link, left, bottom, chars[BottomLeft], attribute) && ok;
    // The summary rectangle may hold the bottom-right corner.
    if (!(lines && sl >= 0 && sl < right && bottom > st))
        ok = put(link, right, bottom, chars[BottomRight], attribute) && ok;
    return ok;
}

// A separator stands in the column right after a cell: a cell at x 1 with width 19 gives 20. The
// last column gets none, as the frame closes it, so a table of one column returns an empty list.
std::vector<int> CKDSTable::VerticalSeparators() const
{
    std::vector<int> columns;
    for (int c = 0; c + 1 < m_columns; ++c) {
        int x = 0, y = 0;
        GetCellOrigin(0, c, x, y);
        columns.push_back(x + GetColumnWidth(c));
    }
    return columns;
}

// Works like VerticalSeparators, but a double line adds two neighbouring entries: a first row at y
// 1 with height 3 gives 4 and 5. DrawInnerLines recognises the pair by entries that follow each
// other and differ by one.
std::vector<int> CKDSTable::HorizontalSeparators() const
{
    std::vector<int> rows;
    for (int r = 0; r + 1 < m_rows; ++r) {
        int x = 0, y = 0;
        GetCellOrigin(r, 0, x, y);
        rows.push_back(y + GetRowHeight(r));
        // The second row down: a double line below the first row.
        if (r == 0 && HasExtraLine())
            rows.push_back(rows.back() + 1);
    }
    return rows;
}

bool CKDSTable::DrawInnerLines(CVX7Socket* link, const BorderChars& chars)
{
    const int attribute = GetLineAttr();
    const int left = m_rect.left, top = m_rect.top, right = m_rect.right, bottom = m_rect.bottom;
    const KDSRect summary = GetSummaryRect();
    const bool hasSummary = GetSummaryPanelCount() > 0;
    const int sl = hasSummary ? summary.left : -1;
    const int st = hasSummary ? summary.top : -1;
    const std::vector<int> xs = VerticalSeparators();
    const std::vector<int> ys = HorizontalSeparators();

    bool ok = true;
    // Once set, this stays set for the separators that follow.
    bool shortened = false;
    for (const int x : xs) {
        // Separators right of the summary's left edge stop above it.
        shortened = shortened || (sl > 0 && x > sl);
        // With top 0, bottom 24 and a summary from 18 to 24, a shortened separator is 24 - 6 - 1 =
        // 17 cells high, rows 0 to 16.
        const int height = shortened ? (bottom - top) - (summary.bottom - summary.top) - 1 : bottom - top;
        if (height > 0)
            ok = fill(link, x, top, 1, height, chars[Vertical], attribute) && ok;
        ok = put(link, x, top, chars[TopTee], attribute) && ok;
        // With sl 60, a separator at 59 ends in a bottom-right corner, those at 40 or 60 end in a
        // tee, and one at 61 or beyond gets no bottom character.
        if (sl >= 0) {
            if (m_rows == 1 && x == sl - 1)
                ok = put(link, x, top, chars[TopRight], attribute) && ok;
            if (x == sl - 1)
                ok = put(link, x, bottom, chars[BottomRight], attribute) && ok;
            else if (x < sl - 1 || x == sl)
                ok = put(link, x, bottom, chars[BottomTee], attribute) && ok;
        } else {
            ok = put(link, x, bottom, chars[BottomTee], attribute) && ok;
        }
    }
    // These fills run across the vertical separators, so the crossings can only be put in the
    // later pass.
    for (const int y : ys) {
        ok = fill(link, left, y, right - left, 1, chars[Horizontal], attribute) && ok;
        ok = put(link, left, y, chars[LeftTee], attribute) && ok;
        if (st >= 0 && left == sl && y == st - 1)
            ok = put(link, left, y, chars[BottomLeft], attribute) && ok;
        ok = put(link, right, y, chars[RightTee], attribute) && ok;
    }
    const bool extra = HasExtraLine();
    for (size_t i = 0; i < ys.size(); ++i) {
        const int y = ys[i];
        // A double line is not crossed: for rows 4 and 5 the upper one gets the bottom tee and the
        // lower one the top tee, which leaves nothing joined between them.
        char junction = chars[Cross];
        if (extra && i + 1 < ys.size() && ys[i + 1] == y + 1)
            junction = chars[BottomTee];
        else if (extra && i > 0 && ys[i - 1] == y - 1)
            junction = chars[TopTee];
        for (const int x : xs) {
            // Both edges of the summary count as inside, so no junction is put on its border cells
            // either.
            const bool inSummary = hasSummary && x >= summary.left && x <= summary.right && y >= summary.top
                                   && y <= summary.bottom;
            if (!inSummary)
                ok = put(link, x, y, junction, attribute) && ok;
        }
    }
    return ok;
}

bool CKDSTable::DrawPanelNumbers(CVX7Socket* link)
{
    // While numbers are hidden the flag is not taken, so a pending change is still drawn once they
    // are shown.
    if (!IsShowNumbers() || !m_numbersDirty.exchange(0))
        return true;
    const int lineAttr = GetLineAttr();
    const char line = GetBorderChars()[Horizontal];
    const QByteArray twoLines(2, line);
    bool ok = true;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            // Panels count row by row: with 3 columns, row 1 and column 2 give panel 5. The limit
            // is tested before the index is used on m_panelNumbers.
            const int panel = r * m_columns + c;
            if (IsSummaryPanel(r, c) || panel >= kMaxPanels)
                continue;
            int x = 0, y = 0;
            GetCellOrigin(r, c, x, y);
            // The number starts at the middle cell, so x 1 and width 20 give column 11.
            const int nx = x + GetColumnWidth(c) / 2;
            // The first row has its numbers in the line above it in either mode; only later rows
            // move to the line below.
            const int row = m_numbersAtBottom && m_rows > 1 && r > 0 ? y + GetRowHeight(r) : y - 1;
            const int value = m_panelNumbers[panel];
            // A value from 0 up is a number, kNoNumber restores the plain line, and other negative
            // values show ">>" at the panel's left. The two line characters at x remove an earlier
            // ">>".
            if (value >= 0) {
                ok = link->DrawString(nx, row, QString::number(value), quint16(m_numberAttr)) && ok;
                // One digit wipes what an earlier second digit left.
                if (value < 10)
                    ok = put(link, nx + 1, row, line, lineAttr) && ok;
                ok = link->DrawText(x, row, twoLines, quint16(lineAttr)) && ok;
            } else {
                ok = put(link, nx, row, line, lineAttr) && ok;
                ok = put(link, nx + 1, row, line, lineAttr) && ok;
                if (value == kNoNumber)
                    ok = link->DrawText(x, row, twoLines, quint16(lineAttr)) && ok;
                else
                    ok = link->DrawString(x, row, QStringLiteral(">>"), quint16(m_numberAttr)) && ok;
            }
        }
    }
    if (!ok)
        m_numbersDirty = 1;
    return ok;
}
