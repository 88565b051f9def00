/*
 * Keeps an order's items, giving each new one its line key and grouping later arrivals as add-ons.
 * BeginAddonGroup opens a group and restarts its numbering, AddNumbered then draws keys from those
 * counters, and IsAddonGroupExpired tells when the group's time has run out. Removal either marks
 * items, which PurgeRemoved later drops, or deletes them at once.
 */
#include "orders/Items.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"

namespace {
// The add-on group time of a list that never stamped one.
const QDateTime kNeverStamped(QDate(1899, 12, 30), QTime(0, 0));
}

CItems::CItems()
    : m_addonGroupTime(kNeverStamped)
    , m_orderPrepStamp(Clock::current().now())
{
}

CItems::CItems(Unstamped)
    : m_addonGroupTime(kNeverStamped)
{
}

int CItems::AddNumbered(const QString& orderElementID, const QString& posItemID, bool asAddon,
                        std::unique_ptr<CItem> item)
{
    if (!item)
        return -1;
    // The first item starts the group time, also when the list was emptied and is filled again.
    if (GetCount() == 0)
        m_addonGroupTime = Clock::current().now();
    CElementID id;
    id.SetText(orderElementID);
    if (asAddon) {
        // The number is used before it is advanced: after the first BeginAddonGroup the add-ons
        // get group 1 with numbers 0, 1, 2.
        id.SetAddon(QString::number(m_addonGroupCount), QString::number(m_addonCount));
        ++m_addonCount;
    }
    // The counter text must be read before Add below, which advances the counter.
    id.SetItemID(posItemID.isEmpty() ? GetCounterText() : posItemID);
    item->SetElementID(id.GetText());
    item->SetAddon(asAddon);
    return Add(std::move(item));
}

int CItems::AppendLine(std::unique_ptr<CItem> item)
{
    return CBaseElements::InsertAt(GetCount(), std::move(item));
}

bool CItems::RemoveItem(int index, bool markOnly)
{
    CItem* item = GetItemAt(index);
    if (!item)
        return false;
    if (markOnly) {
        item->SetRemoved(true);
        item->SetCondimentsRemoved(true);
        return true;
    }
    return RemoveAt(index);
}

void CItems::PurgeRemoved()
{
    std::erase_if(m_elements, [](const auto& element) { return element->IsRemoved(); });
    // The erase works on the element array directly, so the lookup must be dropped or it could
    // still refer to deleted items.
    ForgetLookup();
    for (int i = 0; i < GetCount(); ++i)
        GetItemAt(i)->PurgeRemovedCondiments();
}

void CItems::BeginAddonGroup()
{
    ++m_addonGroupCount;
    m_addonCount = 0;
    m_addonGroupTime = Clock::current().now();
}

bool CItems::IsAddonGroupExpired() const
{
    // The limit is 60 seconds after the group time; an empty list never expires.
    return GetCount() > 0 && IsTimeElapsed(m_addonGroupTime, 60);
}

void CItems::SetCounters(int addCounter, int addonGroupCount, int addonCount)
{
    SetCounter(addCounter);
    m_addonGroupCount = addonGroupCount;
    m_addonCount = addonCount;
}

void CItems::SetOrderPrepTime(float minutes)
{
    m_orderPrepTime = minutes;
    m_orderPrepStamp = Clock::current().now();
}

CItem* CItems::FindByElementID(const QString& text) const
{
    return static_cast<CItem*>(CBaseElements::FindByElementID(text));
}

int CItems::FindIndexByElementID(const QString& text) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->GetID() == text)
            return i;
    return -1;
}

int CItems::FindIndexByItemID(const QString& posItemID) const
{
    // The ID is padded and then trimmed to match the form of the keys. The padded temporary lives
    // until the call ends, so the view into it stays valid.
    return FindIndexByKey(QStringView(CElementID::PadItemID(posItemID)).trimmed());
}

QString CItems::FindIDByName(const QString& name, int qty) const
{
    const QString wanted = name.trimmed();
    QString first;
    bool found = false;
    for (int i = 0; i < GetCount(); ++i) {
        const CItem* item = GetItemAt(i);
        if (item->IsRemoved() || item->GetName().trimmed() != wanted)
            continue;
        if (!found) {
            first = item->GetID();
            found = true;
        }
        // A negative quantity accepts the first live match. With matches of quantity 2 and 5,
        // asking for 5 gives the second, and asking for 9 falls back to the first.
        if (qty < 0 || qty == item->GetCurrentQty())
            return item->GetID();
    }
    return first;
}

bool CItems::CopyFrom(const CItems& other)
{
    // Copies are appended, so items already in this list stay.
    for (int i = 0; i < other.GetCount(); ++i) {
        auto copy = std::make_unique<CItem>();
        copy->CopyFrom(other.GetItemAt(i));
        Add(std::move(copy));
    }
    // Must follow the loop, because each Add has advanced the counter.
    SetCounters(other.GetCounter(), other.m_addonGroupCount, other.m_addonCount);
    m_orderPrepTime = other.m_orderPrepTime;
    m_orderPrepStamp = other.m_orderPrepStamp;
    return true;
}

void CItems::CopyPointersTo(std::vector<CItem*>& items) const
{
    items.clear();
    // The pointers are valid only while this list keeps the items.
    for (int i = 0; i < GetCount(); ++i)
        items.push_back(GetItemAt(i));
}
