/*
 * Runs a station with a single user: it takes order calls, keys, touches and notices from other
 * stations and hands them to m_user together with the station's device, database and number.
 * Between BeginTransaction and EndTransaction, changes to orders and items are gathered in
 * m_changes, from which the tickets are printed at the end. Layout places the title and the view
 * on the screen grid, and Draw sends the user's screen, the title, a pending banner and the
 * printer's output over one link.
 */
#include "stationusers/SingleUserMode.h"

#include "common/VXSetting.h"
#include "orders/ItemXml.h"
#include "orders/Order.h"
#include "stations/KeyCommand.h"
#include "stations/KeyboardStatus.h"
#include "stations/StationTypes.h"
#include "stations/VX7Socket.h"
#include "stationusers/StationOptions.h"
#include "stationusers/UserActions.h"
#include "stationusers/UserViewQueries.h"

CSingleUserMode::CSingleUserMode()
{
    m_user.Attach(0, true, false, this);
    m_user.SetUserIndex(0);
    m_user.SetDatabase(GetDatabase());
}

CSingleUserMode::~CSingleUserMode() = default;

// Only a result of 1 counts as a change; any other value records nothing and returns false. The
// setter has already run when this is called, so the order is recorded from the list in its new
// state.
bool CSingleUserMode::RecordOrderIf(int result, const QString& orderId)
{
    if (result != 1)
        return false;
    m_changes.RecordOrder(orderId, m_user.GetView().GetMainOrders());
    return true;
}

// Hands changed back as it came, so a setter can record and return in one statement. As with
// RecordOrderIf, the list already holds the new value.
bool CSingleUserMode::RecordItemIf(bool changed, const QString& orderId, const QString& itemId)
{
    if (changed)
        m_changes.RecordItem(orderId, itemId, m_user.GetView().GetMainOrders());
    return changed;
}

void CSingleUserMode::OnPictureClosed()
{
    m_user.ClosePicture();
}

bool CSingleUserMode::SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines,
                                         int value)
{
    return RecordItemIf(
        m_user.SetItemPremodifier(GetDatabase(), GetStationNumber(), orderId, itemId, lines, value != 0), orderId,
        itemId);
}

// A nonzero value redraws the page at once. With 0 the list and the rows change but the page waits
// for a later refresh, such as the one in EndTransaction.
bool CSingleUserMode::SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value)
{
    return RecordItemIf(
        m_user.SetItemQuantity(GetDatabase(), GetStationNumber(), orderId, itemId, quantity, value != 0), orderId,
        itemId);
}

bool CSingleUserMode::SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value)
{
    return RecordItemIf(m_user.SetItemName(GetDatabase(), GetStationNumber(), orderId, itemId, name, value != 0),
                        orderId, itemId);
}

bool CSingleUserMode::SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value)
{
    return RecordItemIf(
        m_user.SetItemColor(GetDatabase(), GetStationNumber(), orderId, itemId, attribute, value != 0), orderId,
        itemId);
}

void CSingleUserMode::SetHeldOrderCount(int count)
{
    m_user.SetHeldOrderCount(count);
}

void CSingleUserMode::UpdatePreparationTimes(const QString& orderId, CBackupDB* database)
{
    m_user.UpdatePreparationTimes(orderId, database);
}

// Expediter events get the first try; the switch sees only those that ApplyExpoEvent did not take.
// An event without an order is dropped.
void CSingleUserMode::OnPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code)
{
    if (!order || UserActions::ApplyExpoEvent(*this, sourceStation, order, item, code))
        return;
    switch (code) {
    // The last argument is false so that ParkOrder does not send the mirror notice to the peers
    // for an action that itself came in as a notice. The expediters are still told.
    case PrepOrderParked: m_user.ParkOrder(GetDevice(), GetDatabase(), GetStationNumber(), order->GetID(), false); break;
    case PrepOrderUnparked:
        m_user.UnparkOrder(GetDevice(), GetDatabase(), GetStationNumber(), order->GetID(), false);
        break;
    case PrepParkedOrderBumped: m_user.ExpoMarkParkedOrder(GetDatabase(), GetStationNumber(), order); break;
    default: break;
    }
}

