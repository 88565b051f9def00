#include "screen/KDSParkedOrderWindow.h"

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

QString CountText(int count)
{
    return QStringLiteral("%1").arg(count, 3);
}

} // namespace

CKDSParkedOrderWindow::CKDSParkedOrderWindow() = default;

template <typename Step>
void CKDSParkedOrderWindow::WithLocks(Step step)
{
    COrders* list = m_list;
    std::optional<COrdersLock> listLock;
    if (list)
        listLock.emplace(*list);
    std::lock_guard lock(m_lock);
    step(list);
}

void CKDSParkedOrderWindow::SetRect(int left, int top, int right, int bottom)
{
    std::lock_guard lock(m_lock);
    m_rect = {left, top, right, bottom};
    if (m_rect != KDSRect{})
        LayoutLocked(left, top, right, bottom);
}

void CKDSParkedOrderWindow::Layout(int left, int top, int right, int bottom)
{
    std::lock_guard lock(m_lock);
    LayoutLocked(left, top, right, bottom);
}

void CKDSParkedOrderWindow::LayoutLocked(int left, int top, int right, int bottom)
{
    m_rect = {left, top, right, bottom};
    const int w = right - left;
    const int x0 = left + w / 6;
    const int y = top + (bottom - top - (kPageSize + 1)) / 2 - 1;
    const int x1 = x0 + (3 * w) / 4;
    const int y1 = y + kPageSize + 1;
    m_show.SetRect({x0, y, x1, y1});
    // A new rectangle rebuilds the cells with their markers below.
    m_show.SetMarkerLayout(m_show.GetOptions().markerLayout);

    m_above.SetX(x1 - 4);
    m_above.SetY(y);
    m_below.SetX(x1 - 4);
    m_below.SetY(y1);
    m_help.SetX(x0 + 1);
    m_help.SetY(y1);

    const QString title = PopupText(kTitleTextId);
    const int length = DisplayWidth(title);
    m_title.ReplaceText(title);
    m_title.SetWidth(length);
    m_title.SetX(x0 + (x1 - x0 - length) / 2);
    m_title.SetY(y);
}

