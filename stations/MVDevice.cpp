/*
 * Supplies the default behaviour of a station: most optional notices do nothing, while a few calls
 * are forwarded or keep station-wide settings.
 */
#include "stations/MVDevice.h"

#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "platform/WindowMessage.h"

CMVDevice::CMVDevice() = default;

CMVDevice::~CMVDevice() = default;

bool CMVDevice::PostToWindow(int message, qintptr wParam, qintptr lParam) const
{
    return PostWindowMessage(m_window, message, wParam, lParam);
}

// Answers true although nothing is done, so a caller cannot tell an ignoring station from one that
// applied the lines.
bool CMVDevice::SetItemPremodifier(const QString&, const QString&, const QStringList&, int)
{
    return true;
}

void CMVDevice::SetHeldOrderCount(int) {}

void CMVDevice::UpdatePreparationTimes(const QString&, CBackupDB*) {}

void CMVDevice::OnPrepStationEvent(int, COrder*, CItem*, int) {}

void CMVDevice::OnMirrorAction(int, int, const QString&, const QString&, COrder*, int) {}

bool CMVDevice::SetOrderParked(const QString&, bool)
{
    return true;
}

void CMVDevice::SetOrderIcon(const QString&, int) {}

// The header is dropped here; a station that stores it with the add must override this. The false
// asks AddOrder for no refresh.
int CMVDevice::AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow&)
{
    return AddOrder(orderId, orderType, false);
}

// The user number is ignored: these values belong to the whole station, so a call for either user
// overwrites them.
bool CMVDevice::ApplySettings(CVXSetting& setting, int)
{
    m_stationFunction = setting.GetStationFunction();
    m_usePosColors = setting.GetUsePosColors();
    // Without a database the statistics option is not passed on, so SetDatabase has to come before
    // this call.
    if (m_database)
        m_database->SetStationStatistics(m_station, setting.GetStationOptionBool(kOptionAvgTmSts, false));
    return true;
}

void CMVDevice::ExpoRestoreOrder(COrder*, int) {}

void CMVDevice::SetStatusBarPicture(const QByteArray&, int) {}
