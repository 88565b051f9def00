/*
 * Draws a numbered palette grid and turns left clicks into a selected index. GetGridArea leaves
 * room for the labels, SwatchSize fits a square into what remains, and SwatchRect maps an index to
 * its place. Painting and hit testing both go through SwatchRect, so a layout change there moves
 * the drawn and the clickable swatches together. The geometry is worked out anew from the widget's
 * size for each paint and left click; the selection is the one thing stored.
 */
#include "settingslib/VX7ColorPicker.h"

#include "common/VX256Attr.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kColumns = 18;
constexpr int kCubeRows = 12;
constexpr int kGreyGap = 10;
constexpr int kBorder = 3;

}

CVX7ColorPicker::CVX7ColorPicker(QWidget* parent) : QWidget(parent) {}

QSize CVX7ColorPicker::LabelSize() const
{
    // The widest label the grid carries, so that every label fits.
    return fontMetrics().size(Qt::TextSingleLine, QStringLiteral("897"));
}

CVX7ColorPicker::GridArea CVX7ColorPicker::GetGridArea() const
{
    const QSize label = LabelSize();
    const QRect client = rect();
    return {client.left() + label.width() + 3, client.top() + label.height() + 3, client.left() + client.width(),
            client.top() + client.height()};
}

// An area of 27..400 by 17..300 gives min(373 / 18, 283 / 12) = min(20, 23) = 20 pixels. The
// smaller quotient keeps the swatches square.
int CVX7ColorPicker::SwatchSize(const GridArea& area)
{
    return std::min((area.right - area.left) / kColumns, (area.bottom - area.top) / kCubeRows);
}

// With 20-pixel swatches, index 37 is column 1 of row 2, so 20 right and 40 down from the area's
// corner. Grey 230 is 6 * 20 = 120 right and 12 * 20 + 10 = 250 down.
QRect CVX7ColorPicker::SwatchRect(int index, const GridArea& area)
{
    const int s = SwatchSize(area);
    if (index >= 0 && index < kCubeCount)
        return QRect(area.left + (index % kColumns) * s, area.top + (index / kColumns) * s, s, s);
    if (index >= kFirstGrey && index <= kLastGrey)
        return QRect(area.left + (index - kFirstGrey) * s, area.top + kCubeRows * s + kGreyGap, s, s);
    return {};
}

// A QRect of width s ends at left + s - 1, so neighbouring swatches share no pixel and the first
// hit is the right one.
int CVX7ColorPicker::SwatchAt(QPoint point, const GridArea& area)
{
    for (int i = 0; i < kCubeCount; ++i)
        if (SwatchRect(i, area).contains(point))
            return i;
    for (int g = kFirstGrey; g <= kLastGrey; ++g)
        if (SwatchRect(g, area).contains(point))
            return g;
    return -1;
}

// A swatch's index is its row label plus its column label: 198 + 17 = 215 for the last cube
// colour, 224 + 15 = 239 for the last grey.
void CVX7ColorPicker::DrawLabels(QPainter& painter, const GridArea& area) const
{
    const QSize label = LabelSize();
    painter.setPen(palette().color(QPalette::WindowText));
    for (int column = 0; column < kColumns; ++column) {
        const QRect swatch = SwatchRect(column, area);
        const QRect box(QPoint(swatch.left() + 2, swatch.top() - label.height() - 3), swatch.bottomRight());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::number(column));
    }
    auto rowLabel = [&](int first) {
        const QRect swatch = SwatchRect(first, area);
        const QRect box(swatch.left() - label.width() - 3, swatch.top(), label.width(), swatch.height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::number(first));
    };
    for (int row = 0; row < kCubeRows; ++row)
        rowLabel(row * kColumns);
    rowLabel(kFirstGrey);
}

void CVX7ColorPicker::DrawSwatch(QPainter& painter, int index, const GridArea& area, bool selected) const
{
    const QRect swatch = SwatchRect(index, area);
    if (swatch.isEmpty())
        return;
    const QRect inner = swatch.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    if (selected) {
        // A dark and a light ring, so the mark shows on every colour.
        painter.fillRect(swatch, Qt::black);
        painter.fillRect(swatch.adjusted(1, 1, -1, -1), Qt::white);
    } else {
        painter.fillRect(swatch, palette().color(QPalette::Button));
    }
    painter.fillRect(inner, CVX256Attr::IndexToRGB(index));
}

void CVX7ColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const GridArea area = GetGridArea();
    DrawLabels(painter, area);
    for (int i = 0; i < kCubeCount; ++i)
        DrawSwatch(painter, i, area, false);
    for (int g = kFirstGrey; g <= kLastGrey; ++g)
        DrawSwatch(painter, g, area, false);
    // Painted over its plain version to add the rings. A selected index that has no swatch, such
    // as 220, marks nothing.
    if (m_selected >= 0)
        DrawSwatch(painter, m_selected, area, true);
}

void CVX7ColorPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int hit = SwatchAt(event->position().toPoint(), GetGridArea());
        if (hit >= 0 && hit != m_selected) {
            m_selected = hit;
            update();
        }
        // The selection is stored before the signal, so a slot that calls GetSelected reads the
        // new index.
        Q_EMIT picked();
    }
    QWidget::mousePressEvent(event);
}
