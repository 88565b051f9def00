/*
 * Resets controls, tracks their changes and sends boxes to the link.
 */
#include "screen/KDSControl.h"

#include "stations/VX7Socket.h"

void CKDSControl::Init()
{
    m_column = -1;
    m_row = -1;
    m_width = 0;
    m_attribute = 0;
    m_dirty = 1;
}

bool CKDSControl::Change(std::atomic<int>& field, int value)
{
    // The exchange stores and compares in one step, so another thread's store cannot slip in
    // between.
    if (field.exchange(value) == value)
        return false;
    m_dirty = 1;
    return true;
}

int CKDSBox::Draw(CVX7Socket* link)
{
    if (!m_dirty || !link)
        return 0;
    if (!link->FillArea(m_column, m_row, m_width, m_height, ' ', quint16(m_attribute)))
        return 0;
    m_dirty = 0;
    return 1;
}
