#pragma once

#include "stations/MVDevice.h"

#include <QByteArray>

class CKeyboardStatus;
class CVX7Socket;

// A station whose controller is reached over a socket: the events its link
// hands over. The defaults are those of a device that ignores its
// controller.
class CSocketDevice : public CMVDevice {
public:
    virtual int OnConnect(CVX7Socket& link) { Q_UNUSED(link); return 0; }
    // The status thread's pass, or the link can take data again.
    virtual int OnIdle(CVX7Socket& link) { Q_UNUSED(link); return 0; }
    virtual int OnDisconnect(CVX7Socket& link) { Q_UNUSED(link); return 0; }
    // The key code (low byte), make 1 pressed or 0 released, the decoder.
    virtual bool OnKey(int code, int make, CKeyboardStatus& keys)
    {
        Q_UNUSED(code);
        Q_UNUSED(make);
        Q_UNUSED(keys);
        return true;
    }
    // Port 0 (event 25) or 1 (event 41).
    virtual void OnPrinterReady(int port) { Q_UNUSED(port); }
    virtual void OnEvent18() {}
    // A new order that passes this station by: its header is never laid
    // down here, but the station beeps and its lists take the header and
    // drop it empty again, as the whole kitchen's path would have.
    virtual void PassNewOrderBy(const QString& orderId, const QString& orderType, int orderStatus)
    {
        Q_UNUSED(orderId);
        Q_UNUSED(orderType);
        Q_UNUSED(orderStatus);
    }
    // Event 51's payload.
    virtual void OnData(const QByteArray& data) { Q_UNUSED(data); }
    virtual void OnControllerReset(int value) { Q_UNUSED(value); }
    virtual void OnPrinterStatus(int port, int status)
    {
        Q_UNUSED(port);
        Q_UNUSED(status);
    }
    virtual void OnEvent45(int first, int second)
    {
        Q_UNUSED(first);
        Q_UNUSED(second);
    }
    // A touched cell; row 0xFF is the status row.
    virtual void OnTouch(int column, int row)
    {
        Q_UNUSED(column);
        Q_UNUSED(row);
    }
    virtual void OnControllerStatus(int status) { Q_UNUSED(status); }
    // 0 437, 1 850, 2 852, 3 857, 4 Unicode.
    virtual int GetCodePageType() { return 0; }
    virtual CVX7Socket* GetSocket() { return nullptr; }
    // Selects the link's notifications again.
    virtual void RearmSocket() {}
    virtual void OnPictureClosed() {}
    // Neither connected nor connecting.
    virtual bool IsLinkIdle() { return !IsConnected(); }
    // Stop: the link closes even while a connect is under way, so that the
    // connect cannot bring the station up while stopped.
    virtual void CloseLinkAtStop() { Disconnect(); }
};
