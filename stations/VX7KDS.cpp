// The station manager's members, queries, message handlers and pictures.
#include "stations/VX7KDS.h"

#include "platform/WindowMessage.h"
#include "stations/VX4200.h"
#include "stations/VX7100.h"

#include <algorithm>

// Holds the station table's lookups, the handlers for the main window's messages and the sharing
// out of status-bar pictures and the held-order count. Device turns a number into a station or
// null, and Controller narrows that to a CVX7100, so the queries and handlers need no range check
// of their own and fall back to a neutral answer. Broadcasts walk the active list, while settings
// and socket re-arming walk the whole table. Pictures are kept in one store, from which a station
// gets its copy when it connects and active stations get theirs when a new one loads.
CVX7KDS::CVX7KDS(const QString& databasePath)
{
    if (databasePath.isEmpty())
        m_database.OpenDefault();
    else
        m_database.Open(databasePath);
    m_heldOrders.SetDatabase(&m_database);
}

CVX7KDS::~CVX7KDS()
{
    // Orders not yet restored stay in the file for the next start.
    SetRestoring(false);
    // Both threads read the station table, so they must be joined before the stations below are
    // destroyed.
    Stop();
    for (auto& station : m_stations)
        station.reset();
    m_statusNames.clear();
}

std::unique_ptr<CSocketDevice> CVX7KDS::CreateStation(int deviceType)
{
    std::unique_ptr<CVX7100> station;
    // Two device types share one class, and a CVX4200 is itself a CVX7100. Any other type leaves
    // the pointer null and gets no output setting.
    if (deviceType == DeviceVX7100 || deviceType == DeviceKitchenTNode)
        station = std::make_unique<CVX7100>();
    else if (deviceType == DeviceVX4200)
        station = std::make_unique<CVX4200>();
    if (station)
        station->SetOutputBoth();
    return station;
}

void CVX7KDS::SetNotifyWindow(QObject* window)
{
    m_window = window;
    for (auto& station : m_stations) {
        if (station)
            station->SetNotifyWindow(window);
    }
}

// ---- Station access and monitor queries --------------------------------------

CSocketDevice* CVX7KDS::Device(int n) const
{
    // Null means either a number outside 0 to 199 or a slot without an object; callers treat both
    // alike.
    return n >= 0 && n < kMaxStations ? m_stations[n].get() : nullptr;
}

CVX7100* CVX7KDS::Controller(int n) const
{
    // The cast of a null pointer gives null, so a bad number and a station of another class end
    // the same way.
    return dynamic_cast<CVX7100*>(Device(n));
}

void CVX7KDS::ForEachStation(const std::function<void(int n, CSocketDevice& station)>& visit) const
{
    for (int n : m_active) {
        // An active number may have no object, because the factory returns null for a type it
        // doesn't know.
        if (CSocketDevice* station = Device(n))
            visit(n, *station);
    }
}

CMVDevice* CVX7KDS::GetStation(int n) const
{
    return Device(n);
}

CDosScreen* CVX7KDS::GetStationScreen(int n) const
{
    CVX7100* station = Controller(n);
    return station ? &station->GetDosScreen() : nullptr;
}

QString CVX7KDS::GetStationIpAddress(int n) const
{
    CSocketDevice* station = Device(n);
    return station ? station->GetIpAddress() : QString();
}

int CVX7KDS::GetStationPort(int n) const
{
    CSocketDevice* station = Device(n);
    return station ? station->GetPort() : 0;
}

int CVX7KDS::GetStationOrderCount(int n) const
{
    CSocketDevice* station = Device(n);
    return station ? station->GetOrderCount() : 0;
}

int CVX7KDS::GetStationPrinterStatus(int n) const
{
    CSocketDevice* station = Device(n);
    // A missing station gives -1 here, whereas the controller status below gives 0.
    return station ? station->GetPrinterStatus() : -1;
}

int CVX7KDS::GetStationControllerStatus(int n) const
{
    CVX7100* station = Controller(n);
    return station ? station->GetControllerStatus() : 0;
}

bool CVX7KDS::IsExpediterStation(int n) const
{
    CSocketDevice* station = Device(n);
    return station && station->GetStationFunction() == StationExpediter;
}

bool CVX7KDS::IsStationConnected(int n) const
{
    CSocketDevice* station = Device(n);
    // A station still in the table but not on the active list counts as not connected, whatever
    // its link says.
    const bool active = std::find(m_active.begin(), m_active.end(), n) != m_active.end();
    return active && station && station->IsConnected();
}

void CVX7KDS::CopyStatusNames(QStringList& names) const
{
    // Appends to the caller's list and keeps what it already holds.
    names << m_statusNames;
}

