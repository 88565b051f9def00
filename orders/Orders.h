#pragma once

#include "orders/DeletedOrders.h"
#include "orders/Order.h"
#include "platform/ChangeCount.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

class CCondimentXml;
class CItemXml;
class COrderDisplay;
class CPreparationSetting;

// Which orders the order cursors visit.
enum OrderSelectMode {
    SelectByPosition = 0,
    // Only orders of status 1; an order leaving it loses the cursors.
    SelectByStatus = 1,
};

// What COrders::ModifyItem changes.
enum ItemModifyMask {
    ModifyQty = 0x1,
    ModifyName = 0x2,
    ModifyAttr = 0x4,
};

// The orders one consumer works on, in arrival order unless sorted, with
// the current order, the selected order and item, a recall history, a
// changed flag for the side summary and a change count for the layouts.
// The intake, the user interface and the drawing thread all reach it:
// every operation runs under one re-entrant lock, and callers hold it
// (Lock/Unlock) around their compound steps.
// WithOrder and WithItem hand out an order or item only for the length of
// a call under that lock; a pointer from the Find/Get functions is good only
// while the caller holds the lock. The list never touches the order
// database; callers pair each change with its row update.
class COrders {
public:
    COrders();
    ~COrders();
    COrders(const COrders&) = delete;
    COrders& operator=(const COrders&) = delete;

    // The list as a whole.
    bool RemoveAll();
    int GetCount() const;
    bool IsValidIndex(int index) const;
    COrder* GetAt(int index) const;
    QString GetIDAt(int index) const;
    int FindIndex(const QString& id) const;
    // Hold the lock while using the pointer; WithOrder holds it for you.
    COrder* FindOrder(const QString& id) const;
    bool HasOrder(const QString& id) const;
    void SetSelectMode(int mode);
    int GetSelectMode() const;
    // Setting the flag also moves the change count: callers that changed an
    // order or item through a pointer say so here, still under the lock.
    void SetChanged(bool on);
    void ClearChanged() { SetChanged(false); }
    bool IsChanged() const;
    // Moves after every change of the orders, their items and marks, the
    // cursors, the selection, the order and the history: whatever a layout
    // of the list reads.
    uint64_t GetChangeCount() const { return m_changes.Get(); }
    bool Lock() const;
    bool Unlock() const;

    // Runs fn on the order (or item) under the list's lock; the reference
    // is good only inside fn, which may call back into the list. For a fn
    // without a result: whether the order (item) was there; otherwise fn's
    // result, empty when it was not. A fn that takes the element as
    // mutable counts as a change of the list.
    template <typename Fn> auto WithOrder(const QString& id, Fn&& fn);
    template <typename Fn> auto WithOrder(const QString& id, Fn&& fn) const;
    template <typename Fn> auto WithItem(const QString& id, const QString& itemID, Fn&& fn);
    template <typename Fn> auto WithItem(const QString& id, const QString& itemID, Fn&& fn) const;
    // Hold the lock while using it.
    CDeletedOrders& GetDeletedOrders() { return m_history; }
    void SetHistoryCapacity(int capacity);
    void ResetAllTimes();
    // Modes: 0 waiting time (shortest first; of one received time the
    // later arrival first), 1 order IDs as right-aligned text (numeric IDs
    // in number order), 2 item count. True when any position changed;
    // false for a mode that is none of these, which leaves the list as it is.
    bool Sort(int mode, bool descending, bool rushFirst);
    static bool IsSortMode(int mode);
    void MoveRushFirst();

