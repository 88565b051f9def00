/*
 * Builds a station around its controller link and turns settings into an address, a user mode and
 * a screen layout. ApplySettings drives this: for user 0 it stores the address, has the mode
 * replaced if its kind changed, and lays out the screen; the mode then loads its own settings. The
 * mode comes from the installed factory and may be missing, so the methods here test for it.
 */
#include "stations/VX7100.h"

#include "common/Clock.h"
#include "common/GlobalFunction.h"
#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "orders/Order.h"
#include "platform/WindowMessage.h"
#include "stations/UserMode.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stations/VX7Socket.h"

CVX7100::CVX7100(std::unique_ptr<CVX7Socket> link)
    : m_link(link ? std::move(link) : std::make_unique<CVX7Socket>())
    , m_lastKeepAliveMs(Now())
{
    SetDeviceType(DeviceVX7100);
    m_link->SetDevice(this);
    m_link->SetDosScreen(&m_screen);
    m_screenView = CreateScreenView(m_screen);
}

CVX7100::~CVX7100()
{
    // The link must not call into a device that is half gone.
    m_link->SetDevice(nullptr);
    m_link->SetDosScreen(nullptr);
    m_screenView.reset();
    // Closed after the detaching above, so that no close event reaches this device.
    m_link->Close();
    m_userMode.reset();
    m_link.reset();
}

bool CVX7100::ApplySettings(CVXSetting& setting, int user)
{
    CMVDevice::ApplySettings(setting, user);
    // Address, mode and layout belong to the whole station, so they are set once, with user 0. The
    // mode must exist before LoadSettings below.
    if (user == 0) {
        SetAddress(setting.GetStationIp(), CGlobalFunction::StrToInt(setting.GetStationPort()));
        SetUserMode(setting.GetUserMode());
        LayoutScreen(setting);
    }
    if (m_userMode)
        m_userMode->LoadSettings(setting, user);
    // Settings and screen layout carry no count of their own.
    NoteChange();
    Refresh();
    return true;
}

void CVX7100::SetUserMode(int userMode)
{
    ReplaceUserMode(userMode);
}

bool CVX7100::ReplaceUserMode(int userMode)
{
    // Kinds are compared, not raw values: going from 1 to 7 keeps the current mode object. Without
    // a mode the kind is -1, so the factory is asked again.
    const int kind = userMode == 0 ? 0 : 1;
    if (GetUserModeKind() == kind)
        return m_userMode != nullptr;
    // The old mode is gone before the factory runs; if that yields nothing, the station stays
    // without a mode.
    m_userMode.reset();
    m_userMode = CreateUserMode(userMode);
    if (!m_userMode)
        return false;
    // The device first: the users need the station number with the database.
    m_userMode->SetDevice(this);
    m_userMode->SetDatabase(GetDatabase());
    if (GetDeviceType() == DeviceKitchenTNode)
        m_userMode->SetPrinterFastMode(true);
    return true;
}

int CVX7100::GetUserModeKind() const
{
    if (!m_userMode)
        return -1;
    return m_userMode->IsTwoUser() ? 1 : 0;
}

int CVX7100::GetDisplayType() const
{
    return m_userMode ? m_userMode->GetDisplayType() : -1;
}

void CVX7100::SetOutputMode(int mode)
{
    m_link->SetOutputMode(mode);
}

void CVX7100::SetOutputBoth()
{
    SetOutputMode(OutputBoth);
}

bool CVX7100::SetScreenCopyOnly()
{
    SetOutputMode(OutputCopy);
    return true;
}

void CVX7100::SetAddress(const QString& address, int port)
{
    std::lock_guard lock(m_addressLock);
    m_address = address;
    m_port = port;
}

QString CVX7100::GetIpAddress()
{
    std::lock_guard lock(m_addressLock);
    return m_address;
}

void CVX7100::PostOrderCount()
{
    // Both ways send the count as GetOrderCount gives it, -1 without a user mode.
    if (CVX7KDS* manager = GetManager())
        manager->PostOrderCount(GetNotifyWindow(), GetStationNumber(), GetOrderCount());
    else
        PostToWindow(WM_KDS_ORDER_COUNT_CHANGED, GetStationNumber(), GetOrderCount());
}

void CVX7100::LayoutScreen(CVXSetting& setting)
{
    // User A's panel format decides the layout, on a two-user station too.
    LayoutForFormat(setting, setting.GetDefaultPanelFormat(SettingUserIndex::A));
}

void CVX7100::LayoutForFormat(CVXSetting& setting, int panelFormat)
{
    if (m_userMode)
        m_userMode->LayoutScreen(setting.GetDvmValue(panelFormat), &setting);
}

int CVX7100::GetItemCards(const QString& itemName, const QString& category, QStringList& files)
{
    CBackupDB* database = GetDatabase();
    // The database takes the category before the item name, the reverse of this method's order.
    return database ? database->GetItemCards(category, itemName, files, GetDeviceType()) : 0;
}
