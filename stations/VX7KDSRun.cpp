// Run and Stop of the station manager: the station load, the restore of the
// orders and the start and stop of its two threads.
#include "stations/VX7KDS.h"

#include "common/BaseSetting.h"
#include "common/SettingsFileCache.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "common/XML.h"
#include "platform/GuardedCall.h"
#include "stations/SocketDevice.h"

#include <QDir>
#include <QThread>

#include <mutex>

void CVX7KDS::Start(bool restoreOrders, ReloadFlags& reloadFlags)
{
    PrepareRun(restoreOrders, reloadFlags);
    FinishRestore();
    StartStatusThread();
}

void CVX7KDS::Launch(bool restoreOrders, ReloadFlags& reloadFlags)
{
    PrepareRun(restoreOrders, reloadFlags);
    StartStatusThread();
}

void CVX7KDS::PrepareRun(bool restoreOrders, ReloadFlags& reloadFlags)
{
    // What is still to restore belongs to the stations about to be reloaded.
    FinishRestore();
    m_statusNames.clear();
    CVXSetting::LoadOrderStatusNames(m_statusNames);
    CSysSetting system;
    system.Load();
    m_distributionMode = system.GetAoDst();
    LoadStations();
    QDir().mkpath(m_uploadFolder);
    QDir().mkpath(m_downloadFolder);
    StartReachabilityThread();
    QueueRestore(restoreOrders, reloadFlags);
    m_firstRun = false;
}

void CVX7KDS::QueueRestore(bool restoreOrders, ReloadFlags& reloadFlags)
{
    m_restoreQueue.clear();
    m_restoreNext = 0;
    m_connectWanted.fill(false);
    if (!restoreOrders) {
        // Without restoring, the first Run starts from empty tables; later
        // Runs keep what the stations hold.
        if (m_firstRun)
            m_database.DeleteAllOrders();
        return;
    }
    // The first start reads every station's orders in one go.
    if (m_firstRun)
        m_database.BeginRestore();
    {
        std::lock_guard lock(m_restoreMutex);
        for (int n : m_active) {
            if (m_firstRun || reloadFlags[n]) {
                m_restoreQueue.push_back(n);
                m_ordersPending[n] = true;
                reloadFlags[n] = false;
            }
        }
        m_restoring = true;
    }
    // With no station to load, only the held orders are left: done at once.
    if (m_restoreQueue.empty())
        EndRestore();
}

bool CVX7KDS::RestoreNextStation()
{
    if (!m_restoring)
        return false;
    // Off the queue first: a station whose orders fail is not tried again.
    // One restored out of turn is passed by.
    while (m_restoreNext < m_restoreQueue.size()) {
        const int n = m_restoreQueue[m_restoreNext++];
        if (IsWaitingForOrders(n)) {
            RestoreStation(n);
            break;
        }
    }
    while (m_restoreNext < m_restoreQueue.size() && !IsWaitingForOrders(m_restoreQueue[m_restoreNext]))
        ++m_restoreNext;
    if (m_restoreNext < m_restoreQueue.size())
        return true;
    EndRestore();
    return false;
}

void CVX7KDS::FinishRestore()
{
    while (RestoreNextStation()) {
    }
}

void CVX7KDS::EndRestore()
{
    m_restoreQueue.clear();
    m_restoreNext = 0;
    m_database.EndRestore();
    if (m_holdEnabled) {
        ReloadHeldOrders();
        UpdateHeldOrderCount();
    }
    SetRestoring(false);
}

void CVX7KDS::SetRestoring(bool restoring)
{
    {
        std::lock_guard lock(m_restoreMutex);
        m_restoring = restoring;
        if (!restoring)
            m_ordersPending.fill(false);
    }
    if (!restoring)
        m_restoreProgress.notify_all();
}

bool CVX7KDS::IsWaitingForOrders(int n)
{
    if (!m_restoring || n < 0 || n >= kMaxStations)
        return false;
    std::lock_guard lock(m_restoreMutex);
    return m_ordersPending[n];
}

