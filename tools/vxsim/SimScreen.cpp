/*
 * Holds a screen as one row-major vector of cells plus a separate 80-cell status row, and turns
 * both into plain text or an image. Setting a mode resizes the grid and clears everything, so it
 * comes before any drawing meant to stay. Texts are written straight along one of the two vectors,
 * while fills and boxes look up each cell and skip those off the grid. Dump and Render read the
 * same cells and list or paint the pictures after them.
 */
#include "tools/vxsim/SimScreen.h"

#include "common/VX256Attr.h"
#include "stations/ControllerFrame.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr int kCellWidthPx = 10;
constexpr int kCellHeightPx = 20;

} // namespace

CSimScreen::CSimScreen()
{
    SetMode(3);
}

bool CSimScreen::ModeSize(int mode, int& columns, int& rows)
{
    return ControllerFrame::ModeSize(mode, columns, rows);
}

bool CSimScreen::SetMode(int mode)
{
    // The new size goes straight into the members, and Clear then builds the vectors from them.
    // The size and the vectors must change together, as every cell index is computed from
    // m_columns.
    if (!ModeSize(mode, m_columns, m_rows))
        return false;
    m_mode = mode;
    Clear();
    return true;
}

void CSimScreen::Clear()
{
    // Assigning replaces every cell, so nothing written under another row width survives at a
    // shifted place.
    m_cells.assign(static_cast<size_t>(m_columns * m_rows), SimCell());
    m_status.assign(StatusColumns, SimCell());
    m_pictures.clear();
}

// The status row is tested first, because row m_rows would otherwise fail the grid check. Its
// width is StatusColumns whatever the grid width. Outside both areas the result is null, which
// callers must check.
SimCell* CSimScreen::At(int column, int row)
{
    if (IsStatusRow(row))
        return column >= 0 && column < StatusColumns ? &m_status[static_cast<size_t>(column)] : nullptr;
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return nullptr;
    return &m_cells[static_cast<size_t>(row * m_columns + column)];
}

SimCell CSimScreen::Cell(int column, int row) const
{
    // The cast only lets reading share the lookup of At; nothing is written through the pointer. A
    // place off the screen reads as a default blank cell.
    const SimCell* cell = const_cast<CSimScreen*>(this)->At(column, row);
    return cell ? *cell : SimCell();
}

void CSimScreen::PutChars(std::vector<SimCell>& cells, int start, const QString& text, quint8 background, quint8 foreground)
{
    int at = start;
    // Going through UCS-4 gives a surrogate pair one step, not two.
    for (const char32_t ch : text.toUcs4()) {
        // The limit is the end of the vector, not of the row. On an 80-column grid "ABCD" from
        // column 78 of row 0 starts at index 78, so "C" lands at index 80, column 0 of row 1. Grid
        // text cannot run into the status row, which is another vector.
        if (at < 0 || at >= static_cast<int>(cells.size()))
            break;
        cells[static_cast<size_t>(at)] = {ch, background, foreground, false};
        ++at;
        // Characters from U+4E00 up take two cells. The second is a marked blank that the text and
        // image output skip; in the last cell of the vector there is no room for it.
        if (ch >= 0x4E00 && at < static_cast<int>(cells.size()))
            cells[static_cast<size_t>(at++)] = {U' ', background, foreground, true};
    }
}

void CSimScreen::PutText(int column, int row, const QString& text, quint8 background, quint8 foreground)
{
    if (IsStatusRow(row)) {
        if (column >= 0 && column < StatusColumns)
            PutChars(m_status, column, text, background, foreground);
        return;
    }
    // A start off the grid drops the whole text; it is not clipped to its visible part.
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return;
    PutChars(m_cells, row * m_columns + column, text, background, foreground);
}

void CSimScreen::Fill(int column, int row, int width, int height, char32_t ch, quint8 foreground)
{
    for (int r = row; r < row + height; ++r) {
        for (int c = column; c < column + width; ++c) {
            // The status row is excluded here because At would accept it. Other cells off the grid
            // are skipped singly: column 78 with width 5 on 80 columns changes only columns 78 and
            // 79. The background is left as it was.
            SimCell* cell = IsStatusRow(r) ? nullptr : At(c, r);
            if (!cell)
                continue;
            cell->foreground = foreground;
            if (ch != 0) {
                cell->ch = ch;
                // A cell that was the right half of a wide character must lose the mark, or the
                // fill character would not show.
                cell->secondHalf = false;
            }
        }
    }
}

