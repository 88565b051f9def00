/*
 * Draws a bump bar as two rows of coloured squares and lets the user pick one with the left
 * button. KeyRect is the single source of the geometry: painting and hit testing both use it, so a
 * click lands on what is drawn. The model decides names and colours, while the picked key is kept
 * across model changes. A listener learns of a new pick from a signal without arguments and asks
 * the map for the key.
 */
#include "settingslib/BumpBarMap.h"

#include "platform/GuardedCall.h"
#include "stations/VX7Keyboard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <qdrawutil.h>

namespace {

// Option-B and Option-C have no constant because they share the default colours.
constexpr int kOptionA = 0;
constexpr int kOptionD = 3;
constexpr int kOptionE = 4;
constexpr int kOptionG = 5;
constexpr int kIconSize = 32;
// The raised edge of the picked key takes this much of its square.
constexpr int kRaisedInset = 3;

// Same order as the arguments of SetIcons, because IconOf uses one index for both lists.
const char* const kIconNames[] = {"Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", "Enter"};

const QColor kGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);

} // namespace

CBumpBarMap::CBumpBarMap(QWidget* parent) : QWidget(parent) {}

void CBumpBarMap::SetModel(int model)
{
    if (model == m_model)
        return;
    m_model = model;
    update();
}

void CBumpBarMap::SetIcons(int left, int right, int up, int down, int enter)
{
    m_icons = {left, right, up, down, enter};
    update();
}

// The side is the smaller of what width and height allow, so keys stay square. In a 300 by 120
// widget an upper key has side min(44, 74) = 44 and key 1 starts at x = 52; a lower key has side
// min(23, 36) = 23 and the row starts at y = 84. A key out of range gives an empty rectangle,
// which contains no point.
QRect CBumpBarMap::KeyRect(int key) const
{
    const int w = width();
    const int h = height();
    if (key >= 0 && key < kUpperKeys) {
        const int side = std::min(w / 6 - 6, (2 * h) / 3 - 6);
        return QRect(2 + key * (side + 6), 2, side, side);
    }
    if (key >= kUpperKeys && key < kKeyCount) {
        const int side = std::min(w / 11 - 4, h / 3 - 4);
        return QRect(2 + (key - kUpperKeys) * (side + 4), (2 * h) / 3 + 4, side, side);
    }
    return QRect();
}

// A point in a gap between keys or outside both rows gives -1.
int CBumpBarMap::KeyAt(QPoint point) const
{
    for (int key = 0; key < kKeyCount; ++key) {
        if (KeyRect(key).contains(point))
            return key;
    }
    return -1;
}

QString CBumpBarMap::KeyName(int key) const
{
    CVX7Keyboard keyboard;
    keyboard.SetKeyboardType(CVX7Keyboard::KeyboardTypeOfBumpBar(m_model));
    return keyboard.GetKeyName(key);
}

// Matches on the exact key name under the current model, so the same key may show an arrow on one
// model and text on another. 0 means no icon, and the name is drawn.
int CBumpBarMap::IconOf(int key) const
{
    const QString name = KeyName(key);
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        if (name == QLatin1String(kIconNames[i]))
            return m_icons[i];
    }
    return 0;
}

// Expects a key from 0 to kKeyCount - 1, as the paint loop passes, since the upper row indexes its
// table directly. In the lower row j counts from the left, and the key at the right end has a
// colour of its own.
QColor CBumpBarMap::KeyColor(int key) const
{
    if (key < kUpperKeys) {
        static const QColor optionG[kUpperKeys] = {kGrey, {0, 128, 192}, {255, 128, 0},
                                                   {170, 213, 255}, {0, 128, 192}, {255, 0, 0}};
        static const QColor others[kUpperKeys] = {{255, 0, 0}, {255, 128, 0}, {0, 0, 255},
                                                  {255, 0, 128}, {0, 255, 0}, {255, 255, 0}};
        return m_model == kOptionG ? optionG[key] : others[key];
    }
    const int j = key - kUpperKeys;
    const bool last = j == kKeyCount - kUpperKeys - 1;
    switch (m_model) {
    case kOptionA:
        return last ? kGrey : QColor(121, 186, 200);
    case kOptionD:
        return last ? kGrey : kWhite;
    case kOptionE:
        return (j == 0 || j == 9 || last) ? kGrey : kWhite;
    case kOptionG:
        return last ? QColor(255, 128, 0) : kWhite;
    default: // Option-B and Option-C
        return last ? QColor(128, 128, 128) : kWhite;
    }
}

QColor CBumpBarMap::LabelColor(int key) const
{
    if (m_model != kOptionG)
        return Qt::black;
    return key < kUpperKeys ? kWhite : QColor(0, 128, 192);
}

void CBumpBarMap::paintEvent(QPaintEvent*)
{
    GuardedCall("bump-bar map painting", [&] {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        for (int key = 0; key < kKeyCount; ++key) {
            QRect square = KeyRect(key);
            if (key == m_selected) {
                qDrawWinButton(&painter, square, palette(), false);
                // The fill is drawn smaller on the picked key so that the raised edge stays
                // visible around it.
                square.adjust(kRaisedInset, kRaisedInset, -kRaisedInset, -kRaisedInset);
            }
            painter.fillRect(square, KeyColor(key));
        }
        painter.setFont(font());
        // A second pass over the full squares, after all fills, so no later fill covers a label or
        // an icon larger than its key. A side of 44 places the 32-pixel icon 6 pixels in.
        for (int key = 0; key < kKeyCount; ++key) {
            const QRect square = KeyRect(key);
            const int icon = IconOf(key);
            if (icon != 0) {
                const QPixmap picture(QStringLiteral(":/zentabo/icon%1.png").arg(icon));
                painter.drawPixmap(square.left() + (square.width() - kIconSize) / 2,
                                   square.top() + (square.height() - kIconSize) / 2, kIconSize, kIconSize, picture);
                continue;
            }
            painter.setPen(LabelColor(key));
            painter.drawText(square, Qt::AlignCenter | Qt::TextSingleLine, KeyName(key));
        }
    });
}

void CBumpBarMap::mousePressEvent(QMouseEvent* event)
{
    GuardedCall("bump-bar map click", [&] {
        if (event->button() != Qt::LeftButton)
            return;
        const int key = KeyAt(event->position().toPoint());
        if (key < 0 || key == m_selected)
            return;
        // Set before the signal goes out, because the listener reads the picked key back from the
        // map. A click on the key already picked, or on none, changes nothing and sends no signal.
        m_selected = key;
        Q_EMIT keySelected();
        update();
    });
}
