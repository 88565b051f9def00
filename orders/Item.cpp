#include "orders/Item.h"

#include "orders/ItemXml.h"

#include "common/Log.h"
#include "common/Clock.h"
#include "common/DateHelpers.h"

#include <algorithm>
#include <climits>

namespace {

// Quantities are 16-bit; a larger value is kept at the nearest limit rather
// than wrapping into a wrong (often negative) count.
qint16 ToQty(qint64 value, const char* what)
{
    constexpr qint64 low = -32768, high = 32767;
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

void CItem::ResetFields()
{
    CBaseElement::Reset();
    SetKind(KindItem);
    m_qty = 0;
    m_addon = 0;
    m_lineFlags = 0;
    m_premodifiers.clear();
    m_prepTime = 0;
    m_factor = 0;
    m_delay = 0;
    m_startOffset = -1.0f;
    m_category.clear();
    m_qtyChanged = 0;
    m_dueFlag = 0;
}

void CItem::Reset()
{
    ResetFields();
    m_removedQty = 0;
    m_condiments.DeleteAll();
}

void CItem::SetQty(int qty)
{
    m_qty = ToQty(qty, "Quantity");
}

void CItem::AddRemovedQty(int qty)
{
    m_removedQty = ToQty(qint64(m_removedQty) + qty, "Removed quantity");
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
    if (!on)
        SetStateBit(StateDoneUnbumped, false);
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
    for (const QString& line : m_premodifiers)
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
    m_startOffset = longestPrepTime > 0 ? std::max(0.0f, longestPrepTime - m_prepTime) : 0.0f;
}

void CItem::SetStartOffsetAfter(int seconds, float longestPrepTime)
{
    m_startOffset = seconds > 0
        ? std::max(0.0f, float(seconds) / 60.0f - m_delay + (longestPrepTime - m_prepTime))
        : 0.0f;
}

float CItem::GetTotalDelay() const
{
    return m_startOffset >= 0 ? m_delay + m_startOffset : m_delay;
}

bool CItem::IsDue(const QDateTime& prepStart) const
{
    if (IsStarted())
        return true;
    return IsTimeElapsed(prepStart, qint64(GetTotalDelay() * 60.0f));
}

bool CItem::IsJustStarted(const QDateTime& prepStart) const
{
    if (!IsStarted() || IsNullDate(prepStart) || m_startSeconds < 0)
        return false;
    const qint64 since = SecondsSince(prepStart.addSecs(m_startSeconds));
    return since >= 0 && since <= 7;
}

void CItem::SetStartSeconds(const QDateTime& prepStart)
{
    m_startSeconds = int(std::clamp<qint64>(SecondsSince(prepStart), INT_MIN, INT_MAX));
}

bool CItem::CopyFrom(const CItem* other)
{
    if (!other)
        return false;
    m_addon = other->m_addon;
    m_qty = other->m_qty;
    m_removedQty = other->m_removedQty;
    CopyElementFrom(*other);
    m_prepTime = other->m_prepTime;
    m_factor = other->m_factor;
    m_delay = other->m_delay;
    m_startOffset = other->m_startOffset;
    m_dueFlag = other->m_dueFlag;
    m_qtyChanged = other->m_qtyChanged;
    m_category = other->m_category;
    m_premodifiers = other->m_premodifiers;
    m_started = other->m_started;
    m_pacingItemID = other->m_pacingItemID;
    m_startSeconds = other->m_startSeconds;
    m_kdsStation = other->m_kdsStation;
    m_condiments.CopyFrom(other->m_condiments);
    return true;
}

bool CItem::IsSameAs(const CItem& other, bool strict) const
{
    if (GetName() != other.GetName() || GetAttr() != other.GetAttr())
        return false;
    if (strict) {
        if (m_addon != other.m_addon || GetPremodifierText() != other.GetPremodifierText()
            || GetAddonGroup() != other.GetAddonGroup())
            return false;
    }
    return m_condiments.IsSameAs(other.m_condiments);
}

std::unique_ptr<CItem> CItem::FromXml(const CItemXml& record)
{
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
