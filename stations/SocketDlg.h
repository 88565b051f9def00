#pragma once

#include <QByteArray>

class CKeyboardStatus;
class CVX7Socket;

// The maintenance screens' side of a controller link: the controller test
// console and the build-card editor derive from this (beside their dialog
// class) to receive their own link's events. Every handler does nothing
// unless overridden; the link relies on none of their results.
class CSocketDlg {
public:
    virtual ~CSocketDlg() = default;

    // Event 53 with its byte.
    virtual void OnLinkControllerReset(int value) { Q_UNUSED(value); }
    // Events 25 (port 0) and 41 (port 1).
    virtual void OnLinkPrinterReady(int port) { Q_UNUSED(port); }
    virtual void OnLinkEvent18(int value) { Q_UNUSED(value); }
    // The decoded key, plus 0x100 for a release; make 1 pressed, 0 released.
    virtual void OnLinkKey(int code, int make, CKeyboardStatus& keys)
    {
        Q_UNUSED(code);
        Q_UNUSED(make);
        Q_UNUSED(keys);
    }
    // The link can take more data.
    virtual void OnLinkIdle() {}
    virtual void OnLinkClose() {}
    virtual void OnLinkConnect(CVX7Socket& link) { Q_UNUSED(link); }
    // Event 51: its first byte and the bytes after it.
    virtual void OnLinkData(int first, const QByteArray& data, int length)
    {
        Q_UNUSED(first);
        Q_UNUSED(data);
        Q_UNUSED(length);
    }
};
