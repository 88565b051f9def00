/*
 * Stores an entry's colours in the entry and paints them through a delegate. SetItemColor writes
 * them twice: under two private roles, from which the getters read, and as the background and
 * foreground brushes that the delegate's base class paints with.
 */
#include "settingslib/CheckedTreeCtrl.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The colours live in the entries, so they go with them.
const int textColourRole = Qt::UserRole + 1;
const int backColourRole = Qt::UserRole + 2;

// Paints an entry in its own colours, except the selection while the tree
// has the focus, which keeps the highlight.
class ColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option is const, so the selected flag is cleared on a copy; without that flag the
        // base paints the entry's brushes in place of the highlight.
        QStyleOptionViewItem own = option;
        const bool focusedSelection =
            (option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus
                                                         || (option.widget && option.widget->hasFocus()));
        if (!focusedSelection)
            own.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, own, index);
    }
};

} // namespace

CCheckedTreeCtrl::CCheckedTreeCtrl(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // The view does not own its delegate; the parent given here deletes it with the tree.
    setItemDelegate(new ColourDelegate(this));
}

void CCheckedTreeCtrl::SetItemColor(QTreeWidgetItem* entry, const QColor& background, const QColor& text)
{
    if (!entry)
        return;
    entry->setData(0, textColourRole, text);
    entry->setData(0, backColourRole, background);
    // An invalid colour becomes an empty brush, which takes the entry back to the tree's own
    // colour.
    entry->setBackground(0, background.isValid() ? QBrush(background) : QBrush());
    entry->setForeground(0, text.isValid() ? QBrush(text) : QBrush());
}

QColor CCheckedTreeCtrl::GetItemTextColor(const QTreeWidgetItem* entry) const
{
    return entry ? entry->data(0, textColourRole).value<QColor>() : QColor();
}

QColor CCheckedTreeCtrl::GetItemBkColor(const QTreeWidgetItem* entry) const
{
    return entry ? entry->data(0, backColourRole).value<QColor>() : QColor();
}

void CCheckedTreeCtrl::AddDialogStyles()
{
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}