void CSingleUserMode::OnMirrorAction(int, int code, const QString& orderId, const QString& itemId, COrder*, int)
{
    UserActions::RepeatMirrorAction(*this, m_user, m_printer, code, orderId, itemId, true);
}

void CSingleUserMode::SetOrderIcon(const QString& orderId, int icon)
{
    m_user.SetOrderIcon(GetDatabase(), GetStationNumber(), orderId, icon);
}

// Returns true in every case, since ParkOrder has no result to pass on. An order the main list
// does not hold therefore looks no different to the caller.
bool CSingleUserMode::SetOrderParked(const QString& orderId, bool parked)
{
    if (parked)
        m_user.ParkOrder(GetDevice(), GetDatabase(), GetStationNumber(), orderId, true);
    else
        m_user.UnparkOrder(GetDevice(), GetDatabase(), GetStationNumber(), orderId, false);
    return true;
}

int CSingleUserMode::GetOrderPendingQty(const QString& orderId)
{
    return m_user.GetOrderPendingQty(orderId);
}

int CSingleUserMode::GetOrderItemCount(const QString& orderId)
{
    return m_user.GetOrderItemCount(orderId);
}

bool CSingleUserMode::SetOrderType(const QString& orderId, const QString& orderType, int value)
{
    return RecordOrderIf(m_user.SetOrderType(GetDatabase(), GetStationNumber(), orderId, orderType, value != 0),
                         orderId);
}

bool CSingleUserMode::ExpoMarkItem(COrder* order, CItem* item)
{
    return m_user.ExpoMarkItem(GetDatabase(), GetStationNumber(), order, item);
}

void CSingleUserMode::ExpoUnmarkOrder(COrder* order, int)
{
    m_user.ExpoUnmarkOrder(GetDatabase(), GetStationNumber(), order);
}

void CSingleUserMode::ExpoRestoreOrder(COrder* order, int)
{
    m_user.ExpoRestoreOrder(GetDatabase(), GetStationNumber(), order);
}

void CSingleUserMode::ExpoMarkOrder(COrder* order, int)
{
    m_user.ExpoMarkOrder(GetDatabase(), GetStationNumber(), order);
}

void CSingleUserMode::UpdateOrderMessages(const QString& orderId, const QStringList& lines)
{
    RecordOrderIf(m_user.UpdateOrderMessages(GetDatabase(), GetStationNumber(), orderId, lines), orderId);
}

// Unlike UpdateOrderMessages, this leaves no entry in m_changes, so on its own it leads to no
// ticket.
void CSingleUserMode::SetOrderMessages(const QString& orderId, const QStringList& lines)
{
    m_user.SetOrderMessages(GetDatabase(), GetStationNumber(), orderId, lines);
}

// Call this before the order is added or changed. IsInMainList then tells a change to a listed
// order from a new one, which PrintChangedOrders needs when the printer skips modified orders. The
// record is emptied first, so nothing from an earlier transaction gets printed with this one.
void CSingleUserMode::BeginTransaction(const QString& orderId)
{
    m_changes.Clear();
    m_user.BeginTransaction();
    m_changes.SetPending(m_user.IsInMainList(orderId));
}

void CSingleUserMode::PassNewOrderBy(const QString& orderId, const QString& orderType, int orderStatus)
{
    m_user.PassNewOrderBy(orderId, orderType, orderStatus, m_options.beepPitch);
}

void CSingleUserMode::SetPrinterStatus(int port, int status)
{
    SetReportedPrinterStatus(m_printer, port, status);
}

int CSingleUserMode::GetPrinterPort()
{
    return ReportedPrinterPort(m_printer);
}

void CSingleUserMode::OnControllerReset(int)
{
    m_user.OnControllerReset();
}

void CSingleUserMode::ReleaseKeys(CKeyboardStatus* keys)
{
    m_user.GetKeyEvent().ResetAll();
    // keys may be null: a status digit that RunCommand passes on as a key press comes without a
    // keyboard.
    if (keys)
        keys->Reset();
}

