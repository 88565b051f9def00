// The order operations of a station: each goes to the user mode, and a
// station without one answers with the "none" result. The order lists count
// their own changes (stations/LayoutDue.h); the notices of other stations,
// messages, pictures and redraws, which reach what no list holds, note a
// change after they are done.
#include "stations/VX7100.h"

#include "orders/Order.h"
#include "platform/GuardedCall.h"
#include "stations/UserMode.h"
#include "stations/VX7KDS.h"

namespace {

// Runs the call on the mode, or returns the given answer when there is no mode. Result is deduced
// from that answer alone, so what the mode returns is converted to its type; a plain nullptr would
// need the type spelled out, as in FindOrder.
template <typename Result, typename Call>
Result Forward(CUserMode* mode, Result none, Call call)
{
    return mode ? call(*mode) : none;
}

} // namespace

bool CVX7100::SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines, int value)
{
    // False can mean that there is no mode or that the mode itself answered false; callers cannot
    // tell the two apart. The same holds for the other bool operations that go through Forward
    // with false.
    return Forward(m_userMode.get(), false,
                   [&](CUserMode& mode) { return mode.SetItemPremodifier(orderId, itemId, lines, value); });
}

void CVX7100::SetHeldOrderCount(int count)
{
    if (m_userMode)
        m_userMode->SetHeldOrderCount(count);
    // Stands outside the test because NoteChange checks for the mode itself.
    NoteChange();
}

void CVX7100::UpdatePreparationTimes(const QString& orderId, CBackupDB* database)
{
    // An order that is not on this station is skipped, so the call can be made without checking
    // first where the order is.
    if (!m_userMode || !m_userMode->HasOrder(orderId, nullptr))
        return;
    // The order's times may move with items that went elsewhere.
    m_userMode->UpdatePreparationTimes(orderId, database);
}

void CVX7100::OnPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code)
{
    if (!m_userMode)
        return;
    // The event is handled before the change is noted, so a layout made due by the note reads the
    // new state.
    m_userMode->OnPrepStationEvent(sourceStation, order, item, code);
    NoteChange();
}

void CVX7100::OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                             int value)
{
    if (!m_userMode)
        return;
    m_userMode->OnMirrorAction(user, code, orderId, itemId, order, value);
    NoteChange();
}

void CVX7100::UpdateOrderMessages(const QString& orderId, const QStringList& lines)
{
    if (m_userMode)
        m_userMode->UpdateOrderMessages(orderId, lines);
}

void CVX7100::SetOrderMessages(const QString& orderId, const QStringList& lines)
{
    if (m_userMode)
        m_userMode->SetOrderMessages(orderId, lines);
}

bool CVX7100::SetOrderParked(const QString& orderId, bool parked)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.SetOrderParked(orderId, parked); });
}

void CVX7100::SetOrderIcon(const QString& orderId, int icon)
{
    if (m_userMode)
        m_userMode->SetOrderIcon(orderId, icon);
}

bool CVX7100::AddCondiment(CCondimentXml* condiment, int value)
{
    if (!m_userMode)
        return false;
    // The answer true tells that a mode was there to take the condiment, not what the mode did
    // with it.
    m_userMode->AddCondiment(condiment, value);
    return true;
}

// The last argument is not passed on, as the mode's DeleteOrder takes just the first two values.
bool CVX7100::DeleteOrder(const QString& orderId, int first, int second, int)
{
    if (!m_userMode)
        return false;
    m_userMode->DeleteOrder(orderId, first, second);
    // Posted after the deletion so that the receiver gets the new count. It goes out whether or
    // not the order was found.
    PostOrderCount();
    return true;
}

void CVX7100::VoidItem(const QString& orderId, const CItemXml& item)
{
    if (m_userMode)
        m_userMode->VoidItem(orderId, item);
}

bool CVX7100::DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int third)
{
    return Forward(m_userMode.get(), false,
                   [&](CUserMode& mode) { return mode.DeleteItem(orderId, itemId, first, second, third); });
}

bool CVX7100::DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId, int value)
{
    if (m_userMode)
        m_userMode->DeleteCondiment(orderId, itemId, condimentId, value);
    // True with or without a mode, so the answer does not tell whether a condiment was removed.
    return true;
}

bool CVX7100::SetServerName(const QString& orderId, const QString& text, int value)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.SetServerName(orderId, text, value); });
}

bool CVX7100::ReceiveOrder(std::unique_ptr<COrder>& order)
{
    // The order is handed on by reference, so without a mode it stays with the caller.
    // TransferOrder builds on this: after a refusal by the target it still holds the order and can
    // give it back to this station.
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.ReceiveOrder(order); });
}

