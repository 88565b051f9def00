#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

// The messages the stations and the maintenance screens post to the main
// window, numbered as the Windows messages they stand for.
constexpr int WM_USER = 0x0400;

enum KdsWindowMessage : int {
    WM_KDS_STATION_IDLE = WM_USER + 1796,
    WM_KDS_STATION_RESET = WM_USER + 1797,
    WM_KDS_STATION_CONNECTED = WM_USER + 1798,
    WM_KDS_STATION_DISCONNECTED = WM_USER + 1799,
    WM_KDS_REARM_SOCKETS = WM_USER + 1800,
    WM_KDS_STATION_LIST_CHANGED = WM_USER + 1801,
    WM_KDS_USER_MODE_CHANGED = WM_USER + 1807,
    WM_KDS_ORDER_COUNT_CHANGED = WM_USER + 1808,
    WM_KDS_SCREEN_CELL_CLICKED = WM_USER + 1811,
    WM_KDS_PRINTER_STATUS_CHANGED = WM_USER + 1815,
    WM_KDS_RESET_PRINTER = WM_USER + 1816,
    WM_KDS_STATION_STATUS_CHANGED = WM_USER + 1817,
};

// One window message: its number and its two parameters, delivered to the
// receiving object's event() on the object's own thread.
class CWindowMessage : public QEvent {
public:
    CWindowMessage(int message, qintptr wParam, qintptr lParam);

    // The event type every window message carries.
    static QEvent::Type Type();

    int Message() const { return m_message; }
    qintptr WParam() const { return m_wParam; }
    qintptr LParam() const { return m_lParam; }

private:
    int m_message;
    qintptr m_wParam;
    qintptr m_lParam;
};

// Queues the message for the window; callable from any thread. False (and
// nothing queued) when the window is gone.
bool PostWindowMessage(const QPointer<QObject>& window, int message, qintptr wParam, qintptr lParam);