// Returns true when the key led to a command. A status digit command comes back here through
// RunCommand, so a call can run nested inside ExecuteCommand.
bool CSingleUserMode::OnKey(int code, int make, CKeyboardStatus* keys)
{
    CKDSKeyEvent& keyMap = m_user.GetKeyEvent();
    // Once some text has been typed, numeric input is switched on before Dispatch looks at the
    // key, so that the next digit joins the text.
    if (!keyMap.GetInputText().isEmpty())
        keyMap.SetNumericInput(true);
    const int command = keyMap.Dispatch(code, m_user.GetView().GetScreenMode(), make, keys);
    // No command: the key states are left as they are and the caller learns that the key was not
    // used.
    if (command < 0)
        return false;
    ExecuteCommand(command);
    ReleaseKeys(keys);
    return true;
}

void CSingleUserMode::OnTouch(int column, int row)
{
    QString orderId;
    QString itemId;
    const int command = m_user.GetView().OnTouch(column, row, &orderId, &itemId);
    // Here 0 means no command as well, whereas OnKey turns away only negative values.
    if (command <= 0)
        return;
    // These two commands are handled here because they need the touched order or item, and
    // ExecuteCommand carries only the command number.
    if (command == CmdTouch503) {
        m_user.FocusOrder(orderId);
    } else if (command == CmdTouch504) {
        m_user.GetView().GetMainOrders().SetSelectedItemID(itemId);
        // Selecting an item does not redraw by itself; FocusOrder, in the branch above, refreshes
        // the page when it has to.
        m_user.RefreshOrders();
    } else {
        ExecuteCommand(command);
    }
    m_user.GetKeyEvent().ResetAll();
}

void CSingleUserMode::ToggleSummary(int)
{
    m_user.ToggleSummary();
}

void CSingleUserMode::SetStatusBarPicture(const QByteArray& picture, int which)
{
    m_user.GetView().SetStatusBarPicture(picture, which);
}

void CSingleUserMode::SetFullRedraw(bool on)
{
    // Decides whether DrawBlinkLine uses the blinking or the plain text. The setting lasts until
    // the next LoadUserSettings, which turns it on again.
    m_user.GetSettings().blinkEnabled = on;
}

void CSingleUserMode::LoadOrdersFromDatabase()
{
    m_user.LoadOrdersFromDatabase(GetDatabase(), GetStationNumber());
}

void CSingleUserMode::ResetPrinter()
{
    m_printer.ResetPrinter();
}

void CSingleUserMode::SetPrinterFastMode(bool on)
{
    m_printer.SetLargeBudget(on);
}

std::unique_ptr<COrder> CSingleUserMode::RemoveOrder(const QString& orderId)
{
    return m_user.RemoveOrder(GetDatabase(), GetStationNumber(), orderId);
}

bool CSingleUserMode::ClearOrders()
{
    return m_user.ClearOrders();
}

void CSingleUserMode::RedrawAll()
{
    // The title is held by this class and not by the user's view, so the user's RedrawAll does not
    // reach it.
    m_title.Invalidate();
    m_user.RedrawAll();
    m_user.UpdateBumpStatistics(true);
}

void CSingleUserMode::SetOrderStatus(const QString& orderId, int status)
{
    m_user.SetOrderStatus(GetDatabase(), GetStationNumber(), orderId, status);
}

bool CSingleUserMode::GetItemDetails(const QString& orderId, const QString& itemId, CItemXml& details)
{
    details.Quantity = m_user.GetItemDetails(orderId, itemId);
    // The quantity doubles as the found flag: 0 means there are no details to use.
    return details.Quantity != 0;
}

// FindOrderList can return a list that does not hold the order, so the list itself is asked as
// well. holder, when given, is written in both cases: the list on success, null otherwise, never a
// leftover value.
bool CSingleUserMode::HasOrder(const QString& orderId, COrders** holder)
{
    COrders* list = m_user.FindOrderList(orderId);
    const bool found = list && list->HasOrder(orderId);
    if (holder)
        *holder = found ? list : nullptr;
    return found;
}

