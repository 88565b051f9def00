/*
 * Keeps a list of owned orders and carries out adding, merging, removing, recalling and querying
 * them. Lookups by ID scan the list through FindIndex, and the short setters and queries run as
 * small functions through WithOrder or VisitOrderAt, which lock and cope with a missing order. A
 * change ends in Changed, which raises the flag and moves the change count, or in Moved, which
 * moves the count alone. A removed order passes to the caller, into the history, or is destroyed.
 */
#include "orders/Orders.h"

#include "common/Clock.h"

#include <algorithm>
#include <tuple>

COrders::COrders() = default;

COrders::~COrders()
{
    RemoveAll();
}

bool COrders::RemoveAll()
{
    Guard guard(m_lock);
    // Oldest first, as the orders came.
    for (auto& order : m_orders)
        order.reset();
    m_orders.clear();
    m_currentID.clear();
    m_selectedOrderID.clear();
    m_selectedItemID.clear();
    m_history.RemoveAll();
    Changed();
    return true;
}

int COrders::GetCount() const
{
    Guard guard(m_lock);
    return int(m_orders.size());
}

bool COrders::IsValidIndex(int index) const
{
    Guard guard(m_lock);
    return index >= 0 && index < int(m_orders.size());
}

COrder* COrders::OrderAt(int index) const
{
    // Takes no lock of its own. Any index out of range gives null, including the -1 that FindIndex
    // returns for an unknown ID, so the two can be chained without a check between them.
    return index >= 0 && index < int(m_orders.size()) ? m_orders[size_t(index)].get() : nullptr;
}

COrder* COrders::GetAt(int index) const
{
    Guard guard(m_lock);
    return OrderAt(index);
}

QString COrders::GetIDAt(int index) const
{
    Guard guard(m_lock);
    const COrder* order = OrderAt(index);
    return order ? order->GetID() : QString();
}

int COrders::FindIndex(const QString& id) const
{
    Guard guard(m_lock);
    for (size_t i = 0; i < m_orders.size(); ++i)
        if (m_orders[i]->GetID() == id)
            return int(i);
    return -1;
}

COrder* COrders::FindOrder(const QString& id) const
{
    Guard guard(m_lock);
    return OrderAt(FindIndex(id));
}

bool COrders::HasOrder(const QString& id) const
{
    return FindIndex(id) >= 0;
}

void COrders::SetSelectMode(int mode)
{
    Guard guard(m_lock);
    // The orders stay as they are, but the cursors now visit others, so only the count moves.
    // Setting the same mode again moves nothing.
    if (mode != m_selectMode)
        Moved();
    m_selectMode = mode;
}

int COrders::GetSelectMode() const
{
    Guard guard(m_lock);
    return m_selectMode;
}

void COrders::SetChanged(bool on)
{
    Guard guard(m_lock);
    // Clearing resets the flag alone; the change count stays where it is, so layouts that compare
    // counts notice nothing.
    if (on)
        Changed();
    else
        m_changed = 0;
}

void COrders::Changed()
{
    m_changed = 1;
    Moved();
}

void COrders::Moved()
{
    // Held back while a compound step has raised m_quiet; that step decides at its end whether the
    // count moves.
    if (m_quiet == 0)
        m_changes.Move();
}

bool COrders::IsChanged() const
{
    Guard guard(m_lock);
    return m_changed != 0;
}

bool COrders::Lock() const
{
    // The mutex counts its locks: each Lock needs an Unlock from the same thread before another
    // thread can get in.
    m_lock.lock();
    return true;
}

bool COrders::Unlock() const
{
    m_lock.unlock();
    return true;
}

void COrders::SetHistoryCapacity(int capacity)
{
    Guard guard(m_lock);
    m_history.SetCapacity(capacity);
    Moved();
}

void COrders::ResetAllTimes()
{
    Guard guard(m_lock);
    for (auto& order : m_orders)
        order->ResetReceivedTime();
    Moved();
}