int CVX7100::PassOrderText(const QString& orderId, const QString& text, int value)
{
    // Kind 1 is a two-user mode, so this test turns away one-user stations and also makes sure
    // that m_userMode is set for the call below.
    if (GetUserModeKind() != 1)
        return -1;
    const int result = m_userMode->PassOrderText(orderId, text, value);
    // Refreshed whatever the result was; the result is kept first so that the refresh cannot
    // change it.
    Refresh();
    return result;
}

int CVX7100::AddOrder(const QString& orderId, const QString& orderType, bool refresh)
{
    if (!m_userMode)
        return -1;
    const int result = m_userMode->AddOrder(orderId, orderType);
    // The monitor hears of the new count even when the screen waits.
    PostOrderCount();
    // With refresh off, a caller can add several orders or their items first and call Refresh once
    // at the end.
    if (refresh)
        Refresh();
    return result;
}

int CVX7100::AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow& header)
{
    if (!m_userMode)
        return -1;
    const int result = m_userMode->AddOrderWithHeader(orderId, orderType, header);
    // There is no refresh choice here: the count is posted, but showing the order is left to a
    // later Refresh.
    PostOrderCount();
    return result;
}

bool CVX7100::Refresh()
{
    return Forward(m_userMode.get(), false, [](CUserMode& mode) { return mode.Refresh(); });
}

bool CVX7100::SetUserInfo(const QString& orderId, const QString& text, int value)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.SetUserInfo(orderId, text, value); });
}

bool CVX7100::SetTerminal(const QString& orderId, const QString& text, int)
{
    // The last argument is dropped, since the mode's SetTerminal takes the order and the text
    // alone.
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.SetTerminal(orderId, text); });
}

void CVX7100::SetOrderStatus(const QString& orderId, int status)
{
    if (m_userMode)
        m_userMode->SetOrderStatus(orderId, status);
}

bool CVX7100::SetTable(const QString& orderId, const QString& text, int value)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.SetTable(orderId, text, value); });
}

bool CVX7100::SetDestination(const QString& orderId, const QString& text, int value)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.SetDestination(orderId, text, value); });
}

bool CVX7100::SetOrderType(const QString& orderId, const QString& text, int value)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.SetOrderType(orderId, text, value); });
}

bool CVX7100::SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value)
{
    return Forward(m_userMode.get(), false,
                   [&](CUserMode& mode) { return mode.SetItemQuantity(orderId, itemId, quantity, value); });
}

bool CVX7100::SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value)
{
    return Forward(m_userMode.get(), false,
                   [&](CUserMode& mode) { return mode.SetItemName(orderId, itemId, name, value); });
}

bool CVX7100::SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value)
{
    // The item is addressed by order id and item id together, as in the other item operations; the
    // condiment operations below add a third id.
    return Forward(m_userMode.get(), false,
                   [&](CUserMode& mode) { return mode.SetItemColor(orderId, itemId, attribute, value); });
}

bool CVX7100::HasItem(const QString& orderId, const QString& itemId)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.HasItem(orderId, itemId); });
}

bool CVX7100::SetCondimentName(const QString& orderId, const QString& itemId, const QString& condimentId,
                               const QString& name, int value)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) {
        return mode.SetCondimentName(orderId, itemId, condimentId, name, value);
    });
}

bool CVX7100::SetCondimentColor(const QString& orderId, const QString& itemId, const QString& condimentId,
                                int attribute, int value)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) {
        return mode.SetCondimentColor(orderId, itemId, condimentId, attribute, value);
    });
}

bool CVX7100::HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId)
{
    return Forward(m_userMode.get(), false,
                   [&](CUserMode& mode) { return mode.HasCondiment(orderId, itemId, condimentId); });
}

void CVX7100::ExpoMarkOrder(COrder* order, int sourceStation)
{
    if (m_userMode)
        m_userMode->ExpoMarkOrder(order, sourceStation);
    // Noted after the mark, because the marking comes from another station and the order list does
    // not count it. The unmark and restore calls below follow the same order.
    NoteChange();
}

void CVX7100::ExpoUnmarkOrder(COrder* order, int sourceStation)
{
    if (m_userMode)
        m_userMode->ExpoUnmarkOrder(order, sourceStation);
    NoteChange();
}

void CVX7100::ExpoRestoreOrder(COrder* order, int sourceStation)
{
    if (m_userMode)
        m_userMode->ExpoRestoreOrder(order, sourceStation);
    NoteChange();
}

void CVX7100::PromptOrderStatus(const QString& orderId)
{
    if (m_userMode)
        m_userMode->PromptOrderStatus(orderId);
    NoteChange();
}

