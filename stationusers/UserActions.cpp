/*
 * Turns numeric event and action codes into calls on a station's mode or on one of its users.
 * Neither function keeps state: the mode supplies the device, database and station number, and the
 * code alone picks the call.
 */
#include "stationusers/UserActions.h"

#include "stations/StationTypes.h"
#include "stations/UserMode.h"
#include "stationusers/KDSUser.h"

namespace UserActions {

// True means the code was recognised, not that an order changed; an unknown code touches nothing
// and returns false.
bool ApplyExpoEvent(CUserMode& mode, int sourceStation, COrder* order, CItem* item, int code)
{
    switch (code) {
    case PrepOrderBumped: mode.ExpoMarkOrder(order, sourceStation); return true;
    case PrepOrderRecalled: mode.ExpoUnmarkOrder(order, sourceStation); return true;
    // Both codes make the same call, which isn't told which of the two arrived.
    case PrepItemBumped:
    case PrepItemUnbumped: mode.ExpoMarkItem(order, item); return true;
    case PrepOrderRestored: mode.ExpoRestoreOrder(order, sourceStation); return true;
    default: return false;
    }
}

void RepeatMirrorAction(CUserMode& mode, CKDSUser& user, CTicketPrinter& printer, int code, const QString& orderId,
                        const QString& itemId, bool refresh)
{
    CVX7100* device = mode.GetDevice();
    CBackupDB* db = mode.GetDatabase();
    const int station = mode.GetStationNumber();
    switch (code) {
    case MirrorBumpOrder:
        user.BumpOrderById(device, &printer, db, station, orderId, false);
        // Only the two bump cases, order and item, honour refresh; the others ignore it.
        if (refresh)
            user.RefreshOrders();
        break;
    case MirrorRecallOrder: user.RecallOrder(device, db, station, orderId, false); break;
    case MirrorBumpItem:
        user.ToggleItemBump(device, db, station, orderId, itemId);
        if (refresh)
            user.RefreshOrders();
        break;
    case MirrorParkOrder: user.ParkOrder(device, db, station, orderId, false); break;
    // Unparking goes through the mode by order id, so the given user isn't used here.
    case MirrorUnparkOrder: mode.SetOrderParked(orderId, false); break;
    case MirrorRestoreOrder: user.RestoreOrder(device, db, station, orderId, false); break;
    case MirrorBumpParkedOrder: user.BumpParkedForPeer(device, &printer, db, station, orderId); break;
    default: break;
    }
}

} // namespace UserActions