bool CSingleUserMode::DeleteOrder(const QString& orderId, int first, int second)
{
    // m_changes goes down with the call instead of through RecordOrderIf: recording reads the
    // order from the main list, and after a deletion it is no longer there. Only a result of 1 is
    // reported as deleted.
    return m_user.DeleteOrder(GetDatabase(), GetStationNumber(), &m_changes, orderId, first != 0, second != 0) == 1;
}

bool CSingleUserMode::SetUserInfo(const QString& orderId, const QString& text, int value)
{
    return RecordOrderIf(m_user.SetUserInfo(GetDatabase(), GetStationNumber(), orderId, text, value != 0), orderId);
}

bool CSingleUserMode::SetTable(const QString& orderId, const QString& text, int value)
{
    return RecordOrderIf(m_user.SetTable(GetDatabase(), GetStationNumber(), orderId, text, value != 0), orderId);
}

bool CSingleUserMode::SetServerName(const QString& orderId, const QString& text, int value)
{
    return RecordOrderIf(m_user.SetServerName(GetDatabase(), GetStationNumber(), orderId, text, value != 0),
                         orderId);
}

bool CSingleUserMode::SetTerminal(const QString& orderId, const QString& text)
{
    return RecordOrderIf(m_user.SetTerminal(GetDatabase(), GetStationNumber(), orderId, text), orderId);
}

bool CSingleUserMode::SetDestination(const QString& orderId, const QString& text, int value)
{
    return RecordOrderIf(m_user.SetDestination(GetDatabase(), GetStationNumber(), orderId, text, value != 0),
                         orderId);
}

int CSingleUserMode::AddOrder(const QString& orderId, const QString& orderType)
{
    return AddUserOrder(orderId, orderType, nullptr);
}

int CSingleUserMode::AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow& header)
{
    return AddUserOrder(orderId, orderType, &header);
}

// Shared by both ways of adding an order; a null header means that none was sent. The result is
// narrowed to two values: 1 stays 1, while anything else, 0 included, becomes -1.
int CSingleUserMode::AddUserOrder(const QString& orderId, const QString& orderType, const OrderHeaderRow* header)
{
    const int result = m_user.AddOrder(GetDatabase(), GetStationNumber(), &m_changes, m_options.beepPitch, orderId,
                                       orderType, header);
    return result == 1 ? 1 : -1;
}

// A null order returns false before the user is asked. Otherwise ownership is offered to the user,
// so the caller must not use the order after the call.
bool CSingleUserMode::ReceiveOrder(std::unique_ptr<COrder>& order)
{
    return order && m_user.ReceiveOrder(GetDatabase(), GetStationNumber(), std::move(order));
}

int CSingleUserMode::PassOrderText(const QString&, const QString&, int)
{
    return 0;
}

bool CSingleUserMode::HasItem(const QString& orderId, const QString& itemId)
{
    return m_user.HasItem(orderId, itemId);
}

void CSingleUserMode::VoidItem(const QString& orderId, const CItemXml& item)
{
    // An ID other than "-1" names a line, which is voided whole if the order has it and ignored if
    // not. With "-1" there is no line to check for, so the item goes straight to the user's
    // VoidItem.
    if (item.ID != QLatin1String("-1")) {
        if (m_user.HasItem(orderId, item.ID))
            m_user.VoidWholeItem(GetDatabase(), GetStationNumber(), &m_changes, &item, true);
        return;
    }
    m_user.VoidItem(GetDatabase(), GetStationNumber(), &m_changes, &item, true);
}

// As in DeleteOrder, the record is handed down because the item can no longer be read from the
// list afterwards. The last parameter is not used.
bool CSingleUserMode::DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int)
{
    return m_user.DeleteItem(GetDatabase(), GetStationNumber(), &m_changes, orderId, itemId, QString(), first,
                             second != 0);
}

int CSingleUserMode::AddItem(CItemXml* item, int value)
{
    if (!item)
        return -1;
    // Here any result from 0 up is a success, unlike AddUserOrder, where only 1 is: a 0 from the
    // user is returned as 1. AddCondiment follows the same rule.
    return m_user.AddItem(GetDatabase(), GetStationNumber(), &m_changes, item, value != 0) >= 0 ? 1 : -1;
}

