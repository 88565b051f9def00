/*
 * Adds orders, changes their header fields and removes them, in the list first and then in the
 * database row. AddOrder may insert a row that already holds the header and remembers that header
 * in m_storedHeader. The setters that follow ask RowLacks whether their value is still missing
 * from the row, which saves a write for each value already stored. Removal goes through
 * MoveOrderToHistory, except for an order without items, which is deleted outright.
 */
#include "stationusers/KDSUser.h"

#include "common/Clock.h"
#include "orderdb/BackupDB.h"
#include "orders/Orders.h"
#include "orders/OrdersChanged.h"
#include "orders/OrdersLock.h"

// Returns 1 for a repeated order as well, so the result does not tell whether a new one was
// inserted.
int CKDSUser::AddOrder(CBackupDB* db, int station, COrdersChanged* changes, int beepPitch, const QString& orderId,
                       const QString& orderType, const OrderHeaderRow* header)
{
    COrders& main = *m_view.FindOrderList(QString());
    // A parked order is known too: a park notice may have parked it before
    // its own header reached this station, and its preparation started then.
    const bool known = main.HasOrder(orderId) || m_view.GetParkedOrders().HasOrder(orderId);
    // The check for a known order has to come before this call, since afterwards the main list
    // would hold a new order too. A negative result means that nothing was added, and no row is
    // inserted.
    const bool added = main.AddOrder(orderId, orderType) >= 0;
    // Only a row inserted here holds the header: a repeated order's row
    // takes its setters' writes.
    m_storedHeader.Set({});
    // The header is remembered only if the insert reports exactly one row. In every other case
    // m_storedHeader stays empty, so the setters write their columns themselves.
    if (added && db) {
        const QDateTime received = main.GetReceivedTime(orderId);
        if (!header)
            db->AddOrder(station, m_userIndex, orderId, orderType, orderId, received);
        else if (db->AddOrderWithHeader(station, m_userIndex, orderId, orderType, orderId, received, *header) == 1)
            m_storedHeader.Set({orderId, *header});
    }
    // A repeated order still beeps and enters the change record.
    RequestBeep(orderType, beepPitch);
    if (changes)
        changes->RecordOrder(orderId, main);
    // Preparation starts once per order: one that was already listed or parked keeps the start
    // time it has.
    if (m_view.GetPreparationSetting().IsEnabled() && !known) {
        const QDateTime now = Clock::current().now();
        const bool started = main.WithOrder(orderId, [&](COrder& order) { order.SetPrepStartTime(now); });
        // The row gets the same time as the list, and only if the order was still there to take
        // it.
        if (started && db)
            db->SetOrderPrepStartTime(station, m_userIndex, orderId, now);
    }
    return 1;
}

namespace {

// The header changes share one shape: change the list, then the row.
template <typename ListChange, typename RowChange>
int ChangeHeader(COrders* list, const QString& orderId, CBackupDB* db, ListChange listChange, RowChange rowChange)
{
    // An unknown order gives 0 and leaves both list and row alone. Callers that refresh use this
    // result to skip the refresh as well.
    if (!list->HasOrder(orderId))
        return 0;
    listChange(*list);
    if (db)
        rowChange(*db);
    return 1;
}

} // namespace

// Tells a setter whether it must write its column. The write is spared only if the remembered
// header belongs to this order and its row takes the value. If the header of order 12 is
// remembered, each setter for order 13 writes.
bool CKDSUser::RowLacks(const QString& orderId, const OrderColumnValue& value)
{
    // The order ID is compared first, so a value meant for another order never reaches Take. The
    // test runs inside Write because Take gets the stored row in a form it may change.
    return !m_storedHeader.Write(
        [&](StoredHeader& stored) { return stored.orderId == orderId && stored.row.Take(value); });
}

