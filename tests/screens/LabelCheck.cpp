#include "LabelCheck.h"

#include "widgets/ButtonST.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace {

QString nameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return QStringLiteral("%1 (%2)").arg(name.isEmpty() ? QStringLiteral("unnamed") : name,
                                         QString::fromLatin1(widget->metaObject()->className()));
}

// Widgets that stand in a cell of a list or grid, or are part of another
// control, are named by what holds them.
bool isPartOfAnother(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up)
            || qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

bool isInputControl(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const CButtonST*>(widget);
}

QList<QWidget*> shownInputControls(QWidget& root)
{
    QList<QWidget*> controls;
    for (QWidget* widget : root.findChildren<QWidget*>())
        if (widget->isVisible() && isInputControl(widget) && !isPartOfAnother(widget))
            controls << widget;
    return controls;
}

bool hasText(const QLayoutItem* item)
{
    const QWidget* widget = item ? item->widget() : nullptr;
    if (!widget || !widget->isVisible())
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().trimmed().isEmpty();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().trimmed().isEmpty();
    return false;
}

// The layout that holds item directly, searched from layout down.
QLayout* holderOf(QLayout* layout, QLayoutItem* target, int& index)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item == target || (target->widget() && item->widget() == target->widget())
            || (target->layout() && item->layout() == target->layout())) {
            index = i;
            return layout;
        }
        if (QLayout* inner = item->layout())
            if (QLayout* found = holderOf(inner, target, index))
                return found;
    }
    return nullptr;
}

// A form row's label or a grid column's heading, for the control or any
// layout around it inside its parent widget.
bool namedByLayout(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    if (!parent || !parent->layout())
        return false;
    QWidgetItem probe(control);
    QLayoutItem* target = &probe;
    for (int depth = 0; depth < 8 && target; ++depth) {
        int index = -1;
        QLayout* holder = holderOf(parent->layout(), target, index);
        if (!holder)
            return false;
        if (auto* form = qobject_cast<QFormLayout*>(holder)) {
            int row = -1;
            QFormLayout::ItemRole role{};
            form->getItemPosition(index, &row, &role);
            if (role == QFormLayout::FieldRole && hasText(form->itemAt(row, QFormLayout::LabelRole)))
                return true;
        }
        if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            if (row > 0 && hasText(grid->itemAtPosition(0, column)))
                return true;
        }
        target = holder;
    }
    return false;
}

bool namedByBuddy(QWidget& window, QWidget* control)
{
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == control && label->isVisible() && !label->text().trimmed().isEmpty())
            return true;
    return false;
}

bool namedByOwnText(const QWidget* control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && !button->text().trimmed().isEmpty();
}

bool namedByGroup(QWidget* control)
{
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(up))
            return !group->title().trimmed().isEmpty() && shownInputControls(*group).size() == 1;
    return false;
}

} // namespace

QStringList UnlabelledControls(QWidget& window)
{
    QStringList offenders;
    for (QWidget* control : shownInputControls(window))
        if (!namedByOwnText(control) && !namedByBuddy(window, control) && !namedByLayout(control)
            && !namedByGroup(control))
            offenders << nameOf(control) + QStringLiteral(": no label names it");
    return offenders;
}

QStringList ClippedLabels(QWidget& window)
{
    QStringList offenders;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && label->pixmap().isNull()
            && label->height() < label->fontMetrics().height())
            offenders << nameOf(label) + QStringLiteral(" \"%1\": %2 px high, its font needs %3")
                                             .arg(label->text())
                                             .arg(label->height())
                                             .arg(label->fontMetrics().height());
    for (QHeaderView* header : window.findChildren<QHeaderView*>())
        if (header->isVisible() && header->count() > 0 && header->orientation() == Qt::Horizontal
            && header->height() < header->fontMetrics().height())
            offenders << nameOf(header->parentWidget()) + QStringLiteral(": headings %1 px high, their font needs %2")
                                                             .arg(header->height())
                                                             .arg(header->fontMetrics().height());
    return offenders;
}
