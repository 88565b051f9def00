/*
 * Keeps one order in two parts, a state block that is copied whole and an item list, and answers
 * questions by walking the items in list order. Times come from the shared clock or from a moment
 * the caller passes in. Item searches yield an index, negative for none, which other lookups turn
 * into an item, an ID or a condiment. Line numbers count each item followed by its condiments, and
 * counting and locating lines must agree on that.
 */
#include "orders/Order.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"
#include "orders/OrderXml.h"

COrder::COrder()
{
    Reset();
}

// Copying the state in the initialiser list keeps its default member values from being evaluated,
// so no arrival number is used up.
COrder::COrder(const COrder& source, WholeCopy)
    : m_state(source.m_state)
    , m_items(CItems::Unstamped{})
{
    m_items.CopyFrom(source.m_items);
}

COrder::~COrder() = default;

// Empties the order but leaves the caption, the element ID and the arrival number alone; in a new
// order their own initialisers have already set these.
void COrder::Reset()
{
    m_items.DeleteAll();
    m_items.SetCounters(0, 0, 0);
    m_state.messages.clear();
    m_state.deleted = 0;
    m_state.restoredTime = Clock::current().now();
    m_state.parked = 0;
    m_state.iconIndex = -1;
    m_state.prepStartTime = GetNullDate();
}

void COrder::SetID(const QString& id)
{
    m_state.caption.SetID(id);
    m_state.elementID.SetOrderID(id);
}

void COrder::SetReceivedTime(const QDateTime& time)
{
    m_state.caption.SetReceivedTime(time);
    m_state.restoredTime = time;
}

void COrder::ResetReceivedTime()
{
    SetReceivedTime(Clock::current().now());
}

ArrivalKey COrder::GetArrivalKey() const
{
    // An order without a received time has 0 here and ranks as if received at the epoch, with the
    // arrival number deciding among several such.
    return {m_state.caption.GetReceivedMSecs(), m_state.arrival};
}

void COrder::SetRestoredTimeNow()
{
    m_state.restoredTime = Clock::current().now();
}

std::chrono::milliseconds COrder::GetElapsedTime() const
{
    return GetElapsedTime(Clock::current().msecsSinceEpoch());
}

QString COrder::GetElapsedText() const
{
    return GetElapsedText(Clock::current().msecsSinceEpoch());
}

std::chrono::milliseconds COrder::GetElapsedTime(qint64 nowMs) const
{
    // No received time waited no time, as QDateTime::msecsTo answers.
    const COrderCaption& caption = m_state.caption;
    // The stored milliseconds are 0 when no time is set, so without the validity test the wait
    // would count from 1970.
    return std::chrono::milliseconds(caption.GetReceivedTime().isValid() ? nowMs - caption.GetReceivedMSecs() : 0);
}

QString COrder::GetElapsedText(qint64 nowMs) const
{
    qint64 ms = GetElapsedTime(nowMs).count();
    // Adding half a second before the division rounds to the nearest: 59,600 ms becomes 60,100 and
    // shows 01:00, while 59,400 becomes 59,900 and shows 00:59.
    ms += ms >= 0 ? 500 : -500;
    // Integer division truncates toward zero, as the parts are meant to.
    const qint64 h = ms / 3600000, m = ms / 60000, s = ms / 1000;
    if (h > 0)
        return QString::asprintf("%lld:%02lld:%02lld", h, m % 60, s % 60);
    return QString::asprintf("%02lld:%02lld", m % 60, s % 60);
}

void COrder::SetPrepStartNow()
{
    m_state.prepStartTime = Clock::current().now();
}

bool COrder::HasPrepStartTime() const
{
    // An invalid time and the null date that Reset stores both mean not started.
    return m_state.prepStartTime.isValid() && !IsNullDate(m_state.prepStartTime);
}

bool COrder::IsRush() const
{
    return GetOrderType().toUpper() == QLatin1String("RUSH");
}

int COrder::AddItem(std::unique_ptr<CItem> item)
{
    // A null item is refused with -1; otherwise ownership passes to the list.
    return item ? m_items.Add(std::move(item)) : -1;
}

void COrder::SetItemCounters(int addCounter, int addonGroupCount, int addonCount)
{
    m_items.SetCounters(addCounter, addonGroupCount, addonCount);
}

CItem* COrder::FindItem(const QString& posItemID) const
{
    return m_items.GetItemAt(FindItemIndex(posItemID));
}

QString COrder::GetItemIDAt(int index) const
{
    const CItem* item = GetItemAt(index);
    return item ? item->GetElementID().GetItemID() : QString();
}

int COrder::FindCondimentIndex(int itemIndex, const QString& condimentNo) const
{
    const CItem* item = GetItemAt(itemIndex);
    return item ? item->FindCondimentIndex(condimentNo) : -1;
}

