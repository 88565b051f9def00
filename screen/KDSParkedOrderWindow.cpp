/*
 * Runs a pop-up that lists a page of parked orders in the left half of a table and previews the
 * selected one in the right half. Show stores the list and fills the first page; paging, Refresh
 * and SetInputText fill again through WithLocks, and Draw later sends what the last fill left in
 * the boxes and cells. The count boxes are state as well as display, since paging reads its limits
 * back from them.
 */
#include "screen/KDSParkedOrderWindow.h"

#include "common/Clock.h"
#include "common/TextHelpers.h"
#include "common/TextIds.h"
#include "common/VXSetting.h"
#include "orders/Order.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "screen/DisplayWidth.h"
#include "screen/PopupWindowParts.h"

#include <optional>

namespace {

constexpr int kTitleTextId = kTextParkedOrders;
constexpr int kHelpTextId = 50322;
constexpr int kPreviewMarkerLayout = 3;

// Padded to three places to fill the count boxes, which are three columns wide: 7 gets two blanks
// in front.
QString CountText(int count)
{
    return QStringLiteral("%1").arg(count, 3);
}

} // namespace

CKDSParkedOrderWindow::CKDSParkedOrderWindow() = default;

template <typename Step>
void CKDSParkedOrderWindow::WithLocks(Step step)
{
    // Get lets go of the window's lock again before the list's lock is taken. Holding it across
    // would reverse the lock order and could deadlock with another fill.
    COrders* list = m_state.Get(&State::list);
    std::optional<COrdersLock> listLock;
    if (list)
        listLock.emplace(*list);
    // Steps use the pointer passed to them, not s.list, because it names the list whose lock is
    // held. It is null when the window has no list.
    m_state.Write([&](State& s) { step(s, list); });
}

void CKDSParkedOrderWindow::SetRect(int left, int top, int right, int bottom)
{
    m_state.Write([=](State& s) {
        // An all-zero rectangle is stored but not laid out; ApplySettings and Draw take it to mean
        // that the window has no place yet.
        s.rect = {left, top, right, bottom};
        if (s.rect != KDSRect{})
            LayoutLocked(s, left, top, right, bottom);
    });
}

void CKDSParkedOrderWindow::Layout(int left, int top, int right, int bottom)
{
    m_state.Write([=](State& s) { LayoutLocked(s, left, top, right, bottom); });
}

void CKDSParkedOrderWindow::LayoutLocked(State& s, int left, int top, int right, int bottom)
{
    s.rect = {left, top, right, bottom};
    const int w = right - left;
    const int x0 = left + w / 6;
    // Leaves ten rows between the two border rows, roughly centred. For a rectangle from 0, 0 to
    // 79, 24, x0 is 13, x1 is 13 + 59 = 72, y is 13 / 2 - 1 = 5 and y1 is 16, so the orders take
    // rows 6 to 15. The counts, the title and the help line lie on the borders themselves.
    const int y = top + (bottom - top - (kPageSize + 1)) / 2 - 1;
    const int x1 = x0 + (3 * w) / 4;
    const int y1 = y + kPageSize + 1;
    s.show.SetRect({x0, y, x1, y1});
    // A new rectangle rebuilds the cells with their markers below.
    s.show.SetMarkerLayout(s.show.GetOptions().markerLayout);

    s.above.SetX(x1 - 4);
    s.above.SetY(y);
    s.below.SetX(x1 - 4);
    s.below.SetY(y1);
    s.help.SetX(x0 + 1);
    s.help.SetY(y1);

    const QString title = PopupText(kTitleTextId);
    const int length = DisplayWidth(title);
    s.title.ReplaceText(title);
    s.title.SetWidth(length);
    s.title.SetX(x0 + (x1 - x0 - length) / 2);
    s.title.SetY(y);
}

