#include "orders/BaseElement.h"

void CBaseElement::Reset()
{
    m_flags = 0;
    m_name.Set(QString(), 0);
}
