/*
 * Mirrors a station's screen in one array of cells, row after row, and tells the window which
 * cells to paint. Public operations take the lock, directly or through one another, and the
 * helpers ending in Locked expect it to be held, as the mutex is not recursive. Drawing changes
 * cells and widens one dirty rectangle; the first change after a clean state calls the repaint
 * handler, and the window then takes the rectangle and reads a snapshot. PutString, PutText and
 * PutChar mark nothing dirty, so a repaint after them needs Invalidate.
 */
#include "stations/DosScreen.h"

#include "common/UnicodeConverter.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct ModeSize {
    int columns;
    int rows;
};

// Indexed by mode - 1, so mode 4 is 106 by 31. The largest mode has 51 rows, which with the kept
// row below them makes the grid's 52.
constexpr std::array<ModeSize, 6> kModes = {{{40, 25}, {64, 25}, {80, 25}, {106, 31}, {129, 41}, {169, 51}}};

// The controller's frame characters.
constexpr int kFrameTopLeft = 129;
constexpr int kFrameTopRight = 131;
constexpr int kFrameBottomLeft = 128;
constexpr int kFrameBottomRight = 130;
constexpr int kFrameHorizontal = 132;
constexpr int kFrameVertical = 133;

// Characters from here on take two cells; one below it is stored whole in a single cell, even when
// it is above U+00FF.
constexpr char16_t kFirstWide = 0x4E00;

} // namespace

CDosScreen::CDosScreen()
{
    // At the initial 80 by 25 this holds 26 * 80 + 1 = 2081 cells.
    HoldCells((m_rows + 1) * m_columns + 1);
}

void CDosScreen::HoldCells(int count)
{
    // The array only grows, up to 169 * 52 = 8788 cells, and new cells copy m_fresh, so growing
    // does not change what a reader sees. It may move the cells, so pointers from CellAt must be
    // taken after this call.
    count = std::min(count, int(kGridColumns * kGridRows));
    if (count > int(m_cells.size()))
        m_cells.resize(size_t(count), m_fresh);
}

bool CDosScreen::SetMode(int mode)
{
    if (mode < 1 || mode > int(kModes.size()))
        return false;
    // SetSize takes the lock, so it must not be held here.
    SetSize(kModes[mode - 1].columns, kModes[mode - 1].rows);
    return true;
}

void CDosScreen::SetSize(int columns, int rows)
{
    std::lock_guard lock(m_lock);
    // The old area is cleared, so no text of the old mode shows in the new one.
    FillLocked(0, 0, m_columns, m_rows, u' ', kClearedAttribute);
    // Cell numbers depend on m_columns, so the clearing above has to come before this: cell 80
    // starts row 1 at 80 columns, but row 2 at 40.
    m_columns = std::clamp(columns, 1, int(kGridColumns));
    m_rows = std::clamp(rows, 1, int(kGridRows));
    // The size's cells, the kept row below them and one more for a wide
    // character's second half.
    HoldCells((m_rows + 1) * m_columns + 1);
    InvalidateLocked(0, 0, m_columns, m_rows);
}

int CDosScreen::GetColumns() const
{
    std::lock_guard lock(m_lock);
    return m_columns;
}

int CDosScreen::GetRows() const
{
    std::lock_guard lock(m_lock);
    return m_rows;
}

CCellChar* CDosScreen::CellAt(int number)
{
    return number >= 0 && number < int(m_cells.size()) ? &m_cells[number] : nullptr;
}

const CCellChar* CDosScreen::CellAt(int number) const
{
    // A cell inside the grid that is not held yet reads as m_fresh here, while the writing
    // overload gives null for it; writers depend on the cells being held beforehand.
    if (number < 0 || number >= int(kGridColumns * kGridRows))
        return nullptr;
    return number < int(m_cells.size()) ? &m_cells[number] : &m_fresh;
}

