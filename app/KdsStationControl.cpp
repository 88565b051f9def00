#include "app/KdsStationControl.h"

#include "common/Log.h"
#include "orders/exchange/StationManager.h"

#include <type_traits>

namespace {

// A station manager that does not route orders has no sink to hand out.
template <typename Manager>
IStationManager* orderSinkOf(Manager& manager)
{
    if constexpr (std::is_convertible_v<Manager*, IStationManager*>)
        return &manager;
    else
        return nullptr;
}

// Without a manager-wide clear, the order tables are emptied directly.
template <typename Manager>
void clearAllOrdersOf(Manager& manager)
{
    if constexpr (requires { manager.ClearAllOrders(); })
        manager.ClearAllOrders();
    else
        manager.GetBackupDB()->DeleteAllOrders();
}

} // namespace

KdsStationControl::KdsStationControl(const QString& databasePath)
    : m_manager(databasePath)
{
}

bool KdsStationControl::LoadStatusBarPictureFile(const QString& path, int which)
{
    return m_manager.LoadStatusBarPictureFile(path, which);
}

bool KdsStationControl::LoadStatusBarPictureResource(const QString& name, const QString& type, int which)
{
    return m_manager.LoadStatusBarPictureResource(name, type, which);
}

void KdsStationControl::ClearAllOrders()
{
    clearAllOrdersOf(m_manager);
}

bool KdsStationControl::CompactDatabase()
{
    CBackupDB* database = GetBackupDB();
    return database && database->Compact(QString());
}

CBackupDB* KdsStationControl::GetBackupDB()
{
    CBackupDB* database = m_manager.GetBackupDB();
    return database->IsOpen() ? database : nullptr;
}

IStationManager* KdsStationControl::GetOrderSink()
{
    return orderSinkOf(m_manager);
}
