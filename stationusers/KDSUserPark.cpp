#include "stationusers/KDSUser.h"

#include "orderdb/BackupDB.h"
#include "orders/Order.h"
#include "stations/KeyCommand.h"
#include "stations/StationTypes.h"
#include "stations/VX7100.h"
#include "stations/VX7KDS.h"
#include "stationusers/OrderCopy.h"

namespace {

constexpr int kStatusKeyCount = CmdOrderStatusLast - CmdOrderStatus0 + 1;
constexpr int kParkedRows = 10;
// The status answer of an order that waits in the parked list.
constexpr int kParkedStatus = -1;

} // namespace

void CKDSUser::ReleaseHeldBackItems(const QString& orderId)
{
    const COrderPanelOptions options = m_view.GetOrderWindow().GetOptions();
    COrders& main = m_view.GetMainOrders();
    // Each step shows the next group of items, so the item count bounds it.
    const int steps = main.GetItemCount(orderId);
    for (int i = 0; i < steps && main.IsPreparationPending(orderId, options.consolidate, options.showAddOn); ++i)
        main.AdvancePreparation(orderId, options.consolidate);
}

bool CKDSUser::UnparkOrder(CVX7100* /*device*/, CBackupDB* db, int station, const QString& orderId, int /*unused*/)
{
    if (!m_view.MoveOrder(orderId, false))
        return false;
    // Its age starts again, so that it is not bumped the moment it returns.
    if (m_settings.autoBumpEnabled)
        m_view.GetMainOrders().WithOrder(orderId, [](COrder& order) { order.ResetReceivedTime(); });
    RefreshOrders();
    FocusOrder(orderId);
    UpdateBumpStatistics(true);
    KeepUnparked(db, station, orderId);
    return true;
}

void CKDSUser::KeepUnparked(CBackupDB* db, int station, const QString& orderId)
{
    if (db)
        db->SetOrderParked(station, m_userIndex, orderId, false);
    ResortIfAuto();
    PlaceOrderRow(db, station, orderId, m_view.GetMainOrders());
}

void CKDSUser::ParkFocusedOrder(CVX7100* device, CBackupDB* db, int station, bool confirm)
{
    const QString orderId = m_view.GetMainOrders().GetSelectedOrderID();
    if (orderId.isEmpty())
        return;
    if (confirm)
        ShowParkDialog(orderId); // a later Yes parks it
    else
        ParkOrder(device, db, station, orderId, true);
}

COrder* CKDSUser::SelectParkedEntry(CVX7100* device, CBackupDB* db, int station, int row)
{
    COrders& parked = m_view.GetParkedOrders();
    if (row < 0 || row >= kParkedRows || row >= parked.GetCount())
        return nullptr;
    const COrder* shown = m_view.GetParkedOrderAt(row, false);
    if (!shown)
        return nullptr;
    CKDSParkedOrderWindow& window = m_view.GetParkedWindow();
    const QString orderId = shown->GetID();
    // A first press only selects the row.
    if (orderId != window.GetInputText()) {
        window.SetInputText(orderId);
        return nullptr;
    }
    COrder* order = m_view.GetParkedOrderAt(row, true);
    if (!order)
        return nullptr;
    ToggleParkedWindow();
    KeepUnparked(db, station, orderId);
    RefreshOrders();
    // The restored order keeps the focus, wherever the sort put it.
    FocusOrder(orderId);
    UpdateBumpStatistics(true);
    // The notices get a copy: the listed order may move on once the lock
    // is released.
    std::unique_ptr<COrder> copy;
    m_view.GetMainOrders().WithOrder(orderId, [&](const COrder& listed) { copy = CopyOrder(listed); });
    NotifyExpediters(device, station, copy.get(), nullptr, PrepOrderUnparked);
    NotifyPeers(device, m_userIndex, MirrorUnparkOrder, orderId, QString(), copy.get(), 0);
    return order;
}

QStringList CKDSUser::StatusKeyTexts()
{
    CVX7Keyboard& keyboard = m_keyEvent.Keyboard();
    keyboard.SetKeyboardType(m_settings.keyboardType);
    QStringList texts;
    for (int i = 0; i < kStatusKeyCount; ++i) {
        int first = 0;
        int second = 0;
        if (const CKDSKey* key = m_keyEvent.GetKey(CmdOrderStatus0 + i))
            key->GetCodes(first, second);
        texts.append(keyboard.GetAssignmentText(CVX7Keyboard::FormatKeyAssignment(first, second)));
    }
    return texts;
}

void CKDSUser::PromptOrderStatus(CVX7100* device, int /*unused*/, const QString& orderId, int beepPitch)
{
    if (IsParked(orderId)) {
        if (device)
            device->WriteStatusFile(orderId, kParkedStatus);
        return;
    }
    m_scrollInfo.Clear();
    const QStringList keyTexts = StatusKeyTexts();
    QStringList names;
    if (device && device->GetManager())
        device->GetManager()->CopyStatusNames(names);
    while (names.size() < kStatusKeyCount)
        names.append(QString());
    for (int i = 0; i < kStatusKeyCount; ++i) {
        if (!keyTexts[i].isEmpty() && !names[i].isEmpty())
            m_scrollInfo.AddMessage(keyTexts[i] + QLatin1Char('-') + names[i]);
    }
    // No bound key or no name: nothing to ask.
    if (!m_scrollInfo.HasMessages())
        return;
    m_scrollInfo.SetPrefix(QStringLiteral("Enter %1 status:").arg(orderId));
    m_view.SetFooterMessage(m_scrollInfo.GetText());
    SetPendingStatusOrderId(orderId);
    if (m_settings.beepOnPrompt)
        RequestBeep(QStringLiteral("RUSH"), beepPitch);
    SetOrderIdInput(false);
}

int CKDSUser::SetStatusFromKey(CVX7100* device, int statusIndex)
{
    const QString orderId = GetPendingStatusOrderId();
    if (orderId.isEmpty())
        return 0;
    m_scrollInfo.Clear();
    m_view.SetFooterMessage(QString());
    RefreshOrders();
    // The POS answers with its own transactions; the lists stay as they are.
    if (device)
        device->WriteStatusFile(orderId, statusIndex);
    SetPendingStatusOrderId(QString());
    ShowStatusPrompt();
    SetOrderIdInput(true);
    return 1;
}

void CKDSUser::ShowInfoMessage(const QString& text, int beepPitch)
{
    m_blinkInfo.Clear();
    m_keyEvent.SetBlinkPending(true); // the next key clears it
    m_view.SetBlinkText(text);
    m_blinkInfo.SetText(text);
    UpdateBumpStatistics(true);
    if (m_settings.beepOnPrompt)
        RequestBeep(QStringLiteral("RUSH"), beepPitch);
}

void CKDSUser::ClearMessage()
{
    // Blanks overwrite the footer's information box and end the blink.
    m_view.SetBlinkText(QString(80, QLatin1Char(' ')));
    m_blinkInfo.Clear();
    UpdateBumpStatistics(false);
    if (!m_view.GetPreparationSetting().IsEnabled() || m_view.GetScreenMode() != ScreenDialog)
        return;
    // Dismissing the "more items" warning shows the order's held-back items.
    CKDSDialog& dialog = m_view.GetDialog();
    ReleaseHeldBackItems(dialog.GetOrderId());
    m_view.CloseDialog();
    dialog.SetOrderId(QString());
}