void CKDSParkedOrderWindow::ApplySettings(const CVXSetting& settings, SettingUserIndex user)
{
    std::lock_guard lock(m_lock);
    if (m_rect == KDSRect{})
        return;
    LayoutLocked(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    m_show.GetTable().SetLayout(1, 2);
    const int attribute = settings.GetStationOptionInt(kOptionPOWA, 0);
    m_attribute = attribute;
    m_title.SetAttribute(attribute);
    m_show.LoadSettings(&settings, user);

    CKDSTable& table = m_show.GetTable();
    table.SetLineAttr(attribute);
    table.SetDefaultPanelAttr(attribute);
    table.SetBorderType(settings.GetSummaryBorderType(user));
    table.SetCustomChar(char(settings.GetSummaryBorderChar(user)));
    table.SetShowLines(true);
    table.SetShowNumbers(false);
    table.SetSummaryPanelCount(0);
    table.SetShowFooter(false);
    m_show.SetMarkerLayout(kPreviewMarkerLayout);
    m_show.SetTableLineAttr(attribute);

    for (CKDSTextBox* box : {&m_below, &m_above}) {
        box->SetAttribute(attribute);
        box->SetWidth(3);
    }
    m_help.SetAttribute(attribute);
    m_help.SetWidth(kHelpWidth);
}

void CKDSParkedOrderWindow::SetKeyNames(const QString& upName, const QString& downName)
{
    std::lock_guard lock(m_lock);
    m_upName = upName;
    m_downName = downName;
}

void CKDSParkedOrderWindow::SetLayout(int rows, int columns)
{
    std::lock_guard lock(m_lock);
    m_show.GetTable().SetLayout(rows, columns);
}

void CKDSParkedOrderWindow::Show(int, int, COrders* list, bool on)
{
    m_show.GetTable().SetDirty(on);
    m_shown = on;
    m_list = list;
    WithLocks([&](COrders* parked) {
        m_first = 0;
        m_last = 0;
        if (parked)
            parked->SetSelectedOrderID(QString());
        m_selected.clear();
        if (on)
            ShowPageLocked(parked, 0);
    });
}

void CKDSParkedOrderWindow::ShowPageLocked(COrders* list, int start)
{
    FillListLocked(list, start);
    m_below.SetDirty(1);
    m_above.SetDirty(1);
    m_help.SetDirty(1);
    m_show.GetTable().InvalidateCells();
}

void CKDSParkedOrderWindow::PageUp()
{
    WithLocks([&](COrders* list) {
        if (CountBoxNumber(m_above) < 1 || m_first < 1)
            return;
        FillListLocked(list, qMax(m_first - kPageSize, 0));
    });
}

void CKDSParkedOrderWindow::PageDown()
{
    WithLocks([&](COrders* list) {
        const int count = list ? list->GetCount() : 0;
        if (CountBoxNumber(m_below) < 1 || m_last < 1 || m_last >= count - 1)
            return;
        FillListLocked(list, m_last + 1);
    });
}

void CKDSParkedOrderWindow::Refresh()
{
    WithLocks([&](COrders* list) { FillListLocked(list, m_first); });
}

void CKDSParkedOrderWindow::FillList(int start)
{
    WithLocks([&](COrders* list) { FillListLocked(list, start); });
}

int CKDSParkedOrderWindow::GetFirstIndex() const
{
    std::lock_guard lock(m_lock);
    return m_first;
}

QString CKDSParkedOrderWindow::GetInputText() const
{
    std::lock_guard lock(m_lock);
    return m_selected;
}

void CKDSParkedOrderWindow::SetInputText(const QString& orderID)
{
    WithLocks([&](COrders* list) {
        if (orderID == m_selected)
            return;
        m_selected = orderID;
        // The page the entry was chosen on stays, so its number still names it.
        ShowPageLocked(list, m_first);
    });
}

void CKDSParkedOrderWindow::FillListLocked(COrders* list, int start)
{
    if (start < 0)
        return;
    CKDSTable& table = m_show.GetTable();
    const int cells = table.GetCellCount();
    const int count = list ? list->GetCount() : 0;
    const int attribute = m_attribute;
    m_first = m_last = start;
    const int width = table.GetCellWidth(0);

    int j = 0;
    for (int index = start; index < count && j < kPageSize; ++index, ++j) {
        const COrder* order = list->GetAt(index);
        if (!order)
            break;
        table.SetCellText(j, QStringLiteral("[%1]: ").arg(j) + FormatLine(order, width), attribute);
        m_last = index;
    }
    for (; j < cells / 2; ++j)
        table.SetCellText(j, QString(), attribute);

    m_above.ReplaceText(CountText(start));
    m_below.ReplaceText(CountText(qMax(count - m_last - 1, 0)));
    m_title.ReplaceText(PopupText(kTitleTextId));
    const QString help = PopupText(kHelpTextId, {m_upName, m_downName});
    const KDSRect rect = table.GetRect();
    m_help.SetWidth(qMin(DisplayWidth(help), rect.right - rect.left));
    m_help.ReplaceText(help);
    FillPreviewLocked(list, count);
}

void CKDSParkedOrderWindow::FillPreviewLocked(COrders* list, int count)
{
    const int half = m_show.GetTable().GetCellCount() / 2;
    COrder* order = count >= 1 && !m_selected.isEmpty() ? list->FindOrder(m_selected) : nullptr;
    // An order that has left the list leaves the preview blank.
    if (!order) {
        m_show.ClearCellsFrom(half);
        return;
    }
    m_show.LayoutOrderInPanels(list, order, half);
}

QString CKDSParkedOrderWindow::FormatLine(const COrder* order, int width)
{
    return PadText(order->GetID() + QStringLiteral("  ") + order->GetElapsedText(), QStringLiteral(" "), width, true);
}

void CKDSParkedOrderWindow::Draw(CVX7Socket* link)
{
    // Held through the sends: a settings load rebuilds the cells being drawn.
    std::lock_guard lock(m_lock);
    if (!m_shown || m_rect == KDSRect{})
        return;
    CKDSTable& table = m_show.GetTable();
    const bool gridDirty = table.IsGridDirty();
    table.Draw(link);
    const char fill = table.GetBorderChars()[CKDSTable::Horizontal];
    for (CKDSTextBox* box : {&m_below, &m_above}) {
        if (!box->GetText().isEmpty())
            box->Draw(link, fill, &table);
    }
    m_help.Draw(link, fill, &table);
    // The grid's top border ran over the title.
    if (gridDirty) {
        m_title.SetDirty(1);
        m_title.Draw(link, 0, nullptr);
    }
}
