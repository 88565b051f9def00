/*
 * Keeps a tick in the check state of the list's own model items, so the text is worked out from
 * them and not stored. SetCheckedText splits a joined text and ticks the matching entries;
 * GetCheckedText joins the ticked ones again for the signal and for painting. A click in the open
 * list reaches eventFilter, which toggles the entry there.
 */
#include "settingslib/CheckComboBox.h"

#include "common/FolderHelpers.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

CCheckComboBox::CCheckComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setModel(new QStandardItemModel(this));
    // Mouse events of the open list go to its viewport, not to the view itself, so the filter sits
    // there.
    view()->viewport()->installEventFilter(this);
}

void CCheckComboBox::AddEntry(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(Qt::Unchecked, Qt::CheckStateRole);
    static_cast<QStandardItemModel*>(model())->appendRow(item);
}

int CCheckComboBox::FindExactString(const QString& text) const
{
    return findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

int CCheckComboBox::SplitText(const QString& text, QStringList& pieces)
{
    if (text.isEmpty())
        return 0;
    QStringList parts = text.split(GetListSeparator());
    // split gives at least one piece, so last() is valid here; one trailing empty piece is
    // dropped, while an empty piece inside the text stays.
    if (parts.last().isEmpty())
        parts.removeLast();
    pieces += parts;
    return int(parts.size());
}

void CCheckComboBox::SetCheckedText(const QString& text)
{
    for (int i = 0; i < count(); ++i)
        SetCheck(i, false);
    QStringList pieces;
    SplitText(text, pieces);
    for (const QString& piece : pieces) {
        const int index = FindExactString(piece);
        if (index >= 0)
            SetCheck(index, true);
    }
}

QString CCheckComboBox::GetCheckedText() const
{
    QStringList ticked;
    for (int i = 0; i < count(); ++i) {
        if (GetCheck(i))
            ticked << itemText(i);
    }
    return ticked.join(GetListSeparator());
}

void CCheckComboBox::SetCheck(int index, bool checked)
{
    setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // The closed box shows the ticked texts, and a tick does not change the current index, so the
    // repaint is asked for.
    update();
}

bool CCheckComboBox::GetCheck(int index) const
{
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

bool CCheckComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid()) {
            SetCheck(index.row(), !GetCheck(index.row()));
            // Only a click reports; SetCheck and SetCheckedText change ticks without this signal.
            Q_EMIT CheckedTextChanged(GetCheckedText());
            // Taken here, so the list neither closes nor toggles it again.
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CCheckComboBox::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    option->currentText = GetCheckedText();
    option->currentIcon = QIcon();
}

void CCheckComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
