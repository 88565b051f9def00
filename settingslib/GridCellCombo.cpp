/*
 * Edits a cell's text as ticks in a drop-down list. The choices lie in the cell under a role of
 * their own; createEditor fills the list from them, setEditorData ticks those the text names, and
 * setModelData writes the ticked entries back as text. Leaving by key goes through the Leave
 * signal or the event filter, and both commit before they close.
 */
#include "settingslib/GridCellCombo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTableWidgetItem>

namespace {

const int choicesRole = Qt::UserRole + 41;
const int listLines = 4;
const int widestDropDown = 200;

bool leavesWithControl(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down
        || key == Qt::Key_Left || key == Qt::Key_Right;
}

} // namespace

CInPlaceList::CInPlaceList(QWidget* parent)
    : CCheckComboBox(parent)
{
    setMaxVisibleItems(listLines);
}

void CInPlaceList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Plain arrows and page keys stay with the list for moving through its entries; with Control
    // held they leave the cell.
    const bool leaves = key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Return
        || key == Qt::Key_Enter || (leavesWithControl(key) && (event->modifiers() & Qt::ControlModifier));
    if (!leaves) {
        CCheckComboBox::keyPressEvent(event);
        return;
    }
    // Set before the signal, so that a slot of Leave can already read LastKey().
    m_lastKey = key;
    Q_EMIT Leave();
}

CGridCellCombo::CGridCellCombo(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void CGridCellCombo::SetChoices(QTableWidgetItem& cell, const QStringList& choices)
{
    cell.setData(choicesRole, choices);
}

QStringList CGridCellCombo::GetChoices(const QTableWidgetItem& cell)
{
    return cell.data(choicesRole).toStringList();
}

QWidget* CGridCellCombo::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* list = new CInPlaceList(parent);
    for (const QString& choice : index.data(choicesRole).toStringList())
        list->AddEntry(choice);
    // The delegate's signals are not const, but createEditor is.
    auto* self = const_cast<CGridCellCombo*>(this);
    connect(list, &CInPlaceList::Leave, self, [self, list] {
        // The commit must come first, because closing the editor lets the view dispose of the list
        // and its ticks.
        Q_EMIT self->commitData(list);
        Q_EMIT self->closeEditor(list);
    });
    return list;
}

void CGridCellCombo::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* list = static_cast<CInPlaceList*>(editor);
    list->SetCheckedText(index.data().toString());
    // The widest entry plus one digit, up to the limit: 60 + 7 gives 67, while 250 is held at 200.
    const int width = list->view()->sizeHintForColumn(0) + list->fontMetrics().horizontalAdvance(u'0');
    list->view()->setMinimumWidth(qMin(width, widestDropDown));
    // The view shows the editor only after this function returns, so the popup waits for the event
    // loop. If the list is deleted before that, the call is dropped.
    QMetaObject::invokeMethod(list, &CInPlaceList::showPopup, Qt::QueuedConnection);
}

void CGridCellCombo::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<CInPlaceList*>(editor)->GetCheckedText());
}

void CGridCellCombo::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex&) const
{
    // The list covers the whole cell, not just the text area the base class would give it.
    editor->setGeometry(option.rect);
}

bool CGridCellCombo::eventFilter(QObject* editor, QEvent* event)
{
    // The base class closes the editor on Escape without a commit, which would lose the ticks.
    // Returning true also keeps the key from the list, so it does not leave a second time.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (auto* list = qobject_cast<CInPlaceList*>(editor)) {
            Q_EMIT commitData(list);
            Q_EMIT closeEditor(list);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