// ---- Message handlers ----------------------------------------------------------

void CVX7KDS::ConnectStation(int n)
{
    // A station shows nothing before its own orders: it connects once they are in.
    if (IsWaitingForOrders(n)) {
        // Only the wish is noted here; the restore connects the station when its orders have
        // loaded.
        m_connectWanted[n] = true;
        return;
    }
    CSocketDevice* station = Device(n);
    if (!station || !station->Connect())
        return;
    const int type = station->GetDeviceType();
    if (type == DeviceVX7100 || type == DeviceKitchenTNode || type == DeviceVX4200) {
        station->SetStatusBarPicture(m_pictures.GetButtonsData(), CVX7StatusBarPic::Buttons);
        station->SetStatusBarPicture(m_pictures.GetDigitsData(), CVX7StatusBarPic::Digits);
    }
}

void CVX7KDS::DisconnectStation(int n)
{
    // Withdraws a connect still waiting for the restore, which would otherwise bring the link up
    // after this disconnect. The array is indexed directly, hence the range check.
    if (n >= 0 && n < kMaxStations)
        m_connectWanted[n] = false;
    if (CSocketDevice* station = Device(n))
        station->Disconnect();
}

void CVX7KDS::RearmStationSockets()
{
    // At every re-arm tick and reachability cycle, and nearly always each
    // link is armed as it should be: while no socket changed since the last
    // pass, skip the walk.
    if (AsyncSocket::ChangeStamp() == m_rearmStamp)
        return;
    for (auto& station : m_stations) {
        if (station)
            station->RearmSocket();
    }
    // Read after the walk, so that a stamp change made by the re-arming itself does not cause
    // another full walk at the next tick.
    m_rearmStamp = AsyncSocket::ChangeStamp();
}

void CVX7KDS::PostRearmSockets()
{
    // Posting rather than calling lets the reachability thread ask for this while the sockets are
    // handled on the window's thread.
    PostWindowMessage(m_window, WM_KDS_REARM_SOCKETS, 0, 0);
}

void CVX7KDS::ResetStationPrinter(int n)
{
    if (CSocketDevice* station = Device(n))
        station->ResetPrinter();
}

void CVX7KDS::ToggleStationSummary(int n, int user)
{
    if (CVX7100* station = Controller(n))
        station->ToggleSummary(user);
}

void CVX7KDS::RedrawStations()
{
    for (int n : m_active) {
        if (CVX7100* station = Controller(n))
            station->RedrawAll();
    }
}

void CVX7KDS::SetStationDbUser(int n, int userMode)
{
    // The database gives a two-user station's rows (user -1) to the user
    // whose view loads them.
    m_database.SetStationUser(n, userMode == 0 ? 0 : -1);
}

// ---- Status-bar pictures -------------------------------------------------------

bool CVX7KDS::LoadStatusBarPictureFile(const QString& path, int which)
{
    return LoadStatusBarPicture(which, [&] { return m_pictures.LoadFile(which, path); });
}

bool CVX7KDS::LoadStatusBarPictureResource(const QString& name, const QString& type, int which)
{
    return LoadStatusBarPicture(which, [&] { return m_pictures.LoadResource(which, name, type); });
}

bool CVX7KDS::LoadStatusBarPicture(int which, const std::function<bool()>& load)
{
    // An unknown picture number counts as success and load is never called.
    if (which != CVX7StatusBarPic::Buttons && which != CVX7StatusBarPic::Digits)
        return true;
    if (!load())
        return false;
    // Must follow load, which fills the store that GetData reads. When load fails, the stations
    // are sent nothing.
    SendStatusBarPicture(-1, m_pictures.GetData(which), which);
    return true;
}

void CVX7KDS::SendStatusBarPicture(int n, const QByteArray& data, int which)
{
    // Only -1 means every active station; -2, for example, fails the range check in Device and
    // reaches none.
    if (n != -1) {
        if (CSocketDevice* station = Device(n))
            station->SetStatusBarPicture(data, which);
        return;
    }
    for (int active : m_active) {
        if (CSocketDevice* station = Device(active))
            station->SetStatusBarPicture(data, which);
    }
}

// ---- Held orders ----------------------------------------------------------------

void CVX7KDS::UpdateHeldOrderCount()
{
    if (!m_holdEnabled)
        return;
    int count = 0;
    {
        // The lock covers just the count, so this function does not add it around the calls to the
        // stations below.
        std::lock_guard lock(m_lock);
        count = m_heldOrders.GetCount();
    }
    for (int n : m_active) {
        if (CSocketDevice* station = Device(n))
            station->SetHeldOrderCount(count);
    }
}
