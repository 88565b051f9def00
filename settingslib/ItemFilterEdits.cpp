// The item filter dialog's edits: grid cells, the name buttons and the
// filter files. Each writes to the order database at once.
#include "settingslib/ItemFilterDlg.h"

#include "common/FilePicker.h"
#include "common/FolderHelpers.h"
#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/TextHelpers.h"
#include "common/TextIds.h"
#include "orderdb/BackupDB.h"
#include "orderdb/ScreenNames.h"
#include "exchange/FilterXML.h"
#include "platform/GuardedCall.h"
#include "settingslib/ItemSetup.h"
#include "settingslib/NameProperties.h"

#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

namespace {

const int warningCaption = kTextWarningCaption;
const int sameStationsText = 23002;
// In Qt's filter syntax two semicolons part the choices, and the first one is offered at the
// start.
const char* const textFilter = "Text Files (*.txt);;All Files (*)";
const char* const xmlFilter = "XML Files (*.xml);;All Files (*)";

QString text(LanguageTextId id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

} // namespace

// Finds the grid a changed cell belongs to and has the matching Store method write it. If that
// fails, the user is told and the grid is read again, so a refused value does not stay on show.
void CItemFilterDlg::OnCellEdited(QTableWidgetItem* cell)
{
    if (m_filling || !cell)
        return;
    // Raised while storing because StoreMinutes rewrites the very cell being handled, which would
    // otherwise come back here as a new edit.
    ++m_filling;
    const auto done = qScopeGuard([this] { --m_filling; });
    const QTableWidget* grid = cell->tableWidget();
    // The grid wrappers count rows from 1: a change in table row 0 is read with GetText(1,
    // column).
    const int row = cell->row() + 1;
    const int column = cell->column();
    if (m_categoryGrid.IsFromGrid(grid)) {
        if (!StoreCategoryCell(row, column))
            ReportFailure(m_categoryGrid.GetText(row, 0), [this] { ReloadCategories(); });
    } else if (m_itemsGrid.IsFromGrid(grid)) {
        if (!StoreItemCell(row, column))
            ReportFailure(m_itemsGrid.GetText(row, 0), [this] { ReloadItems(); });
    } else if (m_sumNameGrid.IsFromGrid(grid)) {
        if (!StoreSumNameCell(row, column))
            ReportFailure(m_sumNameGrid.GetText(row, 0), [this] { ReloadSumNames(); });
    }
    // Set after a failed store as well, since part of the change may have reached the database.
    m_changed = true;
}

// The name in the row is the key for every write here, so the name itself is changed through the
// Properties button and not by a cell edit.
bool CItemFilterDlg::StoreCategoryCell(int row, int column)
{
    const QString name = m_categoryGrid.GetText(row, CCategoryGrid::NameColumn);
    const QString cellText = m_categoryGrid.GetText(row, column);
    switch (column) {
    case CCategoryGrid::PrimaryColumn:
    case CCategoryGrid::SecondaryColumn: {
        const bool primary = column == CCategoryGrid::PrimaryColumn;
        if (!Run("category stations", [&] { return m_database->SetCategoryStations(name, cellText, primary); }))
            return false;
        // Checked after the store succeeded: equal lists bring a warning but stay stored.
        CheckStationsDiffer(m_categoryGrid, row);
        return true;
    }
    case CCategoryGrid::ScreenColumn:
        return Run("category screen",
                   [&] { return m_database->SetCategoryScreen(name, ScreenIndexFromName(cellText)); });
    case CCategoryGrid::PrintableColumn: {
        // This column holds a check mark, so its state is read and not the cell's text.
        const bool printable = m_categoryGrid.GetCheck(row, column);
        return Run("category printable", [&] { return m_database->SetCategoryPrintable(name, printable); });
    }
    case CCategoryGrid::DelayColumn: {
        // The cell is put into its standard form first and the parsed number goes to the database,
        // never the typed text.
        const float minutes = StoreMinutes(m_categoryGrid, row, column);
        return Run("category delay", [&] { return m_database->SetCategoryDelay(name, minutes); });
    }
    // Columns without a case have nothing to write, which counts as success so that no failure is
    // reported.
    default:
        return true;
    }
}

// Works like StoreCategoryCell, but an item is found by category and name together. The category
// is the one the items grid was loaded for.
bool CItemFilterDlg::StoreItemCell(int row, int column)
{
    const QString category = m_itemsGrid.GetCategory();
    const QString name = m_itemsGrid.GetText(row, CItemsGrid::NameColumn);
    const QString cellText = m_itemsGrid.GetText(row, column);
    switch (column) {
    case CItemsGrid::PrimaryColumn:
    case CItemsGrid::SecondaryColumn: {
        const bool primary = column == CItemsGrid::PrimaryColumn;
        if (!Run("item stations", [&] { return m_database->SetItemStations(category, name, cellText, primary); }))
            return false;
        CheckStationsDiffer(m_itemsGrid, row);
        return true;
    }
    case CItemsGrid::ScreenColumn:
        return Run("item screen",
                   [&] { return m_database->SetItemScreen(category, name, ScreenIndexFromName(cellText)); });
    case CItemsGrid::PrepTimeColumn: {
        const float minutes = StoreMinutes(m_itemsGrid, row, column);
        return Run("item preparation time", [&] { return m_database->SetItemPrepTime(category, name, minutes); });
    }
    case CItemsGrid::PrintableColumn: {
        const bool printable = m_itemsGrid.GetCheck(row, column);
        return Run("item printable", [&] { return m_database->SetItemPrintable(category, name, printable); });
    }
    default:
        return true;
    }
}

bool CItemFilterDlg::StoreSumNameCell(int row, int column)
{
    // Column 1 holds the quantity. Column 0 is the name, which OnSumNameProperties changes.
    if (column != 1)
        return true;
    const QString name = m_sumNameGrid.GetText(row, 0);
    const double quantity = TextToDouble(m_sumNameGrid.GetText(row, column), 0);
    return Run("summary quantity", [&] {
        return m_database->SetSumNameQty(m_itemsGrid.GetCategory(), m_sumNameGrid.GetItemName(), name, quantity);
    });
}

// Returns the typed minutes as a number and rewrites the cell with two decimals: "1.5" becomes
// "1.50" and 1.5 is returned. The caller must hold m_filling, or SetText would count as another
// edit.
float CItemFilterDlg::StoreMinutes(CFilterGrid& grid, int row, int column)
{
    const float minutes = TextToFloat(grid.GetText(row, column), 0);
    grid.SetText(row, column, QString::number(minutes, 'f', 2));
    return minutes;
}

// Reads columns 1 and 2 whichever grid is passed, so both grids must keep their station lists
// there. The texts are compared as they stand: "1,2" and "2,1" count as different, and two empty
// lists bring no warning.
void CItemFilterDlg::CheckStationsDiffer(const CFilterGrid& grid, int row)
{
    const QString primary = grid.GetText(row, 1);
    const QString secondary = grid.GetText(row, 2);
    if (!primary.isEmpty() && primary == secondary)
        IPrompts::current().Tell(text(sameStationsText), text(warningCaption), IPrompts::Icon::Warning);
}

bool CItemFilterDlg::Run(const char* where, const std::function<bool()>& action)
{
    // Without a database there is nothing to fail, so the answer is true and no message appears.
    // This test also protects the actions, which use m_database without checking it.
    if (!m_database)
        return true;
    // Starts as false so that an action ending in an exception, which never assigns it, counts as
    // failed.
    bool stored = false;
    GuardedCall(QStringLiteral("item filter: %1").arg(QLatin1String(where)), [&] { stored = action(); });
    return stored;
}

void CItemFilterDlg::ReportFailure(const QString& what, const std::function<void()>& reload)
{
    IPrompts::current().Tell(
        QStringLiteral("\"%1\" could not be stored completely in the order database. "
                       "The lists show what it holds.")
            .arg(what),
        text(warningCaption), IPrompts::Icon::Warning);
    // StoreAndReload passes no reload because it has already shown the grid afresh.
    if (!reload)
        return;
    // Not from inside the cell's own change: the reload replaces that cell.
    QTimer::singleShot(0, this, [this, reload] {
        // By now OnCellEdited has returned and lowered m_filling, so it is raised again here. The
        // reload function was captured by value because the caller's own is gone, and the timer is
        // tied to the dialog, so nothing runs once that is destroyed.
        GuardedCall("item filter: reload", [&] {
            ++m_filling;
            const auto done = qScopeGuard([this] { --m_filling; });
            reload();
        });
    });
}

// Notes the current cell, runs the reload and puts the focus back by position, not by name. If the
// focus was on row 4 and only rows 0 to 3 remain, it is not put back.
void CItemFilterDlg::ReloadKeepingFocus(CFilterGrid& grid, const std::function<void()>& reload)
{
    QTableWidget* table = grid.GetGrid();
    const int row = table->currentRow();
    const int column = table->currentColumn();
    ++m_filling;
    // Held to the end of the method, so setting the cell again does not start
    // OnCurrentCellChanged.
    const auto done = qScopeGuard([this] { --m_filling; });
    reload();
    if (row >= 0 && row < table->rowCount())
        table->setCurrentCell(row, column);
}

void CItemFilterDlg::ReloadCategories()
{
    ReloadKeepingFocus(m_categoryGrid, [this] { LoadCategories(); });
}

void CItemFilterDlg::ReloadItems()
{
    // Forced, because the category is the one already shown and LoadItems would otherwise return
    // without reading.
    ReloadKeepingFocus(m_itemsGrid, [this] { LoadItems(m_itemsGrid.GetCategory(), true); });
}

void CItemFilterDlg::ReloadSumNames()
{
    ReloadKeepingFocus(m_sumNameGrid, [this] { LoadSumNames(m_sumNameGrid.GetItemName()); });
}

// ---- Buttons ----------------------------------------------------------------

void CItemFilterDlg::StoreAndReload(const char* where, const QString& name, const std::function<bool()>& store,
                                    const std::function<void()>& reload)
{
    // The grid is read again whether or not the store worked, and before any message, so the list
    // behind the warning already shows what the database holds.
    const bool stored = Run(where, store);
    reload();
    if (!stored)
        ReportFailure(name, {});
}

// The output values are written only after the user confirms, so a cancelled dialog leaves the
// caller's variables alone. The colour pointers may be null; items and summary names pass none.
bool CItemFilterDlg::AskName(const QString& name, NameKind kind, CBackupDB* database, QString& newName,
                             int* background, int* foreground)
{
    CNameProperties properties(this);
    if (properties.Run(name, kind, database) != QDialog::Accepted)
        return false;
    newName = properties.GetName();
    if (background)
        *background = properties.GetBackground();
    if (foreground)
        *foreground = properties.GetForeground();
    return true;
}

void CItemFilterDlg::OnCategoryProperties()
{
    // An empty name means no named row has the focus, and the dialog is then not opened. The old
    // name is kept beside the new one because the update needs it to find the category.
    const QString name = m_categoryGrid.GetFocusedName();
    QString newName;
    int background = 0;
    int foreground = 0;
    if (name.isEmpty() || !AskName(name, NameKind::Category, m_database, newName, &background, &foreground))
        return;
    // The actions may capture locals by reference because StoreAndReload runs them before it
    // returns.
    StoreAndReload(
        "category properties", name,
        [&] { return m_database->UpdateCategory(name, newName, background, foreground); },
        [this] { ReloadCategories(); });
}

void CItemFilterDlg::OnCategoryNew()
{
    QString name;
    int background = 0;
    int foreground = 0;
    if (!AskName(QString(), NameKind::Category, nullptr, name, &background, &foreground))
        return;
    StoreAndReload(
        "new category", name, [&] { return m_database->AddCategory(name, background, foreground); },
        [this] { ReloadCategories(); });
}

void CItemFilterDlg::OnCategoryDelete()
{
    const QString name = m_categoryGrid.GetFocusedName();
    if (name.isEmpty())
        return;
    // Uses LoadCategories directly, since the focused row is the one deleted and there is no place
    // to return to.
    StoreAndReload(
        "delete category", name, [&] { return m_database->DeleteCategory(name); }, [this] { LoadCategories(); });
}

void CItemFilterDlg::OnItemProperties()
{
    const QString name = m_itemsGrid.GetFocusedName();
    QString newName;
    if (name.isEmpty() || !AskName(name, NameKind::Item, m_database, newName))
        return;
    // The database needs the category as well as both names, as items are kept per category.
    StoreAndReload(
        "item properties", name,
        [&] { return m_database->RenameFilterItem(m_itemsGrid.GetCategory(), name, newName); },
        [this] { ReloadItems(); });
}

void CItemFilterDlg::OnItemNew()
{
    QString name;
    if (!AskName(QString(), NameKind::Item, m_database, name))
        return;
    // The new item goes into the category the items grid shows, which need not contain any items
    // yet.
    StoreAndReload(
        "new item", name, [&] { return m_database->AddFilterItem(name, m_itemsGrid.GetCategory()); },
        [this] { ReloadItems(); });
}

void CItemFilterDlg::OnItemDelete()
{
    const QString name = m_itemsGrid.GetFocusedName();
    if (name.isEmpty())
        return;
    // Forced for the same reason as in ReloadItems; the focus is not put back, as its row is gone.
    StoreAndReload(
        "delete item", name, [&] { return m_database->DeleteFilterItem(m_itemsGrid.GetCategory(), name); },
        [this] { LoadItems(m_itemsGrid.GetCategory(), true); });
}

void CItemFilterDlg::OnSumNameProperties()
{
    const QString name = m_sumNameGrid.GetFocusedName();
    QString newName;
    if (name.isEmpty() || !AskName(name, NameKind::SumName, m_database, newName))
        return;
    StoreAndReload(
        "summary name properties", name,
        [&] {
            // A summary name is found by category, item and name. The item comes from the summary
            // grid, which remembers the one its rows were loaded for.
            return m_database->RenameSumName(m_itemsGrid.GetCategory(), m_sumNameGrid.GetItemName(), name, newName);
        },
        [this] { ReloadSumNames(); });
}

void CItemFilterDlg::OnSumNameNew()
{
    QString name;
    if (!AskName(QString(), NameKind::SumName, m_database, name))
        return;
    // A new name starts with quantity 0; the user then sets it in the grid, and StoreSumNameCell
    // writes it.
    StoreAndReload(
        "new summary name", name,
        [&] { return m_database->AddSumName(m_itemsGrid.GetCategory(), m_sumNameGrid.GetItemName(), name, 0); },
        [this] { ReloadSumNames(); });
}

void CItemFilterDlg::OnSumNameDelete()
{
    const QString name = m_sumNameGrid.GetFocusedName();
    if (name.isEmpty())
        return;
    StoreAndReload(
        "delete summary name", name,
        [&] { return m_database->DeleteSumName(m_itemsGrid.GetCategory(), m_sumNameGrid.GetItemName(), name); },
        [this] { LoadSumNames(m_sumNameGrid.GetItemName()); });
}

// ---- Filter files -----------------------------------------------------------

QString CItemFilterDlg::PickFile(bool save, const QString& filter, const QString& suffix)
{
    // The settings file and "Filter.xml" are found through the current folder.
    const QString folder = GetCurrentFolder();
    IFilePicker::FileRequest request;
    request.purpose = save ? IFilePicker::FileRequest::Purpose::Save : IFilePicker::FileRequest::Purpose::Open;
    request.filter = filter;
    request.defaultSuffix = suffix;
    const std::optional<QString> chosen = IFilePicker::current().PickFile(request);
    if (!chosen || chosen->isEmpty())
        return {};
    SetCurrentFolder(folder);
    return *chosen;
}

void CItemFilterDlg::OnLoadTextFile()
{
    const QString path = PickFile(false, QString::fromLatin1(textFilter), QStringLiteral("txt"));
    // The database is tested here because Run answers true without one, and the import would pass
    // for done.
    if (path.isEmpty() || !m_database)
        return;
    // The path stands in for the name, so a failure message tells which file was meant.
    StoreAndReload(
        "text import", path, [&] { return CFilterXML().ImportText(m_database, path); }, [this] { LoadCategories(); });
}

void CItemFilterDlg::OnOutputTextFile()
{
    const QString path = PickFile(true, QString::fromLatin1(textFilter), QStringLiteral("txt"));
    if (path.isEmpty() || !m_database)
        return;
    // An export only reads the database, so no grid is reloaded, and the message names the file
    // where ReportFailure would speak of the database.
    if (!Run("text export", [&] { return CFilterXML().ExportText(m_database, path); }))
        IPrompts::current().Tell(QStringLiteral("The filter could not be written to \"%1\".").arg(path),
                                 text(warningCaption), IPrompts::Icon::Warning);
}

void CItemFilterDlg::OnLoadXmlFile()
{
    const QString path = PickFile(false, QString::fromLatin1(xmlFilter), QStringLiteral("xml"));
    if (path.isEmpty() || !m_database)
        return;
    // Set before the import starts, so it also holds when the import stops partway.
    m_changed = true;
    StoreAndReload(
        "filter file import", path, [&] { return CFilterXML().Import(path, m_database); },
        [this] { LoadCategories(); });
}

void CItemFilterDlg::OnItemSetup()
{
    CItemSetup setup(this);
    setup.SetDatabase(m_database);
    setup.exec();
    // The setup dialog's result is not asked for: the categories are read again and the filter
    // counts as changed however it was closed.
    LoadCategories();
    m_changed = true;
}
