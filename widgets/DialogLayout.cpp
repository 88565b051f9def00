/*
 * Builds Qt layouts around controls that already exist and are looked up by object name. The
 * static helpers return captions, groups, lines, forms and tables without a parent, and Columns
 * ties the finished groups to the dialog. Captions and groups are only marked with their text ids
 * here; they show English until a translator runs over the dialog.
 */
#include "widgets/DialogLayout.h"

#include "widgets/DialogTranslator.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

QWidget* CDialogLayout::FindWidget(int id) const
{
    // The name is the decimal id, as DialogParts::Place sets it, and the search is recursive, so a
    // control is still found after a group box has become its parent. Null for an unknown id,
    // which Find turns into an exception.
    return m_dialog.findChild<QWidget*>(QString::number(id));
}

QLabel* CDialogLayout::Caption(int textId, const QString& english, QWidget* buddy)
{
    auto* label = new QLabel(english);
    label->setTextFormat(Qt::PlainText);
    if (textId > 0)
        CDialogTranslator::SetTextId(label, textId);
    // The buddy makes "&" a shortcut for the field, and the translator checks for it before
    // deciding whether to strip the mark.
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QGroupBox* CDialogLayout::Group(int textId, const QString& english, QLayout* inner)
{
    auto* group = new QGroupBox(english);
    if (textId > 0)
        CDialogTranslator::SetTextId(group, textId);
    group->setLayout(inner);
    return group;
}

void CDialogLayout::Row(QFormLayout* form, int textId, const QString& english, QWidget* field)
{
    form->addRow(Caption(textId, english, field), field);
}

void CDialogLayout::Row(QFormLayout* form, int textId, const QString& english, QLayout* field)
{
    // A label has one buddy, so the first widget of the line gets it. An empty layout, or one that
    // starts with a spacer or a nested layout, leaves the caption without a buddy.
    QWidget* first = field->count() > 0 ? field->itemAt(0)->widget() : nullptr;
    form->addRow(Caption(textId, english, first), field);
}

QHBoxLayout* CDialogLayout::Line(std::initializer_list<QWidget*> widgets)
{
    auto* line = new QHBoxLayout;
    for (QWidget* widget : widgets)
        line->addWidget(widget);
    line->addStretch(1);
    return line;
}

QFormLayout* CDialogLayout::NewForm()
{
    auto* form = new QFormLayout;
    // Fields do not stretch with the form, so WidenFor raises the minimum width to make an edit
    // wider.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

void CDialogLayout::WidenFor(QLineEdit* edit, const QString& text)
{
    // The edit's own hint is 17 average characters and its frame and margins.
    const QFontMetrics metrics = edit->fontMetrics();
    // What the hint holds beyond its 17 characters is frame: a hint of 150 with an "x" 8 wide
    // leaves 14, so a text 200 wide needs 214. Taking the maximum below keeps an earlier, larger
    // minimum.
    const int frame = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    edit->setMinimumWidth(std::max(edit->minimumWidth(), metrics.horizontalAdvance(text) + frame));
}

QGridLayout* CDialogLayout::NewTable(std::initializer_list<std::pair<int, QString>> headings)
{
    auto* table = new QGridLayout;
    table->setProperty(kHeadedColumns, true);
    int column = 0;
    for (const auto& [textId, english] : headings) {
        if (!english.isEmpty())
            table->addWidget(Caption(textId, english), 0, column);
        // Counts columns without a heading too, so the later headings stay above their own
        // columns.
        ++column;
    }
    return table;
}

void CDialogLayout::Columns(std::initializer_list<QWidget*> top, const std::vector<std::vector<QWidget*>>& columns) const
{
    // This constructor installs the layout on the dialog, which can hold only one, so Columns is
    // meant to run once per dialog.
    auto* layout = new QVBoxLayout(&m_dialog);
    if (top.size() > 0)
        layout->addLayout(Line(top));
    auto* body = new QHBoxLayout;
    for (const std::vector<QWidget*>& groups : columns) {
        auto* column = new QVBoxLayout;
        for (QWidget* group : groups)
            column->addWidget(group);
        column->addStretch(1);
        // Equal stretch factors share the spare width evenly between the columns.
        body->addLayout(column, 1);
    }
    layout->addLayout(body, 1);
}
