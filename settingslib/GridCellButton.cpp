#include "settingslib/GridCellButton.h"

#include "platform/GuardedCall.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidgetItem>

namespace {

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
    QRect area = cell.translated(margin, margin);
    area.setBottom(area.bottom() - 2 * margin);
    area.setLeft(area.right() - 2 * margin - cell.height());
    if (area.width() > cell.width())
        area.setLeft(cell.left() + margin);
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

void CGridCellButton::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionButton button;
    button.rect = ButtonArea(option).adjusted(cellMargin, 0, -cellMargin, 0);
    button.text = QStringLiteral("..");
    button.state = QStyle::State_Enabled | (m_pushed == index ? QStyle::State_Sunken : QStyle::State_Raised);
    button.fontMetrics = option.fontMetrics;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

// An edit start runs the callback in place of an editor.
QWidget* CGridCellButton::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    GuardedCall("button cell edit", [&] { RunCallback(index); });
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
    const bool wasPushed = m_pushed == index;
    m_pushed = type == QEvent::MouseButtonPress && inside && mouse->button() == Qt::LeftButton
        ? QPersistentModelIndex(index)
        : QPersistentModelIndex();
    if (QAbstractItemView* view = View())
        view->viewport()->update();
    if (type == QEvent::MouseButtonRelease && inside && wasPushed && mouse->button() == Qt::LeftButton) {
        GuardedCall("button cell click", [&] { RunCallback(index); });
        return true;
    }
    return inside || QStyledItemDelegate::editorEvent(event, model, option, index);
}

void CGridCellButton::RunCallback(const QModelIndex& index) const
{
    if (!m_callback || !index.isValid())
        return;
    const QString text = m_callback(m_userData, View(), index.row(), index.column(), index.data().toString());
    const_cast<QAbstractItemModel*>(index.model())->setData(index, text);
}

QAbstractItemView* CGridCellButton::View() const
{
    return qobject_cast<QAbstractItemView*>(parent());
}
