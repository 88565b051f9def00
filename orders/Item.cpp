/*
 * Keeps one item's quantities, condiments and start timing, and converts the item from and to
 * document records. Quantities pass through one clamping helper before they are stored. For
 * timing, SetStartOffset or SetStartOffsetAfter stores an extra wait in minutes, GetTotalDelay
 * adds it to the item's own delay, and IsDue and GetDueTime measure the sum from the preparation
 * start the caller passes in. The "just started" window instead needs both the started mark and
 * the start seconds, which are set by separate calls.
 */
#include "orders/Item.h"

#include "orders/ItemXml.h"

#include "common/Log.h"
#include "common/Clock.h"
#include "common/DateHelpers.h"

#include <algorithm>
#include <climits>

namespace {

// How long a newly started item counts as just started.
constexpr qint64 kJustStartedSeconds = 7;

// Quantities are 16-bit; a larger value is kept at the nearest limit rather
// than wrapping into a wrong (often negative) count.
qint16 ToQty(qint64 value, const char* what)
{
    constexpr qint64 low = -32768, high = 32767;
    // For example, 40000 is logged and kept as 32767, while -1 is in range and passes unchanged.
    if (value < low || value > high) {
        const qint64 kept = std::clamp(value, low, high);
        theLog.Write(QStringLiteral("%1 %2 is out of range; kept as %3.")
                         .arg(QLatin1String(what)).arg(value).arg(kept));
        return qint16(kept);
    }
    return qint16(value);
}

} // namespace

CItem::CItem()
{
    ResetFields();
}

// Leaves the removed quantity and the condiments alone; Reset clears those too. The station, the
// started mark, the start seconds and the merged data survive both.
void CItem::ResetFields()
{
    CBaseElement::Reset();
    SetKind(KindItem);
    m_state.qty = 0;
    m_state.addon = 0;
    m_lineFlags = 0;
    m_state.premodifiers.clear();
    m_state.prepTime = 0;
    m_state.factor = 0;
    m_state.delay = 0;
    m_state.startOffset = -1.0f;
    m_state.category.clear();
    m_state.qtyChanged = 0;
    m_state.dueFlag = 0;
}

void CItem::Reset()
{
    ResetFields();
    m_state.removedQty = 0;
    m_condiments.DeleteAll();
}

void CItem::SetQty(int qty)
{
    m_state.qty = ToQty(qty, "Quantity");
}

void CItem::AddRemovedQty(int qty)
{
    // The sum is formed in 64 bits so that it cannot overflow before the clamp: 32760 plus 10
    // gives 32770, kept as 32767.
    m_state.removedQty = ToQty(qint64(m_state.removedQty) + qty, "Removed quantity");
}

void CItem::SetMergedQty(int qty)
{
    m_mergedQty = ToQty(qty, "Merged quantity");
}

bool CItem::AddCondimentNumbered(const QString& posID, std::unique_ptr<CCondiment> condiment)
{
    return m_condiments.AddNumbered(GetID(), posID, std::move(condiment)) >= 0;
}

bool CItem::InsertCondimentNumbered(int index, const QString& posID,
                                    std::unique_ptr<CCondiment> condiment)
{
    return m_condiments.InsertNumbered(index, GetID(), posID, std::move(condiment));
}

bool CItem::RemoveCondiment(int index, bool markOnly)
{
    CCondiment* condiment = m_condiments.GetAt(index);
    if (!condiment)
        return false;
    // A marked condiment stays in the list, so the indexes of the others do not move.
    if (markOnly) {
        condiment->SetRemoved(true);
        return true;
    }
    return m_condiments.RemoveAt(index);
}

void CItem::SetCondimentsRemoved(bool on)
{
    for (int i = 0; i < m_condiments.GetCount(); ++i)
        m_condiments.GetAt(i)->SetRemoved(on);
}

void CItem::SetDone(bool on)
{
    SetStateBit(StateDone, on);
    // Taking back "done" also clears the unbumped mark; setting "done" leaves that mark as it is.
    if (!on)
        SetStateBit(StateDoneUnbumped, false);
    // The qualified call runs the base version directly, bypassing virtual dispatch.
    for (int i = 0; i < m_condiments.GetCount(); ++i)
        m_condiments.GetAt(i)->CBaseElement::SetDone(on);
}

void CItem::SetAttrAll(int attr)
{
    SetAttr(attr);
    for (int i = 0; i < m_condiments.GetCount(); ++i)
        m_condiments.GetAt(i)->SetAttr(attr);
}

QString CItem::GetPremodifierText() const
{
    QString text;
    // Every line gets a newline, the last one too, so a list holding one empty line differs from
    // an empty list when IsSameAs compares strictly.
    for (const QString& line : m_state.premodifiers)
        text += line + u'\n';
    return text;
}

QString CItem::GetXmlID() const
{
    const QString id = GetElementID().GetItemID();
    if (id.isEmpty() && IsAddon())
        return GetElementID().GetAddonNo();
    return id;
}

