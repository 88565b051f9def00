/*
 * Passes each accept notice to the owner, which takes the connections.
 */
#include "exchange/TCPIPListen.h"

#include "exchange/TcpSockEvents.h"

void CTCPIPListen::OnAccept(int)
{
    if (m_owner)
        m_owner->OnAccept(this);
}
