/*
 * Records which stations an intake reaches and holds one order header for them until it is taken
 * or dropped.
 */
#include "stations/IntakeTransaction.h"

#include "orders/OrderXml.h"

// Defined here, where COrderXml is complete, because unique_ptr needs that to delete it.
CIntakeTransaction::CIntakeTransaction() = default;
CIntakeTransaction::~CIntakeTransaction() = default;

void CIntakeTransaction::Open(const QString& orderId)
{
    // m_stations lists just the flags that are set, so the others need no clearing.
    for (int n : m_stations)
        m_reached[size_t(n)] = false;
    m_stations.clear();
    m_header.reset();
    m_orderId = orderId;
    m_openOn = std::this_thread::get_id();
}

void CIntakeTransaction::Close()
{
    // The reached flags stay set until the next Open.
    m_header.reset();
    m_openOn = std::thread::id();
}

bool CIntakeTransaction::IsOpenHere() const
{
    return m_openOn.load() == std::this_thread::get_id();
}

void CIntakeTransaction::Reach(int n)
{
    if (n < 0 || n >= kMaxStations || m_reached[size_t(n)])
        return;
    m_reached[size_t(n)] = true;
    m_stations.push_back(n);
}

void CIntakeTransaction::HoldHeader(const COrderXml& order)
{
    m_header = std::make_unique<COrderXml>(order);
}

std::unique_ptr<COrderXml> CIntakeTransaction::TakeHeader()
{
    return std::move(m_header);
}

const COrderXml* CIntakeTransaction::HeaderOf(const QString& orderId) const
{
    return m_header && m_header->ID == orderId ? m_header.get() : nullptr;
}