void CKDSParkedOrderWindow::ApplySettings(const CVXSetting& settings, SettingUserIndex user)
{
    m_state.Write([&](State& s) {
        if (s.rect == KDSRect{})
            return;
        LayoutLocked(s, s.rect.left, s.rect.top, s.rect.right, s.rect.bottom);
        // One row of two panels, the list on the left and the preview on the right. The fills
        // depend on this when they split the cells at half.
        s.show.GetTable().SetLayout(1, 2);
        const int attribute = settings.GetStationOptionInt(kOptionPOWA, 0);
        // Kept for later fills, which write the list's cells with it.
        s.attribute = attribute;
        s.title.SetAttribute(attribute);
        // Loaded before the table values below, so that the pop-up's own border, attributes and
        // marker layout have the last word.
        s.show.LoadSettings(&settings, user);

        CKDSTable& table = s.show.GetTable();
        table.SetLineAttr(attribute);
        table.SetDefaultPanelAttr(attribute);
        table.SetBorderType(settings.GetSummaryBorderType(user));
        table.SetCustomChar(char(settings.GetSummaryBorderChar(user)));
        table.SetShowLines(true);
        table.SetShowNumbers(false);
        table.SetSummaryPanelCount(0);
        table.SetShowFooter(false);
        s.show.SetMarkerLayout(kPreviewMarkerLayout);
        s.show.SetTableLineAttr(attribute);

        for (CKDSTextBox* box : {&s.below, &s.above}) {
            box->SetAttribute(attribute);
            box->SetWidth(3);
        }
        s.help.SetAttribute(attribute);
        s.help.SetWidth(kHelpWidth);
    });
}

void CKDSParkedOrderWindow::SetKeyNames(const QString& upName, const QString& downName)
{
    m_state.Write([&](State& s) {
        s.upName = upName;
        s.downName = downName;
    });
}

void CKDSParkedOrderWindow::SetLayout(int rows, int columns)
{
    m_state.Write([=](State& s) { s.show.GetTable().SetLayout(rows, columns); });
}

void CKDSParkedOrderWindow::Show(int, int, COrders* list, bool on)
{
    // Stored in a step of its own, because WithLocks reads s.list to find out which lock to take.
    m_state.Write([=](State& s) {
        s.show.GetTable().SetDirty(on);
        s.shown = on;
        s.list = list;
    });
    WithLocks([on](State& s, COrders* parked) {
        // Closing drops the page and the selection as opening does, so the next opening starts at
        // the first order with a blank preview.
        s.first = 0;
        s.last = 0;
        if (parked)
            parked->SetSelectedOrderID(QString());
        s.selected.clear();
        if (on)
            ShowPageLocked(s, parked, 0);
    });
}

void CKDSParkedOrderWindow::ShowPageLocked(State& s, COrders* list, int start)
{
    FillListLocked(s, list, start);
    // Marked dirty after the fill, so that the next draw also sends texts that did not change.
    s.below.SetDirty(1);
    s.above.SetDirty(1);
    s.help.SetDirty(1);
    s.show.GetTable().InvalidateCells();
}

void CKDSParkedOrderWindow::PageUp()
{
    WithLocks([](State& s, COrders* list) {
        if (CountBoxNumber(s.above) < 1 || s.first < 1)
            return;
        // From index 4 a page back would be -6, which FillListLocked ignores, so it is raised to
        // 0.
        FillListLocked(s, list, qMax(s.first - kPageSize, 0));
    });
}

void CKDSParkedOrderWindow::PageDown()
{
    WithLocks([](State& s, COrders* list) {
        const int count = list ? list->GetCount() : 0;
        // The box holds the count of the last fill and the list may have shrunk since, so the
        // current count is checked too. With 25 orders the pages start at 0, 10 and 20; on the
        // third, last is 24, equal to count - 1, and paging stops.
        if (CountBoxNumber(s.below) < 1 || s.last < 1 || s.last >= count - 1)
            return;
        FillListLocked(s, list, s.last + 1);
    });
}

void CKDSParkedOrderWindow::Refresh()
{
    WithLocks([](State& s, COrders* list) { FillListLocked(s, list, s.first); });
}

void CKDSParkedOrderWindow::FillList(int start)
{
    WithLocks([start](State& s, COrders* list) { FillListLocked(s, list, start); });
}

int CKDSParkedOrderWindow::GetFirstIndex() const
{
    return m_state.Get(&State::first);
}

QString CKDSParkedOrderWindow::GetInputText() const
{
    return m_state.Get(&State::selected);
}

