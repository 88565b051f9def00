#pragma once

#include "orders/ElementID.h"
#include "orders/Items.h"
#include "orders/OrderArrival.h"
#include "orders/OrderCaption.h"

#include <QDateTime>
#include <QStringList>

#include <chrono>
#include <vector>

class CXML;
class IItemPrepStore;
class COrderXml;

// One order in memory: its header, items, message lines, timing and marks.
class COrder {
public:
    COrder();
    virtual ~COrder();
    COrder(const COrder&) = delete;
    COrder& operator=(const COrder&) = delete;

    void Reset();

    // Header and marks.
    COrderCaption& GetCaption() { return m_state.caption; }
    const COrderCaption& GetCaption() const { return m_state.caption; }
    QString GetID() const { return m_state.caption.GetID(); }
    // The header keeps the whole ID, the element ID its last 50 characters.
    void SetID(const QString& id);
    QString GetElementID() const { return m_state.elementID.GetText(); }
    int GetStatus() const { return m_state.caption.GetStatus(); }
    void SetStatus(int status) { m_state.caption.SetStatus(status); }
    QString GetOrderType() const { return m_state.caption.GetOrderType(); }
    void SetOrderType(const QString& type) { m_state.caption.SetOrderType(type); }
    QString GetPosTerminal() const { return m_state.caption.GetPosTerminal(); }
    void SetPosTerminal(const QString& terminal) { m_state.caption.SetPosTerminal(terminal); }
    bool IsParked() const { return m_state.parked != 0; }
    void SetParked(bool on) { m_state.parked = on ? 1 : 0; }
    int GetIconIndex() const { return m_state.iconIndex; }
    void SetIconIndex(int index) { m_state.iconIndex = index; }
    bool IsDeleted() const { return m_state.deleted != 0; }
    void SetDeleted(bool on) { m_state.deleted = on ? 1 : 0; }
    const QStringList& GetMessages() const { return m_state.messages; }
    void SetMessages(const QStringList& lines) { m_state.messages = lines; }

    // Times.
    QDateTime GetReceivedTime() const { return m_state.caption.GetReceivedTime(); }
    // Sets the restored time too.
    void SetReceivedTime(const QDateTime& time);
    void ResetReceivedTime();
    // Made with the next arrival number; the header copy keeps it.
    quint64 GetArrival() const { return m_state.arrival; }
    void SetArrival(quint64 arrival) { m_state.arrival = arrival; }
    ArrivalKey GetArrivalKey() const;
    QDateTime GetRestoredTime() const { return m_state.restoredTime; }
    void SetRestoredTimeNow();
    std::chrono::milliseconds GetElapsedTime() const;
    // "h:mm:ss" from one hour on, else "mm:ss", rounded to the second.
    QString GetElapsedText() const;
    // As above at nowMs (epoch milliseconds), so a page reads the clock once.
    std::chrono::milliseconds GetElapsedTime(qint64 nowMs) const;
    QString GetElapsedText(qint64 nowMs) const;
    QDateTime GetPrepStartTime() const { return m_state.prepStartTime; }
    void SetPrepStartTime(const QDateTime& time) { m_state.prepStartTime = time; }
    void SetPrepStartNow();
    bool HasPrepStartTime() const;
    bool IsRush() const;

    // Items.
    CItems& GetItems() { return m_items; }
    const CItems& GetItems() const { return m_items; }
    int GetItemCount() const { return m_items.GetCount(); }
    CItem* GetItemAt(int index) const { return m_items.GetItemAt(index); }
    int AddItem(std::unique_ptr<CItem> item);
    void SetItemCounters(int addCounter, int addonGroupCount, int addonCount);
    void SetOrderPrepTime(int minutes) { m_items.SetOrderPrepTime(float(minutes)); }
    CItem* FindItem(const QString& posItemID) const;
    int FindItemIndex(const QString& posItemID) const { return m_items.FindIndexByItemID(posItemID); }
    int FindItemIndexByElementID(const QString& text) const { return m_items.FindIndexByElementID(text); }
    QString GetItemIDAt(int index) const;
    int FindCondimentIndex(int itemIndex, const QString& condimentNo) const;
    int GetTotalQty() const;
    int GetLineCount() const;
    // 0 for an item line, 1 for a condiment line, -1 past the end.
    int LocateLine(int line, int* itemIndex, int* condimentIndex) const;
    int FindItemsByNameAndCondiments(const QString& name, const QStringList& condimentNames,
                                     QStringList& elementIDs) const;
    QString GetNextItemID(const QString& elementID, bool skipAlike, bool strict) const;
    QString GetPrevItemID(const QString& elementID, bool skipAlike, bool strict) const;
    void PurgeRemoved() { m_items.PurgeRemoved(); }

    // Sets each item's start offset so that the items of one category finish
    // with its longest item. Without a database every offset is 0. True when
    // an item's offset or pacing item changed.
    bool UpdatePrepDelays(IItemPrepStore* database);

    bool CopyHeader(const COrder* other);
    bool Copy(const COrder* other);
    // The header as an add record, to replay the order.
    bool ToOrderXml(COrderXml* record) const;

    // Notification documents (root "Transaction"): the header elements in a
    // new "Order" under the root; the whole order adds every item after it.
    bool WriteXmlHeader(CXML& document) const;
    bool WriteXml(CXML& document) const;

    // Used on display copies.
    void SetAttrAll(int attr);
    float GetPrepTimeBelow(float limit) const;
    static int PickNextByPrepTime(const std::vector<CItem*>& items);
    void SortItemsByPrepTime();

protected:
    // What Copy makes of a new order, without a new order's clock readings
    // and arrival number, all of which Copy overwrites.
    struct WholeCopy {};
    COrder(const COrder& source, WholeCopy);

private:
    void Pace(IItemPrepStore* database);
    // Everything the header copy takes: a field added here is copied
    // without further code.
    struct State {
        COrderCaption caption;
        QStringList messages;
        quint8 deleted = 0;
        CElementID elementID;
        quint64 arrival = OrderArrival::Next();
        QDateTime restoredTime;
        quint8 parked = 0;
        int iconIndex = -1;
        QDateTime prepStartTime;
    };

    State m_state;
    CItems m_items;
};
