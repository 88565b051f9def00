#pragma once

#include <QColor>
#include <QTreeWidget>

// A tree whose entries may carry colours of their own (a text colour and a
// background); entries without them keep the tree's. The colours show
// unless the entry is the selection of a focused tree.
class CCheckedTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CCheckedTreeCtrl(QWidget* parent = nullptr);

    // Creates or replaces the entry's colours.
    void SetItemColor(QTreeWidgetItem* entry, const QColor& background, const QColor& text);
    // Invalid colours for an entry without colours of its own.
    QColor GetItemTextColor(const QTreeWidgetItem* entry) const;
    QColor GetItemBkColor(const QTreeWidgetItem* entry) const;
    // Buttons, lines at the root, selection always shown, whole-row select.
    void AddDialogStyles();
};
