#include "stationusers/KDSUser.h"

#include "common/TextHelpers.h"
#include "orderdb/BackupDB.h"
#include "orders/Order.h"
#include "orders/OrdersLock.h"
#include "screen/KdsSortWin.h"
#include "stations/VX7100.h"

namespace {

const QString kStationPrompt = QStringLiteral("Input VX#:");
// Status bar pictures: the buttons, or the digits while a station is typed.
constexpr int kButtonPicture = 0;
constexpr int kDigitPicture = 1;

} // namespace

void CKDSUser::NoteTypedInput()
{
    const QString text = m_keyEvent.GetInputText();
    std::lock_guard lock(m_inputLock);
    m_typedInput = text;
}

void CKDSUser::PutOrderIdPrompt(bool invalidateFooter)
{
    if (!m_view.IsOrderIdInputActive())
        return;
    // Written under the lock it was read under: a draw must not put back
    // digits that an Enter on the user-interface thread has cleared since.
    std::lock_guard lock(m_inputLock);
    m_view.SetFooterMessage(QStringLiteral("Input Order ID: %1").arg(m_typedInput));
    if (invalidateFooter)
        m_view.GetOrderWindow().GetFooter().Invalidate();
}

void CKDSUser::SetOrderIdInput(bool on)
{
    if (!m_view.IsOrderIdInputMode()) {
        if (m_keyEvent.IsNumericInput()) {
            m_keyEvent.SetNumericInput(false);
            m_keyEvent.ClearInputText();
            m_view.SetFooterMessage(QString());
        }
        return;
    }
    m_view.SetOrderIdInputActive(on);
    if (m_view.IsOrderIdInputActive()) {
        m_keyEvent.SetNumericInput(true);
        ShowOrderIdInput(false);
    } else {
        m_keyEvent.SetNumericInput(false);
        m_keyEvent.ClearInputText();
        m_view.SetFooterMessage(QString());
    }
}

void CKDSUser::ShowInput()
{
    if (m_view.IsOrderIdInputActive())
        ShowOrderIdInput(true);
    else
        m_view.SetFooterMessage(kStationPrompt + m_keyEvent.GetInputText());
}

void CKDSUser::StartTransferInput()
{
    SetOrderIdInput(false);
    m_view.SetFooterMessage(kStationPrompt);
    m_keyEvent.SetNumericInput(true);
    m_view.SetStatusBarPictureMode(kDigitPicture);
}

void CKDSUser::OnEnter(CVX7100* device)
{
    if (m_view.IsOrderIdInputActive()) {
        FocusTypedOrder();
    } else {
        m_view.SetFooterMessage(QString());
        const int target = TextToInt(m_keyEvent.GetInputText(), 0);
        m_keyEvent.ClearInputText();
        TransferFocusedOrder(device, target);
        SetOrderIdInput(true);
    }
    m_view.SetStatusBarPictureMode(kButtonPicture);
}

void CKDSUser::FocusTypedOrder()
{
    const QString orderId = m_keyEvent.GetInputText();
    m_keyEvent.ClearInputText();
    SetOrderIdInput(true);
    ShowOrderIdInput(true);
    // An unknown number only clears the input.
    if (m_view.GetMainOrders().HasOrder(orderId))
        FocusOrder(orderId);
}

void CKDSUser::TransferFocusedOrder(CVX7100* device, int targetStation)
{
    COrders& main = m_view.GetMainOrders();
    QString orderId = main.GetSelectedOrderID();
    if (orderId.isEmpty())
        orderId = m_view.GetCurrentOrderId();
    if (orderId.isEmpty() || !device)
        return;
    // A refused transfer (this station, unknown, not connected) keeps the
    // order; the focus and footer move all the same.
    device->TransferOrder(orderId, targetStation);
    device->PostOrderCount();
    FocusFirstOrder();
    RefreshOrders();
}

bool CKDSUser::ReceiveOrder(CBackupDB* db, int station, std::unique_ptr<COrder> order)
{
    if (!order)
        return false;
    const QString id = order->GetID();
    if (db)
        db->RestoreOrder(station, m_userIndex, order.get());
    COrders& main = m_view.GetMainOrders();
    main.AddOrMerge(std::move(order), true);
    ResortIfAuto();
    PlaceOrderRow(db, station, id, main);
    RefreshOrders();
    return true;
}

void CKDSUser::ChooseSort(CBackupDB* db, int station, int choice)
{
    int sortKey = 0;
    bool descending = false;
    if (!DecodeSortChoice(choice, &sortKey, &descending))
        return;
    // The choice is not kept: the next automatic re-sort goes by the settings.
    ToggleSort();
    SortOrders(sortKey, descending ? 1 : 0);
    if (IsKeptSorted())
        return;
    // A list kept as it comes keeps the chosen order, also after a restart:
    // its rows follow it, each in front of the row of the order shown after
    // it, from the last on.
    COrders& main = m_view.GetMainOrders();
    QStringList ids;
    {
        COrdersLock lock(main);
        for (int i = 0; i < main.GetCount(); ++i)
            ids << main.GetIDAt(i);
    }
    for (qsizetype i = ids.size() - 2; i >= 0; --i)
        PlaceOrderRow(db, station, ids[i], main);
}