    // Adding and removing orders.
    // The new position, or -1 for a known ID.
    int AddOrder(const QString& id, const QString& orderType);
    // Merges the items into an order of the same ID (result 1), else
    // appends (result its position).
    int AddOrMerge(std::unique_ptr<COrder> order, bool makeCurrent);
    // Take the order out without deleting it or moving the cursors.
    std::unique_ptr<COrder> RemoveOrder(const QString& id);
    std::unique_ptr<COrder> RemoveAt(int index);
    // Moves the cursors off the order, then keeps it in the history (when
    // keep is set and it has items) or deletes it.
    bool RemoveToHistory(const QString& id, bool keep);
    bool DeleteOrder(const QString& id) { return RemoveToHistory(id, false); }
    // Adds a new order of that ID and status and deletes it again, as a new
    // order's header that no item followed does: its history entry gone,
    // the cursors moved. False, and nothing changed, for an ID in the list.
    bool PassOrderBy(const QString& id, const QString& orderType, int status);
    // "" takes the newest entry. Back at its former position, or at the end
    // when the list is now shorter. Null when the history has none; hold
    // the lock while using the pointer.
    COrder* RestoreDeletedOrder(const QString& id);
    void ForgetDeleted(const QString& id);
    bool SetDeletedItemDone(const QString& id, const QString& itemID, bool done);

    // Order header and state.
    void SetServerName(const QString& id, const QString& text);
    void SetDestination(const QString& id, const QString& text);
    void SetGuestTable(const QString& id, const QString& text);
    void SetUserInfo(const QString& id, const QString& text);
    void SetTerminal(const QString& id, const QString& text);
    void SetOrderType(const QString& id, const QString& text);
    void SetServerNameAt(int index, const QString& text);
    void SetDestinationAt(int index, const QString& text);
    void SetGuestTableAt(int index, const QString& text);
    void SetUserInfoAt(int index, const QString& text);
    void SetOrderTypeAt(int index, const QString& text);
    bool SetOrderMessages(const QString& id, const QStringList& lines);
    void ReplaceOrderMessages(const QString& id, const QStringList& lines);
    void SetParked(const QString& id, bool on);
    void SetStatus(const QString& id, int status);

    // Order queries.
    int GetStatus(const QString& id) const;
    int GetStatusAt(int index) const;
    int GetItemCount(const QString& id) const;
    int GetItemCountAt(int index) const;
    int GetTotalQty(const QString& id) const;
    QDateTime GetReceivedTime(const QString& id) const;
    QDateTime GetReceivedTimeAt(int index) const;
    bool AreAllItemsDone(const QString& id) const;
    bool AreAllItemsBumped(const QString& id) const;
    bool IsPreparationPending(const QString& id, bool merge, bool strict) const;
    void AdvancePreparation(const QString& id, bool merge);
    // Paces the order's items (COrder::UpdatePrepDelays). An item's offset
    // or pacing item that moved counts as a change only where shown: a
    // layout reads an item's pacing only where preparation is on.
    void UpdatePrepDelays(const QString& id, IItemPrepStore* store, bool shown);
    int CountBefore(const QString& id, int mode) const;
    int CountAfter(const QString& id, int mode) const;