int COrders::AddOrder(const QString& id, const QString& orderType)
{
    Guard guard(m_lock);
    if (HasOrder(id))
        return -1;
    // A history entry left under this ID could later be recalled as a second order with the same
    // ID.
    ForgetDeleted(id);
    auto order = std::make_unique<COrder>();
    order->SetID(id);
    order->SetOrderType(orderType);
    // Read once, so that the received time and the arrival agree exactly.
    const QDateTime now = Clock::current().now();
    order->SetReceivedTime(now);
    order->SetArrival(OrderArrival::At(id, now));
    if (m_currentID.isEmpty())
        SetCurrentID(id);
    m_orders.push_back(std::move(order));
    Changed();
    return int(m_orders.size()) - 1;
}

int COrders::AddOrMerge(std::unique_ptr<COrder> order, bool makeCurrent)
{
    if (!order)
        return -1;
    Guard guard(m_lock);
    // Copied now, because the order has been merged away or moved into the list by the time the ID
    // is needed below.
    const QString id = order->GetID();
    int result;
    if (COrder* existing = FindOrder(id)) {
        // Detach gives up the items, and release passes each one straight to a new owner, so none
        // is freed or owned twice. The cast relies on every element of the item list being a
        // CItem.
        for (auto& element : order->GetItems().Detach())
            existing->GetItems().AppendLine(std::unique_ptr<CItem>(static_cast<CItem*>(element.release())));
        // Only the items were merged: the header of the incoming order goes with it, and the
        // existing order keeps its own.
        order.reset();
        result = 1;
    } else {
        m_orders.push_back(std::move(order));
        result = int(m_orders.size()) - 1;
    }
    if (m_currentID.isEmpty() && makeCurrent)
        SetCurrentID(id);
    Changed();
    return result;
}

std::unique_ptr<COrder> COrders::RemoveOrder(const QString& id)
{
    Guard guard(m_lock);
    // An unknown ID becomes index -1, for which RemoveAt returns null.
    return RemoveAt(FindIndex(id));
}

std::unique_ptr<COrder> COrders::RemoveAt(int index)
{
    Guard guard(m_lock);
    if (!OrderAt(index))
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the order along with its slot.
    std::unique_ptr<COrder> order = std::move(m_orders[size_t(index)]);
    m_orders.erase(m_orders.begin() + index);
    Changed();
    return order;
}

bool COrders::RemoveToHistory(const QString& id, bool keep)
{
    Guard guard(m_lock);
    // Done while the order is still in the list, since its neighbours can only be found from its
    // place there.
    StepPastOrder(id);
    const int index = FindIndex(id);
    if (index < 0)
        return false;
    std::unique_ptr<COrder> order = RemoveAt(index);
    // An order that is not kept is destroyed when this pointer goes out of scope; the result is
    // true all the same.
    if (keep && order->GetItemCount() > 0) {
        // The former index goes along, so that RestoreDeletedOrder can put the order back in its
        // place.
        m_history.Add(index, std::move(order));
        // RemoveAt counted the change before the history grew, so the new entry needs a move of
        // its own.
        Moved();
    }
    return true;
}

COrder* COrders::RestoreDeletedOrder(const QString& id)
{
    Guard guard(m_lock);
    int position = -1;
    std::unique_ptr<COrder> order = m_history.Take(id, &position);
    if (!order)
        return nullptr;
    // Taken before the move below empties the owning pointer.
    COrder* restored = order.get();
    // An order removed from position 2 returns there when the list still has five orders; with
    // only two left, 2 < 2 fails and it goes to the end.
    if (position >= 0 && position < int(m_orders.size()))
        m_orders.insert(m_orders.begin() + position, std::move(order));
    else
        m_orders.push_back(std::move(order));
    if (m_currentID.isEmpty())
        SetCurrentID(restored->GetID());
    Changed();
    return restored;
}

