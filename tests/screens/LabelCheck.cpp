/*
 * Inspects a window's widgets and returns one message for each problem: input controls that
 * nothing names, texts that don't fit, and labels that show nothing. The three functions at the
 * end are the way in, and each walks all descendants of the window and passes them to the helpers
 * above. Naming is looked for in label buddies, in the layouts around a control and in its group
 * box. Cut texts are found by measuring the text against the room its style or delegate gives it,
 * and then against what the window shows of it. Hidden widgets are skipped, so the window has to
 * be shown before a check means anything.
 */
#include "LabelCheck.h"

#include "ControlTexts.h"
#include "TextCut.h"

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
#include <QIdentityProxyModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace {

// Widgets that stand in a cell of a list or grid, or are part of another
// control, are named by what holds them.
bool isPartOfAnother(const QWidget* widget)
{
    // The walk starts at the parent, so a table or drop list is not part of itself, while the edit
    // inside a spin box and a button in a table cell are.
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up)
            || qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

// Plain push buttons, check boxes and radio buttons are left out, as they carry their own text; a
// CButtonST does count and needs a name from elsewhere.
bool isInputControl(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const CButtonST*>(widget);
}

bool isShownInput(const QWidget* widget)
{
    // Null is accepted, because layout items that hold a layout or a spacer have no widget and
    // holdsInput passes them on as they are.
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
    // An empty grid cell or a form row without a label gives a null item, which counts as having
    // no text.
    const QWidget* widget = item ? item->widget() : nullptr;
    if (!widget || !widget->isVisible())
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().trimmed().isEmpty();
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return !static_cast<const QAbstractButton*>(widget)->text().trimmed().isEmpty();
    return false;
}

// Searches nested layouts to any depth, but not the children of a plain container widget: an input
// wrapped in such a widget is not found.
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
    // The probe made in namedByLayout is in no layout itself, so it can match only through its
    // widget. The null checks keep items without a widget or layout from matching each other.
    return item == target || (target->widget() && item->widget() == target->widget())
        || (target->layout() && item->layout() == target->layout());
}

// The layout that holds target directly, searched from layout down.
QLayout* holderOf(QLayout* layout, QLayoutItem* target, int& index)
{
    // Goes depth first. The index is written only on a match and counts within the layout
    // returned, not within the one the search began at.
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
    // Stands in for the control's own layout item, which can't be asked for directly. A
    // QWidgetItem doesn't own its widget, so the control outlives it.
    QWidgetItem probe(control);
    QLayoutItem* target = &probe;
    // Climbs one layout per turn. For an edit that opens a line inside a form, the first turn
    // finds the line and makes it the target, and the second finds the form and reads that row's
    // label. A form or grid settles the answer; past the outermost layout there is no holder and
    // the control stays unnamed.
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
            // The cell directly to the left is tried first. Only a grid marked with kHeadedColumns
            // also takes names from row 0: a control in row 2, column 3 looks at cell (2, 2) and
            // then at (0, 3).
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
                // An input earlier in the line has used up the label, unless both are CButtonST. A
                // label standing earlier in the same line neither blocks the control nor names it
                // here.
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
    // The whole window is searched, since a label may sit in another container than its buddy. A
    // hidden or blank label names nothing.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == control && label->isVisible() && !label->text().trimmed().isEmpty())
            return true;
    return false;
}

bool namedByGroup(QWidget* control)
{
    // The nearest group box decides alone, and titled boxes further out are not asked. Its title
    // names the control only if that is the one shown input inside; with two, the title couldn't
    // tell them apart.
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(up))
            return !group->title().trimmed().isEmpty() && shownInputControls(*group).size() == 1;
    return false;
}