    // Items and condiments.
    // Adds the item to its order, as an add-on once the order's items come
    // in groups; the record's ShowingMethod 1 or 2 starts no new group.
    // The item's index, or -1 for a missing order.
    int AddItem(const CItemXml* record);
    // 1 added, 0 refused, -1 missing order or item.
    int AddCondiment(const CCondimentXml* record);
    // Hold the lock while using the pointer; WithItem holds it for you.
    CItem* FindItem(const QString& id, const QString& itemID) const;
    CCondiment* FindCondiment(const QString& id, const QString& itemID, const QString& condimentNo) const;
    int FindItemIndex(int orderIndex, const QString& itemID) const;
    int FindCondimentIndex(int orderIndex, int itemIndex, const QString& condimentNo) const;
    QString GetItemElementID(const QString& id, const QString& itemID) const;
    QString GetCondimentElementID(const QString& id, const QString& itemID, const QString& condimentNo) const;
    QString FindItemIDByName(const QString& id, const QString& name, int qty) const;
    bool ModifyItem(const QString& id, const QString& itemID, int mask, int qty, const QString& name, int attr);
    bool ModifyItemAt(int orderIndex, int itemIndex, int mask, int qty, const QString& name, int attr);
    // Mask bit 0x1 sets the name, anything else the colour attribute.
    bool ModifyCondiment(const QString& id, const QString& itemID, const QString& condimentNo, int mask,
                         const QString& name, int attr);
    bool ModifyCondimentAt(int orderIndex, int itemIndex, int condimentIndex, int mask, const QString& name,
                           int attr);
    // Mark only keeps the line (marked removed) until it is purged.
    bool RemoveItem(const QString& id, const QString& itemID, bool markOnly);
    bool RemoveItemAt(int orderIndex, int itemIndex, bool markOnly);
    bool RemoveCondiment(const QString& id, const QString& itemID, const QString& condimentNo, bool markOnly);
    bool RemoveCondimentAt(int orderIndex, int itemIndex, int condimentIndex, bool markOnly);
    // Any output may be null.
    bool GetItemInfo(const QString& id, const QString& itemID, int* qty, QString* name, int* attr,
                     QString* category) const;
    bool GetItemInfoAt(int orderIndex, int itemIndex, int* qty, QString* name, int* attr,
                       QString* category) const;
    void SetItemDone(const QString& id, const QString& itemID, bool on);
    void SetItemDoneAt(int orderIndex, int itemIndex, bool on);
    bool SetItemBumped(const QString& id, const QString& itemID, bool on);
    bool SetItemBumpedAt(int orderIndex, int itemIndex, bool on);
    void SetItemDoneUnbumped(const QString& id, const QString& itemID, bool on);
    void SetItemDoneUnbumpedAt(int orderIndex, int itemIndex, bool on);
    bool IsItemBumped(const QString& id, const QString& itemElementID) const;
    bool IsItemAddon(const QString& id, const QString& itemID) const;
    bool SetItemPremodifiers(const QString& id, const QString& itemID, const QStringList& lines);
    // Bumps the item of a display line and every item folded into it.
    bool BumpItemLine(const QString& id, const CItem* displayItem, bool on);
    // The neighbour in the order as displayed: folded when merge is set,
    // paced when the setting is enabled.
    QString GetNextItemID(const QString& id, const QString& itemElementID, bool merge, bool strict,
                          const CPreparationSetting* setting) const;
    QString GetPrevItemID(const QString& id, const QString& itemElementID, bool merge, bool strict,
                          const CPreparationSetting* setting) const;

    // Cursors.
    void SetCurrentID(const QString& id);
    QString GetCurrentID();
    void SetSelectedOrderID(const QString& id);
    QString GetSelectedOrderID() const;
    void SetSelectedItemID(const QString& elementID);
    QString GetSelectedItemID() const;
    QString GetFirstID() const;
    QString GetLastID() const;
    QString GetNextID(const QString& id) const;
    QString GetFollowingID(const QString& id) const;
    QString GetPrevID(const QString& id) const;
    // Moves the selection and the current order off the order; returns the
    // ID that took over, "" when none did.
    QString StepPastOrder(const QString& id);

private:
    friend class COrdersPairLock;
    using Guard = std::lock_guard<std::recursive_mutex>;

    // fn on the element, or nothing for a null one; see WithOrder.
    template <typename Element, typename Fn> static auto Visit(Element* element, Fn& fn);
    // Visit, counting a change where fn takes the element as mutable.
    template <typename Self, typename Element, typename Fn>
    static auto VisitCounted(Self& self, Element* element, Fn& fn);
    // WithOrder by position, for the const and the mutable list alike.
    template <typename Self, typename Fn> static auto VisitOrderAt(Self& self, int index, Fn&& fn);
    template <typename Self, typename Fn>
    static auto VisitItem(Self& self, const QString& id, const QString& itemID, Fn&& fn);

