/*
 * Turns a set of order IDs into pages of item lines and lays them into a table for the station
 * screen. A load queries the database, sorts the entries and fills the page from entry 0; paging
 * only refills from another start. Layout, settings, fills, drawing and touch answers share one
 * locked state, and the helpers ending in Locked expect the caller to hold that lock. A rectangle
 * must be set before settings are loaded, because an all-zero one makes the settings load return
 * at once.
 */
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
    // Right and bottom count as inside because the count of later entries sits on the table's
    // bottom row, which in full-screen mode is r.bottom itself.
    return column >= r.left && column <= r.right && row >= r.top && row <= r.bottom;
}

} // namespace

CKDSSumWindow::CKDSSumWindow()
{
    m_state.Write([](State& s) {
        s.above.SetMarker();
        s.below.SetMarker();
    });
}

void CKDSSumWindow::SetDatabase(CBackupDB* database)
{
    m_state.Set(&State::database, database);
}

void CKDSSumWindow::SetSideMode(bool side)
{
    m_state.Set(&State::side, side);
}

void CKDSSumWindow::SetShown(bool shown)
{
    m_state.Set(&State::shown, shown);
}

int CKDSSumWindow::GetSummaryMethod() const
{
    return m_state.Get(&State::method);
}

int CKDSSumWindow::GetFirst() const
{
    return m_state.Get(&State::first);
}

int CKDSSumWindow::GetLast() const
{
    return m_state.Get(&State::last);
}

std::vector<CSumItem> CKDSSumWindow::GetEntries() const
{
    return m_state.Get(&State::entries);
}

PopupView CKDSSumWindow::GetView() const
{
    return m_state.Read([](const State& s) { return ViewOf(s.table, s.title, &s.above, &s.below); });
}

void CKDSSumWindow::SetRect(int left, int top, int right, int bottom)
{
    m_state.Write([&](State& s) {
        s.rect = {left, top, right, bottom};
        if (s.rect != KDSRect{})
            LayoutLocked(s);
    });
}

void CKDSSumWindow::LayoutLocked(State& s)
{
    KDSRect table = s.rect;
    if (!s.side && s.windowMode == PopUp) {
        // The pop-up takes the middle half of the width and stays one row inside at top and
        // bottom: a rectangle from column 0 to 80 gives a table from 20 to 60.
        const int width = s.rect.right - s.rect.left;
        table.left = s.rect.left + width / 4;
        table.right = table.left + width / 2;
        table.top = s.rect.top + 1;
        table.bottom = s.rect.bottom - 1;
    }
    s.table.SetRect(table);
    // With table.right at 60 the three-column counts cover columns 56 to 58, clear of the frame's
    // right corner.
    s.below.SetX(table.right - 4);
    s.below.SetY(table.bottom);
    s.above.SetX(table.right - 4);
    s.above.SetY(table.top);
    s.title.SetX(table.left + (table.right - table.left - kTitleWidth) / 2);
    s.title.SetY(table.top);
    s.title.SetWidth(kTitleWidth);
    // A changed rectangle made the table rebuild its cells empty, so the side summary gets its
    // first page back here.
    if (s.side)
        FillLocked(s, 0);
}

void CKDSSumWindow::LoadSettings(const CVXSetting& settings, SettingUserIndex user)
{
    m_state.Write([&](State& s) {
        if (s.rect == KDSRect{})
            return;
        s.method = settings.GetSummaryMethod(user);
        s.windowMode = settings.GetSummaryWindowMode(user);
        s.contents = settings.GetSummaryContents(user);
        LayoutLocked(s);

        // SetLayout rebuilds the cells even for equal counts, which drops the page's text; the
        // next fill or Draw writes it again.
        s.table.SetLayout(1, s.side ? settings.GetSummaryPanelCount(user) : settings.GetSummaryColumns(user));
        s.attribute = ApplySummaryWindowStyle(settings, user, s.table, s.title);
        for (CKDSTextBox* box : {&s.above, &s.below}) {
            box->SetAttribute(s.attribute);
            box->SetWidth(kCountWidth);
        }

        const int sortBy = settings.GetSummarySortBy(user);
        const int sortOrder = settings.GetSummarySortOrder(user);
        const bool sortChanged = sortBy != s.sortBy || sortOrder != s.sortOrder;
        s.sortBy = sortBy;
        s.sortOrder = sortOrder;
        s.translate = settings.GetStationOptionBool(kOptionEnSmTs, false);
        // The side summary shows the new order at once; the pop-up at its next load.
        if (sortChanged && s.side) {
            SortLocked(s);
            FillLocked(s, 0);
        }
    });
}

