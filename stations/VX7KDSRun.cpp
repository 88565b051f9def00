// Run and Stop of the station manager: the station load, the restore of the
// orders and the start and stop of its two threads.
#include "stations/VX7KDS.h"

#include "common/BaseSetting.h"
#include "common/SettingsFileCache.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "common/XML.h"
#include "stations/SocketDevice.h"

#include <QDir>
#include <QScopeGuard>

void CVX7KDS::Start(bool restoreOrders, ReloadFlags& reloadFlags)
{
    m_statusNames.clear();
    CVXSetting::LoadOrderStatusNames(m_statusNames);
    CSysSetting system;
    system.Load();
    m_distributionMode = system.GetAoDst();
    LoadStations();
    QDir().mkpath(m_uploadFolder);
    QDir().mkpath(m_downloadFolder);
    StartReachabilityThread();
    // Drawing runs while the orders come back: a station's first screen
    // shows as soon as its own orders are in.
    StartStatusThread();
    RestoreOrders(restoreOrders, reloadFlags);
    m_firstRun = false;
}

void CVX7KDS::RestoreOrders(bool restoreOrders, ReloadFlags& reloadFlags)
{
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
    const auto endRestore = qScopeGuard([this] { m_database.EndRestore(); });
    for (int n : m_active) {
        CSocketDevice* station = Device(n);
        if (m_firstRun || reloadFlags[n]) {
            if (station)
                station->LoadOrdersFromDatabase();
            reloadFlags[n] = false;
        }
    }
    if (m_holdEnabled) {
        ReloadHeldOrders();
        UpdateHeldOrderCount();
    }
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
    m_reachabilityThread.Stop();
    for (auto& station : m_stations) {
        if (station)
            station->CloseLinkAtStop();
    }
    m_statusThread.Stop();
}
