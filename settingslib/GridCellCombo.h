#pragma once

#include "settingslib/CheckComboBox.h"

#include <QStyledItemDelegate>

class QTableWidgetItem;

// The editor of a combo cell: a check-combo list over the cell, opened with
// the entries the cell text names ticked. Enter, Tab and Escape leave it, as
// do Page Up, Page Down and the arrows with Control held; the ticks always
// stay.
class CInPlaceList : public CCheckComboBox {
    Q_OBJECT
public:
    explicit CInPlaceList(QWidget* parent = nullptr);

    int LastKey() const { return m_lastKey; }

Q_SIGNALS:
    void Leave();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_lastKey = 0;
};

// A cell whose text is the ticked entries of its choice list, joined by the
// list separator, so a station cell can name several stations at once. Each
// cell keeps its own choices.
class CGridCellCombo : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CGridCellCombo(QObject* parent = nullptr);

    static void SetChoices(QTableWidgetItem& cell, const QStringList& choices);
    static QStringList GetChoices(const QTableWidgetItem& cell);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    // Escape keeps the ticks made so far, as leaving by Enter does.
    bool eventFilter(QObject* editor, QEvent* event) override;
};