// Works in two locked steps. The first records the request and copies what the query needs, so no
// state is read while the lock is free; the second stores the result and sorts it by the settings
// valid at that moment. Without a database the entries become empty. With shown false the old
// entries stay in place.
void CKDSSumWindow::LoadItems(int station, int user, const QStringList& orderIDs, bool shown)
{
    struct Query {
        CBackupDB* database = nullptr;
        bool byCondiments = false;
        bool translate = false;
    };
    const Query query = m_state.Write([&](State& s) {
        s.table.SetDirty(shown);
        s.shown = shown;
        s.orderIDs = orderIDs;
        return shown ? Query{s.database, s.contents != 0, s.translate} : Query{};
    });
    if (!shown)
        return;
    // The query runs outside the lock, so a drawing pass need not wait for it.
    std::vector<CSumItem> entries;
    if (query.database)
        query.database->GetSummaryItems(station, user, orderIDs, entries, query.byCondiments, query.translate);
    m_state.Write([&](State& s) {
        s.entries = std::move(entries);
        SortLocked(s);
    });
    Refresh();
}

void CKDSSumWindow::SortLocked(State& s)
{
    const bool knownKey = s.sortBy == kSortByName || s.sortBy == kSortByQuantity;
    const bool knownOrder = s.sortOrder == Descending || s.sortOrder == Ascending;
    // Any other value keeps the query's order, largest sum first.
    if (knownKey && knownOrder)
        CBackupDB::SortSumItems(s.entries, s.sortBy == kSortByQuantity, s.sortOrder == Descending);
}

void CKDSSumWindow::Refresh()
{
    m_state.Write([](State& s) {
        FillLocked(s, 0);
        s.above.SetDirty(1);
        s.below.SetDirty(1);
        s.table.InvalidateCells();
    });
}

void CKDSSumWindow::Fill(int start)
{
    m_state.Write([start](State& s) { FillLocked(s, start); });
}

// Moves cell to where the next line may go. With ten lines per panel, cells 0 to 9 are lines and
// 10 is the marker: an entry due at 10 moves on to 11, the header goes there and the entry lands
// at 12. The side summary skips markers the same way but writes no header. An index past the end
// counts as a marker too, so a full table ends in the false return.
bool CKDSSumWindow::PlaceHeader(State& s, int& cell, bool& headerDue, int cells)
{
    if (s.table.IsCellMarker(cell)) {
        ++cell;
        headerDue = true;
    }
    if (cell >= cells)
        return false;
    if (headerDue && !s.side) {
        s.table.SetCellText(cell, FormatHeader(s.table.GetCellWidth(cell)), s.attribute);
        ++cell;
    }
    headerDue = false;
    return true;
}