int CKDSUser::SetDestination(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh)
{
    const int user = m_userIndex;
    // The list takes the text in any case; RowLacks can spare only the database write.
    // SetServerName, SetTable and SetUserInfo work the same way with their own columns.
    const int done = ChangeHeader(
        FindOrderList(orderId), orderId, db, [&](COrders& list) { list.SetDestination(orderId, text); },
        [&](CBackupDB& rows) {
            if (RowLacks(orderId, OrderColumnValue::Destination(text)))
                rows.SetOrderDestination(station, user, orderId, text);
        });
    if (done)
        RefreshIf(refresh);
    return done;
}

int CKDSUser::SetOrderType(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh)
{
    const int user = m_userIndex;
    // The type is written without asking RowLacks. AddOrder passes it to the insert as a separate
    // argument, not as part of the header row that is remembered.
    const int done = ChangeHeader(
        FindOrderList(orderId), orderId, db, [&](COrders& list) { list.SetOrderType(orderId, text); },
        [&](CBackupDB& rows) { rows.SetOrderType(station, user, orderId, text); });
    if (done)
        RefreshIf(refresh);
    return done;
}

int CKDSUser::SetServerName(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh)
{
    const int user = m_userIndex;
    const int done = ChangeHeader(
        FindOrderList(orderId), orderId, db, [&](COrders& list) { list.SetServerName(orderId, text); },
        [&](CBackupDB& rows) {
            if (RowLacks(orderId, OrderColumnValue::Server(text)))
                rows.SetOrderServer(station, user, orderId, text);
        });
    if (done)
        RefreshIf(refresh);
    return done;
}

int CKDSUser::SetTable(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh)
{
    const int user = m_userIndex;
    const int done = ChangeHeader(
        FindOrderList(orderId), orderId, db, [&](COrders& list) { list.SetGuestTable(orderId, text); },
        [&](CBackupDB& rows) {
            if (RowLacks(orderId, OrderColumnValue::Table(text)))
                rows.SetOrderTable(station, user, orderId, text);
        });
    if (done)
        RefreshIf(refresh);
    return done;
}

int CKDSUser::SetUserInfo(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh)
{
    const int user = m_userIndex;
    // The refresh waits until both the list and the row are done, and it is left out when the
    // order is unknown.
    const int done = ChangeHeader(
        FindOrderList(orderId), orderId, db, [&](COrders& list) { list.SetUserInfo(orderId, text); },
        [&](CBackupDB& rows) {
            if (RowLacks(orderId, OrderColumnValue::UserText(text)))
                rows.SetOrderUserText(station, user, orderId, text);
        });
    if (done)
        RefreshIf(refresh);
    return done;
}

// Differs from the other setters: it does not check that the order exists, it always returns 1 and
// it never refreshes.
int CKDSUser::SetTerminal(CBackupDB* db, int station, const QString& orderId, const QString& text)
{
    FindOrderList(orderId)->SetTerminal(orderId, text);
    if (db && RowLacks(orderId, OrderColumnValue::Terminal(text)))
        db->SetOrderTerminal(station, m_userIndex, orderId, text);
    return 1;
}

// Takes no refresh flag, so a caller that wants the new lines on screen has to refresh by itself.
int CKDSUser::SetOrderMessages(CBackupDB* db, int station, const QString& orderId, const QStringList& lines)
{
    const int user = m_userIndex;
    return ChangeHeader(
        FindOrderList(orderId), orderId, db, [&](COrders& list) { list.SetOrderMessages(orderId, lines); },
        [&](CBackupDB& rows) {
            if (RowLacks(orderId, OrderColumnValue::Messages(lines)))
                rows.SetOrderMessagesNoLock(station, user, orderId, lines);
        });
}

// Used to replace lines rather than to set them. The row is written every time, so a remembered
// header can never hold back this change.
int CKDSUser::UpdateOrderMessages(CBackupDB* db, int station, const QString& orderId, const QStringList& lines)
{
    const int user = m_userIndex;
    return ChangeHeader(
        FindOrderList(orderId), orderId, db, [&](COrders& list) { list.ReplaceOrderMessages(orderId, lines); },
        [&](CBackupDB& rows) { rows.SetOrderMessages(station, user, orderId, lines); });
}

