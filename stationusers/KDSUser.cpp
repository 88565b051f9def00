/*
 * Holds the user's set-up, focus, beeps, bumped-order figures, order queries and outgoing notices.
 * Set-up mostly passes values on to m_view, which holds the order lists and windows. Most queries
 * first ask FindOrderList which list to search. UpdateBumpStatistics feeds the status bar from a
 * kept result, is run by SetFocused and RefreshOrders, and starts afresh after SetDatabase.
 */
#include "stationusers/KDSUser.h"

#include "common/Clock.h"
#include "orderdb/BackupDB.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "stations/StationTypes.h"
#include "stations/VX7100.h"
#include "stations/VX7KDS.h"

CKDSUser::CKDSUser() : m_lastSecondTick(Clock::current().steadyNow()) {}

// Gives userIndex to the view only; the index GetUserIndex returns is set separately by
// SetUserIndex.
void CKDSUser::Attach(int userIndex, bool /*unused*/, bool hideRightCount, CUserMode* owner)
{
    m_view.SetUserIndex(userIndex);
    m_view.SetUserMode(owner);
    CKDSMainWindow& window = m_view.GetOrderWindow();
    window.SetFooterCountsShown(true, true);
    window.SetHideRightCount(hideRightCount);
    m_nameText.SetVertical();
}

void CKDSUser::SetDatabase(CBackupDB* database)
{
    m_database = database;
    // Another database starts its served stamps afresh.
    m_bumpStatistics.Set({});
    m_view.GetSummaryWindow().SetDatabase(database);
    m_view.GetSideSummary().SetDatabase(database);
}

void CKDSUser::SetRect(const KDSRect& screen, const KDSRect& popup)
{
    m_view.SetRect(screen, popup);
    // The screen name sits on the row above the user's area.
    m_nameText.SetLeftAligned();
    m_nameText.SetX(screen.left);
    m_nameText.SetY(screen.top - 1);
    m_nameText.SetWidth(screen.right - screen.left);
    m_nameBox.SetX(screen.left);
    m_nameBox.SetY(screen.top - 1);
    // The right edge is itself a column, so left 0 and right 79 make the box 80 wide; the text
    // above is given 79.
    m_nameBox.SetWidth(screen.right - screen.left + 1);
    m_nameBox.SetHeight(1);
}

void CKDSUser::SetFocused(bool on)
{
    m_focused = on;
    if (on) {
        m_nameText.SetAttribute(m_settings.focusAttr);
        UpdateBumpStatistics(true);
    } else {
        m_nameText.SetAttribute(m_settings.nameAttr);
    }
}

void CKDSUser::SetPendingStatusOrderId(const QString& orderId)
{
    std::lock_guard lock(m_statusLock);
    m_pendingStatusOrderId = orderId;
}

QString CKDSUser::GetPendingStatusOrderId() const
{
    // The copy is made under the lock, so a reader on another thread gets a whole ID, old or new.
    std::lock_guard lock(m_statusLock);
    return m_pendingStatusOrderId;
}

void CKDSUser::RequestBeep(const QString& text, int beepPitch)
{
    if (!m_settings.beepOnNewOrder)
        return;
    // The comparison is exact and case-sensitive: "Rush" stays silent when only rush orders may
    // beep.
    if (m_settings.beepRushOnly && text != QLatin1String("RUSH"))
        return;
    // Duration and pitch are set before the beep is queued, so it does not go out with the
    // previous values.
    m_view.SetBeepDuration(m_settings.beepDuration);
    m_view.SetBeepPitch(beepPitch);
    m_view.QueueBeep();
}

void CKDSUser::PassNewOrderBy(const QString& orderId, const QString& orderType, int orderStatus, int beepPitch)
{
    RequestBeep(orderType, beepPitch);
    // In and out of the list, without rows: its recall entry goes and the
    // cursors land where they would have, which the list counts as a change.
    m_view.GetMainOrders().PassOrderBy(orderId, orderType, orderStatus);
}