void CVX7KDS::RestoreStation(int n)
{
    GuardedCall(QStringLiteral("Restoring the orders of station %1").arg(n), [&] {
        if (CSocketDevice* station = Device(n))
            station->LoadOrdersFromDatabase();
    });
    {
        std::lock_guard lock(m_restoreMutex);
        m_ordersPending[n] = false;
    }
    m_restoreProgress.notify_all();
    if (m_connectWanted[n]) {
        m_connectWanted[n] = false;
        ConnectStation(n);
    }
}

void CVX7KDS::AwaitOrdersOf(int n)
{
    if (!IsWaitingForOrders(n))
        return;
    if (QThread::currentThread() == m_restoreOwner.thread()) {
        RestoreStation(n);
        return;
    }
    QMetaObject::invokeMethod(
        &m_restoreOwner,
        [this, n] {
            if (IsWaitingForOrders(n))
                RestoreStation(n);
        },
        Qt::QueuedConnection);
    std::unique_lock lock(m_restoreMutex);
    m_restoreProgress.wait(lock, [this, n] { return !m_restoring || !m_ordersPending[n]; });
}

void CVX7KDS::AwaitRestore()
{
    if (!m_restoring)
        return;
    if (QThread::currentThread() == m_restoreOwner.thread()) {
        FinishRestore();
        return;
    }
    QMetaObject::invokeMethod(&m_restoreOwner, [this] { FinishRestore(); }, Qt::QueuedConnection);
    std::unique_lock lock(m_restoreMutex);
    m_restoreProgress.wait(lock, [this] { return !m_restoring; });
}

void CVX7KDS::ReloadHeldOrders()
{
    std::lock_guard lock(m_lock);
    // The rows hold every held order; loading them into the orders still
    // held would double their items.
    m_heldOrders.Clear();
    m_heldOrders.LoadFromDatabase();
}

void CVX7KDS::LoadStations()
{
    // Every station from one version of the file, however many loaders read it.
    SettingsFileCache::OneVersion oneVersion;
    CXML xml;
    CBaseSetting::OpenSettingsFile(xml);
    CVXSetting::StationTexts addresses;
    CVXSetting::StationTexts ports;
    CVXSetting::StationInts types{};
    CVXSetting::LoadStationAddresses(addresses, ports, &types, &xml);

    m_active.clear();
    for (int n = 0; n < kMaxStations; ++n) {
        std::unique_ptr<CSocketDevice>& slot = m_stations[n];
        if (addresses[n].isEmpty()) {
            slot.reset();
            continue;
        }
        m_active.push_back(n);
        if (slot && slot->GetDeviceType() != types[n])
            slot.reset();
        std::unique_ptr<CSocketDevice> created;
        if (!slot) {
            created = m_factory ? m_factory(types[n]) : nullptr;
            if (created)
                PrepareStation(*created, n, types[n]);
        }
        CSocketDevice* station = slot ? slot.get() : created.get();
        if (!station)
            continue;
        ApplyStationSettings(*station, n, xml);
        // A new station joins only once it has its settings.
        if (created)
            slot = std::move(created);
    }
}

void CVX7KDS::PrepareStation(CSocketDevice& station, int n, int deviceType)
{
    station.SetDeviceType(deviceType);
    station.SetNotifyWindow(m_window);
    station.SetManager(this);
    station.SetStationNumber(n);
    station.SetDatabase(&m_database);
    station.SetStatusBarPicture(m_pictures.GetButtonsData(), CVX7StatusBarPic::Buttons);
    station.SetStatusBarPicture(m_pictures.GetDigitsData(), CVX7StatusBarPic::Digits);
}

void CVX7KDS::ApplyStationSettings(CSocketDevice& station, int n, CXML& xml)
{
    CVXSetting setting;
    setting.Load(n, SettingUserIndex::A, &xml, true);
    station.ApplySettings(setting, 0);
    if (setting.GetUserMode() == 1) {
        CVXSetting second;
        second.Load(n, SettingUserIndex::B, &xml, true);
        station.ApplySettings(second, 1);
    }
}

void CVX7KDS::Stop()
{
    // A stopped station shows every order it had; the next Run reloads none.
    FinishRestore();
    m_reachabilityThread.Stop();
    for (auto& station : m_stations) {
        if (station)
            station->CloseLinkAtStop();
    }
    m_statusThread.Stop();
}
