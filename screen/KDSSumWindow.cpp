#include "screen/KDSSumWindow.h"

#include "common/GlobalFunction.h"
#include "common/TextHelpers.h"
#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "screen/PopupWindowParts.h"

namespace {

constexpr int kTitleTextId = 50313;
constexpr int kNameTextId = 50314;
constexpr int kQuantityTextId = 50315;
constexpr int kSortByName = 0, kSortByQuantity = 1;
constexpr int Descending = 0, Ascending = 1;

const QString kBlank = QStringLiteral(" ");

// Inside the window's rectangle, its frame included.
bool Contains(const KDSRect& r, int column, int row)
{
    return column >= r.left && column <= r.right && row >= r.top && row <= r.bottom;
}

} // namespace

CKDSSumWindow::CKDSSumWindow()
{
    m_above.SetMarker();
    m_below.SetMarker();
}

void CKDSSumWindow::SetDatabase(CBackupDB* database)
{
    std::lock_guard lock(m_lock);
    m_database = database;
}

void CKDSSumWindow::SetSideMode(bool side)
{
    std::lock_guard lock(m_lock);
    m_side = side;
}

void CKDSSumWindow::SetShown(bool shown)
{
    std::lock_guard lock(m_lock);
    m_shown = shown;
}

int CKDSSumWindow::GetSummaryMethod() const
{
    std::lock_guard lock(m_lock);
    return m_method;
}

int CKDSSumWindow::GetFirst() const
{
    std::lock_guard lock(m_lock);
    return m_first;
}

int CKDSSumWindow::GetLast() const
{
    std::lock_guard lock(m_lock);
    return m_last;
}

std::vector<CSumItem> CKDSSumWindow::GetEntries() const
{
    std::lock_guard lock(m_lock);
    return m_entries;
}

void CKDSSumWindow::SetRect(int left, int top, int right, int bottom)
{
    std::lock_guard lock(m_lock);
    m_rect = {left, top, right, bottom};
    if (m_rect != KDSRect{})
        LayoutLocked();
}

void CKDSSumWindow::LayoutLocked()
{
    KDSRect table = m_rect;
    if (!m_side && m_windowMode == PopUp) {
        const int width = m_rect.right - m_rect.left;
        table.left = m_rect.left + width / 4;
        table.right = table.left + width / 2;
        table.top = m_rect.top + 1;
        table.bottom = m_rect.bottom - 1;
    }
    m_table.SetRect(table);
    m_below.SetX(table.right - 4);
    m_below.SetY(table.bottom);
    m_above.SetX(table.right - 4);
    m_above.SetY(table.top);
    m_title.SetX(table.left + (table.right - table.left - kTitleWidth) / 2);
    m_title.SetY(table.top);
    m_title.SetWidth(kTitleWidth);
    if (m_side)
        FillLocked(0);
}

void CKDSSumWindow::LoadSettings(const CVXSetting& settings, SettingUserIndex user)
{
    std::lock_guard lock(m_lock);
    if (m_rect == KDSRect{})
        return;
    m_method = settings.GetSummaryMethod(user);
    m_windowMode = settings.GetSummaryWindowMode(user);
    m_contents = settings.GetSummaryContents(user);
    LayoutLocked();

    m_table.SetLayout(1, m_side ? settings.GetSummaryPanelCount(user) : settings.GetSummaryColumns(user));
    m_attribute = ApplySummaryWindowStyle(settings, user, m_table, m_title);
    for (CKDSTextBox* box : {&m_above, &m_below}) {
        box->SetAttribute(m_attribute);
        box->SetWidth(kCountWidth);
    }

    const int sortBy = settings.GetSummarySortBy(user);
    const int sortOrder = settings.GetSummarySortOrder(user);
    const bool sortChanged = sortBy != m_sortBy || sortOrder != m_sortOrder;
    m_sortBy = sortBy;
    m_sortOrder = sortOrder;
    m_translate = settings.GetStationOptionBool(kOptionEnSmTs, false);
    // The side summary shows the new order at once; the pop-up at its next load.
    if (sortChanged && m_side) {
        SortLocked();
        FillLocked(0);
    }
}

void CKDSSumWindow::LoadItems(int station, int user, const QStringList& orderIDs, bool shown)
{
    CBackupDB* database = nullptr;
    bool byCondiments = false, translate = false;
    {
        std::lock_guard lock(m_lock);
        m_table.SetDirty(shown);
        m_shown = shown;
        m_orderIDs = orderIDs;
        if (!shown)
            return;
        database = m_database;
        byCondiments = m_contents != 0;
        translate = m_translate;
    }
    // The query runs outside the lock, so a drawing pass need not wait for it.
    std::vector<CSumItem> entries;
    if (database)
        database->GetSummaryItems(station, user, orderIDs, entries, byCondiments, translate);
    {
        std::lock_guard lock(m_lock);
        m_entries = std::move(entries);
        SortLocked();
    }
    Refresh();
}