// Reads the atomic database pointer and station number once each, so a setter on another thread
// cannot change them halfway through the call.
void CKDSUser::UpdateBumpStatistics(bool redraw)
{
    // Without a database the bar shows no bumped orders.
    if (CBackupDB* db = m_database) {
        // The count and average move only with the station's served stamp
        // and the day, for the database and station they are read from: an
        // order arriving or changing moves neither.
        const int station = m_stationNumber;
        const QDateTime now = Clock::current().now();
        // The stamp is taken before the figures. If it moves between the two reads, the result is
        // kept under the older stamp and the next call reads again.
        BumpStatistics read{db, station, db->GetServedStamp(station), now.date()};
        const BumpStatistics kept = m_bumpStatistics.Get();
        // All four must match; after midnight, for instance, the day differs and the figures are
        // read again even with an unchanged stamp.
        if (read.database == kept.database && read.station == kept.station && read.served == kept.served
            && read.day == kept.day) {
            read = kept;
        } else {
            // A failed read is kept as zeros under the same key, so the database is not asked
            // again until the stamp, day, station or database changes.
            if (!db->GetAverageServiceTime(station, now, &read.count, &read.average)) {
                read.count = 0;
                read.average = 0.0f;
            }
            m_bumpStatistics.Set(read);
        }
        // The cast cuts the fraction off: an average of 95.8 shows as 95.
        m_view.GetStatusBar().SetBumpedInfo(read.count, int(read.average));
    } else {
        m_view.GetStatusBar().SetBumpedInfo(0, 0);
    }
    m_view.UpdateStatusBar(redraw);
}

void CKDSUser::RefreshOrders()
{
    UpdateBumpStatistics(false);
    m_view.RefreshOrders();
}

void CKDSUser::RefreshIf(bool refresh)
{
    if (refresh)
        RefreshOrders();
}

// A true answer also restarts the interval, from now and not from the missed mark: with the last
// tick at 5000 ms, 5999 gives false, 6300 gives true, and the next true comes at 7300 or later.
// The steady clock keeps changes of the wall time out of it.
bool CKDSUser::IsSecondElapsed()
{
    const std::chrono::milliseconds now = Clock::current().steadyNow();
    if (now - m_lastSecondTick < std::chrono::seconds(1))
        return false;
    m_lastSecondTick = now;
    return true;
}

bool CKDSUser::HasItem(const QString& orderId, const QString& itemId)
{
    // The empty callback is deliberate: only WithItem's found-or-not result is wanted.
    return FindOrderList(orderId)->WithItem(orderId, itemId, [](const CItem&) {});
}

bool CKDSUser::HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId)
{
    COrders* list = FindOrderList(orderId);
    // Held until the found pointer has been compared, since it points into the list; only the bool
    // leaves the lock.
    COrdersLock lock(*list);
    return list->FindCondiment(orderId, itemId, condimentId) != nullptr;
}

int CKDSUser::GetItemDetails(const QString& orderId, const QString& itemId)
{
    int quantity = 0;
    if (!FindOrderList(orderId)->GetItemInfo(orderId, itemId, &quantity, nullptr, nullptr, nullptr))
        return 0;
    // A known item may have quantity 0 as well, so 0 alone does not prove the item is missing;
    // HasItem does.
    return quantity;
}

int CKDSUser::GetOrderItemCount(const QString& orderId)
{
    return FindOrderList(orderId)->GetItemCount(orderId);
}

bool CKDSUser::IsInMainList(const QString& orderId)
{
    return m_view.GetMainOrders().HasOrder(orderId);
}

bool CKDSUser::IsParked(const QString& orderId)
{
    return m_view.GetParkedOrders().HasOrder(orderId);
}

int NotifyExpediters(CVX7100* device, int station, COrder* order, CItem* item, int code)
{
    if (!device)
        return 0;
    // A notice never starts at an expediter.
    if (device->GetStationFunction() == StationExpediter)
        return 1;
    // Looked up after the function check, so an expediter without a manager still returns 1.
    CVX7KDS* manager = device->GetManager();
    if (!manager)
        return 0;
    manager->SendPrepStationEvent(station, order, item, code);
    return 1;
}

int CKDSUser::NotifyPeers(CVX7100* device, int userIndex, int code, const QString& orderId, const QString& itemId,
                          COrder* order, int value)
{
    if (!device)
        return 0;
    // Only a missing device gives 0; a 1 says the action was handed to the device, not that a peer
    // took it.
    device->SendMirrorAction(userIndex, code, orderId, itemId, order, value);
    return 1;
}
