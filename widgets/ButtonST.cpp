/*
 * Paints a push button from a table of eight colours instead of leaving the drawing to the style.
 * SetColor changes the table and can schedule a repaint; paintEvent then picks one background and
 * the text colour that belongs to it. The icon and the text share the content rectangle, and
 * losing the focus is signalled with the widget that has it next.
 */
#include "widgets/ButtonST.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

CButtonST::CButtonST(QWidget* parent) : QPushButton(parent)
{
    const QPalette pal = palette();
    // Even selectors are backgrounds and odd ones text colours. The palette is read once, so a
    // later palette change does not reach the table.
    for (int s = 0; s < kSelectorCount; ++s)
        m_colours[s] = s % 2 == 0 ? pal.color(QPalette::Button) : pal.color(QPalette::ButtonText);
}

bool CButtonST::SetColor(int selector, const QColor& colour, bool repaint)
{
    if (selector < 0 || selector >= kSelectorCount)
        return false;
    m_colours[selector] = colour;
    // Setting one state later leaves entries 6 and 7 alone, so they can differ from what a state
    // shows.
    if (selector == BackAll)
        m_colours[BackIn] = m_colours[BackOut] = m_colours[BackFocus] = colour;
    else if (selector == ForeAll)
        m_colours[ForeIn] = m_colours[ForeOut] = m_colours[ForeFocus] = colour;
    if (repaint)
        update();
    return true;
}

QColor CButtonST::GetColor(int selector) const
{
    return selector >= 0 && selector < kSelectorCount ? m_colours[selector] : QColor();
}

QRect CButtonST::TextRect() const
{
    QRect content = ContentRect();
    if (!icon().isNull())
        content.setLeft(content.left() + iconSize().width() + kIconGap);
    return content;
}

QRect CButtonST::ContentRect() const
{
    return rect().adjusted(4, 3, -4, -3);
}

void CButtonST::paintEvent(QPaintEvent*)
{
    const bool focused = hasFocus();
    const bool over = underMouse();
    // Focus wins over the pointer: a focused button under the mouse paints with BackFocus, not
    // BackIn.
    const int back = focused ? BackFocus : over ? BackIn : BackOut;

    QPainter painter(this);
    painter.fillRect(rect(), m_colours[back]);
    qDrawShadePanel(&painter, rect(), palette(), isDown() || isChecked(), 1);

    if (!icon().isNull()) {
        const QRect content = ContentRect();
        const QSize size = iconSize();
        // Centres the icon vertically: a button 26 high has 20 of content from y 3, so a 16-high
        // icon starts at y 5.
        const QRect iconRect(content.left(), content.top() + (content.height() - size.height()) / 2, size.width(),
                             size.height());
        icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    // Relies on each text selector following its background: BackFocus 4 gives ForeFocus 5.
    // Reordering the enum would break this.
    painter.setPen(isEnabled() ? m_colours[back + 1] : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(TextRect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (focused) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
}

void CButtonST::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    Q_EMIT focusLeft(QApplication::focusWidget());
}