int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    // Each line is measured by itself because it is drawn on a row of its own, so the longest one
    // sets the width.
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Works out the room left by margin and indent, then the size the text needs, and compares the
// two. A label that shows a picture is skipped.
void checkLabel(QLabel* label, QStringList& offenders)
{
    if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
        return;
    const QFontMetrics metrics = label->fontMetrics();
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    // This follows QLabel's rule for an unset indent: half the width of an "x" if the label has a
    // frame, otherwise none. An "x" 7 pixels wide gives 3.
    if (indent < 0)
        indent = label->frameWidth() > 0 ? metrics.horizontalAdvance('x') / 2 : 0;
    // The indent is kept on the side the text is aligned to.
    if (QStyle::visualAlignment(label->layoutDirection(), label->alignment()) & Qt::AlignRight)
        room.setRight(room.right() - indent);
    else
        room.setLeft(room.left() + indent);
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
        // A wrapped text gives way in height and not in width, so its width stays 0 and only the
        // height is held against the room.
        width = label->wordWrap() ? 0 : int(document.idealWidth());
        height = int(document.size().height());
    } else {
        // QLabel treats an ampersand as a shortcut mark only when it has a buddy, so the flag
        // follows the buddy.
        const QString text = ShownText(label->text(), label->buddy() != nullptr);
        if (label->wordWrap()) {
            height = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).height();
        } else {
            width = widestLine(metrics, text);
            const int lines = int(text.count('\n')) + 1;
            // The gap between lines is not needed after the last one: three lines with a spacing
            // of 16 and a leading of 2 take 48 - 2 = 46 pixels.
            height = lines * metrics.lineSpacing() - metrics.leading();
        }
    }
    // At most one message comes out per label: width first, then height, and what the window hides
    // only if the text fits its own room.
    if (width > room.width())
        offenders << CutMessage(label, label->text(), width, room.width());
    else if (height > room.height())
        offenders << CutMessage(label, label->text(), height, room.height(), "high");
    else
        AddCut(offenders, CutByWindow(label, label->text(),
                                      Placed(label, label->alignment(), label->wordWrap() ? room.width() : width,
                                             height, room),
                                      label));
}

void checkHeadings(QHeaderView* header, QStringList& offenders)
{
    if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model())
        return;
    const QFontMetrics metrics = header->fontMetrics();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Messages name the view that holds the header, as the header is only a part of it.
    QWidget* grid = header->parentWidget();
    for (int section = 0; section < header->count(); ++section) {
        const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
        if (header->isSectionHidden(section) || text.isEmpty())
            continue;
        // The margin is kept on both sides, and a sort mark takes its own width and one margin
        // more. A text of 50 with a margin of 4 needs 58, and 72 with a mark of 10.
        int needed = widestLine(metrics, text) + 2 * margin;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
            needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
        const int size = header->sectionSize(section);
        const int lines = int(text.count('\n')) + 1;
        const bool wide = needed > size;
        const bool high = header->height() < lines * metrics.height();
        // Unlike a label, a heading can be reported twice, as too wide and as too high; either one
        // skips the check against the window.
        if (wide)
            offenders << CutMessage(grid, text, needed, size) + QStringLiteral(" (heading)");
        if (high)
            offenders << CutMessage(grid, text, lines * metrics.height(), header->height(), "high")
                    + QStringLiteral(" (heading)");
        if (wide || high)
            continue;
        // The position takes the header's scrolling into account, so the rectangle is where the
        // section stands in the viewport now.
        const QRect sectionRect(header->sectionViewportPosition(section), 0, size, header->viewport()->height());
        AddCut(offenders,
               CutByWindow(header->viewport(), text,
                           Placed(header, header->defaultAlignment(), needed, lines * metrics.height(), sectionRect),
                           grid),
               QStringLiteral(" (heading)"));
    }
}

void checkButton(QAbstractButton* button, QStringList& offenders)
{
    if (!button->isVisible() || button->text().isEmpty())
        return;
    const QString text = ShownText(button->text(), true);
    int needed = button->fontMetrics().horizontalAdvance(text);
    QRect room;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (auto* colour = qobject_cast<CButtonST*>(button)) {
        // A CButtonST reports its own text room, so neither the style nor an icon is brought in
        // for it.
        room = colour->TextRect();
    } else {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // Check boxes and radio buttons ask for the room beside their indicator and set the text
        // at its left, while a push button centres it.
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        if (contents != QStyle::SE_PushButtonContents)
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        room = button->style()->subElementRect(contents, &option, button);
        // The icon goes before the text, 4 pixels apart.
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
    }
    if (needed > room.width())
        offenders << CutMessage(button, button->text(), needed, room.width());
    else
        AddCut(offenders, CutByWindow(button, button->text(),
                                      Placed(button, alignment, needed, button->fontMetrics().height(), room), button));
}

// A drop list paints its text from an option it keeps to itself.
class ComboOption : public QComboBox {
public:
    static QStyleOptionComboBox Of(const QComboBox& combo)
    {
        // Naming the protected method through the derived class gives a pointer that may be called
        // on any QComboBox, so no ComboOption is ever created.
        QStyleOptionComboBox option;
        (combo.*(&ComboOption::initStyleOption))(&option);
        return option;
    }
};

// A drop list's field shown with one of its texts and that text's icon.
void checkComboText(QComboBox* combo, const QStyleOptionComboBox& option, QStringList& offenders)
{
    if (option.currentText.isEmpty())
        return;
    // With a field of 100 and an icon of 16, the left edge moves in by 20 and one pixel goes on
    // each side, which leaves 78 for the text.
    QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // The icon goes before the text, 4 pixels apart; a pixel stays free on
    // either side of the text.
    if (!option.currentIcon.isNull())
        room.setLeft(room.left() + option.iconSize.width() + 4);
    room.adjust(1, 0, -1, 0);
    const int needed = combo->fontMetrics().horizontalAdvance(option.currentText);
    if (needed > room.width())
        offenders << CutMessage(combo, option.currentText, needed, room.width());
    else
        AddCut(offenders,
               CutByWindow(combo, option.currentText,
                           Placed(combo, option.textAlignment, needed, combo->fontMetrics().height(), room), combo));
}

