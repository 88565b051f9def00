#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QTableWidgetItem;

// A text cell with a small ".." push button at its right end, the text
// beside it (its start with "…" where the cell is too narrow for the whole
// text), never under it. A click on the button, or an edit start on the
// cell, runs the owner's callback with the cell's text and shows the text
// it returns; no editor opens. Without a callback nothing happens.
class CGridCellButton : public QStyledItemDelegate {
    Q_OBJECT
public:
    // (user data, grid, row, column, current text) -> the new text.
    using Callback = std::function<QString(void* userData, QAbstractItemView* grid, int row, int column,
                                           const QString& text)>;

    explicit CGridCellButton(QObject* parent = nullptr);

    void SetCallback(Callback callback, void* userData);
    // A second text a cell keeps beside the one it shows.
    static void SetExtraText(QTableWidgetItem& cell, const QString& text);
    static QString GetExtraText(const QTableWidgetItem& cell);

    // The button's hit area in a cell: as wide as the cell is high (less the
    // margins), flush with the right edge, never wider than the cell, and at
    // least a scroll arrow tall.
    static QRect ButtonArea(const QRect& cell, int margin, int arrowWidth);
    QRect ButtonArea(const QStyleOptionViewItem& option) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QRect ButtonFace(const QStyleOptionViewItem& option) const;
    void RunCallback(const QModelIndex& index) const;
    QAbstractItemView* View() const;

    Callback m_callback;
    void* m_userData = nullptr;
    // The cell whose button is held down.
    QPersistentModelIndex m_pushed;
};
