/*
 * Hands an accept event to the owner, if one is set.
 */
#include "orders/exchange/TCPIPListen.h"

#include "orders/exchange/TcpSockEvents.h"

void CTCPIPListen::OnAccept(int)
{
    if (m_owner)
        m_owner->OnAccept(this);
}
