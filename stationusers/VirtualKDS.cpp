/*
 * Keeps one user's settings, screen areas and two order lists in step. LoadSettings starts from
 * Reset and then fills the windows from the user's settings slot; SetRect gives them their places
 * and sizes the status line. Orders pass between the main and the parked list through MoveOrder,
 * which both unpark routes use. PageOrderIds and CountOrdersAfterPage join the main list with the
 * last order the window shows, so their answers depend on the page as well as on the list.
 */
#include "stationusers/VirtualKDS.h"

#include "common/Clock.h"
#include "common/TextHelpers.h"
#include "common/VXSetting.h"
#include "orders/ElementID.h"
#include "orders/OrdersLock.h"
#include "stations/UserMode.h"

namespace {

constexpr int kDefaultHistory = 10;
// The status line is reckoned in columns of an 80-column line, whatever
// the grid of the screen size.
constexpr int kStatusColumns = 80;
constexpr int kStatusReserved = 13;

} // namespace

CVirtualKDS::CVirtualKDS()
{
    Reset();
    m_inTransaction = false;
}

// Runs from the constructor and at the start of each LoadSettings, so a reload drops pending beeps
// and returns to the order screen. Bytes in the send queue and the transaction flag are left as
// they are.
void CVirtualKDS::Reset()
{
    m_screenMode = ScreenOrders;
    {
        std::lock_guard lock(m_sendLock);
        m_pendingBeeps = 0;
        m_beepDuration = 1;
        m_beepPitch = 3;
    }
    m_formatCount = 0;
    // -1 marks an unused place; PreviousPanelFormat gives it back when no format is enabled.
    m_formats.fill(-1);
    m_blinkShown = false;
    m_orderIdInputMode = true;
    m_lastTouchTime = Clock::current().now().toUTC();
    m_lastTouchTarget.clear();
    m_sideSummaryShown = false;
    m_sideSummary.SetSideMode(true);
    m_doubleTapEnabled = false;
    m_doubleTapMs = kDefaultDoubleTapMs;
}

void CVirtualKDS::LoadSettings(const CVXSetting& settings, int user)
{
    Reset();
    m_userIndex = user;
    const SettingUserIndex slot = ToSettingUserIndex(user);

    m_window.LoadSettings(&settings, slot);
    m_summary.LoadSettings(settings, slot);
    m_buildCards.LoadSettings(settings, slot);
    m_help.LoadSettings(settings, slot);
    m_parkedWindow.ApplySettings(settings, slot);
    m_sort.ApplySettings(settings, slot);
    m_statusBar.LoadSettings(settings);

    m_deviceType = settings.GetStationOptionInt(kOptionDevTyp, 0);

    m_sideSummaryShown = settings.GetShowSummaryPanel(slot);
    if (m_sideSummaryShown) {
        // The area is the order window's, which is why that window loads its settings first.
        const KDSRect side = m_window.GetSideSummaryRect();
        m_sideSummary.SetRect(side.left, side.top, side.right, side.bottom);
        m_sideSummary.LoadSettings(settings, slot);
        m_sideSummary.SetShown(true);
    }

    LoadPanelFormats(settings.GetEnabledPanelFormats(slot));

    const int history = settings.GetMaxBackupDeleted(slot);
    m_main.SetHistoryCapacity(history > 0 ? history : kDefaultHistory);

    m_orderIdInputMode = settings.GetBumpOffMethod(slot) == 1;
    m_doubleTapEnabled = settings.GetUserOptionBool(kOptionEnDblClk, slot, false);
    m_doubleTapMs = settings.GetUserOptionInt(kOptionDblClkSpd, slot, kDefaultDoubleTapMs);
    m_main.SetSelectMode(GetItemShowingMode() == ShowWhenPaid ? SelectByStatus : SelectByPosition);
    SetFooterMessage(QString());
}

void CVirtualKDS::LoadPanelFormats(const QString& text)
{
    // Two digits a format; a hand-edited text may hold more than the list
    // does, and those beyond it are ignored.
    const int count = std::min(int(text.size()) / 2, kMaxPanelFormats);
    // The text "010305" gives 1, 3 and 5. An odd last character is dropped, since 5 / 2 is 2.
    for (int i = 0; i < count; ++i)
        m_formats[size_t(i)] = TextToInt(text.mid(2 * i, 2), 0);
    m_formatCount = count;
}

int CVirtualKDS::GetStationNumber() const
{
    return m_userMode ? m_userMode->GetStationNumber() : -1;
}

void CVirtualKDS::SetRect(const KDSRect& screen, const KDSRect& popup)
{
    m_rect = screen;
    m_window.SetRect(screen.left, screen.top, screen.right, screen.bottom);
    m_summary.SetRect(popup.left, popup.top, popup.right, popup.bottom);
    m_help.SetRect(popup.left, popup.top, popup.right, popup.bottom);
    m_parkedWindow.SetRect(popup.left, popup.top, popup.right, popup.bottom);
    m_sort.SetRect(popup.left, popup.top, popup.right, popup.bottom);
    if (m_sideSummaryShown) {
        const KDSRect side = m_window.GetSideSummaryRect();
        m_sideSummary.SetRect(side.left, side.top, side.right, side.bottom);
    }

    int columns = 0;
    int rows = 0;
    const int displayType = m_userMode ? m_userMode->GetDisplayType() : CUserMode::kDefaultDisplayType;
    if (!CUserMode::GetScreenGrid(displayType, columns, rows))
        CUserMode::GetScreenGrid(CUserMode::kDefaultDisplayType, columns, rows);
    // The right edge is inclusive, hence the + 1. On a 40-column grid a pop-up area from 20 to 39
    // gives 20 / 40 * 80 - 13 = 27 columns, starting at 20 * 80 / 40 = 40.
    const int width = int(double(popup.right - popup.left + 1) / columns * kStatusColumns) - kStatusReserved;
    m_statusBar.SetGeometry(width, popup.left * kStatusColumns / columns);
}

