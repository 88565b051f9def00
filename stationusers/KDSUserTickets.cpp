/*
 * Prints the tickets for the orders a transaction changed. The printer's item selection decides
 * whether a ticket shows the recorded copy or the whole order as the users' lists hold it now. For
 * whole orders the IDs are gathered under the record's lock, and the lists are read only after it
 * is released.
 */
#include "stationusers/KDSUser.h"

#include "orders/Orders.h"
#include "orders/OrdersChanged.h"
#include "orders/OrdersLock.h"
#include "screen/TicketPrinter.h"
#include "stationusers/OrderCopy.h"

#include <memory>

namespace {

constexpr int kPrintChangeCopy = 1;

} // namespace

void CKDSUser::PrintChangedOrders(CBackupDB* db, CTicketPrinter* printer, COrdersChanged* changes, CKDSUser* first,
                                  CKDSUser* second)
{
    if (!printer || !changes)
        return;
    printer->SetDatabase(db);
    // CSingleUserMode::BeginTransaction sets pending when the order was already on the main list,
    // so a changed order is dropped here unless the printer takes modified orders, while a new one
    // still prints.
    if (changes->IsPending() && !printer->PrintsModifiedOrders())
        return;
    COrders& copies = changes->GetCopies();
    QStringList wholeOrders;
    {
        COrdersLock lock(copies);
        for (int i = 0; i < copies.GetCount(); ++i) {
            COrder* copy = copies.GetAt(i);
            if (!copy)
                continue;
            if (printer->GetItemSelection() == kPrintChangeCopy)
                printer->PrintOrder(copy, db);
            else
                wholeOrders.append(copy->GetID());
        }
    }
    // The users' lists are locked one at a time, never inside the record's.
    for (const QString& orderId : wholeOrders)
        PrintWholeOrder(db, printer, orderId, first, second);
}

void CKDSUser::PrintWholeOrder(CBackupDB* db, CTicketPrinter* printer, const QString& orderId, CKDSUser* first,
                               CKDSUser* second)
{
    if (!printer || !first)
        return;
    COrders& firstList = first->GetView().GetMainOrders();
    if (!second) {
        // The order belongs to the list, so the lock is held until the ticket is made.
        COrdersLock lock(firstList);
        if (COrder* order = firstList.FindOrder(orderId))
            printer->PrintOrder(order, db);
        return;
    }
    // With items a and b at the first user and c at the second, the ticket lists a, b, c under the
    // first user's header. If neither holds the order, combined stays null and nothing prints.
    std::unique_ptr<COrder> combined;
    firstList.WithOrder(orderId, [&](const COrder& order) { combined = CopyOrder(order); });
    second->GetView().GetMainOrders().WithOrder(orderId, [&](const COrder& order) {
        // Without the first user's order the ticket takes the second's header.
        if (!combined) {
            combined = std::make_unique<COrder>();
            combined->CopyHeader(&order);
        }
        for (int i = 0; i < order.GetItemCount(); ++i)
            combined->AddItem(CopyItem(*order.GetItemAt(i)));
    });
    if (combined)
        printer->PrintOrder(combined.get(), db);
}