void CKDSSumWindow::SortLocked()
{
    const bool knownKey = m_sortBy == kSortByName || m_sortBy == kSortByQuantity;
    const bool knownOrder = m_sortOrder == Descending || m_sortOrder == Ascending;
    // Any other value keeps the query's order, largest sum first.
    if (knownKey && knownOrder)
        CBackupDB::SortSumItems(m_entries, m_sortBy == kSortByQuantity, m_sortOrder == Descending);
}

void CKDSSumWindow::Refresh()
{
    {
        std::lock_guard lock(m_lock);
        FillLocked(0);
    }
    m_above.SetDirty(1);
    m_below.SetDirty(1);
    m_table.InvalidateCells();
}

void CKDSSumWindow::Fill(int start)
{
    std::lock_guard lock(m_lock);
    FillLocked(start);
}

bool CKDSSumWindow::PlaceHeader(int& cell, bool& headerDue, int cells)
{
    if (m_table.IsCellMarker(cell)) {
        ++cell;
        headerDue = true;
    }
    if (cell >= cells)
        return false;
    if (headerDue && !m_side) {
        m_table.SetCellText(cell, FormatHeader(m_table.GetCellWidth(cell)), m_attribute);
        ++cell;
    }
    headerDue = false;
    return true;
}

void CKDSSumWindow::FillLocked(int start)
{
    const int cells = m_table.GetCellCount();
    const int count = int(m_entries.size());
    m_first = m_last = start;
    int cell = 0;
    bool headerDue = true;
    for (int k = start; k < count; ++k, ++cell) {
        if (!PlaceHeader(cell, headerDue, cells))
            break;
        const CSumItem& entry = m_entries[k];
        const bool coloured = entry.Background != 0 && entry.Foreground != 0;
        const int attribute = coloured ? CGlobalFunction::MakeWord(entry.Background, entry.Foreground) : 0;
        m_table.SetCellText(cell, FormatEntry(entry, m_table.GetCellWidth(cell)), attribute);
        // Counted as placed even when the cell was past the end: the next page starts with it.
        m_last = k;
        for (const QString& condiment : entry.CondimentNames) {
            ++cell;
            if (!PlaceHeader(cell, headerDue, cells))
                break;
            m_table.SetCellText(cell, FormatCondiment(condiment, m_table.GetCellWidth(cell)), 0);
        }
    }
    for (; cell < cells; ++cell)
        m_table.SetCellText(cell, QString(), 0);

    m_above.ReplaceText(start > 0 ? QStringLiteral("%1").arg(start, 2) : QString());
    const int after = count - m_last - 1;
    m_below.ReplaceText(after > 0 ? QStringLiteral("%1").arg(after, 3) : QString());
    m_title.ReplaceText(PopupText(kTitleTextId));
}

QString CKDSSumWindow::FormatHeader(int width) const
{
    const QString quantity = PopupText(kQuantityTextId);
    return PadText(PopupText(kNameTextId), kBlank, width - int(quantity.size()), true) + quantity;
}

QString CKDSSumWindow::FormatEntry(const CSumItem& entry, int width) const
{
    if (m_side)
        return (QStringLiteral("%1 ").arg(entry.Quantity, 2) + entry.Name).left(qMax(width, 0));
    const QString quantity = QStringLiteral("%1").arg(entry.Quantity, 3);
    return PadText(entry.Name, kBlank, width - int(quantity.size()), true) + quantity;
}

QString CKDSSumWindow::FormatCondiment(const QString& condiment, int width) const
{
    if (m_side)
        return (QStringLiteral("    ") + condiment).left(qMax(width, 0));
    return PadText(QStringLiteral("  ") + condiment, kBlank, width, true);
}

void CKDSSumWindow::PageDown()
{
    std::lock_guard lock(m_lock);
    // The new page begins with the old one's last entry, whose condiments may not all have fitted.
    if (CountBoxNumber(m_below) > 0 && m_last > 0)
        FillLocked(m_last);
}

void CKDSSumWindow::PageUp()
{
    std::lock_guard lock(m_lock);
    const int onPage = m_last - m_first;
    if (CountBoxNumber(m_above) > 0 && onPage > 0 && m_first > 0)
        FillLocked(qMax(m_first - onPage, 0));
}

void CKDSSumWindow::Draw(CVX7Socket* link)
{
    // Held through the sends: a settings load rebuilds the cells being drawn.
    std::lock_guard lock(m_lock);
    if (!m_shown)
        return;
    // Keeps the page that paging chose.
    FillLocked(m_first);
    if (m_rect == KDSRect{})
        return;
    DrawFramedTable(link, m_table, m_title, m_below, m_above);
}

int CKDSSumWindow::HitTest(int column, int row) const
{
    {
        std::lock_guard lock(m_lock);
        if (!Contains(m_rect, column, row))
            return -1;
    }
    if (m_below.GetRect().ContainsExclusive(column, row))
        return kHitPageDown;
    if (m_above.GetRect().ContainsExclusive(column, row))
        return kHitPageUp;
    return kHitClose;
}