bool COrders::PassOrderBy(const QString& id, const QString& orderType, int status)
{
    // The very calls the header and its removal make on the list, so that
    // whatever the cursors read of an order reads the same here. The order
    // comes and goes: only marks it leaves behind count as a change.
    Guard guard(m_lock);
    // The history is compared by its number of entries, which is enough here: the steps below can
    // drop an entry but add none, as DeleteOrder keeps nothing.
    const auto marks = [this] {
        return std::tuple(m_currentID, m_selectedOrderID, m_selectedItemID, m_history.GetCount());
    };
    const auto before = marks();
    ++m_quiet;
    const bool added = AddOrder(id, orderType) >= 0;
    if (added) {
        SetStatus(id, status);
        DeleteOrder(id);
    }
    // Lowered before the comparison, or the Moved that follows would be held back too.
    --m_quiet;
    if (marks() != before)
        Moved();
    return added;
}

void COrders::ForgetDeleted(const QString& id)
{
    Guard guard(m_lock);
    // The count before and after shows whether an entry was dropped; without one, layouts have
    // nothing to redo.
    const int before = m_history.GetCount();
    m_history.RemoveByID(id);
    if (m_history.GetCount() != before)
        Moved();
}

bool COrders::SetDeletedItemDone(const QString& id, const QString& itemID, bool done)
{
    Guard guard(m_lock);
    const bool set = m_history.SetItemDone(id, itemID, done);
    if (set)
        Moved();
    return set;
}

namespace {

// One caption setter for the by-ID and the by-position forms.
auto SetCaptionText(void (COrderCaption::*set)(const QString&), const QString& text)
{
    // The text is captured by reference, so the function must be used while the caller's string
    // lives, as the setters do within one statement. Taking a mutable COrder makes VisitCounted
    // record a change whenever the order is found.
    return [set, &text](COrder& order) { (order.GetCaption().*set)(text); };
}

} // namespace

void COrders::SetServerNameAt(int index, const QString& text)
{
    VisitOrderAt(*this, index, SetCaptionText(&COrderCaption::SetServerName, text));
}

void COrders::SetDestinationAt(int index, const QString& text)
{
    VisitOrderAt(*this, index, SetCaptionText(&COrderCaption::SetDestination, text));
}

void COrders::SetGuestTableAt(int index, const QString& text)
{
    VisitOrderAt(*this, index, SetCaptionText(&COrderCaption::SetGuestTable, text));
}

void COrders::SetUserInfoAt(int index, const QString& text)
{
    VisitOrderAt(*this, index, SetCaptionText(&COrderCaption::SetUserInfo, text));
}

void COrders::SetOrderTypeAt(int index, const QString& text)
{
    VisitOrderAt(*this, index, SetCaptionText(&COrderCaption::SetOrderType, text));
}

void COrders::SetServerName(const QString& id, const QString& text)
{
    WithOrder(id, SetCaptionText(&COrderCaption::SetServerName, text));
}

void COrders::SetDestination(const QString& id, const QString& text)
{
    WithOrder(id, SetCaptionText(&COrderCaption::SetDestination, text));
}

void COrders::SetGuestTable(const QString& id, const QString& text)
{
    WithOrder(id, SetCaptionText(&COrderCaption::SetGuestTable, text));
}

void COrders::SetUserInfo(const QString& id, const QString& text)
{
    WithOrder(id, SetCaptionText(&COrderCaption::SetUserInfo, text));
}

void COrders::SetOrderType(const QString& id, const QString& text)
{
    WithOrder(id, SetCaptionText(&COrderCaption::SetOrderType, text));
}

void COrders::SetTerminal(const QString& id, const QString& text)
{
    WithOrder(id, SetCaptionText(&COrderCaption::SetPosTerminal, text));
}

bool COrders::SetOrderMessages(const QString& id, const QStringList& lines)
{
    return WithOrder(id, [&](COrder& order) { order.SetMessages(lines); });
}

void COrders::ReplaceOrderMessages(const QString& id, const QStringList& lines)
{
    SetOrderMessages(id, lines);
}

void COrders::SetParked(const QString& id, bool on)
{
    WithOrder(id, [on](COrder& order) { order.SetParked(on); });
}

