/*
 * Carries the data of a condiment between lists and document records. The trip through a record is
 * not symmetric: FromXml keeps the action it was given, while ToCondimentXml writes an add with
 * action -1.
 */
#include "orders/Condiment.h"

#include "orders/CondimentXml.h"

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
    // The operators work on int, hence the casts back to 16 bits. Other flag bits survive: 0x05
    // with the mark cleared is 0x04.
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
    // The element ID is left out, so condiments with different numbers can match. Premodifiers
    // must agree in order too.
    return GetName() == other.GetName() && GetAttr() == other.GetAttr()
        && m_action == other.m_action && SamePremodifiers(other);
}

std::unique_ptr<CCondiment> CCondiment::FromXml(const CCondimentXml& record)
{
    auto condiment = std::make_unique<CCondiment>();
    condiment->SetName(record.Name);
    condiment->SetAttr(record.Color);
    condiment->SetAction(qint16(record.Action));
    condiment->SetPremodifiers(record.PreModifiers);
    return condiment;
}

bool CCondiment::ToCondimentXml(CCondimentXml* record) const
{
    if (!record)
        return false;
    record->Reset();
    record->PreModifiers = GetPremodifiers();
    // This is the trimmed two-column number from the key, not the full POS ID.
    record->ID = GetElementID().GetCondimentNo();
    // A replayed condiment is an add, whatever it was when it arrived.
    record->Action = -1;
    record->Color = GetAttr();
    record->TransType = CCondimentXml::Add;
    record->Name = GetName();
    return true;
}