// What a drop list shows now, and each entry as it shows once chosen.
void checkComboBox(QComboBox* combo, QStringList& offenders)
{
    if (!combo->isVisible() || isPartOfAnother(combo))
        return;
    QLineEdit* edit = combo->lineEdit();
    if (edit)
        CheckEditText(edit, edit->text(), combo, offenders);
    const QStyleOptionComboBox shown = ComboOption::Of(*combo);
    if (!edit)
        checkComboText(combo, shown, offenders);
    for (int entry = 0; entry < combo->count(); ++entry) {
        // The current entry was measured above and would otherwise be reported twice.
        if (entry == combo->currentIndex())
            continue;
        if (edit) {
            // Choosing an entry puts its text into the edit, so it is measured in that same field.
            CheckEditText(edit, combo->itemText(entry), combo, offenders);
            continue;
        }
        // The copy keeps the list's size and state and swaps only the text and icon. An entry
        // without an icon therefore gets the full room back.
        QStyleOptionComboBox option = shown;
        option.currentText = combo->itemText(entry);
        option.currentIcon = combo->itemIcon(entry);
        checkComboText(combo, option, offenders);
    }
}

// A view paints its entries from an option it keeps to itself.
class ViewOption : public QAbstractItemView {
public:
    static QStyleOptionViewItem Of(const QAbstractItemView& view)
    {
        // Works as in ComboOption: the pointer is applied to the view itself, and no ViewOption
        // object exists.
        QStyleOptionViewItem option;
        (view.*(&ViewOption::initViewItemOption))(&option);
        return option;
    }
};

// A view's model with one entry's text taken out: its delegate draws that
// entry's cell as it would without the text.
class WithoutText : public QIdentityProxyModel {
public:
    explicit WithoutText(QAbstractItemModel* model) { setSourceModel(model); }
    // Expects an index of the source model, not of this proxy; an invalid index puts all texts
    // back.
    void Take(const QModelIndex& entry) { m_taken = entry; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display text is blanked. Icons, colours and other roles still come from the
        // source, so two drawings of a cell differ by the text alone.
        if (role == Qt::DisplayRole && m_taken.isValid() && mapToSource(index) == m_taken)
            return QString();
        return QIdentityProxyModel::data(index, role);
    }

private:
    QModelIndex m_taken;
};