void COrders::SetStatus(const QString& id, int status)
{
    Guard guard(m_lock);
    COrder* order = FindOrder(id);
    if (!order)
        return;
    order->SetStatus(status);
    Changed();
    // Only in this mode does a status decide whether the cursors may stay. Going from 1 to 2 takes
    // both the current order and the selection off the order; in SelectByPosition they remain.
    if (m_selectMode != SelectByStatus || status == 1)
        return;
    if (m_currentID == id)
        m_currentID.clear();
    if (m_selectedOrderID == id)
        SetSelectedOrderID(QString());
}

int COrders::GetStatus(const QString& id) const
{
    // The optional is empty for a missing order, which then reads as -1.
    return WithOrder(id, &COrder::GetStatus).value_or(-1);
}

int COrders::GetStatusAt(int index) const
{
    return VisitOrderAt(*this, index, &COrder::GetStatus).value_or(-1);
}

int COrders::GetItemCount(const QString& id) const
{
    // A missing order reads as one without items, whereas GetTotalQty answers -1 for it.
    return WithOrder(id, &COrder::GetItemCount).value_or(0);
}

int COrders::GetItemCountAt(int index) const
{
    return VisitOrderAt(*this, index, &COrder::GetItemCount).value_or(0);
}

int COrders::GetTotalQty(const QString& id) const
{
    return WithOrder(id, &COrder::GetTotalQty).value_or(-1);
}

QDateTime COrders::GetReceivedTime(const QString& id) const
{
    std::optional<QDateTime> time = WithOrder(id, &COrder::GetReceivedTime);
    // A missing order counts as received just now, so a waiting time worked out from it starts
    // near zero.
    return time ? *time : Clock::current().now();
}

QDateTime COrders::GetReceivedTimeAt(int index) const
{
    std::optional<QDateTime> time = VisitOrderAt(*this, index, &COrder::GetReceivedTime);
    return time ? *time : Clock::current().now();
}

bool COrders::AreAllItemsDone(const QString& id) const
{
    // An order without items counts as done, since the loop finds nothing against it; a missing
    // order does not.
    return WithOrder(id, [](const COrder& order) {
               for (int i = 0; i < order.GetItemCount(); ++i)
                   if (!order.GetItemAt(i)->IsDone())
                       return false;
               return true;
           }).value_or(false);
}

bool COrders::AreAllItemsBumped(const QString& id) const
{
    return WithOrder(id, [](const COrder& order) {
               for (int i = 0; i < order.GetItemCount(); ++i) {
                   const CItem* item = order.GetItemAt(i);
                   // Lines with no quantity left are passed over: an unbumped item at quantity 0
                   // does not hold the order back.
                   if (item->GetCurrentQty() > 0 && !item->IsBumped())
                       return false;
               }
               return true;
           }).value_or(false);
}

int COrders::CountBefore(const QString& id, int mode) const
{
    Guard guard(m_lock);
    const int index = FindIndex(id);
    if (index < 0)
        return 0;
    // With statuses 1, 3, 1, 1 the last order has 3 before it by position, but 2 by status.
    if (mode == SelectByPosition)
        return index;
    if (mode != SelectByStatus)
        return 0;
    return int(std::count_if(m_orders.begin(), m_orders.begin() + index,
                             [](const auto& order) { return order->GetStatus() == 1; }));
}

int COrders::CountAfter(const QString& id, int mode) const
{
    Guard guard(m_lock);
    const int index = FindIndex(id);
    const int count = int(m_orders.size());
    // An unknown ID has the whole list after it, matching the 0 that CountBefore gives. For index
    // 1 of five orders the result is 5 - 1 - 1 = 3.
    if (mode == SelectByPosition)
        return index < 0 ? count : count - index - 1;
    if (mode != SelectByStatus || index < 0)
        return 0;
    // Starts behind the order itself; for the last order the range is empty and the count 0.
    return int(std::count_if(m_orders.begin() + index + 1, m_orders.end(),
                             [](const auto& order) { return order->GetStatus() == 1; }));
}
