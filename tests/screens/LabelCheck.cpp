#include "LabelCheck.h"

#include "widgets/ButtonST.h"
#include "widgets/DialogLayout.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTreeView>

#include <algorithm>
#include <typeinfo>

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

bool isShownInput(const QWidget* widget)
{
    return widget && widget->isVisible() && isInputControl(widget) && !isPartOfAnother(widget);
}

QList<QWidget*> shownInputControls(QWidget& root)
{
    QList<QWidget*> controls;
    for (QWidget* widget : root.findChildren<QWidget*>())
        if (isShownInput(widget))
            controls << widget;
    return controls;
}

// A shown label, check box or radio button with a text.
bool hasText(const QLayoutItem* item)
{
    const QWidget* widget = item ? item->widget() : nullptr;
    if (!widget || !widget->isVisible())
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().trimmed().isEmpty();
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return !static_cast<const QAbstractButton*>(widget)->text().trimmed().isEmpty();
    return false;
}

bool holdsInput(QLayoutItem* item)
{
    if (isShownInput(item->widget()))
        return true;
    if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            if (holdsInput(layout->itemAt(i)))
                return true;
    return false;
}

bool isItem(QLayoutItem* item, QLayoutItem* target)
{
    return item == target || (target->widget() && item->widget() == target->widget())
        || (target->layout() && item->layout() == target->layout());
}

// The layout that holds target directly, searched from layout down.
QLayout* holderOf(QLayout* layout, QLayoutItem* target, int& index)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (isItem(item, target)) {
            index = i;
            return layout;
        }
        if (QLayout* inner = item->layout())
            if (QLayout* found = holderOf(inner, target, index))
                return found;
    }
    return nullptr;
}

// The label of the form row or grid cell that holds the control, or a line
// of controls that it opens; the heading of its table column.
bool namedByLayout(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    if (!parent || !parent->layout())
        return false;
    QWidgetItem probe(control);
    QLayoutItem* target = &probe;
    while (target) {
        int index = -1;
        QLayout* holder = holderOf(parent->layout(), target, index);
        if (!holder)
            return false;
        if (auto* form = qobject_cast<QFormLayout*>(holder)) {
            int row = -1;
            QFormLayout::ItemRole role{};
            form->getItemPosition(index, &row, &role);
            return role == QFormLayout::FieldRole && hasText(form->itemAt(row, QFormLayout::LabelRole));
        }
        if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            if (column > 0 && hasText(grid->itemAtPosition(row, column - 1)))
                return true;
            return grid->property(CDialogLayout::kHeadedColumns).toBool() && row > 0
                && hasText(grid->itemAtPosition(0, column));
        }
        // In a line of controls only the first takes the line's label, and
        // the colour buttons of a set that it opens ("Attribute: [Normal]
        // [Focus]"), each showing its own word.
        if (qobject_cast<QBoxLayout*>(holder))
            for (int i = 0; i < index; ++i) {
                QLayoutItem* before = holder->itemAt(i);
                const bool sameSet = qobject_cast<CButtonST*>(control) && qobject_cast<CButtonST*>(before->widget());
                if (holdsInput(before) && !sameSet)
                    return false;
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

bool namedByGroup(QWidget* control)
{
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(up))
            return !group->title().trimmed().isEmpty() && shownInputControls(*group).size() == 1;
    return false;
}

// The text as drawn: a mnemonic's "&" is not shown.
QString shownText(const QString& text, bool mnemonic)
{
    if (!mnemonic)
        return text;
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == '&' && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString cut(const QWidget* widget, const QString& text, int needed, int room, const char* what = "wide")
{
    return nameOf(widget) + QStringLiteral(" \"%1\": %2 px %3, its text needs %4").arg(text).arg(room).arg(what).arg(needed);
}

void checkLabel(QLabel* label, QStringList& offenders)
{
    if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
        return;
    const QFontMetrics metrics = label->fontMetrics();
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? metrics.horizontalAdvance('x') / 2 : 0;
    room.setWidth(room.width() - indent);
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    int width = 0;
    int height = 0;
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(room.width());
        width = label->wordWrap() ? 0 : int(document.idealWidth());
        height = int(document.size().height());
    } else {
        const QString text = shownText(label->text(), label->buddy() != nullptr);
        if (label->wordWrap()) {
            height = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).height();
        } else {
            width = widestLine(metrics, text);
            const int lines = int(text.count('\n')) + 1;
            height = lines * metrics.lineSpacing() - metrics.leading();
        }
    }
    if (width > room.width())
        offenders << cut(label, label->text(), width, room.width());
    else if (height > room.height())
        offenders << cut(label, label->text(), height, room.height(), "high");
}