void CItem::SetStartOffset(float longestPrepTime)
{
    // Holds back shorter items so that they finish with the longest one: with a longest time of 12
    // and an own time of 5 the wait is 7 minutes. The result is never negative, so it always
    // counts as a set offset.
    m_state.startOffset = longestPrepTime > 0 ? std::max(0.0f, longestPrepTime - m_state.prepTime) : 0.0f;
}

void CItem::SetStartOffsetAfter(int seconds, float longestPrepTime)
{
    // The delay is subtracted here because GetTotalDelay adds it again. With 600 seconds, delay 3,
    // longest 12 and own time 5, the offset is 10 - 3 + 7 = 14 and the total delay 17 minutes.
    m_state.startOffset = seconds > 0
        ? std::max(0.0f, float(seconds) / 60.0f - m_state.delay + (longestPrepTime - m_state.prepTime))
        : 0.0f;
}

float CItem::GetTotalDelay() const
{
    // A negative offset means that none was computed, so only the delay counts.
    return m_state.startOffset >= 0 ? m_state.delay + m_state.startOffset : m_state.delay;
}

bool CItem::IsDue(const QDateTime& prepStart) const
{
    if (IsStarted())
        return true;
    // Minutes become whole seconds by truncation; GetDueTime must use the same expression so that
    // both agree.
    return IsTimeElapsed(prepStart, qint64(GetTotalDelay() * 60.0f));
}

QDateTime CItem::GetDueTime(const QDateTime& prepStart) const
{
    return prepStart.addSecs(qint64(GetTotalDelay() * 60.0f));
}

bool CItem::IsJustStarted(const QDateTime& prepStart) const
{
    if (!IsStarted() || IsNullDate(prepStart) || m_state.startSeconds < 0)
        return false;
    const qint64 since = SecondsSince(prepStart.addSecs(m_state.startSeconds));
    // Both ends count, so the window covers seconds 0 to 7 after the start; a start still in the
    // future gives a negative value and fails.
    return since >= 0 && since <= kJustStartedSeconds;
}

QDateTime CItem::GetJustStartedEnd(const QDateTime& prepStart) const
{
    if (!IsStarted() || IsNullDate(prepStart) || m_state.startSeconds < 0)
        return {};
    // Second 7 still counts as just started, so the first moment outside the window is second 8.
    return WhenSecondsSinceReaches(prepStart.addSecs(m_state.startSeconds), kJustStartedSeconds + 1);
}

void CItem::SetStartSeconds(const QDateTime& prepStart)
{
    m_state.startSeconds = int(std::clamp<qint64>(SecondsSince(prepStart), INT_MIN, INT_MAX));
}

bool CItem::CopyFrom(const CItem* other)
{
    if (!other)
        return false;
    // Line flags, merged IDs and merged quantity live outside the state struct, so the target
    // keeps its own.
    m_state = other->m_state;
    CopyElementFrom(*other);
    m_condiments.CopyFrom(other->m_condiments);
    return true;
}

bool CItem::IsSameAs(const CItem& other, bool strict) const
{
    // Quantity, category and timing are not compared: two lines with quantities 2 and 3 can still
    // be the same item.
    if (GetName() != other.GetName() || GetAttr() != other.GetAttr())
        return false;
    if (strict) {
        if (m_state.addon != other.m_state.addon || GetPremodifierText() != other.GetPremodifierText()
            || GetAddonGroup() != other.GetAddonGroup())
            return false;
    }
    return m_condiments.IsSameAs(other.m_condiments);
}

std::unique_ptr<CItem> CItem::FromXml(const CItemXml& record)
{
    // The record's ID and condiments are not taken over here; CItems::AddFromXml passes the ID on
    // when it numbers the item.
    auto item = std::make_unique<CItem>();
    item->SetQty(record.Quantity);
    item->SetName(record.Name);
    item->SetAttr(record.Color);
    item->SetPremodifiers(record.PreModifiers);
    item->SetPrepTimeAndFactor(record.PrepTime, record.Factor);
    item->SetDelay(record.CategoryDelay);
    item->SetCategory(record.Category);
    item->SetKdsStation(record.PrimaryStation);
    return item;
}

bool CItem::ToItemXml(CItemXml* record) const
{
    if (!record)
        return false;
    // Clears whatever the record held before, including its condiments and field mask; neither is
    // filled again here.
    record->Reset();
    record->PreModifiers = GetPremodifiers();
    record->CategoryDelay = GetDelay();
    record->Factor = GetFactor();
    record->PrepTime = GetPrepTime();
    record->Color = GetAttr();
    record->PrimaryStation = GetKdsStation();
    record->Quantity = GetQty();
    record->TransType = CItemXml::Add;
    record->Category = GetCategory();
    record->ID = GetXmlID();
    record->Name = GetName();
    return true;
}
