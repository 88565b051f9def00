/*
 * Bumps whole orders off the main or parked list and brings them back from the history. Key
 * presses go through TryBumpOrder, which may stop to open a dialog; ConfirmDialog then carries on
 * with the order ID that the dialog kept. The bumps here end in BumpOrder, while RecallOrder and
 * RestoreOrder do the reverse. An order moves between list and history under that list's lock, and
 * the expediters and peers are told afterwards from a copy of it.
 */
#include "stationusers/KDSUser.h"

#include "orderdb/BackupDB.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "exchange/XMLNotification.h"
#include "screen/PopupWindowParts.h"
#include "screen/TicketPrinter.h"
#include "stations/KeyCommand.h"
#include "stations/StationTypes.h"
#include "stations/VX7100.h"
#include "stationusers/BumpNotification.h"
#include "stationusers/OrderCopy.h"

#include <memory>

namespace {

// The GetPrintTime value under which the bump itself prints the ticket; with other values
// PrintBumpTicket does nothing.
constexpr int kPrintOnBump = 1;
constexpr int kMoreItemsText = 50303;
constexpr int kWarningTitle = 50304;

} // namespace

// A null printer is how a caller bumps without a ticket, as BumpParkedSelection does.
void CKDSUser::PrintBumpTicket(CBackupDB* db, CTicketPrinter* printer, COrder* order)
{
    if (printer && order && printer->GetPrintTime() == kPrintOnBump)
        printer->PrintOrder(order, db);
}

// False means a missing device, manager or list, or an order no longer in the list; nothing has
// then been written, moved or sent. Search and move share one lock, so when two callers bump the
// same order, the second finds nothing and returns.
bool CKDSUser::BumpOrder(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station, COrders* list,
                         const QString& orderId, bool notify)
{
    if (!device || !device->GetManager() || !list)
        return false;
    // Decided by address: only the parked list object itself selects the parked message codes
    // below.
    const bool parkedBump = list == &m_view.GetParkedOrders();
    std::unique_ptr<COrder> copy;
    {
        COrdersLock lock(*list);
        COrder* order = list->FindOrder(orderId);
        if (!order)
            return false;
        // The file goes before the rows move and both under the list, so a
        // crash between leaves the order to bump again and the intake cannot
        // change it halfway.
        WriteBumpFile(device, order, nullptr, CXMLNotification::OrderBumped, CXMLNotification::ExpediterOrderBumped);
        // Copied before the move, since the order belongs to the list and is not to be used once
        // the lock is gone.
        copy = CopyOrder(*order);
        MoveOrderToHistory(db, station, nullptr, list, orderId, false, false);
        device->PostOrderCount();
    }
    // Rendered from the copy: the ticket needs no list.
    PrintBumpTicket(db, printer, copy.get());
    // The manager's lock is never asked for while a list is locked.
    NotifyExpediters(device, station, copy.get(), nullptr, parkedBump ? PrepParkedOrderBumped : PrepOrderBumped);
    // A bump that came from a peer passes false, as BumpParkedForPeer does, so that it is not
    // mirrored back.
    if (notify)
        NotifyPeers(device, m_userIndex, parkedBump ? MirrorBumpParkedOrder : MirrorBumpOrder, orderId, QString(),
                    copy.get(), 0);
    RefreshOrders();
    return true;
}

// HasOrder is only a first test: should the order leave before BumpOrder takes the lock, the
// search there fails and false comes back all the same.
bool CKDSUser::BumpOrderById(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station,
                             const QString& orderId, bool notify)
{
    COrders* main = m_view.FindOrderList(QString());
    if (!main || !main->HasOrder(orderId))
        return false;
    return BumpOrder(device, printer, db, station, main, orderId, notify);
}

// Checks in a fixed order: pending preparation, then unpaid, then outstanding items. The first
// that applies opens its dialog and returns false with the order still in place. True means that
// no dialog held the bump up; the result of BumpOrderById is not passed on.
bool CKDSUser::TryBumpOrder(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station,
                            const QString& orderId)
{
    COrders* main = m_view.FindOrderList(QString());
    if (!main)
        return false;
    const COrderPanelOptions options = m_view.GetOrderWindow().GetOptions();
    if (m_view.GetPreparationSetting().IsEnabled() &&
        main->IsPreparationPending(orderId, options.consolidate, options.showAddOn)) {
        m_view.ShowMessageDialog(PopupText(kMoreItemsText), PopupText(kWarningTitle), orderId);
        m_keyEvent.SetBlinkPending(true);
        return false;
    }
    // An order without items skips both confirmations.
    if (main->GetItemCount(orderId) > 0) {
        if (main->GetStatus(orderId) == 0 && m_settings.confirmBumpUnpaid) {
            ShowUnpaidDialog(orderId);
            return false;
        }
        const bool expediter = device && device->GetStationFunction() == StationExpediter;
        // An expediter waits for items to be done, other stations for them to be bumped. With two
        // of three items done, an order is still outstanding for an expediter. A null device
        // counts as another station.
        const bool outstanding = expediter ? !main->AreAllItemsDone(orderId) : !main->AreAllItemsBumped(orderId);
        if (outstanding && m_settings.confirmBumpOutstanding) {
            ShowOutstandingDialog(orderId);
            return false;
        }
    }
    BumpOrderById(device, printer, db, station, orderId, true);
    ResortIfAuto();
    RefreshOrders();
    return true;
}

