/*
 * Builds the key assignment grid from a list of row entries and carries one user's keys between
 * the settings object and the cells. SetTableKind picks the entries and Build lays them out;
 * ReadRow then takes stored values for a row, SetRow shows them, and WriteRows collects the edited
 * cells through GetRow. A key button cell holds two texts: the names it shows and, as its extra
 * text, the key text that is stored. Rows count the header as 0 here but not in Qt, so row 1 of
 * this class is item row 0.
 */
#include "settingslib/KeyAssignGrid.h"

#include "common/VXSetting.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

constexpr int kExtraRowHeight = 9;

// Marks the cells that are key buttons: a one-key row keeps a plain cell in
// the second key column, which the column's delegate leaves plain.
const int kKeyButtonRole = Qt::UserRole + 41;

// Qt takes one delegate for a whole column, so this one decides cell by cell whether to act as a
// button. Painting, editing and mouse handling must ask the same IsButton question, or a plain
// cell could react like a button it does not look like.
class KeyCellButton : public CGridCellButton {
public:
    using CGridCellButton::CGridCellButton;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (IsButton(index))
            CGridCellButton::paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // With a null editor Qt opens nothing, so a plain cell in a key column cannot be typed
        // into.
        return IsButton(index) ? CGridCellButton::createEditor(parent, option, index) : nullptr;
    }

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        return IsButton(index) ? CGridCellButton::editorEvent(event, model, option, index)
                               : QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    static bool IsButton(const QModelIndex& index) { return index.data(kKeyButtonRole).toBool(); }
};

} // namespace

CKeyAssignGrid::~CKeyAssignGrid() = default;

void CKeyAssignGrid::SetCallback(Callback callback, void* context)
{
    m_callback = std::move(callback);
    m_context = context;
    // The delegate's lambda holds a copy of the callback, so a change made after the table was
    // built has to be attached again.
    AttachCallback();
}

// The delegate counts rows without the header; the callback gets them as
// the grid counts them.
void CKeyAssignGrid::AttachCallback()
{
    // Before the first table there is no delegate; the callback waits in the members until Build
    // attaches it.
    if (!m_buttons)
        return;
    m_buttons->SetCallback(
        [callback = m_callback](void* context, QAbstractItemView* view, int row, int column, const QString& text) {
            // A click in item row 0 reaches the callback as row 1. Without a callback the cell's
            // text is handed back unchanged.
            return callback ? callback(context, view, row + 1, column, text) : text;
        },
        m_context);
}

void CKeyAssignGrid::SetTableKind(int deviceType)
{
    const CKeyAssignmentGridRows rows = TableFor(deviceType);
    // A device type without a table returns before m_tableKind changes, so the kind still names
    // the table built last.
    if (rows.isEmpty())
        return;
    m_tableKind = deviceType;
    Build(rows);
}

void CKeyAssignGrid::Build(const CKeyAssignmentGridRows& rows)
{
    QTableWidget* grid = GetGrid();
    if (!grid)
        return;
    // WriteRows and GetRows work from this copy, so it must match what the grid shows. Without a
    // grid the earlier rows stay.
    m_rows = rows;
    Setup();
    QHeaderView* header = grid->horizontalHeader();
    QHeaderView* rowHeights = grid->verticalHeader();
    // Rebuilding must not grow the rows again.
    if (m_baseRowHeight < 0)
        m_baseRowHeight = rowHeights->defaultSectionSize();
    // Always computed from the height saved at the first build: a base of 30 gives 39 on a rebuild
    // too, not 48.
    rowHeights->setDefaultSectionSize(m_baseRowHeight + kExtraRowHeight);
    // One more than the entries, for the header: the 34 entries of table A give 35, so rows 1 to
    // 34 pass the range checks in SetRow and SetKeyCell.
    SetRowCount(int(rows.size()) + 1);
    SetColumns({{10853, nullptr, 50}, {10854, nullptr, 220}, {10855, nullptr, 165}, {10856, nullptr, 165}});
    // A row's extra height on top of the headings' own: measured from the
    // texts, so a rebuild gives the same height.
    header->setFixedHeight(header->minimumHeight() + kExtraRowHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);

    // The grid owns the delegate as its parent. The QPointer turns null when that grid is
    // destroyed, and a different grid gets a delegate of its own.
    if (!m_buttons || m_buttons->parent() != grid) {
        m_buttons = new KeyCellButton(grid);
        AttachCallback();
    }
    grid->setItemDelegateForColumn(kKey1Column, m_buttons);
    grid->setItemDelegateForColumn(kKey2Column, m_buttons);
    for (const CKeyAssignmentGridRow& entry : rows) {
        if (entry.header)
            AddHeading(entry);
        else
            AddFunction(entry);
    }
}

void CKeyAssignGrid::AddHeading(const CKeyAssignmentGridRow& entry)
{
    // The colour scroll bars are drawn in sets the headings apart.
    const QColor shade = GetGrid()->palette().color(QPalette::Button);
    SetDescription(entry);
    for (int column = kEnableColumn; column <= kKey2Column; ++column) {
        Cell(entry.row, column)->setBackground(shade);
        MakeReadOnly(entry.row, column);
    }
}

