/*
 * Sets and clears the done marks of items, in an order list and in the database, from an order or
 * item that the caller hands in. That order supplies the IDs and bumped flags, while the marks go
 * to this user's own entry with the same ID. The parked entry points look in the parked list first
 * and pass the order on to the main ones when it is not there. Windows and statistics are
 * refreshed after the marks are set.
 */
#include "stationusers/KDSUser.h"

#include "orderdb/BackupDB.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"

#include <vector>

namespace {

const QString kMarkSavepoint = QStringLiteral("expmark");
const QString kItemSavepoint = QStringLiteral("expitmbmp");

// One savepoint around the whole batch, under the database's write lock.
void RunBatch(CBackupDB& db, int station, const std::vector<SqlCommand>& batch)
{
    db.Lock();
    db.BeginSavepoint(kMarkSavepoint, station);
    for (const SqlCommand& command : batch)
        db.ExecuteCommand(command);
    db.ReleaseSavepoint(kMarkSavepoint, station);
    db.Unlock();
}

// The open parked window refills itself when it shows that order.
void RefreshParkedWindowFor(CVirtualKDS& view, const QString& orderId)
{
    CKDSParkedOrderWindow& window = view.GetParkedWindow();
    if (view.GetScreenMode() == ScreenParked && window.GetInputText() == orderId)
        window.Refresh();
}

} // namespace

// Marks each item done and notes separately whether it was bumped. With item A bumped and item B
// not, both become done, but only B is flagged as done unbumped. Returns 0 for a null order or
// list, otherwise 1, even for an order without items.
int CKDSUser::MarkOrderItemsDone(CBackupDB* db, int station, int user, COrders* list, const COrder* order)
{
    if (!order || !list)
        return 0;
    const QString orderId = order->GetID();
    // Gathered first, so that RunBatch holds the write lock only while the commands run, not
    // during the walk through the items.
    std::vector<SqlCommand> batch;
    for (int i = 0; i < order->GetItemCount(); ++i) {
        const QString itemId = order->GetItemIDAt(i);
        // Items the cook bumped are done; the rest went with the order.
        const bool bumped = order->GetItemAt(i)->IsBumped();
        list->SetItemDone(orderId, itemId, true);
        list->SetItemDoneUnbumped(orderId, itemId, !bumped);
        if (db)
            batch.push_back(bumped ? db->MakeItemDoneSql(station, user, orderId, itemId, true)
                                   : db->MakeItemDoneUnbumpedSql(station, user, orderId, itemId, true));
    }
    // Without a database or items no empty savepoint is opened.
    if (db && !batch.empty())
        RunBatch(*db, station, batch);
    return 1;
}

// An order still in the list is unmarked there and in the database; one that is not has its marks
// cleared in the list's history only, with no database write. Both ways return 1.
int CKDSUser::UnmarkOrderItems(CBackupDB* db, int station, int user, COrders* list, const COrder* order)
{
    if (!list || !order)
        return 0;
    const QString orderId = order->GetID();
    if (!list->HasOrder(orderId)) {
        // Bumped here as well: the history keeps the order for a recall.
        for (int i = 0; i < order->GetItemCount(); ++i)
            list->SetDeletedItemDone(orderId, order->GetItemIDAt(i), false);
        return 1;
    }
    for (int i = 0; i < order->GetItemCount(); ++i) {
        const QString itemId = order->GetItemIDAt(i);
        list->SetItemDone(orderId, itemId, false);
        if (db)
            db->SetItemDone(station, user, orderId, itemId, false);
    }
    return 1;
}

// If FindOrderList gives no list for the ID, the marking returns 0 and nothing is sorted or
// redrawn.
void CKDSUser::ExpoMarkOrder(CBackupDB* db, int station, const COrder* order)
{
    if (!order)
        return;
    if (MarkOrderItemsDone(db, station, m_userIndex, m_view.FindOrderList(order->GetID()), order) == 1) {
        ResortIfAuto();
        RefreshOrders();
    }
}

void CKDSUser::ExpoUnmarkOrder(CBackupDB* db, int station, const COrder* order)
{
    // A null order gives 0, which skips the redraw but not the re-sort.
    const int done = UnmarkOrderItems(db, station, m_userIndex, &m_view.GetMainOrders(), order);
    ResortIfAuto();
    if (done == 1)
        RefreshOrders();
}

// Marks and unmarks alike, since the new state is the item's own bumped flag. False means a null
// argument or an item this user does not have, with nothing changed.
bool CKDSUser::ExpoMarkItem(CBackupDB* db, int station, const COrder* order, const CItem* item)
{
    if (!order || !item)
        return false;
    const QString orderId = order->GetID();
    const QString itemId = item->GetElementID().GetItemID();
    if (!HasItem(orderId, itemId))
        return false;
    COrders& main = m_view.GetMainOrders();
    const bool done = item->IsBumped();
    main.SetItemDone(orderId, itemId, done);
    if (db)
        db->SetItemDone(station, m_userIndex, orderId, itemId, done);
    // The IDs merged into the item follow its state: with two merged IDs, three marks are set in
    // the list, and the database gets one write before the savepoint and two inside it.
    for (int i = 0; i < item->GetMergedIDCount(); ++i)
        main.SetItemDone(orderId, item->GetMergedIDAt(i), done);
    if (db && item->GetMergedIDCount() > 0) {
        db->BeginSavepoint(kItemSavepoint, station);
        for (int i = 0; i < item->GetMergedIDCount(); ++i)
            db->SetItemDone(station, m_userIndex, orderId, item->GetMergedIDAt(i), done);
        db->ReleaseSavepoint(kItemSavepoint, station);
    }
    RefreshOrders();
    return true;
}

// Returns 1 only if the order was in the parked list. On 0 a non-null order has been passed to
// ExpoMarkOrder, so the caller need not do that again.
int CKDSUser::ExpoMarkParkedOrder(CBackupDB* db, int station, const COrder* order)
{
    if (!order)
        return 0;
    COrders& parked = m_view.GetParkedOrders();
    if (!parked.HasOrder(order->GetID())) {
        ExpoMarkOrder(db, station, order);
        return 0;
    }
    MarkOrderItemsDone(db, station, m_userIndex, &parked, order);
    RefreshParkedWindowFor(m_view, order->GetID());
    UpdateBumpStatistics(true);
    return 1;
}

// The counterpart of ExpoMarkParkedOrder, with the same fallback. An order missing from the parked
// list goes to ExpoUnmarkOrder, which also reaches orders already in the main history.
void CKDSUser::ExpoRestoreOrder(CBackupDB* db, int station, const COrder* order)
{
    if (!order)
        return;
    COrders& parked = m_view.GetParkedOrders();
    if (!parked.HasOrder(order->GetID())) {
        ExpoUnmarkOrder(db, station, order);
        return;
    }
    UnmarkOrderItems(db, station, m_userIndex, &parked, order);
    RefreshParkedWindowFor(m_view, order->GetID());
    UpdateBumpStatistics(true);
}
