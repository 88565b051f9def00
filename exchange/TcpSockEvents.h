#pragma once

#include <QString>

class CTCPIPListen;
class CTcpStationSocket;

// What the TCP intake's sockets tell their owner, on the thread that created
// them. The defaults do nothing; the default OnMessage drops the text.
class CTcpSockEvents {
public:
    virtual ~CTcpSockEvents() = default;

    virtual void OnAccept(CTCPIPListen*) {}
    // The peer has gone; the owner may delete the socket, which does not
    // touch itself after this call.
    virtual void OnClose(CTcpStationSocket*) {}
    virtual void OnMessage(CTcpStationSocket*, const QString&) {}
};