void checkHeadings(QHeaderView* header, QStringList& offenders)
{
    if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model())
        return;
    const QFontMetrics metrics = header->fontMetrics();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QWidget* grid = header->parentWidget();
    for (int section = 0; section < header->count(); ++section) {
        const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
        if (header->isSectionHidden(section) || text.isEmpty())
            continue;
        int needed = widestLine(metrics, text) + 2 * margin;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
            needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
        if (needed > header->sectionSize(section))
            offenders << cut(grid, text, needed, header->sectionSize(section)) + QStringLiteral(" (heading)");
        const int lines = int(text.count('\n')) + 1;
        if (header->height() < lines * metrics.height())
            offenders << cut(grid, text, lines * metrics.height(), header->height(), "high") + QStringLiteral(" (heading)");
    }
}

void checkButton(QAbstractButton* button, QStringList& offenders)
{
    if (!button->isVisible() || button->text().isEmpty())
        return;
    const QString text = shownText(button->text(), true);
    int needed = button->fontMetrics().horizontalAdvance(text);
    QRect room;
    if (auto* colour = qobject_cast<CButtonST*>(button)) {
        room = colour->TextRect();
    } else {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        room = button->style()->subElementRect(contents, &option, button);
        // The icon goes before the text, 4 pixels apart.
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
    }
    if (needed > room.width())
        offenders << cut(button, button->text(), needed, room.width());
}

void checkEdit(QLineEdit* edit, QStringList& offenders)
{
    if (!edit->isVisible() || edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal
        || isPartOfAnother(edit))
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.state |= QStyle::State_Sunken;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    // The edit keeps 2 pixels free on either side of its text.
    const int width = room.width() - 4;
    const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
    if (needed > width)
        offenders << cut(edit, edit->text(), needed, width);
}

// The view's own delegate fills the option as it would for drawing.
class OptionReader : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

void checkTreeEntries(QTreeView* tree, const QModelIndex& parent, QStringList& offenders)
{
    const QAbstractItemModel* model = tree->model();
    OptionReader reader;
    const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (tree->isRowHidden(row, parent))
            continue;
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            const QString text = index.data().toString();
            const QRect rect = tree->visualRect(index);
            if (text.isEmpty() || rect.isEmpty() || tree->isColumnHidden(column))
                continue;
            QStyleOptionViewItem option;
            option.initFrom(tree);
            option.widget = tree;
            option.font = tree->font();
            option.decorationSize = tree->iconSize().isValid()
                ? tree->iconSize()
                : QSize(tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree),
                        tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree));
            reader.initStyleOption(&option, index);
            option.rect = rect;
            QRect room = tree->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, tree);
            room.setRight(std::min(room.right(), tree->viewport()->width() - 1));
            const int needed = QFontMetrics(option.font).horizontalAdvance(text) + 2 * margin;
            if (needed > room.width())
                offenders << cut(tree, text, needed, room.width()) + QStringLiteral(" (entry)");
        }
        const QModelIndex first = model->index(row, 0, parent);
        if (tree->isExpanded(first))
            checkTreeEntries(tree, first, offenders);
    }
}

} // namespace

QStringList UnlabelledControls(QWidget& window)
{
    QStringList offenders;
    for (QWidget* control : shownInputControls(window))
        if (!namedByBuddy(window, control) && !namedByLayout(control) && !namedByGroup(control))
            offenders << nameOf(control) + QStringLiteral(": no label names it");
    return offenders;
}

QStringList CutTexts(QWidget& window)
{
    QStringList offenders;
    for (QLabel* label : window.findChildren<QLabel*>())
        checkLabel(label, offenders);
    for (QHeaderView* header : window.findChildren<QHeaderView*>())
        checkHeadings(header, offenders);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!isPartOfAnother(button))
            checkButton(button, offenders);
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        checkEdit(edit, offenders);
    for (QTreeView* tree : window.findChildren<QTreeView*>())
        if (tree->isVisible() && tree->model())
            checkTreeEntries(tree, tree->rootIndex(), offenders);
    return offenders;
}

QStringList BlankLabels(QWidget& window)
{
    QStringList offenders;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (typeid(*label) == typeid(QLabel) && label->isVisible()
            && label->text().trimmed().isEmpty() && label->pixmap().isNull() && !label->movie()
            && !namedByBuddy(window, label) && !namedByLayout(label))
            offenders << nameOf(label) + QStringLiteral(": shows nothing");
    return offenders;
}
