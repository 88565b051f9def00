#pragma once

#include "orders/BaseElement.h"
#include "orders/Condiments.h"

#include <QDateTime>
#include <QStringList>

class CItemXml;
class CXML;

// Marks of the lines that the display code inserts.
enum ItemLineFlags : quint16 {
    ItemSeparatorLine = 0x01,
    ItemPremodifierLine = 0x02,
    ItemMessageLine = 0x04,
};

// One item of an order: quantities, condiments, premodifier lines and the
// preparation timing that decides when the kitchen is asked to start it.
// The quantity that counts everywhere is ordered minus removed.
class CItem : public CBaseElement {
public:
    CItem();

    void ResetFields();
    void Reset();

    // Quantities (16-bit; values beyond the range are clamped and logged).
    int GetQty() const { return m_state.qty; }
    void SetQty(int qty);
    void AddQty(int qty) { SetQty(int(m_state.qty) + qty); }
    int GetCurrentQty() const { return int(m_state.qty) - int(m_state.removedQty); }
    int GetRemovedQty() const { return m_state.removedQty; }
    void AddRemovedQty(int qty);
    void ClearRemovedQty() { m_state.removedQty = 0; }
    bool HasRemovedQty() const { return m_state.removedQty != 0; }
    bool IsQtyChanged() const { return m_state.qtyChanged != 0; }
    void SetQtyChanged(bool on) { m_state.qtyChanged = on ? 1 : 0; }

    // Condiments.
    CCondiments& GetCondiments() { return m_condiments; }
    const CCondiments& GetCondiments() const { return m_condiments; }
    int GetCondimentCount() const { return m_condiments.GetCount(); }
    CCondiment* GetCondimentAt(int index) const { return m_condiments.GetAt(index); }
    int AddCondiment(std::unique_ptr<CCondiment> condiment) { return m_condiments.Add(std::move(condiment)); }
    // Numbers the condiment under this item's key and adds or inserts it.
    bool AddCondimentNumbered(const QString& posID, std::unique_ptr<CCondiment> condiment);
    bool InsertCondimentNumbered(int index, const QString& posID, std::unique_ptr<CCondiment> condiment);
    bool AddCondimentFromXml(const CCondimentXml* record)
    {
        return record && m_condiments.AddFromXml(GetID(), *record) >= 0;
    }
    bool InsertCondimentFromXml(int index, const CCondimentXml* record)
    {
        return record && m_condiments.InsertFromXml(index, GetID(), *record);
    }
    int FindCondimentIndex(const QString& number) const { return m_condiments.FindIndexByCondimentNo(number); }
    bool RemoveCondiment(int index, bool markOnly);
    void SetCondimentsRemoved(bool on);
    void PurgeRemovedCondiments() { m_condiments.PurgeRemoved(); }
    void SetCondimentCounter(int counter) { m_condiments.SetCounter(counter); }

    void SetDone(bool on) override;
    // The colour of the item and of all its condiments.
    void SetAttrAll(int attr);

    // Marks and texts.
    bool IsAddon() const { return m_state.addon != 0; }
    void SetAddon(bool on) { m_state.addon = on ? 1 : 0; }
    bool IsSeparatorLine() const { return (m_lineFlags & ItemSeparatorLine) != 0; }
    void SetSeparatorLine(bool on) { SetLineFlag(ItemSeparatorLine, on); }
    bool IsPremodifierLine() const { return (m_lineFlags & ItemPremodifierLine) != 0; }
    void SetPremodifierLine(bool on) { SetLineFlag(ItemPremodifierLine, on); }
    bool IsMessageLine() const { return (m_lineFlags & ItemMessageLine) != 0; }
    void SetMessageLine(bool on) { SetLineFlag(ItemMessageLine, on); }
    bool IsDoneUnbumped() const { return HasState(StateDoneUnbumped); }
    void SetDoneUnbumped(bool on) { SetStateBit(StateDoneUnbumped, on); }

    QString GetCategory() const { return m_state.category; }
    void SetCategory(const QString& category) { m_state.category = category; }
    const QStringList& GetPremodifiers() const { return m_state.premodifiers; }
    void SetPremodifiers(const QStringList& lines) { m_state.premodifiers = lines; }
    QString GetPremodifierText() const;

