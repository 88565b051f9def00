/*
 * Draws a push button inside a table cell and runs the owner's callback for it. Painting, size
 * hint and mouse handling all take the button's place from ButtonArea, so what is drawn and what
 * reacts stay together. A press marks the cell in m_pushed, and a release on the same button runs
 * the callback; an edit start reaches the same RunCallback through createEditor. The delegate's
 * parent must be the view, as it is passed to the callback and repainted.
 */
#include "settingslib/GridCellButton.h"

#include "platform/GuardedCall.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QTableWidgetItem>

namespace {

// Differs from the role under which GridCellCombo keeps its choices, so the two do not overwrite
// each other.
const int extraTextRole = Qt::UserRole + 40;
const int cellMargin = 2;

} // namespace

CGridCellButton::CGridCellButton(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void CGridCellButton::SetCallback(Callback callback, void* userData)
{
    m_callback = std::move(callback);
    m_userData = userData;
}

void CGridCellButton::SetExtraText(QTableWidgetItem& cell, const QString& text)
{
    cell.setData(extraTextRole, text);
}

QString CGridCellButton::GetExtraText(const QTableWidgetItem& cell)
{
    return cell.data(extraTextRole).toString();
}

QRect CGridCellButton::ButtonArea(const QRect& cell, int margin, int arrowWidth)
{
    // For a cell of 100 by 20 at the origin with margin 2, the area runs from x 77 to 101 and from
    // y 2 to 17. ButtonFace takes 2 off each side, so the drawn button runs from 79 to 99, the
    // cell's last pixel.
    QRect area = cell.translated(margin, margin);
    area.setBottom(area.bottom() - 2 * margin);
    area.setLeft(area.right() - 2 * margin - cell.height());
    if (area.width() > cell.width())
        area.setLeft(cell.left() + margin);
    // A low cell gets the button centred at full arrow height: with height 12 and arrow width 16
    // it starts 2 pixels above the cell and ends 2 below.
    if (cell.height() < arrowWidth + 2 * margin) {
        area.setTop(cell.top() + (cell.height() - arrowWidth) / 2);
        area.setHeight(arrowWidth);
    }
    return area;
}

QRect CGridCellButton::ButtonArea(const QStyleOptionViewItem& option) const
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return ButtonArea(option.rect, cellMargin, style->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// The button as drawn: its hit area less the margins at its sides.
QRect CGridCellButton::ButtonFace(const QStyleOptionViewItem& option) const
{
    return ButtonArea(option).adjusted(cellMargin, 0, -cellMargin, 0);
}

void CGridCellButton::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QRect face = ButtonFace(option);
    // The background fills the whole cell; the text stays left of the
    // button, its start with "…" where the room is too narrow for it whole.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, option.widget);
    QStyleOptionViewItem beside = option;
    beside.rect.setRight(face.left() - 1);
    if (beside.rect.width() > 0)
        QStyledItemDelegate::paint(painter, beside, index);
    QStyleOptionButton button;
    button.rect = face;
    button.text = QStringLiteral("..");
    // The pushed cell is a persistent index, so the sunken look stays with its cell when rows are
    // inserted or removed above it.
    button.state = QStyle::State_Enabled | (m_pushed == index ? QStyle::State_Sunken : QStyle::State_Raised);
    button.fontMetrics = option.fontMetrics;
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

// Room for the text whole and the button at its right.
QSize CGridCellButton::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const auto* table = qobject_cast<const QTableView*>(View());
    QStyleOptionViewItem cell = option;
    cell.rect = QRect(0, 0, size.width(), table ? table->rowHeight(index.row()) : size.height());
    // Adds the width from the button's left edge to the cell's right edge. For a text width of 80
    // and rows 20 high that is 21; at 101 pixels the button then starts at x 80, just right of the
    // text.
    size.rwidth() += cell.rect.right() + 1 - ButtonFace(cell).left();
    return size;
}

// An edit start runs the callback in place of an editor.
QWidget* CGridCellButton::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    GuardedCall("button cell edit", [&] { RunCallback(index); });
    // Without an editor widget the view opens nothing.
    return nullptr;
}

bool CGridCellButton::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool inside = ButtonArea(option).contains(mouse->position().toPoint());
    // Read before m_pushed is overwritten, since the release below needs to know whether the press
    // was on this button.
    const bool wasPushed = m_pushed == index;
    // Only a left press inside sets the mark; a release or double click clears it. It is thus
    // cleared before the callback runs, so the button is not left sunken should the callback open
    // a dialog.
    m_pushed = type == QEvent::MouseButtonPress && inside && mouse->button() == Qt::LeftButton
        ? QPersistentModelIndex(index)
        : QPersistentModelIndex();
    if (QAbstractItemView* view = View())
        view->viewport()->update();
    if (type == QEvent::MouseButtonRelease && inside && wasPushed && mouse->button() == Qt::LeftButton) {
        GuardedCall("button cell click", [&] { RunCallback(index); });
        return true;
    }
    // Events on the button count as handled, so that a double click there does not also start an
    // edit and run the callback again.
    return inside || QStyledItemDelegate::editorEvent(event, model, option, index);
}

void CGridCellButton::RunCallback(const QModelIndex& index) const
{
    if (!m_callback || !index.isValid())
        return;
    // Row and column are the model's, counted from 0, unlike the rows of CFilterGrid.
    const QString text = m_callback(m_userData, View(), index.row(), index.column(), index.data().toString());
    // The result is stored whatever it is, so a callback that wants no change must return the text
    // it was given.
    const_cast<QAbstractItemModel*>(index.model())->setData(index, text);
}

QAbstractItemView* CGridCellButton::View() const
{
    return qobject_cast<QAbstractItemView*>(parent());
}
