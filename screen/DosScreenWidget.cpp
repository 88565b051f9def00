/*
 * Shows a cell grid in a widget and maps between pixels and cells. A change in the grid queues
 * RepaintDirtyCells, which turns the dirty cells into a pixel area for update; paintEvent then
 * draws from a snapshot of the grid. Sizes come from Layout, which the geometry methods call
 * first, so a new client size or grid size takes effect at the next use.
 */
#include "screen/DosScreenWidget.h"

#include "platform/GuardedCall.h"
#include "platform/WindowMessage.h"
#include "screen/CellPainter.h"
#include "stations/DosScreen.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

DosScreenWidget::DosScreenWidget(CDosScreen& cells, QWidget* parent)
    : QWidget(parent)
    , m_cells(cells)
{
    // Every pixel is painted; erasing first would only flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The widget is the context of the queued call, so Qt drops a call still waiting when the
    // widget is destroyed.
    m_cells.SetRepaintHandler([this] {
        QMetaObject::invokeMethod(this, [this] { GuardedCall("screen copy repaint", [this] { RepaintDirtyCells(); }); },
                                  Qt::QueuedConnection);
    });
}

DosScreenWidget::~DosScreenWidget()
{
    // Under the grid's lock: no writer is asking for a repaint once this returns.
    m_cells.SetRepaintHandler({});
}

int DosScreenWidget::Axis::Start(int index) const
{
    // A client 643 pixels wide with 80 columns gives size 8 and 77 narrow columns: column 78
    // starts at 77 * 8 + 9 = 625, and index 80, one past the last, gives 643, the right edge.
    if (index <= narrow)
        return index * size;
    return narrow * size + (size + 1) * (index - narrow);
}

int DosScreenWidget::Axis::IndexAt(int pixel) const
{
    if (pixel < 0 || size <= 0)
        return -1;
    // The inverse of Start: with the same 77 narrow columns of 8, pixel 620 lies 4 past 616, so it
    // falls in column 77. Pixel 643 gives 80, which is not a column and becomes -1.
    const int index = pixel < narrow * size ? pixel / size : narrow + (pixel - narrow * size) / (size + 1);
    return index < count ? index : -1;
}

void DosScreenWidget::Layout()
{
    const int columns = m_cells.GetColumns();
    const int rows = m_cells.GetRows();
    const QRect client = rect();
    if (client == m_layoutRect && columns == m_columns.count && rows == m_rows.count)
        return;
    m_layoutRect = client;
    const int oldWidth = m_columns.size;
    const int oldHeight = m_rows.size;
    // The remainder is how many cells must be a pixel wider; with none left over, the whole count
    // is narrow.
    m_columns = {columns, client.width() / columns, columns - client.width() % columns};
    m_rows = {rows, client.height() / rows, rows - client.height() % rows};
    if (m_columns.size != oldWidth || m_rows.size != oldHeight)
        RecreateFont();
}

void DosScreenWidget::RecreateFont()
{
    m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setPixelSize(qMax(1, m_rows.size - 1));
    m_font.setWeight(QFont::Normal);
}

int DosScreenWidget::GetCellWidth()
{
    Layout();
    return m_columns.size;
}

int DosScreenWidget::GetCellHeight()
{
    Layout();
    return m_rows.size;
}

QRect DosScreenWidget::CellRect(int column, int row)
{
    Layout();
    return QRect(QPoint(m_columns.Start(column), m_rows.Start(row)),
                 QPoint(m_columns.Start(column + 1) - 1, m_rows.Start(row + 1) - 1));
}

bool DosScreenWidget::CellAtPoint(const QPoint& point, int& column, int& row)
{
    Layout();
    column = m_columns.IndexAt(point.x());
    row = m_rows.IndexAt(point.y());
    return column >= 0 && row >= 0;
}

void DosScreenWidget::RepaintDirtyCells()
{
    const QRect dirty = m_cells.TakeDirtyCells();
    if (dirty.isEmpty())
        return;
    Layout();
    const QRect first = CellRect(dirty.left(), dirty.top());
    const QRect last = CellRect(dirty.right(), dirty.bottom());
    update(first.united(last));
}

void DosScreenWidget::paintEvent(QPaintEvent*)
{
    GuardedCall("screen copy paint", [this] {
        Layout();
        int columns = 0, rows = 0;
        const std::vector<CCellChar> cells = m_cells.Snapshot(columns, rows);
        QPainter painter(this);
        painter.setFont(m_font);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                const int n = x + y * columns;
                const CCellChar& cell = cells[n];
                // A wide character's first half paints both.
                if (cell.half == CCellChar::SecondHalf)
                    continue;
                // A first half without its second half behind it is painted as a single cell. A
                // pair joins its codes as high and low byte: 0x4E and 0x2D give 0x4E2D.
                const bool wide = cell.half == CCellChar::FirstHalf && n + 1 < int(cells.size())
                    && cells[n + 1].half == CCellChar::SecondHalf;
                const quint16 character = wide ? quint16(cell.character << 8 | (cells[n + 1].character & 0xFF))
                                               : cell.character;
                QRect area = CellRect(x, y);
                if (wide)
                    area = area.united(CellRect(x + 1, y));
                CellPainter::Paint(painter, area, character, cell.attribute);
            }
        }
    });
}

void DosScreenWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cells.InvalidateAll();
}

void DosScreenWidget::mouseReleaseEvent(QMouseEvent* event)
{
    GuardedCall("screen copy click", [&] {
        int column = 0, row = 0;
        const QPoint point = event->position().toPoint();
        if (event->button() != Qt::RightButton || !m_clickEnabled || !CellAtPoint(point, column, row))
            return;
        // Stored before the event goes out, since sendEvent runs the parent's handler at once and
        // it may ask for GetClickPos.
        m_clickPos = point;
        if (QWidget* parent = parentWidget()) {
            CWindowMessage message(WM_KDS_SCREEN_CELL_CLICKED, column, row);
            QCoreApplication::sendEvent(parent, &message);
        }
    });
    QWidget::mouseReleaseEvent(event);
}

void DosScreenWidget::keyPressEvent(QKeyEvent* event)
{
    // Qt passes a key event that is not accepted on to the parent widget; accepting it ends it
    // here.
    event->accept();
}

void DosScreenWidget::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}