void CKeyAssignGrid::AddFunction(const CKeyAssignmentGridRow& entry)
{
    MakeCheckCell(entry.row, kEnableColumn);
    // This mark turns the cell into a button for the delegate and for IsKeyButton; without it the
    // cell neither opens the chooser nor keeps a key text.
    Cell(entry.row, kKey1Column)->setData(kKeyButtonRole, true);
    if (entry.HasKey2())
        Cell(entry.row, kKey2Column)->setData(kKeyButtonRole, true);
    else
        MakeReadOnly(entry.row, kKey2Column);
    SetDescription(entry);
    MakeReadOnly(entry.row, kDescriptionColumn);
    // Comes after MakeCheckCell because it replaces the cell's flags: the user can then no longer
    // toggle the box, as for the dialog Yes and No rows.
    if (!entry.HasEnable())
        MakeReadOnly(entry.row, kEnableColumn);
}

void CKeyAssignGrid::SetDescription(const CKeyAssignmentGridRow& entry)
{
    Cell(entry.row, kDescriptionColumn)->setText(CLanguageManager::GetInstance().FormatOrBuiltIn(entry.text, {}));
}

void CKeyAssignGrid::MakeReadOnly(int row, int column)
{
    // Replaces all flags, so the cell can no longer be edited, selected or checked but is not
    // greyed out.
    Cell(row, column)->setFlags(Qt::ItemIsEnabled);
}

bool CKeyAssignGrid::IsKeyButton(int row, int column) const
{
    const QTableWidgetItem* cell = ExistingCell(row, column);
    return cell && cell->data(kKeyButtonRole).toBool();
}

QTableWidgetItem* CKeyAssignGrid::ExistingCell(int row, int column) const
{
    QTableWidget* grid = GetGrid();
    // Looks a cell up without creating it; the header row, a place outside the grid and a cell
    // never filled all give null.
    return grid && row >= 1 ? grid->item(row - 1, column) : nullptr;
}

// The Text arguments are the key texts to store, the Names arguments what the user sees. Without
// hasKey2 the second key cell stays untouched.
void CKeyAssignGrid::SetRow(int row, bool enabled, const QString& key1Text, const QString& key1Names,
                            const QString& key2Text, const QString& key2Names, bool hasKey2)
{
    if (row < 1 || row >= GetRowCount())
        return;
    Cell(row, kEnableColumn)->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
    SetKeyCell(row, kKey1Column, key1Text, key1Names);
    if (hasKey2)
        SetKeyCell(row, kKey2Column, key2Text, key2Names);
}

CKeyAssignGrid::RowState CKeyAssignGrid::GetRow(int row, bool withKey2) const
{
    RowState state;
    const QTableWidgetItem* check = ExistingCell(row, kEnableColumn);
    // A missing check cell reads as not enabled.
    state.enabled = check && check->checkState() == Qt::Checked;
    state.key1Text = GetKeyData(row, kKey1Column);
    if (withKey2)
        state.key2Text = GetKeyData(row, kKey2Column);
    return state;
}

void CKeyAssignGrid::SetKeyCell(int row, int column, const QString& extraText, const QString& shownText)
{
    if (row < 1 || row >= GetRowCount() || column < kEnableColumn || column > kKey2Column)
        return;
    QTableWidgetItem* cell = Cell(row, column);
    cell->setText(shownText);
    // In a cell that is no button the shown text still changes, but the key text is dropped and
    // GetKeyData returns an empty string.
    if (IsKeyButton(row, column))
        CGridCellButton::SetExtraText(*cell, extraText);
}

QString CKeyAssignGrid::GetKeyData(int row, int column) const
{
    const QTableWidgetItem* cell = IsKeyButton(row, column) ? ExistingCell(row, column) : nullptr;
    return cell ? CGridCellButton::GetExtraText(*cell) : QString();
}

QString CKeyAssignGrid::GetDescription(int row) const
{
    return GetText(row, kDescriptionColumn);
}

// Needs no grid. The result holds key texts but no key names, so the caller has to supply the
// names before passing the row to SetRow.
CKeyAssignGrid::RowState CKeyAssignGrid::ReadRow(const CVXSetting& settings, SettingUserIndex user,
                                                 const CKeyAssignmentGridRow& entry)
{
    RowState state;
    if (entry.header)
        return state;
    state.enabled = entry.HasEnable() ? settings.GetUserOptionBool(entry.enableOption, user, false) : true;
    state.key1Text = settings.GetUserOptionText(entry.key1Option, user, QString());
    if (entry.HasKey2())
        state.key2Text = settings.GetUserOptionText(entry.key2Option, user, QString());
    return state;
}

// Goes by the entries of the table built last, so nothing is written before a table exists. A
// cleared key is stored as an empty text.
void CKeyAssignGrid::WriteRows(CVXSetting& settings, SettingUserIndex user) const
{
    for (const CKeyAssignmentGridRow& entry : m_rows) {
        if (entry.header)
            continue;
        const RowState state = GetRow(entry.row, entry.HasKey2());
        if (entry.HasEnable())
            settings.SetUserOptionBool(entry.enableOption, user, state.enabled);
        settings.SetUserOptionText(entry.key1Option, user, state.key1Text);
        if (entry.HasKey2())
            settings.SetUserOptionText(entry.key2Option, user, state.key2Text);
    }
}
