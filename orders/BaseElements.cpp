/*
 * Owns the elements of a list in a vector and finds them by position, full ID or key. Key searches
 * scan a short list and use a hash table for a long one. The table holds positions, so a change
 * that moves elements drops it, while an append can extend it.
 */
#include "orders/BaseElements.h"

#include <algorithm>

namespace {

// Shorter lists are searched one by one: no table to make or keep.
constexpr int kLookupFrom = 16;

} // namespace

CBaseElement* CBaseElements::GetAt(int index) const
{
    return IsIndex(index) ? m_elements[size_t(index)].get() : nullptr;
}

int CBaseElements::Add(std::unique_ptr<CBaseElement> element)
{
    ++m_counter;
    return InsertAt(GetCount(), std::move(element));
}

int CBaseElements::InsertAt(int index, std::unique_ptr<CBaseElement> element)
{
    index = std::clamp(index, 0, GetCount());
    // Taken before the insert, which makes GetCount() one larger.
    const bool atEnd = index == GetCount();
    if (element)
        Link(*element);
    m_elements.insert(m_elements.begin() + index, std::move(element));
    // At the end the element leads its key only when it is the first.
    if (!atEnd || !m_elements.back())
        ForgetLookup();
    else if (m_lookupValid)
        Remember(KeyOf(*m_elements.back()), index);
    return index;
}

bool CBaseElements::RemoveAt(int index)
{
    if (!IsIndex(index))
        return false;
    // Later elements move down by one, so the positions in the table no longer hold.
    m_elements.erase(m_elements.begin() + index);
    ForgetLookup();
    return true;
}

void CBaseElements::DeleteAll()
{
    m_elements.clear();
    m_counter = 0;
    ForgetLookup();
}

CBaseElements::Elements CBaseElements::Detach()
{
    // The elements leave with no pointer back to this list, which they may outlive. The add
    // counter keeps its value.
    Elements out;
    out.swap(m_elements);
    for (const auto& element : out)
        element->m_list.list = nullptr;
    ForgetLookup();
    return out;
}

CBaseElement* CBaseElements::FindByElementID(const QString& text) const
{
    for (const auto& element : m_elements)
        if (element->GetID() == text)
            return element.get();
    return nullptr;
}

int CBaseElements::FindIndexByKey(QStringView key) const
{
    if (GetCount() < kLookupFrom) {
        for (int i = 0; i < GetCount(); ++i)
            if (KeyOf(*m_elements[size_t(i)]) == key)
                return i;
        return -1;
    }
    // A const search can fill the table, so even lookups need the lock.
    if (!m_lookupValid) {
        m_lookup.clear();
        m_lookup.reserve(GetCount());
        for (int i = 0; i < GetCount(); ++i)
            Remember(KeyOf(*m_elements[size_t(i)]), i);
        m_lookupValid = true;
    }
    return m_lookup.value(key.toString(), -1);
}

void CBaseElements::Remember(QStringView key, int index) const
{
    const QString text = key.toString();
    // QHash::insert would replace the earlier index: for keys A, B, A the entry for A must stay 0,
    // not become 2.
    if (!m_lookup.contains(text))
        m_lookup.insert(text, index);
}

void CBaseElements::ForgetLookup()
{
    if (!m_lookupValid)
        return;
    m_lookupValid = false;
    m_lookup.clear();
}
