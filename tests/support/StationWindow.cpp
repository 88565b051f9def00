/*
 * Lets the base class record each event first, then carries out station requests on the manager
 * and posts the outcome back to itself.
 */
#include "StationWindow.h"

#include "platform/WindowMessage.h"
#include "stations/VX7KDS.h"

bool StationWindow::event(QEvent* event)
{
    if (!RecordingWindow::event(event) || event->type() != CWindowMessage::Type())
        return false;
    const auto* message = static_cast<CWindowMessage*>(event);
    const int station = int(message->WParam());
    switch (message->Message()) {
    case WM_KDS_STATION_IDLE:
        m_manager.ConnectStation(station);
        // Posted after the manager's call; it returns through event(), is recorded and ends in the
        // default branch, so nothing loops.
        PostWindowMessage(this, WM_KDS_STATION_CONNECTED, station, 0);
        break;
    case WM_KDS_STATION_RESET:
        m_manager.DisconnectStation(station);
        PostWindowMessage(this, WM_KDS_STATION_DISCONNECTED, station, 0);
        break;
    case WM_KDS_REARM_SOCKETS:
        m_manager.RearmStationSockets();
        break;
    default:
        break;
    }
    return true;
}