// Returns true with nothing selected and after an item bump, so false comes only from
// TryBumpOrder.
bool CKDSUser::BumpFocused(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station, int whichKey)
{
    COrders& main = m_view.GetMainOrders();
    const QString orderId = main.GetSelectedOrderID();
    if (orderId.isEmpty())
        return true;
    if (!main.GetSelectedItemID().isEmpty() && m_keyEvent.IsItemBumpOnBumpKey(whichKey == 1)) {
        BumpFocusedItem(device, db, station);
        return true;
    }
    return TryBumpOrder(device, printer, db, station, orderId);
}

// Counts on from the current order: with that at index 4 and n at 2, the order at index 6 is
// tried, and n at 0 means the current one.
bool CKDSUser::BumpOffNumber(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station, int n)
{
    COrders& main = m_view.GetMainOrders();
    QString orderId;
    {
        // One lock over both lookups keeps the index valid until the ID is read. It ends before
        // TryBumpOrder, whose bump notifies other stations.
        COrdersLock lock(main);
        const int current = main.FindIndex(main.GetCurrentID());
        if (current >= 0 && n >= 0)
            orderId = main.GetIDAt(current + n);
    }
    return TryBumpOrder(device, printer, db, station, orderId);
}

void CKDSUser::ConfirmDialog(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station)
{
    if (m_view.GetScreenMode() != ScreenDialog)
        return;
    // A reference to the view's own dialog, so its type and order ID are read out before
    // CloseDialog.
    const CKDSDialog& dialog = m_view.GetDialog();
    const bool bump = dialog.IsTypeUnpaidBump() || dialog.IsTypeOutstandingBump();
    const bool park = dialog.IsTypePark();
    const QString orderId = dialog.GetOrderId();
    m_view.CloseDialog();
    if (bump) {
        // Not TryBumpOrder, whose checks could open the same dialog again. One confirmation covers
        // everything: an order confirmed as unpaid goes even with items outstanding.
        BumpOrderById(device, printer, db, station, orderId, true);
        RefreshOrders();
    } else if (park) {
        ParkOrder(device, db, station, orderId, true);
    }
}

// Tries the main history first; if the order is not there, RestoreOrder tries the parked history
// with the same ID and notify flag.
void CKDSUser::RecallOrder(CVX7100* device, CBackupDB* db, int station, const QString& orderId, bool notify)
{
    COrders& main = m_view.GetMainOrders();
    std::unique_ptr<COrder> copy;
    {
        COrdersLock lock(main);
        COrder* order = main.RestoreDeletedOrder(orderId);
        if (order) {
            order->SetRestoredTimeNow();
            main.SetChanged(true);
            WriteBumpFile(device, order, nullptr, CXMLNotification::OrderRecalled,
                          CXMLNotification::ExpediterOrderRecalled);
            copy = CopyOrder(*order);
        }
    }
    if (!copy) {
        RestoreOrder(device, db, station, orderId, notify);
        return;
    }
    // The recalled order's own ID: an Unbump passes none.
    const QString id = copy->GetID();
    NotifyExpediters(device, station, copy.get(), nullptr, PrepOrderRecalled);
    // Sorted before PlaceOrderRow below, which is to store the position the order has after
    // sorting.
    ResortIfAuto();
    RefreshOrders();
    FocusOrder(id);
    // Its row goes back where it stands now, as a restart must show it.
    if (db)
        db->RestoreOrder(station, m_userIndex, copy.get());
    PlaceOrderRow(db, station, id, main);
    UpdateBumpStatistics(true);
    if (notify)
        NotifyPeers(device, m_userIndex, MirrorRecallOrder, id, QString(), copy.get(), 0);
}

// The order returns to the parked list, not to the main one. Null means the parked history gave
// none, and nothing has been written or sent. The ID passed in may be empty, so the later steps
// take it from the copy.
COrder* CKDSUser::RestoreOrder(CVX7100* device, CBackupDB* db, int station, const QString& orderId, bool notify)
{
    COrders& parked = m_view.GetParkedOrders();
    COrder* restored = nullptr;
    std::unique_ptr<COrder> copy;
    {
        COrdersLock lock(parked);
        restored = parked.RestoreDeletedOrder(orderId);
        if (!restored)
            return nullptr;
        // Its timer starts again.
        restored->ResetReceivedTime();
        restored->SetRestoredTimeNow();
        parked.SetChanged(true);
        WriteBumpFile(device, restored, nullptr, CXMLNotification::OrderRecalled,
                      CXMLNotification::ExpediterOrderRecalled);
        copy = CopyOrder(*restored);
    }
    const QString id = copy->GetID();
    NotifyExpediters(device, station, copy.get(), nullptr, PrepOrderRestored);
    // Back at its place in the parked list, not last.
    if (db)
        db->RestoreOrder(station, m_userIndex, copy.get());
    PlaceOrderRow(db, station, id, parked);
    UpdateBumpStatistics(true);
    if (notify)
        NotifyPeers(device, m_userIndex, MirrorRestoreOrder, id, QString(), copy.get(), 0);
    return restored;
}

void CKDSUser::BumpParkedSelection(CVX7100* device, CBackupDB* db, int station)
{
    CKDSParkedOrderWindow& window = m_view.GetParkedWindow();
    const QString orderId = window.GetInputText();
    if (orderId.isEmpty()) {
        // With no number typed, the key undoes instead: the empty ID leaves the choice of order to
        // RestoreDeletedOrder.
        if (RestoreOrder(device, db, station, QString(), true))
            window.Refresh();
        return;
    }
    // The result is not needed: a number that is not parked just clears the input. The null
    // printer means no ticket.
    BumpOrder(device, nullptr, db, station, &m_view.GetParkedOrders(), orderId, true);
    window.SetInputText(QString());
    window.Refresh();
    m_view.UpdateStatusBar(true);
}
