/*
 * Hands an accept event to the owner, if one is set.
 */
#include "orders/TCPIPListen.h"

#include "orders/TcpSockEvents.h"

void CTCPIPListen::OnAccept(int)
{
    if (m_owner)
        m_owner->OnAccept(this);
}
