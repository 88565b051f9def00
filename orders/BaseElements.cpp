#include "orders/BaseElements.h"

#include <algorithm>

CBaseElement* CBaseElements::GetAt(int index) const
{
    return IsIndex(index) ? m_elements[size_t(index)].get() : nullptr;
}

int CBaseElements::Add(std::unique_ptr<CBaseElement> element)
{
    ++m_counter;
    m_elements.push_back(std::move(element));
    return GetCount() - 1;
}

int CBaseElements::InsertAt(int index, std::unique_ptr<CBaseElement> element)
{
    index = std::clamp(index, 0, GetCount());
    m_elements.insert(m_elements.begin() + index, std::move(element));
    return index;
}

bool CBaseElements::RemoveAt(int index)
{
    if (!IsIndex(index))
        return false;
    m_elements.erase(m_elements.begin() + index);
    return true;
}

void CBaseElements::DeleteAll()
{
    m_elements.clear();
    m_counter = 0;
}

CBaseElements::Elements CBaseElements::Detach()
{
    Elements out;
    out.swap(m_elements);
    return out;
}

CBaseElement* CBaseElements::FindByElementID(const QString& text) const
{
    for (const auto& element : m_elements)
        if (element->GetID() == text)
            return element.get();
    return nullptr;
}