    // The ID written as "ID" into files and records.
    QString GetXmlID() const;
    void SetItemID(const QString& id) { ElementID().SetItemID(id); }
    QString GetAddonGroup() const { return GetElementID().GetAddonGroup(); }

    int GetKdsStation() const { return m_state.kdsStation; }
    void SetKdsStation(int station) { m_state.kdsStation = station; }
    quint8 GetDueFlag() const { return m_state.dueFlag; }
    void SetDueFlag(quint8 flag) { m_state.dueFlag = flag; }

    // Identical items the display folded into this line.
    void ClearMergedIDs() { m_mergedIDs.clear(); }
    void AddMergedID(const QString& id) { m_mergedIDs.append(id); }
    int GetMergedIDCount() const { return int(m_mergedIDs.size()); }
    QString GetMergedIDAt(int index) const { return m_mergedIDs.value(index); }
    int GetMergedQty() const { return m_mergedQty; }
    void SetMergedQty(int qty);

    // Preparation timing (minutes; the dates are the order's preparation
    // start).
    float GetDelay() const { return m_state.delay; }
    void SetDelay(float delay) { m_state.delay = delay; }
    float GetPrepTime() const { return m_state.prepTime; }
    float GetFactor() const { return m_state.factor; }
    void SetPrepTimeAndFactor(float prepTime, float factor)
    {
        m_state.prepTime = prepTime;
        m_state.factor = factor;
    }
    float GetStartOffset() const { return m_state.startOffset; }
    void SetStartOffset(float longestPrepTime);
    void SetStartOffsetAfter(int seconds, float longestPrepTime);
    float GetTotalDelay() const;
    bool IsDue(const QDateTime& prepStart) const;
    // When the wait alone makes the item due (a started item is due already).
    QDateTime GetDueTime(const QDateTime& prepStart) const;
    bool IsJustStarted(const QDateTime& prepStart) const;
    // When IsJustStarted turns false; invalid for an item never started.
    QDateTime GetJustStartedEnd(const QDateTime& prepStart) const;
    bool IsStarted() const { return m_state.started != 0; }
    void SetStarted(bool on) { m_state.started = on ? 1 : 0; }
    void SetStartSeconds(const QDateTime& prepStart);
    void SetStartSeconds(int seconds) { m_state.startSeconds = seconds; }
    int GetStartSeconds() const { return m_state.startSeconds; }
    QString GetPacingItemID() const { return m_state.pacingItemID; }
    void SetPacingItemID(const QString& id) { m_state.pacingItemID = id; }

    // A new item from a document record; its line key is given by the list.
    static std::unique_ptr<CItem> FromXml(const CItemXml& record);
    // Fills a record that replays this item as an add (held orders).
    bool ToItemXml(CItemXml* record) const;
    // One "Item" element under the document's "Order", with the folded
    // quantity when asked for and there is one.
    bool WriteXml(CXML& document, bool useMergedQty) const;

    // Whole item.
    bool CopyFrom(const CItem* other);
    bool IsSameAs(const CItem& other, bool strict) const;

private:
    void SetLineFlag(quint16 flag, bool on)
    {
        m_lineFlags = on ? quint16(m_lineFlags | flag) : quint16(m_lineFlags & ~flag);
    }

    // Everything CopyFrom takes besides the element's own fields and the
    // condiments: a field added here is copied without further code.
    struct State {
        qint16 qty = 0;
        qint16 removedQty = 0;
        quint8 addon = 0;
        float delay = 0;
        float prepTime = 0;
        float factor = 0;
        float startOffset = -1.0f;
        quint8 dueFlag = 0;
        quint8 qtyChanged = 0;
        QString category;
        QStringList premodifiers;
        int kdsStation = -1;
        quint8 started = 0;
        QString pacingItemID;
        int startSeconds = -1;
    };

    State m_state;
    CCondiments m_condiments;
    // Marks of a display copy's own lines; a copy does not take them.
    quint16 m_lineFlags = 0;
    QStringList m_mergedIDs;
    qint16 m_mergedQty = -1;
};