void CKDSSumWindow::FillLocked(State& s, int start)
{
    const int cells = s.table.GetCellCount();
    const int count = int(s.entries.size());
    s.first = s.last = start;
    int cell = 0;
    bool headerDue = true;
    for (int k = start; k < count; ++k, ++cell) {
        if (!PlaceHeader(s, cell, headerDue, cells))
            break;
        const CSumItem& entry = s.entries[k];
        const bool coloured = entry.Background != 0 && entry.Foreground != 0;
        const int attribute = coloured ? CGlobalFunction::MakeWord(entry.Background, entry.Foreground) : 0;
        s.table.SetCellText(cell, FormatEntry(entry, s.table.GetCellWidth(cell), s.side), attribute);
        // Counted as placed even when the cell was past the end: the next page starts with it.
        s.last = k;
        for (const QString& condiment : entry.CondimentNames) {
            ++cell;
            // Leaves only the condiment loop; the outer loop moves on one more cell and its own
            // PlaceHeader call then ends the fill.
            if (!PlaceHeader(s, cell, headerDue, cells))
                break;
            s.table.SetCellText(cell, FormatCondiment(condiment, s.table.GetCellWidth(cell), s.side), 0);
        }
    }
    for (; cell < cells; ++cell)
        s.table.SetCellText(cell, QString(), 0);

    s.above.ReplaceText(start > 0 ? QStringLiteral("%1").arg(start, 2) : QString());
    // With 30 entries and last at 17, 12 are still to come. An empty list filled from 0 gives 0 -
    // 0 - 1 = -1, which blanks the box.
    const int after = count - s.last - 1;
    s.below.ReplaceText(after > 0 ? QStringLiteral("%1").arg(after, 3) : QString());
    s.title.ReplaceText(PopupText(kTitleTextId));
}

QString CKDSSumWindow::FormatHeader(int width)
{
    const QString quantity = PopupText(kQuantityTextId);
    return PadText(PopupText(kNameTextId), kBlank, width - int(quantity.size()), true) + quantity;
}

QString CKDSSumWindow::FormatEntry(const CSumItem& entry, int width, bool side)
{
    // GetCellWidth answers -1 for a cell past the end, and left() with a negative length would
    // return the whole text, hence the floor of 0.
    if (side)
        return (QStringLiteral("%1 ").arg(entry.Quantity, 2) + entry.Name).left(qMax(width, 0));
    // In a cell 20 wide a quantity of 12 takes three characters and leaves 17 for the name; a
    // quantity of 1000 takes four and leaves 16.
    const QString quantity = QStringLiteral("%1").arg(entry.Quantity, 3);
    return PadText(entry.Name, kBlank, width - int(quantity.size()), true) + quantity;
}

QString CKDSSumWindow::FormatCondiment(const QString& condiment, int width, bool side)
{
    if (side)
        return (QStringLiteral("    ") + condiment).left(qMax(width, 0));
    return PadText(QStringLiteral("  ") + condiment, kBlank, width, true);
}

// After a page of entries 0 to 17 the next one starts at 17, not 18. On the last page the lower
// count is blank and nothing moves.
void CKDSSumWindow::PageDown()
{
    m_state.Write([](State& s) {
        // The new page begins with the old one's last entry, whose condiments may not all have fitted.
        if (CountBoxNumber(s.below) > 0 && s.last > 0)
            FillLocked(s, s.last);
    });
}

// Steps back by the span of the current page, not of the one before: from entries 17 to 29 it goes
// to 17 - 12 = 5, and qMax stops it at entry 0.
void CKDSSumWindow::PageUp()
{
    m_state.Write([](State& s) {
        const int onPage = s.last - s.first;
        if (CountBoxNumber(s.above) > 0 && onPage > 0 && s.first > 0)
            FillLocked(s, qMax(s.first - onPage, 0));
    });
}

void CKDSSumWindow::Draw(CVX7Socket* link)
{
    // Held through the sends: a settings load rebuilds the cells being drawn.
    m_state.Write([link](State& s) {
        if (!s.shown)
            return;
        // Keeps the page that paging chose.
        FillLocked(s, s.first);
        if (s.rect == KDSRect{})
            return;
        DrawFramedTable(link, s.table, s.title, s.below, s.above);
    });
}

// A touch inside the rectangle that meets neither count closes the window. That includes the
// margin around a centred pop-up, because the test uses the whole rectangle and not the table's.
int CKDSSumWindow::HitTest(int column, int row) const
{
    return m_state.Read([=](const State& s) {
        if (!Contains(s.rect, column, row))
            return -1;
        if (s.below.GetRect().ContainsExclusive(column, row))
            return kHitPageDown;
        if (s.above.GetRect().ContainsExclusive(column, row))
            return kHitPageUp;
        return kHitClose;
    });
}