int CVX7100::GetStationFunction()
{
    // Without a mode the answer is 0, not the -1 that the order count and printer status use.
    return Forward(m_userMode.get(), 0, [](CUserMode& mode) { return mode.GetStationFunction(); });
}

void CVX7100::LoadOrdersFromDatabase()
{
    if (!m_userMode)
        return;
    // One station's damaged rows must not keep the others from loading.
    GuardedCall(QStringLiteral("Station %1: orders not loaded").arg(GetStationNumber()),
                [this] { m_userMode->LoadOrdersFromDatabase(); });
}

int CVX7100::GetOrderCount()
{
    // The -1 keeps a station without a mode apart from one with an empty list, which has 0 orders.
    // PostOrderCount sends it on unchanged, so receivers must expect it.
    return Forward(m_userMode.get(), -1, [](CUserMode& mode) { return mode.GetOrderCount(); });
}

void CVX7100::ShowInfoMessage(int user, const QString& text)
{
    if (m_userMode)
        m_userMode->ShowInfoMessage(user, text);
    NoteChange();
}

void CVX7100::RemoveOrderIfEmpty(const QString& orderId)
{
    if (m_userMode)
        m_userMode->RemoveOrderIfEmpty(orderId);
}

bool CVX7100::ClearOrders()
{
    if (!m_userMode)
        return false;
    m_userMode->ClearOrders();
    // Follows the clearing in the same call. Without a mode neither step happens and the answer is
    // false.
    ResetPrinter();
    return true;
}

void CVX7100::BeginTransaction(const QString& orderId)
{
    CVX7KDS* manager = GetManager();
    // The second argument is true only when there is a manager and it passes untouched stations
    // by; a station without a manager gets false.
    if (m_userMode)
        m_userMode->BeginIntakeTransaction(orderId, manager && manager->PassesUntouchedStationsBy());
}

void CVX7100::PassNewOrderBy(const QString& orderId, const QString& orderType, int orderStatus)
{
    // Adds nothing to the posted count: unlike AddOrder, this method sends no message and asks for
    // no refresh.
    if (m_userMode)
        m_userMode->PassNewOrderBy(orderId, orderType, orderStatus);
}

void CVX7100::EndTransaction()
{
    if (m_userMode)
        m_userMode->EndTransaction();
}

void CVX7100::FinishTransaction()
{
    if (m_userMode)
        m_userMode->FinishIntakeTransaction();
}

int CVX7100::GetPrinterStatus()
{
    // The -1 stands for a missing mode. OnPrinterStatus does not use this method; it compares with
    // the mode's own value.
    return Forward(m_userMode.get(), -1, [](CUserMode& mode) { return mode.GetPrinterStatus(); });
}

void CVX7100::ResetPrinter()
{
    if (m_userMode)
        m_userMode->ResetPrinter();
}

bool CVX7100::AddItem(CItemXml* item, int value)
{
    if (!m_userMode)
        return false;
    // As with AddCondiment, true means that the item was passed to a mode, and no count is posted,
    // since an item does not change the number of orders.
    m_userMode->AddItem(item, value);
    return true;
}

int CVX7100::GetOrderItemCount(const QString& orderId)
{
    return Forward(m_userMode.get(), 0, [&](CUserMode& mode) { return mode.GetOrderItemCount(orderId); });
}

int CVX7100::GetOrderPendingQty(const QString& orderId)
{
    return Forward(m_userMode.get(), 0, [&](CUserMode& mode) { return mode.GetOrderPendingQty(orderId); });
}

void CVX7100::NoteChange()
{
    // Does nothing without a mode, which lets callers note a change without a test of their own.
    if (m_userMode)
        m_userMode->NoteChange();
}

bool CVX7100::HasOrder(const QString& orderId)
{
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.HasOrder(orderId, nullptr); });
}

int CVX7100::GetPendingQtyTotal()
{
    return Forward(m_userMode.get(), 0, [](CUserMode& mode) { return mode.GetPendingQtyTotal(); });
}

bool CVX7100::ExpoMarkItem(COrder* order, CItem* item)
{
    // The answer is kept so that the change can be noted after the marking. It is noted even when
    // nothing was marked.
    const bool marked =
        Forward(m_userMode.get(), false, [&](CUserMode& mode) { return mode.ExpoMarkItem(order, item); });
    NoteChange();
    return marked;
}

bool CVX7100::IsShowingPicture()
{
    return Forward(m_userMode.get(), false, [](CUserMode& mode) { return mode.IsShowingPicture(); });
}

void CVX7100::SetStatusBarPicture(const QByteArray& picture, int which)
{
    if (m_userMode)
        m_userMode->SetStatusBarPicture(picture, which);
    NoteChange();
}