int CDosScreen::PutBytes(int column, int row, const QByteArray& bytes, quint16 attribute)
{
    std::lock_guard lock(m_lock);
    const int start = CellNumber(column, row);
    // Cells from the start to the end of the shown area, across rows: at column 78 of row 24 in 80
    // by 25 the start is 1998 and the room 2. A start past the last shown cell draws nothing and
    // still returns 1.
    const int room = m_columns * m_rows - start;
    if (column < 0 || row < 0 || room <= 0)
        return 1;
    // The limit is in bytes, which also bounds the decoded text: UTF-8 gives no more UTF-16 units
    // than it has bytes, and a wide character of three bytes takes two cells.
    const int length = std::min(int(bytes.size()), room);
    QString text(length, Qt::Uninitialized);
    const int count = CUnicodeConverter::DecodeUtf8Bytes(reinterpret_cast<char16_t*>(text.data()),
                                                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                         length);
    text.truncate(count);
    PutTextLocked(start, text, attribute);
    InvalidateLocked(column, row, length, 1);
    return 1;
}

void CDosScreen::PutString(int column, int row, quint16 attribute, const QString& text)
{
    std::lock_guard lock(m_lock);
    // The sign is tested before the number is formed: with 80 columns, column -1 of row 1 would
    // become cell 79, the end of row 0.
    if (column < 0 || row < 0)
        return;
    PutTextLocked(CellNumber(column, row), text, attribute);
}

void CDosScreen::PutText(int cell, const QString& text, int attribute)
{
    std::lock_guard lock(m_lock);
    PutTextLocked(cell, text, attribute);
}

void CDosScreen::PutTextLocked(int n, const QString& text, int attribute)
{
    if (n < 0)
        return;
    // Text runs on past the size's cells: each character takes two cells
    // at most, and the one after it may lose a half.
    HoldCells(int(std::min<qsizetype>(n + 2 * text.size() + 1, kGridColumns * kGridRows)));
    // A wide character cut in two by the new text loses its other half.
    if (CCellChar* before = CellAt(n - 1); before && before->half == CCellChar::FirstHalf)
        before->half = CCellChar::Whole;
    // The attribute is an int so that -1 stays distinct from all 16-bit attribute words, 0xFFFF
    // included.
    const auto store = [attribute](CCellChar& cell, quint16 character, int half) {
        cell.character = character;
        cell.half = half;
        if (attribute != -1)
            cell.attribute = quint16(attribute);
    };
    // For "A" and U+4E2D from cell 10 on, cell 10 gets 0x41, cell 11 gets 0x4E as first half, cell
    // 12 gets 0x2D as second half, and n ends at 13.
    for (const QChar c : text) {
        CCellChar* cell = CellAt(n);
        if (!cell)
            return;
        if (c.unicode() >= kFirstWide) {
            store(*cell, c.unicode() >> 8, CCellChar::FirstHalf);
            CCellChar* second = CellAt(n + 1);
            if (!second)
                return;
            store(*second, c.unicode() & 0xFF, CCellChar::SecondHalf);
            n += 2;
        } else {
            store(*cell, c.unicode(), CCellChar::Whole);
            ++n;
        }
    }
    if (CCellChar* after = CellAt(n); after && after->half == CCellChar::SecondHalf)
        after->half = CCellChar::Whole;
}

int CDosScreen::FillRect(int column, int row, int width, int height, int character, quint16 attribute)
{
    std::lock_guard lock(m_lock);
    FillLocked(column, row, width, height, character, attribute);
    InvalidateLocked(0, 0, m_columns, m_rows);
    return 1;
}