bool CSingleUserMode::IsShowingPicture()
{
    return m_user.IsBuildCardMode();
}

int CSingleUserMode::GetFormatDisplayType(int format)
{
    return m_options.formatSizes.SizeOf(format);
}

int CSingleUserMode::GetPrinterStatus()
{
    return m_printer.GetStatus();
}

int CSingleUserMode::GetPendingQtyTotal()
{
    return m_user.GetPendingQtyTotal();
}

QRect CSingleUserMode::GetMainWindowRect()
{
    return UserViewQueries::ViewRect(m_user);
}

// Counts the main list only; parked orders are not included.
int CSingleUserMode::GetOrderCount()
{
    return m_user.GetView().GetMainOrders().GetCount();
}

// The order stays the list's own, so the pointer is good only while the order remains there.
// Parked orders are not searched and give null.
COrder* CSingleUserMode::FindOrder(const QString& orderId)
{
    return m_user.GetView().GetMainOrders().FindOrder(orderId);
}

void CSingleUserMode::EndTransaction()
{
    PrintChanges();
    m_user.EndTransaction();
}

// Tickets are made here only when the printer's print time is 0. The record is emptied either way,
// so changes that were not printed now do not turn up in a later call. The null second user makes
// PrintWholeOrder print straight from the one list.
void CSingleUserMode::PrintChanges()
{
    if (m_printer.GetPrintTime() == 0)
        CKDSUser::PrintChangedOrders(GetDatabase(), &m_printer, &m_changes, &m_user, nullptr);
    m_changes.Clear();
}

void CSingleUserMode::ResetOrderTimes()
{
    m_user.GetView().ResetOrderTimes();
}

bool CSingleUserMode::SetCondimentName(const QString& orderId, const QString& itemId, const QString& condimentId,
                                       const QString& name, int value)
{
    return m_user.SetCondimentName(GetDatabase(), GetStationNumber(), orderId, itemId, condimentId, name,
                                   value != 0);
}

bool CSingleUserMode::SetCondimentColor(const QString& orderId, const QString& itemId, const QString& condimentId,
                                        int attribute, int value)
{
    return m_user.SetCondimentColor(GetDatabase(), GetStationNumber(), orderId, itemId, condimentId, attribute,
                                    value != 0);
}

bool CSingleUserMode::HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId)
{
    return m_user.HasCondiment(orderId, itemId, condimentId);
}

bool CSingleUserMode::DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId,
                                      int value)
{
    return m_user.DeleteCondiment(GetDatabase(), GetStationNumber(), &m_changes, orderId, itemId, condimentId,
                                  value != 0);
}

int CSingleUserMode::AddCondiment(CCondimentXml* condiment, int value)
{
    if (!condiment)
        return -1;
    return m_user.AddCondiment(GetDatabase(), GetStationNumber(), &m_changes, condiment, value != 0) >= 0 ? 1 : -1;
}

void CSingleUserMode::RemoveOrderIfEmpty(const QString& orderId)
{
    m_user.RemoveOrderIfEmpty(GetDatabase(), GetStationNumber(), orderId);
}

void CSingleUserMode::PromptOrderStatus(const QString& orderId)
{
    m_user.PromptOrderStatus(GetDevice(), 0, orderId, m_options.beepPitch);
}

// The user is given the database and the station number again along with the base class, so that
// both work on the same rows.
void CSingleUserMode::SetDatabase(CBackupDB* database)
{
    CUserMode::SetDatabase(database);
    m_user.SetDatabase(database);
    m_user.SetStationNumber(GetStationNumber());
}

bool CSingleUserMode::Draw(CVX7Socket* link)
{
    CUserMode::Draw(link);
    m_user.Draw(link, GetDevice(), GetDatabase(), GetStationNumber(), false);
    m_title.Draw(link);
    // Comes after the user's own drawing: the banner is put on the status bar's row, and drawing
    // the user later could cover it.
    m_user.DrawPendingBanner(link);
    // The printer shares the link with the screen, so its data follows once the screen's has been
    // sent.
    m_printer.Flush(link);
    return true;
}