int CKDSUser::SetOrderStatus(CBackupDB* db, int station, const QString& orderId, int status)
{
    const int user = m_userIndex;
    // The list is kept in a local because the row step reads the order from it again.
    COrders* list = FindOrderList(orderId);
    return ChangeHeader(
        list, orderId, db, [&](COrders& orders) { orders.SetStatus(orderId, status); },
        [&](CBackupDB& rows) {
            if (RowLacks(orderId, OrderColumnValue::Status(status)))
                rows.SetOrderStatus(station, user, orderId, status);
            // Asked after the list has taken the new status, so the answer includes this change.
            // An order that has left the list meanwhile counts as unchanged.
            const bool changed = list->WithOrder(orderId, [](const COrder& order) {
                return order.GetCaption().IsStatusChanged();
            }).value_or(false);
            // The flag is stored even if RowLacks spared the status itself, and it is only ever
            // set here, never cleared.
            if (changed)
                rows.SetOrderStatusChanged(station, user, orderId, true);
        });
}

int CKDSUser::SetOrderIcon(CBackupDB* db, int station, const QString& orderId, int icon)
{
    const int user = m_userIndex;
    // The icon is set on the order itself through WithOrder, while the other setters call a method
    // of the list.
    return ChangeHeader(
        FindOrderList(orderId), orderId, db,
        [&](COrders& list) { list.WithOrder(orderId, [icon](COrder& order) { order.SetIconIndex(icon); }); },
        [&](CBackupDB& rows) {
            if (RowLacks(orderId, OrderColumnValue::IconIndex(icon)))
                rows.SetOrderIconIndex(station, user, orderId, icon);
        });
}

// Picks the list that holds the order and hands over to MoveOrderToHistory, which callers can use
// directly when they already have the list.
int CKDSUser::DeleteOrder(CBackupDB* db, int station, COrdersChanged* changes, const QString& orderId, bool refresh,
                          bool record)
{
    return MoveOrderToHistory(db, station, changes, FindOrderList(orderId), orderId, refresh, record);
}

int CKDSUser::MoveOrderToHistory(CBackupDB* db, int station, COrdersChanged* changes, COrders* list,
                                 const QString& orderId, bool refresh, bool record)
{
    if (!list)
        return 0;
    // Recorded while the list still has the order, because the record is given the list along with
    // the ID.
    if (record && changes)
        changes->RecordOrderDeleted(orderId, *list);
    // The order leaves the list for its history, and its row is deleted only once that has
    // succeeded. A failure returns 0 with the row, statistics and screen untouched.
    if (!list->RemoveToHistory(orderId, true))
        return 0;
    if (db)
        db->DeleteOrder(station, m_userIndex, orderId);
    UpdateBumpStatistics(false);
    RefreshIf(refresh);
    return 1;
}

// Clears away an order that has lost its last item. It does not go to the history, enters no
// change record and leaves the bump statistics alone.
void CKDSUser::RemoveOrderIfEmpty(CBackupDB* db, int station, const QString& orderId)
{
    COrders* list = FindOrderList(orderId);
    bool removed = false;
    {
        // Check and deletion share one lock, so no other holder of it can add an item between
        // them. HasOrder comes first to tell an empty order from a missing one.
        COrdersLock lock(*list);
        if (list->HasOrder(orderId) && list->GetItemCount(orderId) == 0)
            removed = list->DeleteOrder(orderId);
    }
    if (!removed)
        return;
    // The row and the screen follow after the lock is released, and only if the list really
    // dropped the order.
    if (db)
        db->DeleteOrder(station, m_userIndex, orderId);
    RefreshOrders();
}