KDSRect CVirtualKDS::GetRect() const
{
    return m_rect;
}

void CVirtualKDS::SetPanelFormat(int format)
{
    m_window.SetFormat(format);
    if (m_sideSummaryShown) {
        const KDSRect side = m_window.GetSideSummaryRect();
        m_sideSummary.SetRect(side.left, side.top, side.right, side.bottom);
    }
}

int CVirtualKDS::GetPanelFormat() const
{
    return m_window.GetFormat();
}

// Steps backwards through the enabled formats and wraps round: with 1, 3 and 5, format 3 gives 1
// and format 1 gives 5. A format outside the list gives the first one.
int CVirtualKDS::PreviousPanelFormat(int format) const
{
    for (int i = m_formatCount - 1; i >= 0; --i) {
        if (m_formats[size_t(i)] != format)
            continue;
        return i > 0 ? m_formats[size_t(i - 1)] : m_formats[size_t(m_formatCount - 1)];
    }
    return m_formats[0];
}

// The main list is the answer for an empty or unknown ID too, so the result does not prove that
// the order is in it.
COrders* CVirtualKDS::FindOrderList(const QString& orderId)
{
    if (!orderId.isEmpty() && m_parked.HasOrder(orderId))
        return &m_parked;
    return &m_main;
}

COrder* CVirtualKDS::MoveOrder(const QString& orderId, bool toParked)
{
    COrders& source = toParked ? m_main : m_parked;
    COrders& target = toParked ? m_parked : m_main;
    // Both lists stay locked until the return, so that no other thread finds the order in neither
    // of them.
    COrdersPairLock lock(source, target);
    if (!source.HasOrder(orderId))
        return nullptr;
    if (toParked)
        source.StepPastOrder(orderId);
    std::unique_ptr<COrder> order = source.RemoveOrder(orderId);
    order->SetParked(toParked);
    // PageOrderIds finds no page without a current order, so an order unparked into a list that
    // has none becomes it.
    const bool makeCurrent = !toParked && target.GetCurrentID().isEmpty();
    target.AddOrMerge(std::move(order), makeCurrent);
    // A merge keeps the order already there, parked or not.
    target.SetParked(orderId, toParked);
    // The moved order may have been merged into another, so it is looked up by ID instead of
    // keeping a pointer to it.
    return target.FindOrder(orderId);
}

bool CVirtualKDS::UnparkOrder(COrder* order)
{
    if (!order)
        return false;
    MoveOrder(order->GetID(), false);
    return true;
}

COrder* CVirtualKDS::GetParkedOrderAt(int row, bool unpark)
{
    // The row counts from the first entry shown: row 2 with first index 10 is entry 12.
    const QString id = m_parked.GetIDAt(row + m_parkedWindow.GetFirstIndex());
    if (id.isEmpty())
        return nullptr;
    if (unpark)
        return MoveOrder(id, false);
    return m_parked.FindOrder(id);
}

// IDs are added behind those the caller's list already holds, and the result is the size of that
// whole list.
int CVirtualKDS::GetOrderIds(QStringList& ids, bool fromCurrentOnly)
{
    const auto panels = m_window.GetOrdersShow().LockLayout();
    return PageOrderIds(ids, fromCurrentOnly);
}

int CVirtualKDS::PageOrderIds(QStringList& ids, bool fromCurrentOnly)
{
    // The page's last order is read under the list's lock too, so no change
    // of the list comes between it and the list.
    COrdersLock lock(m_main);
    if (!fromCurrentOnly) {
        for (int i = 0; i < m_main.GetCount(); ++i)
            ids.append(m_main.GetIDAt(i));
        return int(ids.size());
    }
    const int first = m_main.FindIndex(m_main.GetCurrentID());
    const int end = m_main.FindIndex(m_window.GetOrdersShow().GetLastOrderId());
    if (first < 0 || end < 0)
        return int(ids.size());
    for (int i = first; i <= end; ++i)
        ids.append(m_main.GetIDAt(i));
    return int(ids.size());
}

int CVirtualKDS::CountOrdersBeforeCurrent()
{
    const QString current = m_main.GetCurrentID();
    if (current.isEmpty())
        return 0;
    // The select mode is chosen as in LoadSettings, so the count uses the mode the main list was
    // given.
    return m_main.CountBefore(current, GetItemShowingMode() == ShowWhenPaid ? SelectByStatus : SelectByPosition);
}

int CVirtualKDS::CountOrdersAfterPage()
{
    const QString last = m_window.GetLastOrderId();
    if (last.isEmpty())
        return 0;
    return m_main.CountAfter(last, GetItemShowingMode() == ShowWhenPaid ? SelectByStatus : SelectByPosition);
}

QString CVirtualKDS::FindPreviousPageStart(COrders* list, const QString& firstId)
{
    return m_window.FindPreviousPageStart(list, firstId);
}

bool CVirtualKDS::HasSelectedItem() const
{
    return HasSelectedOrder() && !m_main.GetSelectedItemID().isEmpty();
}
