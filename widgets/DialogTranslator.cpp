/*
 * Puts the language table's font and texts onto widgets that are already built. TranslateDialog
 * sets the dialog's font and hands every descendant to TranslateControl, which chooses by widget
 * class whether font, text or both apply. Without a font or a text in the table, a widget keeps
 * what it has. The table is held by reference and must outlive the translator.
 */
#include "widgets/DialogTranslator.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

namespace {

// A label without a buddy shows its text as written, while the table's texts
// mark a mnemonic with "&" and write a literal ampersand as "&&".
QString PlainLabelText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Drops a single "&" and turns a pair into one: "Save && &Exit" becomes "Save & Exit". The
        // extra step of i skips the second half of a pair, so it is not read as a new mark.
        if (text[i] != '&')
            out += text[i];
        else if (i + 1 < text.size() && text[i + 1] == '&')
            out += text[++i];
    }
    return out;
}

}

CDialogTranslator::CDialogTranslator(const CLanguageManager& table) : m_table(table) {}

void CDialogTranslator::SetTextId(QWidget* widget, LanguageTextId id)
{
    widget->setProperty(kTextIdProperty, id);
}

void CDialogTranslator::ApplyFont(QWidget* window) const
{
    const QFont* font = m_table.GetFont();
    if (!font || !window)
        return;
    window->setFont(*font);
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setFont(*font);
}

// Qt nests controls inside group boxes and pages, where dialog templates keep
// them side by side, so every descendant is visited, not only direct children.
bool CDialogTranslator::TranslateDialog(QWidget* dialog) const
{
    // No dialog counts as nothing to do, not as a failure.
    if (!dialog)
        return true;
    if (const QFont* font = m_table.GetFont())
        dialog->setFont(*font);
    for (QWidget* control : dialog->findChildren<QWidget*>())
        TranslateControl(control);
    return true;
}

void CDialogTranslator::TranslateControl(QWidget* control) const
{
    const QFont* font = m_table.GetFont();
    // Edits, lists and combos take the font only. DialogParts::Place puts a text id on every
    // control it places, so this test is what keeps a lookup from replacing an edit's contents.
    if (!IsTextControl(control)) {
        if (font && IsFontControl(control))
            control->setFont(*font);
        return;
    }
    if (font)
        control->setFont(*font);
    const QVariant id = control->property(kTextIdProperty);
    if (!id.isValid())
        return;
    bool numeric = false;
    // A property that is not a number is looked up as 0, but numeric is then false and the result
    // is dropped below.
    const QString text = m_table.GetText(id.toInt(&numeric));
    // An empty text means the table has none, so the English caption set at construction stays.
    if (!numeric || text.isEmpty())
        return;
    // The buddy has to be set before translation; otherwise the mnemonic is stripped from the text
    // and adding a buddy later does not bring it back.
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(label->buddy() ? text : PlainLabelText(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
}

bool CDialogTranslator::FillComboBox(QComboBox* list, LanguageTextId first, int count) const
{
    if (!list || count <= 0)
        return false;
    // This also drops the selection and any item data, so a caller that needs them must restore
    // them afterwards.
    list->clear();
    // Entry i holds the text of id first + i: first 100 and count 3 give 100, 101 and 102. Missing
    // texts keep their place, so the index still maps to the id.
    for (int i = 0; i < count; ++i)
        list->addItem(m_table.GetText(first + i));
    return true;
}

bool CDialogTranslator::IsTextControl(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)
        || qobject_cast<const QGroupBox*>(widget);
}

bool CDialogTranslator::IsFontControl(const QWidget* widget)
{
    return IsTextControl(widget) || qobject_cast<const QListView*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget);
}
