/*
 * Writes the parts of one order document to the backup database inside a single transaction. The
 * order, item and condiment calls must lie between BeginTransaction and EndTransaction on one
 * thread, because the mutex taken by the first is given back by the second. The actions answer 1
 * when stored or deleted, and 0 for a null argument.
 */
#include "StoringStationManager.h"

#include "orderdb/BackupDB.h"
#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderXml.h"

#include <QDateTime>

namespace {

constexpr int Station = 0;
constexpr int User = 0;

} // namespace

void StoringStationManager::BeginTransaction(const QString&)
{
    // Locked before the database transaction opens: a second intake waits here instead of writing
    // into the first one's transaction.
    m_transaction.lock();
    m_database.BeginTransaction();
}

// A document taken again after a kill finds its order stored: the add then
// stores nothing twice.
int StoringStationManager::DoOrderAction(COrderXml* order)
{
    if (!order)
        return 0;
    switch (order->TransType) {
    case COrderXml::Add:
        return m_database.AddOrder(Station, User, order->ID, order->OrderType, order->ID,
                                   QDateTime::currentDateTime()) < 0 ? -1 : 1;
    case COrderXml::Delete:
        return m_database.DeleteOrder(Station, User, order->ID) ? 1 : 0;
    default:
        return 0;
    }
}

int StoringStationManager::DoItemAction(COrderXml* order, CItemXml* item)
{
    if (!order || !item)
        return 0;
    return m_database.AddItem(Station, User, order->ID, 0, 0, item) ? 1 : 0;
}

int StoringStationManager::DoCondimentAction(CCondimentXml* condiment)
{
    if (!condiment)
        return 0;
    return m_database.AddCondiment(Station, User, condiment->OrderID, condiment) ? 1 : 0;
}

void StoringStationManager::EndTransaction()
{
    m_database.CommitTransaction();
    // Unlocked after the commit, so the next document cannot begin while this one is still open.
    m_transaction.unlock();
}
