/*
 * Switches a station's screen between the order view and its pop-ups, with m_screenMode as the
 * shared record of what is up. The Show functions compare the wanted state with that mode, so
 * asking twice does not reopen a pop-up, and a request to close has no effect on a different one.
 * Summary, help, parked, sort and dialogs go back through LeavePopup, while pictures and build
 * cards go back through ReturnToOrderView, which also queues bytes for the controller. The dialogs
 * share one m_dialog, which OpenDialog fills afresh each time.
 */
#include "stationusers/VirtualKDS.h"

#include "screen/PopupWindowParts.h"
#include "stations/StationTypes.h"
#include "stations/VX7100.h"

void CVirtualKDS::SetScreenModeIfChanged(int mode)
{
    if (m_screenMode != mode)
        m_screenMode = mode;
}

// Every way back from a pop-up to the order view.
void CVirtualKDS::LeavePopup(int mode)
{
    // The mode changes first, so whatever the calls below run that reads m_screenMode already
    // finds the order view. The parameter still tells which pop-up is being left.
    m_screenMode = ScreenOrders;
    // Help leaves through the same call as the summary: an empty id list and false, where
    // ShowSummary passes real ids and true. Dialogs and the status prompt match no branch here and
    // need just the redraw below.
    if (mode == ScreenSummary || mode == ScreenHelp)
        m_summary.LoadItems(GetStationNumber(), m_userIndex, QStringList(), false);
    else if (mode == ScreenParked)
        m_parkedWindow.Show(GetStationNumber(), m_userIndex, nullptr, false);
    else if (mode == ScreenSort)
        m_sort.SetVisible(false);
    m_main.SetChanged(true);
    RefreshOrders();
    m_window.Invalidate();
    if (m_sideSummaryShown)
        m_sideSummary.Refresh();
}

void CVirtualKDS::ShowSummary(bool on)
{
    if (on && m_screenMode != ScreenSummary) {
        m_screenMode = ScreenSummary;
        QStringList ids;
        GetOrderIds(ids, m_summary.GetSummaryMethod() == 0);
        m_summary.LoadItems(GetStationNumber(), m_userIndex, ids, true);
    } else if (!on && m_screenMode == ScreenSummary) {
        LeavePopup(ScreenSummary);
    }
}

void CVirtualKDS::ShowHelp(CKDSKeyEvent* keyMap, bool on)
{
    // The key map is replaced even when the help neither opens nor closes, so a help screen
    // already up gets the new one too.
    m_help.SetKeyMap(keyMap);
    // Kept before m_screenMode is overwritten, because the help is told which screen it was opened
    // from. Closing it goes to the order view whatever that screen was.
    const int from = m_screenMode;
    if (on && from != ScreenHelp) {
        m_screenMode = ScreenHelp;
        m_help.Show(from, true);
    } else if (!on && from == ScreenHelp) {
        LeavePopup(ScreenHelp);
    }
}

void CVirtualKDS::ShowParked(bool on)
{
    if (on && m_screenMode != ScreenParked) {
        m_screenMode = ScreenParked;
        m_parkedWindow.Show(GetStationNumber(), m_userIndex, &m_parked, true);
    } else if (!on && m_screenMode == ScreenParked) {
        LeavePopup(ScreenParked);
    }
}

void CVirtualKDS::ShowSort(bool on)
{
    if (on && m_screenMode != ScreenSort) {
        m_screenMode = ScreenSort;
        m_sort.SetVisible(true);
    } else if (!on && m_screenMode == ScreenSort) {
        LeavePopup(ScreenSort);
    }
}

// Returns -1 when no order or item is selected, 0 when the item is unknown or has no cards, and 1
// once the cards are up. The mode changes only after files were found, so a failed call leaves the
// current screen in place. It does not look at the mode itself; OnPictureKey calls it from the
// order view.
int CVirtualKDS::ShowBuildCards(CVX7100* device)
{
    const QString orderId = m_main.GetSelectedOrderID();
    CElementID selected;
    selected.SetText(m_main.GetSelectedItemID());
    if (orderId.isEmpty() || selected.GetText().isEmpty())
        return -1;
    QString name;
    QString category;
    if (!m_main.GetItemInfo(orderId, selected.GetItemID(), nullptr, &name, nullptr, &category))
        return 0;
    m_buildCards.SetItemName(name);
    QStringList files;
    if (!device || device->GetItemCards(name, category, files) <= 0)
        return 0;
    // The earlier item's files are dropped only now that there are new ones, otherwise they would
    // be shown together.
    m_buildCards.ClearFiles();
    for (const QString& file : files)
        m_buildCards.AddFile(file);
    m_screenMode = ScreenBuildCards;
    m_buildCards.Open(1);
    return 1;
}

