/*
 * Answers the monitor's questions by passing the station number on to the station manager. Only
 * the window takes a longer way, through the station's device, and it is found for two device
 * types alone.
 */
#include "app/pages/MonitorStations.h"

#include "screen/DosScreenView.h"
#include "stations/MVDevice.h"
#include "stations/VX7100.h"
#include "stations/VX7KDS.h"

CDosScreen* KdsMonitorStations::GetScreen(int station) const
{
    return m_manager.GetStationScreen(station);
}

DosScreenWidget* KdsMonitorStations::GetScreenWidget(int station) const
{
    CMVDevice* device = m_manager.GetStation(station);
    if (!device || !(device->IsVX7100Type() || device->IsVX4200Type()))
        return nullptr;
    // The type tests do not prove the class, so the cast is checked; a device that is no CVX7100
    // gives null, like a missing station.
    auto* controller = dynamic_cast<CVX7100*>(device);
    return controller ? ScreenWidgetOf(controller->GetScreenView()) : nullptr;
}

QString KdsMonitorStations::GetIpAddress(int station) const
{
    return m_manager.GetStationIpAddress(station);
}

int KdsMonitorStations::GetPort(int station) const
{
    return m_manager.GetStationPort(station);
}

int KdsMonitorStations::GetOrderCount(int station) const
{
    return m_manager.GetStationOrderCount(station);
}

int KdsMonitorStations::GetControllerStatus(int station) const
{
    return m_manager.GetStationControllerStatus(station);
}

int KdsMonitorStations::GetPrinterStatus(int station) const
{
    return m_manager.GetStationPrinterStatus(station);
}