// One entry's cell, of the size given, as the view's delegate draws it.
QImage drawEntry(const QAbstractItemView& view, const QModelIndex& entry, const QModelIndex& drawn, QSize size)
{
    QStyleOptionViewItem option = ViewOption::Of(view);
    // The cell is drawn at the origin, so image points are cell points, which the callers shift by
    // the entry's position.
    option.rect = QRect(QPoint(0, 0), size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The delegate is looked up with the view's own index, but paints from the proxy's index,
    // where the text can be taken out.
    view.itemDelegateForIndex(entry)->paint(&painter, option, drawn);
    return image;
}

// The columns of pixels in which an entry's text leaves ink that the
// window shows: where the cell drawn with the text differs from the cell
// drawn without it, at a point the window shows.
int inkColumns(const QAbstractItemView& view, WithoutText& model, const QModelIndex& entry, QSize size,
               const std::function<bool(QPoint)>& shown)
{
    const QModelIndex drawn = model.mapFromSource(entry);
    // The first drawing needs the text and the second must lack it. Clearing the taken entry again
    // at the end keeps it from staying blank in later drawings.
    model.Take({});
    const QImage with = drawEntry(view, entry, drawn, size);
    model.Take(entry);
    const QImage without = drawEntry(view, entry, drawn, size);
    model.Take({});
    int columns = 0;
    for (int x = 0; x < size.width(); ++x)
        for (int y = 0; y < size.height(); ++y)
            if (with.pixel(x, y) != without.pixel(x, y) && shown(QPoint(x, y))) {
                // A column counts once, however many of its pixels differ. Gaps between letters
                // count in neither measurement, so they don't upset the comparison.
                ++columns;
                break;
            }
    return columns;
}

// Each entry's text as far as its window shows it, beside what its delegate
// draws there (a button) and under the widgets over it, against the whole
// text drawn where nothing stands beside it.
void checkEntries(QAbstractItemView& view, WithoutText& model, const QModelIndex& parent, QStringList& offenders)
{
    const QAbstractItemModel* source = view.model();
    const QString kind = qobject_cast<QTableView*>(&view) ? QStringLiteral(" (cell)") : QStringLiteral(" (entry)");
    // Fetched once per call and used in viewport coordinates, which is why each cell point is
    // shifted by its rectangle's corner first.
    const QRegion shown = ShownRegion(view.viewport());
    const int lowest = view.viewport()->height() - 1;
    for (int row = 0; row < source->rowCount(parent); ++row) {
        for (int column = 0; column < source->columnCount(parent); ++column) {
            const QModelIndex entry = source->index(row, column, parent);
            const QString text = entry.data().toString();
            const QRect rect = view.visualRect(entry);
            if (text.isEmpty() || rect.isEmpty())
                continue;
            // An entry scrolled above or below the view is a scroll away:
            // only its width is measured.
            const auto seen = [&](QPoint point) {
                point += rect.topLeft();
                // Only the row of the point is clamped: with a viewport 200 high, a point at 240
                // is tested at 199. Sideways scrolling still hides text. The inner max keeps the
                // bounds in order when the viewport has no height and lowest is -1.
                point.setY(std::clamp(point.y(), 0, std::max(lowest, 0)));
                return shown.contains(point);
            };
            // The spare width leaves room for the whole text beside a button: a cell of 80 with a
            // text of 50 is drawn 330 wide. The height stays the cell's own, so a text cut in
            // height is cut in both drawings and goes unreported.
            const QSize whole(rect.width() + 3 * view.fontMetrics().horizontalAdvance(text) + 100, rect.height());
            const int needed = inkColumns(view, model, entry, whole, [](QPoint) { return true; });
            const int visible = inkColumns(view, model, entry, rect.size(), seen);
            if (visible < needed)
                offenders << CutMessage(&view, text, needed, visible, "shown") + kind;
        }
        // Tree children hang on the first column. Only expanded branches are entered, so collapsed
        // entries are not measured; lists and tables stop at the top level.
        const QModelIndex first = source->index(row, 0, parent);
        if (auto* tree = qobject_cast<QTreeView*>(&view); tree && tree->isExpanded(first))
            checkEntries(view, model, first, offenders);
    }
}

} // namespace

QStringList UnlabelledControls(QWidget& window)
{
    QStringList offenders;
    // One way of being named is enough; a control is reported only when all three fail.
    for (QWidget* control : shownInputControls(window))
        if (!namedByBuddy(window, control) && !namedByLayout(control) && !namedByGroup(control))
            offenders << NameOf(control) + QStringLiteral(": no label names it");
    return offenders;
}

QStringList CutTexts(QWidget& window)
{
    QStringList offenders;
    for (QLabel* label : window.findChildren<QLabel*>())
        checkLabel(label, offenders);
    // Headers are taken without asking isPartOfAnother, which would drop them all, since a
    // header's parent is its view.
    for (QHeaderView* header : window.findChildren<QHeaderView*>())
        checkHeadings(header, offenders);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!isPartOfAnother(button))
            checkButton(button, offenders);
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        if (!isPartOfAnother(edit))
            CheckEditText(edit, edit->text(), edit, offenders);
    for (QComboBox* combo : window.findChildren<QComboBox*>())
        checkComboBox(combo, offenders);
    for (QAbstractSpinBox* spin : window.findChildren<QAbstractSpinBox*>())
        if (!isPartOfAnother(spin))
            CheckSpinBox(spin, offenders);
    for (QGroupBox* box : window.findChildren<QGroupBox*>())
        CheckGroupTitle(box, offenders);
    for (QTabBar* bar : window.findChildren<QTabBar*>())
        if (!isPartOfAnother(bar))
            CheckTabs(bar, offenders);
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        if (view->isVisible() && view->model() && !qobject_cast<QHeaderView*>(view) && !isPartOfAnother(view)) {
            // The wrapper lives for this one view and is never set on it, so the view goes on
            // showing its own model.
            WithoutText model(view->model());
            checkEntries(*view, model, view->rootIndex(), offenders);
        }
    return offenders;
}

QStringList BlankLabels(QWidget& window)
{
    // Only plain QLabel objects are judged, as a subclass may paint something of its own. A blank
    // label that a buddy or its layout names passes too: it is a field whose value is empty at the
    // moment.
    QStringList offenders;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (typeid(*label) == typeid(QLabel) && label->isVisible()
            && label->text().trimmed().isEmpty() && label->pixmap().isNull() && !label->movie()
            && !namedByBuddy(window, label) && !namedByLayout(label))
            offenders << NameOf(label) + QStringLiteral(": shows nothing");
    return offenders;
}