int COrder::GetTotalQty() const
{
    int total = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        total += GetItemAt(i)->GetCurrentQty();
    return total;
}

int COrder::GetLineCount() const
{
    int lines = GetItemCount();
    for (int i = 0; i < GetItemCount(); ++i)
        lines += GetItemAt(i)->GetCondimentCount();
    return lines;
}

int COrder::LocateLine(int line, int* itemIndex, int* condimentIndex) const
{
    if (!itemIndex || !condimentIndex || line < 0)
        return -1;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int condiments = GetItemAt(i)->GetCondimentCount();
        if (line == 0) {
            *itemIndex = i;
            *condimentIndex = -1;
            return 0;
        }
        if (line <= condiments) {
            *itemIndex = i;
            *condimentIndex = line - 1;
            return 1;
        }
        line -= condiments + 1;
    }
    return -1;
}

int COrder::FindItemsByNameAndCondiments(const QString& name, const QStringList& condimentNames,
                                         QStringList& elementIDs) const
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < GetItemCount(); ++i) {
        const CItem* item = GetItemAt(i);
        // Equal counts here and a separate match for each name below make the two sides agree
        // exactly, in whatever order: A, A does not match A, B.
        if (item->GetName().trimmed() != wanted
            || item->GetCondimentCount() != condimentNames.size())
            continue;
        // Every given name needs a condiment of its own.
        std::vector<bool> used(size_t(item->GetCondimentCount()), false);
        bool all = true;
        for (const QString& condimentName : condimentNames) {
            bool matched = false;
            for (int c = 0; c < item->GetCondimentCount() && !matched; ++c) {
                if (!used[size_t(c)] && item->GetCondimentAt(c)->GetName() == condimentName) {
                    used[size_t(c)] = true;
                    matched = true;
                }
            }
            if (!matched) {
                all = false;
                break;
            }
        }
        if (all)
            elementIDs.append(item->GetID());
    }
    // Matches are appended to what the caller passed in, so the count covers earlier entries too.
    return int(elementIDs.size());
}

QString COrder::GetNextItemID(const QString& elementID, bool skipAlike, bool strict) const
{
    if (elementID.isEmpty())
        return GetItemCount() > 0 ? GetItemAt(0)->GetID() : QString();
    CElementID key;
    key.SetText(elementID);
    const int found = FindItemIndex(key.GetItemID());
    if (found < 0)
        return QString();
    const CItem* origin = GetItemAt(found);
    for (int i = found + 1; i < GetItemCount(); ++i) {
        const CItem* item = GetItemAt(i);
        // Likeness is measured against the starting item, not the neighbour. When the end is
        // reached the answer is empty, without a wrap.
        if (!skipAlike || !item->IsSameAs(*origin, strict))
            return item->GetID();
    }
    return QString();
}

QString COrder::GetPrevItemID(const QString& elementID, bool skipAlike, bool strict) const
{
    const int count = GetItemCount();
    if (elementID.isEmpty())
        return count > 0 ? GetItemAt(count - 1)->GetID() : QString();
    CElementID key;
    key.SetText(elementID);
    const int found = FindItemIndex(key.GetItemID());
    // The first item has to leave here, or the wrap at the end could answer with the last item.
    if (found < 0 || found == 0)
        return QString();
    const CItem* origin = GetItemAt(found);
    for (int i = found - 1; i >= 0; --i) {
        const CItem* item = GetItemAt(i);
        if (!skipAlike || !item->IsSameAs(*origin, strict))
            return item->GetID();
    }
    // Skipping ran past the first item: wrap to the last.
    return GetItemAt(count - 1)->GetID();
}

bool COrder::CopyHeader(const COrder* other)
{
    if (!other)
        return false;
    m_state = other->m_state;
    return true;
}

bool COrder::Copy(const COrder* other)
{
    // The null test inside CopyHeader also guards the read of the other order's items below.
    if (!CopyHeader(other))
        return false;
    return m_items.CopyFrom(other->m_items);
}

bool COrder::ToOrderXml(COrderXml* record) const
{
    if (!record)
        return false;
    // Clears the record first, as only header fields are filled below; items and times are not
    // carried.
    record->Reset();
    record->OrderMessages = m_state.messages;
    record->Parked = IsParked();
    record->IconIndex = m_state.iconIndex;
    record->OrderStatus = GetStatus();
    record->TransType = COrderXml::Add;
    record->ID = GetID();
    record->Destination = m_state.caption.GetDestination();
    record->GuestTable = m_state.caption.GetGuestTable();
    record->ServerName = m_state.caption.GetServerName();
    record->OrderType = GetOrderType();
    record->PosTerminal = GetPosTerminal();
    record->UserInfo = m_state.caption.GetUserInfo();
    return true;
}

void COrder::SetAttrAll(int attr)
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItemAt(i)->SetAttrAll(attr);
}
