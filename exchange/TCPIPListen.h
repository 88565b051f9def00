#pragma once

#include "platform/AsyncSocket.h"

class CTcpSockEvents;

// The listening socket of the TCP intake: hands each pending connection to
// its owner. Destroying it closes it.
class CTCPIPListen : public AsyncSocket {
public:
    CTCPIPListen() = default;

    void SetOwner(CTcpSockEvents* owner) { m_owner = owner; }

protected:
    void OnAccept(int errorCode) override;

private:
    CTcpSockEvents* m_owner = nullptr;
};
