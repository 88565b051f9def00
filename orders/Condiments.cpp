/*
 * Keeps an item's condiments under keys made of the item's key and a two-column condiment number.
 * The key is built before the condiment enters the list, and searches shape the wanted number the
 * same way.
 */
#include "orders/Condiments.h"

#include <algorithm>

namespace {

// The item's key with the condiment number: the POS ID, or the add counter
// when the POS gave none.
void GiveKey(CCondiment& condiment, const QString& itemElementID, const QString& posID,
             const QString& counter)
{
    CElementID id;
    id.SetText(itemElementID);
    id.SetCondimentNo(posID.isEmpty() ? counter : posID);
    condiment.SetElementID(id.GetText());
}

} // namespace

int CCondiments::AddNumbered(const QString& itemElementID, const QString& posID,
                             std::unique_ptr<CCondiment> condiment)
{
    if (!condiment)
        return -1;
    // The key comes first because Add advances the counter: from a fresh list, the first condiment
    // without a POS ID gets 0 and the next gets 1.
    GiveKey(*condiment, itemElementID, posID, GetCounterText());
    return Add(std::move(condiment));
}

bool CCondiments::InsertNumbered(int index, const QString& itemElementID, const QString& posID,
                                 std::unique_ptr<CCondiment> condiment)
{
    if (!condiment)
        return false;
    if (index >= GetCount())
        return AddNumbered(itemElementID, posID, std::move(condiment)) >= 0;
    GiveKey(*condiment, itemElementID, posID, GetCounterText());
    InsertAt(index, std::move(condiment));
    return true;
}

int CCondiments::FindIndexByCondimentNo(const QString& number) const
{
    // Stored numbers keep two characters, so in an order element POS ID "123" is held as "23" and
    // a search for "123" must be cut likewise.
    return FindIndexByKey(QStringView(CElementID::PadNumber(number)).trimmed());
}

bool CCondiments::CopyFrom(const CCondiments& other)
{
    // Copies are appended to what the list already holds, and each one advances the counter.
    for (int i = 0; i < other.GetCount(); ++i) {
        auto copy = std::make_unique<CCondiment>();
        copy->CopyFrom(other.GetAt(i));
        Add(std::move(copy));
    }
    return true;
}

bool CCondiments::IsSameAs(const CCondiments& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!GetAt(i)->IsSameAs(*other.GetAt(i)))
            return false;
    return true;
}

void CCondiments::PurgeRemoved()
{
    std::erase_if(m_elements, [](const auto& element) { return element->IsRemoved(); });
    // The erase goes straight to the vector, past RemoveAt, so the table must be dropped here.
    ForgetLookup();
}