void CKDSParkedOrderWindow::SetInputText(const QString& orderID)
{
    WithLocks([&orderID](State& s, COrders* list) {
        if (orderID == s.selected)
            return;
        s.selected = orderID;
        // The page the entry was chosen on stays, so its number still names it.
        ShowPageLocked(s, list, s.first);
    });
}

PopupView CKDSParkedOrderWindow::GetView() const
{
    return m_state.Read([](const State& s) {
        PopupView view = ViewOf(s.show.GetTable(), s.title, &s.above, &s.below);
        view.help = ViewOf(s.help);
        return view;
    });
}

void CKDSParkedOrderWindow::FillListLocked(State& s, COrders* list, int start)
{
    if (start < 0)
        return;
    CKDSTable& table = s.show.GetTable();
    const int cells = table.GetCellCount();
    const int count = list ? list->GetCount() : 0;
    const int attribute = s.attribute;
    // last starts at start, so that it has a value even when the loop below finds no order.
    s.first = s.last = start;
    const int width = table.GetCellWidth(0);

    int j = 0;
    for (int index = start; index < count && j < kPageSize; ++index, ++j) {
        const COrder* order = list->GetAt(index);
        if (!order)
            break;
        table.SetCellText(j, QStringLiteral("[%1]: ").arg(j) + FormatLine(order, width), attribute);
        s.last = index;
    }
    // Blanks the rest of the left half, so that a short page keeps no lines of a longer one. The
    // right half is left to FillPreviewLocked.
    for (; j < cells / 2; ++j)
        table.SetCellText(j, QString(), attribute);

    s.above.ReplaceText(CountText(start));
    // With 25 orders and a page from 10 to 19, above reads 10 and below 25 - 19 - 1 = 5. An empty
    // list would give -1 here, which is raised to 0.
    s.below.ReplaceText(CountText(qMax(count - s.last - 1, 0)));
    s.title.ReplaceText(PopupText(kTitleTextId));
    const QString help = PopupText(kHelpTextId, {s.upName, s.downName});
    const KDSRect rect = table.GetRect();
    s.help.SetWidth(qMin(DisplayWidth(help), rect.right - rect.left));
    s.help.ReplaceText(help);
    FillPreviewLocked(s, list, count);
}

void CKDSParkedOrderWindow::FillPreviewLocked(State& s, COrders* list, int count)
{
    const int half = s.show.GetTable().GetCellCount() / 2;
    // count is 0 when there is no list, so testing it first also keeps the null pointer from being
    // used.
    COrder* order = count >= 1 && !s.selected.isEmpty() ? list->FindOrder(s.selected) : nullptr;
    // An order that has left the list leaves the preview blank.
    if (!order) {
        s.show.ClearCellsFrom(half);
        return;
    }
    s.show.LayoutOrderInPanels(list, order, half, Clock::current().msecsSinceEpoch());
}

QString CKDSParkedOrderWindow::FormatLine(const COrder* order, int width)
{
    // The elapsed text is fixed when the line is built, so a line on screen moves on only with
    // another fill.
    return PadText(order->GetID() + QStringLiteral("  ") + order->GetElapsedText(), QStringLiteral(" "), width, true);
}

void CKDSParkedOrderWindow::Draw(CVX7Socket* link)
{
    // Held through the sends: a settings load rebuilds the cells being drawn.
    m_state.Write([link](State& s) {
        if (!s.shown || s.rect == KDSRect{})
            return;
        CKDSTable& table = s.show.GetTable();
        // Noted before table.Draw, because it decides afterwards whether the title has to go over
        // a fresh border.
        const bool gridDirty = table.IsGridDirty();
        table.Draw(link);
        // The counts and the help line sit on the table's border rows, so they are given the
        // border's own character as their fill.
        const char fill = table.GetBorderChars()[CKDSTable::Horizontal];
        for (CKDSTextBox* box : {&s.below, &s.above}) {
            if (!box->GetText().isEmpty())
                box->Draw(link, fill, &table);
        }
        s.help.Draw(link, fill, &table);
        // The grid's top border ran over the title.
        if (gridDirty) {
            s.title.SetDirty(1);
            s.title.Draw(link, 0, nullptr);
        }
    });
}