// Returns 2 when the key closed the build cards and 3 when another pop-up blocks it. Otherwise the
// result is that of ShowBuildCards, so -1 can mean either that pictures are up or that nothing is
// selected.
int CVirtualKDS::OnPictureKey(CVX7100* device)
{
    const int mode = m_screenMode;
    if (mode == ScreenPictures)
        return -1;
    if (mode == ScreenBuildCards) {
        ReturnToOrderView();
        return 2;
    }
    if (mode != ScreenOrders)
        return 3;
    return ShowBuildCards(device);
}

void CVirtualKDS::TogglePictureView()
{
    if (m_deviceType != DeviceKitchenTNode)
        return;
    if (m_screenMode == ScreenPictures) {
        ReturnToOrderView();
    } else if (m_screenMode == ScreenOrders) {
        m_screenMode = ScreenPictures;
        m_buildCards.Open(0);
    }
}

// Differs from LeavePopup in queueing the hide frame for the controller and in redrawing
// everything. The main window is marked as changed before RedrawAll, which then finds it so.
void CVirtualKDS::ReturnToOrderView()
{
    QueueBytes(BuildHidePictureFrame());
    m_screenMode = ScreenOrders;
    m_main.SetChanged(true);
    m_buildCards.Close();
    RedrawAll();
}

void CVirtualKDS::CloseDialog()
{
    const int mode = m_screenMode;
    // In any other mode this does nothing, so a close that comes late cannot shut a summary or a
    // help screen opened since.
    if (mode == ScreenDialog || mode == ScreenStatusPrompt)
        LeavePopup(mode);
}

void CVirtualKDS::CentreDialog()
{
    // Half of the spare space goes on each side, rounded down: with left 0, right 80 and a dialog
    // 41 wide, 39 / 2 puts it at column 19.
    const int column = m_rect.left + (m_rect.right - m_rect.left - m_dialog.GetWidth()) / 2;
    const int row = m_rect.top + (m_rect.bottom - m_rect.top - m_dialog.GetHeight()) / 2;
    m_dialog.SetPosition(column, row);
}

void CVirtualKDS::OpenDialog(const QString& title, const QStringList& lines, int type, const QString& orderId,
                             const QString& yesKey, const QString& noKey, int mode)
{
    m_dialog.ClearLines();
    m_dialog.SetTitle(title);
    if (type == DialogStatusChoice) {
        m_dialog.SetLines(lines);
        m_dialog.SetTypeStatusChoice();
    } else {
        for (const QString& line : lines)
            m_dialog.AddLine(line);
        // A type without a case of its own is shown as a plain message.
        switch (type) {
        case DialogUnpaidBump: m_dialog.SetTypeUnpaidBump(); break;
        case DialogOutstandingBump: m_dialog.SetTypeOutstandingBump(); break;
        case DialogPark: m_dialog.SetTypePark(); break;
        default: m_dialog.SetTypeMessage(); break;
        }
    }
    m_dialog.SetOrderId(orderId);
    m_dialog.SetKeyNames(yesKey, noKey);
    // Centring reads the dialog's width and height, so it follows the calls that set its contents
    // and type.
    CentreDialog();
    SetScreenModeIfChanged(mode);
}

void CVirtualKDS::ShowMessageDialog(const QString& text, const QString& title, const QString& orderId)
{
    OpenDialog(title, {text}, DialogMessage, orderId, QString(), QString(), ScreenDialog);
}

void CVirtualKDS::ShowUnpaidDialog(const QString& orderId, const QString& yesKey, const QString& noKey)
{
    OpenDialog(PopupText(50311), {PopupText(50310, {orderId}), PopupText(50312)}, DialogUnpaidBump, orderId,
               yesKey, noKey, ScreenDialog);
}

void CVirtualKDS::ShowOutstandingDialog(const QString& orderId, const QString& yesKey, const QString& noKey)
{
    OpenDialog(PopupText(50305), {PopupText(50308, {orderId}), PopupText(50309)}, DialogOutstandingBump, orderId,
               yesKey, noKey, ScreenDialog);
}

void CVirtualKDS::ShowParkDialog(const QString& orderId, const QString& yesKey, const QString& noKey)
{
    OpenDialog(PopupText(50320), {PopupText(50319, {orderId})}, DialogPark, orderId, yesKey, noKey, ScreenDialog);
}

void CVirtualKDS::ShowStatusPrompt(const QString& orderId, const QStringList& statusTexts)
{
    // A second call while the prompt is up closes it. This is tested before the order id, so the
    // prompt can be closed without naming an order.
    if (m_screenMode == ScreenStatusPrompt) {
        CloseDialog();
        return;
    }
    if (orderId.isEmpty())
        return;
    OpenDialog(PopupText(50307, {orderId}), statusTexts, DialogStatusChoice, orderId, QString(), QString(),
               ScreenStatusPrompt);
}
