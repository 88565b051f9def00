#pragma once

#include "common/SettingUserIndex.h"
#include "settingslib/FilterGrid.h"
#include "settingslib/GridCellButton.h"
#include "settingslib/KeyAssignmentGridRow.h"

#include <QPointer>
#include <QString>
#include <functional>

class CVXSetting;
class QTableWidget;
class QTableWidgetItem;

// Fills the key assignment grid of one user: which functions a key can
// trigger, whether each is enabled, and its key and second key. The table
// of rows follows the station's device type. The grid control belongs to
// the page; rows count with the header as row 0.
class CKeyAssignGrid : private CFilterGrid {
public:
    static constexpr int kEnableColumn = 0;
    static constexpr int kDescriptionColumn = 1;
    static constexpr int kKey1Column = 2;
    static constexpr int kKey2Column = 3;

    // (context, grid, row, column, shown text) -> the text the cell shows
    // afterwards; row counts the header.
    using Callback = CGridCellButton::Callback;

    // A row's values as the grid holds them.
    struct RowState {
        bool enabled = false;
        QString key1Text;
        QString key2Text;
    };

    CKeyAssignGrid() = default;
    ~CKeyAssignGrid() override;

    using CFilterGrid::GetGrid;
    using CFilterGrid::GetRowCount;
    using CFilterGrid::SetGrid;

    // Every key button cell gets this callback; set it before the table.
    void SetCallback(Callback callback, void* context);
    // Device types 0 and 2 build table A, 1 table B; any other type leaves
    // the grid as it is.
    void SetTableKind(int deviceType);
    int GetTableKind() const { return m_tableKind; }
    // The rows of the table built last; none before a table was built.
    const CKeyAssignmentGridRows& GetRows() const { return m_rows; }

    // Append the table's rows, in the order they are read and written.
    static void GetTableA(CKeyAssignmentGridRows& rows);
    static void GetTableB(CKeyAssignmentGridRows& rows);
    // The table of a device type; empty for a type without one.
    static CKeyAssignmentGridRows TableFor(int deviceType);

    void SetRow(int row, bool enabled, const QString& key1Text, const QString& key1Names, const QString& key2Text,
                const QString& key2Names, bool hasKey2);
    // Column 3 is read only when asked for.
    RowState GetRow(int row, bool withKey2) const;
    // The shown text, and the key text when the cell is a key button.
    void SetKeyCell(int row, int column, const QString& extraText, const QString& shownText);
    // The key text of a key button cell.
    QString GetKeyData(int row, int column) const;
    QString GetDescription(int row) const;

    // A function row's stored values: the flag (true when the row has
    // none, false when unset) and its key texts (empty when unset).
    static RowState ReadRow(const CVXSetting& settings, SettingUserIndex user, const CKeyAssignmentGridRow& entry);
    // The user's flags and key texts of every function row into the
    // settings object; headings are skipped, rows without a flag store none.
    void WriteRows(CVXSetting& settings, SettingUserIndex user) const;

private:
    void Build(const CKeyAssignmentGridRows& rows);
    void AddHeading(const CKeyAssignmentGridRow& entry);
    void AddFunction(const CKeyAssignmentGridRow& entry);
    void AttachCallback();
    void SetDescription(const CKeyAssignmentGridRow& entry);
    void MakeReadOnly(int row, int column);
    bool IsKeyButton(int row, int column) const;
    QTableWidgetItem* ExistingCell(int row, int column) const;

    Callback m_callback;
    void* m_context = nullptr;
    int m_tableKind = -1;
    int m_baseRowHeight = -1;
    // One delegate, made with the first table, serves both key columns.
    QPointer<CGridCellButton> m_buttons;
    CKeyAssignmentGridRows m_rows;
};
