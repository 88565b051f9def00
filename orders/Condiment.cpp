#include "orders/Condiment.h"

CCondiment::CCondiment()
{
    Reset();
}

void CCondiment::Reset()
{
    CBaseElement::Reset();
    SetKind(KindCondiment);
    m_action = 0;
    m_premodifiers.clear();
    m_lineFlags = 0;
}

void CCondiment::SetPremodifierLine(bool on)
{
    m_lineFlags = on ? quint16(m_lineFlags | PremodifierLine)
                     : quint16(m_lineFlags & ~quint16(PremodifierLine));
}

bool CCondiment::CopyFrom(const CCondiment* other)
{
    if (!other)
        return false;
    CopyElementFrom(*other);
    m_action = other->m_action;
    m_premodifiers = other->m_premodifiers;
    return true;
}

bool CCondiment::IsSameAs(const CCondiment& other) const
{
    return GetName() == other.GetName() && GetAttr() == other.GetAttr()
        && m_action == other.m_action && SamePremodifiers(other);
}