    // Callers hold the lock. Changed: the flag and the count; Moved: the
    // count alone, for what the side summary does not read.
    void Changed();
    void Moved();
    COrder* OrderAt(int index) const;
    CItem* ItemAt(int orderIndex, int itemIndex) const;
    bool Counts(const COrder& order) const;
    // A copy of the order as the screen walks it; null for a missing order.
    std::unique_ptr<COrderDisplay> MakeWalkCopy(const QString& id, bool merge, bool strict,
                                                const CPreparationSetting* setting) const;
    QString StepItem(const QString& id, const QString& itemElementID, bool merge, bool strict,
                     const CPreparationSetting* setting, bool forward) const;

    std::vector<std::unique_ptr<COrder>> m_orders;
    QString m_currentID;
    QString m_selectedOrderID;
    QString m_selectedItemID;
    CDeletedOrders m_history;
    quint8 m_changed = 1;
    ChangeCount m_changes;
    // A compound step that moves the count once, at its end, where its
    // parts moved it not at all (PassOrderBy).
    int m_quiet = 0;
    // Every field of the list and every order and item in it; re-entrant,
    // since compound steps call the list's own locked operations.
    mutable std::recursive_mutex m_lock;
    int m_selectMode = SelectByPosition;
};

template <typename Element, typename Fn> auto COrders::Visit(Element* element, Fn& fn)
{
    using Result = std::remove_cvref_t<std::invoke_result_t<Fn&, Element&>>;
    if constexpr (std::is_void_v<Result>) {
        if (element)
            std::invoke(fn, *element);
        return element != nullptr;
    } else {
        return element ? std::optional<Result>(std::invoke(fn, *element)) : std::nullopt;
    }
}

// Whether fn may change the element: it takes it only as mutable.
template <typename Element, typename Fn>
constexpr bool kChangesElement = !std::is_const_v<Element> && !std::is_invocable_v<Fn&, const Element&>;

template <typename Self, typename Element, typename Fn> auto COrders::VisitCounted(Self& self, Element* element, Fn& fn)
{
    if constexpr (kChangesElement<Element, Fn>) {
        // Counted when fn is done, however it leaves.
        struct CountOnLeave {
            Self& list;
            bool found;
            ~CountOnLeave()
            {
                if (found)
                    list.Changed();
            }
        } count{self, element != nullptr};
        return Visit(element, fn);
    } else {
        return Visit(element, fn);
    }
}

template <typename Self, typename Fn> auto COrders::VisitOrderAt(Self& self, int index, Fn&& fn)
{
    using Element = std::conditional_t<std::is_const_v<Self>, const COrder, COrder>;
    Guard guard(self.m_lock);
    return VisitCounted(self, static_cast<Element*>(self.OrderAt(index)), fn);
}

template <typename Self, typename Fn>
auto COrders::VisitItem(Self& self, const QString& id, const QString& itemID, Fn&& fn)
{
    using Element = std::conditional_t<std::is_const_v<Self>, const CItem, CItem>;
    Guard guard(self.m_lock);
    return VisitCounted(self, static_cast<Element*>(self.FindItem(id, itemID)), fn);
}

template <typename Fn> auto COrders::WithOrder(const QString& id, Fn&& fn)
{
    Guard guard(m_lock);
    return VisitOrderAt(*this, FindIndex(id), fn);
}

template <typename Fn> auto COrders::WithOrder(const QString& id, Fn&& fn) const
{
    Guard guard(m_lock);
    return VisitOrderAt(*this, FindIndex(id), fn);
}

template <typename Fn> auto COrders::WithItem(const QString& id, const QString& itemID, Fn&& fn)
{
    return VisitItem(*this, id, itemID, fn);
}

template <typename Fn> auto COrders::WithItem(const QString& id, const QString& itemID, Fn&& fn) const
{
    return VisitItem(*this, id, itemID, fn);
}
