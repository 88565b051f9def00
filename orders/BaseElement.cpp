#include "orders/BaseElement.h"

#include "orders/BaseElements.h"

void CBaseElement::Reset()
{
    m_flags = 0;
    m_name.Set(QString(), 0);
}

void CBaseElement::SetElementID(const QString& text)
{
    // Copies of an order write the same ID again and again.
    if (m_id.GetText() == text)
        return;
    m_id.SetText(text);
    IdChanged();
}

void CBaseElement::IdChanged()
{
    if (m_list.list)
        m_list.list->ForgetLookup();
}