void CSingleUserMode::LoadSettings(CVXSetting& setting, int)
{
    LoadSettings(setting);
}

// Loads the key tables before the user's settings, since LoadUserSettings builds the key map and
// reads key names from it. The user is always number 0 here.
void CSingleUserMode::LoadSettings(CVXSetting& setting)
{
    LoadKeyTables();
    m_title.LoadSettings(setting);
    m_user.LoadUserSettings(setting, 0);
    SetStationFunction(setting.GetStationFunction());
    m_printer.LoadSettings(&setting);
    SetCodePage(setting.GetStationOptionInt(StationOptions::CodePage, 0));
    m_options.Load(setting);
}

void CSingleUserMode::LayoutScreen(int displayType, CVXSetting* setting)
{
    Layout(displayType, setting);
}

// Returns true only when the rectangles were set again. A null setting, as passed by
// ChangePanelFormat, keeps the code page.
bool CSingleUserMode::Layout(int displayType, CVXSetting* setting)
{
    SetDisplayType(displayType);
    if (setting)
        SetCodePage(setting->GetStationOptionInt(StationOptions::CodePage, 0));
    // Tested after the display type and code page are set, so a change made by them counts. With
    // nothing changed the rectangles stay as they are.
    if (!IsScreenModeDirty())
        return false;
    int columns = 0;
    int rows = 0;
    if (!GetScreenGrid(displayType, columns, rows))
        return false;
    // A grid of 80 columns and 25 rows gives {0, 1, 79, 23}: the view starts at row 1, below the
    // title's start at row 0.
    const KDSRect area{0, 1, columns - 1, rows - 2};
    m_user.GetView().SetRect(area, area);
    m_title.SetRect(0, 0, columns - 1, 1);
    return true;
}

bool CSingleUserMode::Refresh()
{
    m_user.RefreshOrders();
    return true;
}

void CSingleUserMode::ShowInfoMessage(int, const QString& text)
{
    ShowInfoMessage(text);
}

void CSingleUserMode::ShowInfoMessage(const QString& text)
{
    m_user.ShowInfoMessage(text, m_options.beepPitch);
}

void CSingleUserMode::SetFooterMessage(int, const QString& text)
{
    SetFooterMessage(text);
}

void CSingleUserMode::SetFooterMessage(const QString& text)
{
    m_user.GetView().SetFooterMessage(text);
}

// The unnamed number here and in the queries below is not read, as there is only one user to
// answer for.
int CSingleUserMode::GetPageOrderIds(int, QStringList& ids)
{
    return UserViewQueries::PageOrderIds(m_user, ids);
}

int CSingleUserMode::CountOrdersAfterPage(int)
{
    return UserViewQueries::OrdersAfterPage(m_user);
}

int CSingleUserMode::CountOrdersBeforePage(int)
{
    return UserViewQueries::OrdersBeforePage(m_user);
}

int CSingleUserMode::LookupOrderLine(int, int column, int row, QString* orderId, QString* element)
{
    return UserViewQueries::OrderLineAt(m_user, column, row, orderId, element);
}

QRect CSingleUserMode::GetViewRect(int)
{
    return UserViewQueries::ViewRect(m_user);
}

QRect CSingleUserMode::GetUserArea(int)
{
    return GetScreenArea();
}

// The rectangle is the one Layout last gave the title, so it changes with the display type.
QRect CSingleUserMode::GetTitleArea()
{
    return UserViewQueries::ToQRect(m_title.GetRect());
}

std::array<QRect, 4> CSingleUserMode::GetFooterFields(int)
{
    return UserViewQueries::FooterFields(m_user);
}

QRect CSingleUserMode::GetOrderArea(int)
{
    return UserViewQueries::OrderArea(m_user);
}

bool CSingleUserMode::FindOrderPanelCell(int, int column, int row, int& panelColumn, int& panelRow)
{
    return UserViewQueries::FindOrderPanelCell(m_user, column, row, panelColumn, panelRow);
}