void CSimScreen::DrawBox(int column, int row, int width, int height, quint8 background, quint8 foreground)
{
    // A smaller box has no room for two opposite edges.
    if (width < 2 || height < 2)
        return;
    const int right = column + width - 1;
    const int bottom = row + height - 1;
    for (int r = row; r <= bottom; ++r) {
        for (int c = column; c <= right; ++c) {
            SimCell* cell = IsStatusRow(r) ? nullptr : At(c, r);
            if (!cell)
                continue;
            const bool top = r == row;
            const bool low = r == bottom;
            const bool left = c == column;
            const bool rightEdge = c == right;
            char32_t ch = U' ';
            // Corners come before edges, since a corner also passes the edge tests. Inner cells
            // become spaces, so a box erases what it covers.
            if ((top || low) && (left || rightEdge))
                ch = top ? (left ? U'┌' : U'┐') : (left ? U'└' : U'┘');
            else if (top || low)
                ch = U'─';
            else if (left || rightEdge)
                ch = U'│';
            *cell = {ch, background, foreground, false};
        }
    }
}

void CSimScreen::AddPicture(int column, int row, const QByteArray& bitmap)
{
    // The bytes are kept undecoded; only Render interprets them.
    m_pictures.append({column, row, bitmap});
}

QString CSimScreen::LineText(const SimCell* cells, int count)
{
    QString line;
    for (int i = 0; i < count; ++i) {
        // A wide character gives one character of text for its two cells, so a line can be shorter
        // than count.
        if (cells[i].secondHalf)
            continue;
        // Control codes become spaces, which keeps a line feed in a cell from splitting the row.
        const char32_t ch = cells[i].ch < 0x20 ? U' ' : cells[i].ch;
        line.append(QString::fromUcs4(&ch, 1));
    }
    return line;
}

QString CSimScreen::RowText(int row) const
{
    if (IsStatusRow(row))
        return StatusText();
    if (row < 0 || row >= m_rows)
        return {};
    return LineText(&m_cells[static_cast<size_t>(row * m_columns)], m_columns);
}

QString CSimScreen::StatusText() const
{
    return LineText(m_status.data(), StatusColumns);
}

QString CSimScreen::Dump() const
{
    QStringList lines;
    for (int row = 0; row < m_rows; ++row)
        lines.append(RowText(row));
    lines.append(QString(qMax(m_columns, static_cast<int>(StatusColumns)), QLatin1Char('-')));
    lines.append(StatusText());
    for (const Picture& picture : m_pictures) {
        lines.append(QStringLiteral("picture at %1,%2: %3 bytes")
                         .arg(picture.column).arg(picture.row).arg(picture.bitmap.size()));
    }
    return lines.join(QLatin1Char('\n'));
}

QImage CSimScreen::Render() const
{
    // The image fits the wider of grid and status row, with one extra row for the status: 80 x 25
    // cells give 800 x 520 pixels.
    const int width = qMax(m_columns, static_cast<int>(StatusColumns)) * kCellWidthPx;
    QImage image(width, (m_rows + 1) * kCellHeightPx, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(kCellHeightPx - 4);
    painter.setFont(font);
    auto paintLine = [&](const SimCell* cells, int count, int y) {
        for (int i = 0; i < count; ++i) {
            if (cells[i].secondHalf)
                continue;
            // This limit must match the one in PutChars, or the skipped right halves would stay
            // unpainted.
            const int cellsWide = cells[i].ch >= 0x4E00 ? 2 : 1;
            const QRect rect(i * kCellWidthPx, y, cellsWide * kCellWidthPx, kCellHeightPx);
            painter.fillRect(rect, CVX256Attr::IndexToRGB(cells[i].background));
            if (cells[i].ch > U' ') {
                painter.setPen(CVX256Attr::IndexToRGB(cells[i].foreground));
                painter.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&cells[i].ch, 1));
            }
        }
    };
    for (int row = 0; row < m_rows; ++row)
        paintLine(&m_cells[static_cast<size_t>(row * m_columns)], m_columns, row * kCellHeightPx);
    paintLine(m_status.data(), StatusColumns, m_rows * kCellHeightPx);
    // Pictures are drawn last, in order of arrival, so they cover the text and later ones cover
    // earlier ones.
    for (const Picture& picture : m_pictures) {
        const QImage bitmap = QImage::fromData(picture.bitmap, "BMP");
        // Row 0xFF stands for the line below the grid, y = 500 with 25 rows. Data that does not
        // decode as BMP is not drawn.
        const int row = picture.row == kStatusRow ? m_rows : picture.row;
        if (!bitmap.isNull())
            painter.drawImage(QPoint(picture.column * kCellWidthPx, row * kCellHeightPx), bitmap);
    }
    return image;
}
