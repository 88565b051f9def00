/*
 * Keeps an order's header values, with the received time held twice, as a date and as epoch
 * milliseconds, which one setter writes together.
 */
#include "orders/OrderCaption.h"

#include "common/Clock.h"

COrderCaption::COrderCaption()
{
    Reset();
}

void COrderCaption::Reset()
{
    m_id.clear();
    m_orderType.clear();
    SetReceivedTime(Clock::current().now());
    m_serverName.clear();
    m_destination.clear();
    m_guestTable.clear();
    m_userInfo.clear();
    m_posTerminal.clear();
    m_status = -1;
    m_statusChanged = 0;
}

void COrderCaption::SetReceivedTime(const QDateTime& time)
{
    m_receivedTime = time;
    m_receivedMs = time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

void COrderCaption::CopyFrom(const COrderCaption& other)
{
    *this = other;
}

void COrderCaption::SetStatus(int status)
{
    const int old = m_status;
    m_status = status;
    // The first status after a reset, from -1 to 2 say, leaves the mark clear.
    if (old != -1 && old != status)
        m_statusChanged = 1;
}