void CDosScreen::FillLocked(int column, int row, int width, int height, int character, quint16 attribute)
{
    if (column < 0 || row < 0)
        return;
    // Clips to the shown area, so the kept row is not filled: at column 75 of 80 a width of 10
    // becomes 5. A start past the edge gives a negative size, and the loops do nothing.
    height = std::min(height, m_rows - row);
    width = std::min(width, m_columns - column);
    // A zero character recolours only.
    const bool writes = (character & 0xFF) != 0;
    for (int y = row; y < row + height; ++y) {
        for (int x = column; x < column + width; ++x) {
            CCellChar* cell = CellAt(CellNumber(x, y));
            if (!cell)
                return;
            cell->attribute = attribute;
            // Recolouring leaves the half markers alone too, so a wide character stays joined.
            if (writes) {
                cell->character = quint16(character);
                cell->half = CCellChar::Whole;
            }
        }
    }
}

int CDosScreen::DrawFrame(int column, int row, int width, int height, quint16 attribute)
{
    std::lock_guard lock(m_lock);
    if (!InsideLocked(column, row))
        return 0;
    width = std::min(width, m_columns - column);
    // InsideLocked also lets the kept row through; there this gives 0, and the next test rejects
    // the frame.
    height = std::min(height, m_rows - row);
    if (width <= 0 || height <= 0)
        return 0;
    const auto put = [&](int x, int y, int character) {
        if (CCellChar* cell = CellAt(CellNumber(x, y)))
            *cell = CCellChar{quint16(character), attribute, CCellChar::Whole};
    };
    // Taken from the clipped size, so a frame too wide for the screen still closes: at column 70
    // of 80 with width 20, the right edge is column 79.
    const int right = column + width - 1;
    const int bottom = row + height - 1;
    // Left corners first: a frame one column wide keeps the right ones.
    put(column, row, kFrameTopLeft);
    put(right, row, kFrameTopRight);
    // In a frame one row high the bottom corners replace the top ones.
    put(column, bottom, kFrameBottomLeft);
    put(right, bottom, kFrameBottomRight);
    for (int x = column + 1; x < right; ++x) {
        put(x, row, kFrameHorizontal);
        put(x, bottom, kFrameHorizontal);
    }
    for (int y = row + 1; y < bottom; ++y) {
        put(column, y, kFrameVertical);
        for (int x = column + 1; x < right; ++x)
            put(x, y, u' ');
        put(right, y, kFrameVertical);
    }
    InvalidateLocked(column, row, width, height);
    return 1;
}

int CDosScreen::PutChar(int column, int row, int character, quint16 attribute)
{
    std::lock_guard lock(m_lock);
    if (!InsideLocked(column, row))
        return 0;
    const int n = CellNumber(column, row);
    CCellChar* cell = CellAt(n);
    if (!cell)
        return 0;
    *cell = CCellChar{quint16(character & 0xFF), attribute, CCellChar::Whole};
    // Overwriting one half of a wide character leaves the other alone, either a first half at n -
    // 1 or a second half at n + 1. It becomes a whole cell, so it is no longer taken for part of a
    // pair.
    if (CCellChar* before = CellAt(n - 1); before && before->half == CCellChar::FirstHalf)
        before->half = CCellChar::Whole;
    if (CCellChar* after = CellAt(n + 1); after && after->half == CCellChar::SecondHalf)
        after->half = CCellChar::Whole;
    return 1;
}

bool CDosScreen::IsInside(int column, int row) const
{
    std::lock_guard lock(m_lock);
    return InsideLocked(column, row);
}

bool CDosScreen::InsideLocked(int column, int row) const
{
    // The <= lets PutChar and GetCell reach the kept row; GetRunAt has its own, stricter test.
    return column >= 0 && column < m_columns && row >= 0 && row <= m_rows;
}

CCellChar CDosScreen::GetCell(int column, int row) const
{
    std::lock_guard lock(m_lock);
    const CCellChar* cell = InsideLocked(column, row) ? CellAt(CellNumber(column, row)) : nullptr;
    // Outside the screen this is a space with attribute 0, so GetChar gives 32 and GetAttr 0
    // there, whatever the default attribute is.
    return cell ? *cell : CCellChar{};
}