void CVX7100::ToggleSummary(int user)
{
    if (m_userMode)
        m_userMode->ToggleSummary(m_userMode->IsTwoUser() ? user : 0);
    NoteChange();
}

void CVX7100::RedrawAll()
{
    // OnConnect calls this after setting the screen mode, so the new connection gets a full
    // picture and not just later changes.
    if (m_userMode)
        m_userMode->RedrawAll();
    NoteChange();
}

void CVX7100::SetFullRedraw(bool on)
{
    if (m_userMode)
        m_userMode->SetFullRedraw(on);
    NoteChange();
}

void CVX7100::ClearOrderList()
{
    if (m_userMode)
        m_userMode->ResetOrderTimes();
}

void CVX7100::SetFooterMessage(int user, const QString& text)
{
    if (m_userMode)
        m_userMode->SetFooterMessage(user, text);
    NoteChange();
}

QRect CVX7100::GetMainWindowRect()
{
    // Without a mode this is a null rectangle, 0 wide and 0 high, which callers can detect with
    // isNull. The other area methods answer the same way.
    return Forward(m_userMode.get(), QRect(), [](CUserMode& mode) { return mode.GetMainWindowRect(); });
}

int CVX7100::GetPageOrderIds(int user, QStringList& ids)
{
    // Cleared before the mode is asked, so that without a mode the list is empty and agrees with
    // the count of 0, whatever the caller left in it.
    ids.clear();
    return Forward(m_userMode.get(), 0, [&](CUserMode& mode) { return mode.GetPageOrderIds(user, ids); });
}

int CVX7100::CountOrdersAfterPage(int user)
{
    return Forward(m_userMode.get(), 0, [&](CUserMode& mode) { return mode.CountOrdersAfterPage(user); });
}

int CVX7100::CountOrdersBeforePage(int user)
{
    return Forward(m_userMode.get(), 0, [&](CUserMode& mode) { return mode.CountOrdersBeforePage(user); });
}

int CVX7100::LookupOrderLine(int user, int column, int row, QString* orderId, QString* element)
{
    // Without a mode the answer is -1 and the two output strings keep what they held, so callers
    // should look at the result before reading them.
    return Forward(m_userMode.get(), -1,
                   [&](CUserMode& mode) { return mode.LookupOrderLine(user, column, row, orderId, element); });
}

QRect CVX7100::GetUserRects(int user)
{
    // Asks for the mode's GetUserRect, which is a different question from GetUserArea below.
    return Forward(m_userMode.get(), QRect(), [&](CUserMode& mode) { return mode.GetUserRect(user); });
}

QRect CVX7100::GetUserArea(int user)
{
    return Forward(m_userMode.get(), QRect(), [&](CUserMode& mode) { return mode.GetUserArea(user); });
}

QRect CVX7100::GetTitleArea()
{
    return Forward(m_userMode.get(), QRect(), [](CUserMode& mode) { return mode.GetTitleArea(); });
}

std::array<QRect, 4> CVX7100::GetFooterFields(int user)
{
    // The empty answer is still an array of four, each a null rectangle, so callers can index it
    // without checking for a mode.
    return Forward(m_userMode.get(), std::array<QRect, 4>{},
                   [&](CUserMode& mode) { return mode.GetFooterFields(user); });
}

QRect CVX7100::GetUserLabelArea(int user)
{
    return Forward(m_userMode.get(), QRect(), [&](CUserMode& mode) { return mode.GetUserLabelArea(user); });
}

QRect CVX7100::GetOrderArea(int user)
{
    return Forward(m_userMode.get(), QRect(), [&](CUserMode& mode) { return mode.GetOrderArea(user); });
}

bool CVX7100::FindOrderPanelCell(int user, int column, int row, int& panelColumn, int& panelRow)
{
    // The lambda captures by reference, so the mode writes straight into the caller's panelColumn
    // and panelRow. They are left untouched without a mode; use them only after true.
    return Forward(m_userMode.get(), false, [&](CUserMode& mode) {
        return mode.FindOrderPanelCell(user, column, row, panelColumn, panelRow);
    });
}

COrder* CVX7100::FindOrder(const QString& orderId)
{
    // The order stays in the mode's list and the pointer is just a view of it. Do not hold it
    // across a RemoveOrder, which hands the order to another owner.
    return Forward<COrder*>(m_userMode.get(), nullptr, [&](CUserMode& mode) { return mode.FindOrder(orderId); });
}

std::unique_ptr<COrder> CVX7100::RemoveOrder(const QString& orderId)
{
    // Ownership passes to the caller, and dropping the result destroys the order. Null comes back
    // without a mode, and TransferOrder also tests for it after a successful FindOrder.
    return m_userMode ? m_userMode->RemoveOrder(orderId) : nullptr;
}