int CDosScreen::GetChar(int column, int row) const
{
    return GetCell(column, row).character;
}

int CDosScreen::GetAttr(int column, int row) const
{
    return GetCell(column, row).attribute;
}

int CDosScreen::GetRunAt(int column, int row, int& offset, int& attribute, QString& characters) const
{
    std::lock_guard lock(m_lock);
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return -1;
    // Indexes m_cells directly, as the constructor and SetSize hold all cells of the current size.
    const int rowStart = CellNumber(0, row);
    const quint16 shared = m_cells[rowStart + column].attribute;
    // Widens from the asked column both ways, within the row. If columns 10 to 14 share an
    // attribute, asking for column 12 gives first 10, last 14, offset 2 and length 5.
    int first = column;
    while (first > 0 && m_cells[rowStart + first - 1].attribute == shared)
        --first;
    int last = column;
    while (last + 1 < m_columns && m_cells[rowStart + last + 1].attribute == shared)
        ++last;
    characters.clear();
    // One entry per cell, so offset indexes the text directly; a wide character shows up as its
    // two separate bytes.
    for (int x = first; x <= last; ++x)
        characters.append(QChar(m_cells[rowStart + x].character));
    offset = column - first;
    attribute = shared;
    return last - first + 1;
}

void CDosScreen::ClearAll(quint16 attribute)
{
    std::lock_guard lock(m_lock);
    // This also clears the cells not held yet, without growing the array for them.
    m_fresh = CCellChar{u' ', attribute, CCellChar::Whole};
    std::fill(m_cells.begin(), m_cells.end(), m_fresh);
    m_defaultAttribute = attribute;
    InvalidateLocked(0, 0, m_columns, m_rows);
}

int CDosScreen::GetDefaultAttribute() const
{
    std::lock_guard lock(m_lock);
    return m_defaultAttribute;
}

void CDosScreen::Invalidate(int column, int row, int width, int height)
{
    std::lock_guard lock(m_lock);
    InvalidateLocked(column, row, width, height);
}

void CDosScreen::InvalidateAll()
{
    std::lock_guard lock(m_lock);
    InvalidateLocked(0, 0, m_columns, m_rows);
}

void CDosScreen::InvalidateLocked(int column, int row, int width, int height)
{
    const bool wasClean = m_dirty.isEmpty();
    // The union is the smallest rectangle around both, so two distant changes also mark what lies
    // between them.
    m_dirty |= QRect(column, row, width, height);
    // One repaint request until the window has taken the cells.
    if (wasClean && !m_dirty.isEmpty() && m_repaint)
        m_repaint();
}

QRect CDosScreen::GetDirtyCells() const
{
    std::lock_guard lock(m_lock);
    return m_dirty;
}

QRect CDosScreen::TakeDirtyCells()
{
    std::lock_guard lock(m_lock);
    // Read and emptied under one lock, so a change made meanwhile lands in the next rectangle and
    // asks for its own repaint.
    return std::exchange(m_dirty, QRect());
}

void CDosScreen::SetRepaintHandler(std::function<void()> handler)
{
    // The handler is called with the lock held, so it must not call back into this object: the
    // same thread would lock the mutex twice.
    std::lock_guard lock(m_lock);
    m_repaint = std::move(handler);
}

std::vector<CCellChar> CDosScreen::Snapshot(int& columns, int& rows) const
{
    std::lock_guard lock(m_lock);
    columns = m_columns;
    rows = m_rows;
    // The kept row and the cells past it are left out; at 80 by 25 this copies 2000 cells.
    return {m_cells.begin(), m_cells.begin() + m_columns * m_rows};
}

int CDosScreen::SetActive(int active)
{
    std::lock_guard lock(m_lock);
    m_active = active;
    return 1;
}

int CDosScreen::IsActive() const
{
    std::lock_guard lock(m_lock);
    return m_active;
}
