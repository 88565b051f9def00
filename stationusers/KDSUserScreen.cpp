/*
 * Switches one user's screen between the order view and its summary, help, parked and sort
 * screens, puts up the confirm dialogs and prompts, and feeds the status, blink and scroll lines.
 * The drawing is left to m_view; the toggles read its screen mode to tell opening from closing. A
 * controller reset only sets m_bannerPending, and the banner goes out with a later
 * DrawPendingBanner that has a link.
 */
#include "stationusers/KDSUser.h"

#include "stations/KeyCommand.h"
#include "stations/VX7Socket.h"

void CKDSUser::ToggleSummary()
{
    // The argument is true in any mode but ScreenSummary, so the same command opens the summary
    // and, pressed again, closes it.
    m_view.ShowSummary(m_view.GetScreenMode() != ScreenSummary);
    UpdateBumpStatistics(true);
}

void CKDSUser::ToggleHelp()
{
    m_view.ShowHelp(&m_keyEvent, m_view.GetScreenMode() != ScreenHelp);
}

void CKDSUser::ToggleParkedWindow()
{
    m_view.ShowParked(m_view.GetScreenMode() != ScreenParked);
    UpdateBumpStatistics(false);
}

void CKDSUser::ToggleSort()
{
    m_view.ShowSort(m_view.GetScreenMode() != ScreenSort);
}

// Returns -1 when a dialog was open and got closed; otherwise nothing changes and the caller gets
// the current screen mode.
int CKDSUser::CloseConfirmDialog()
{
    const int mode = m_view.GetScreenMode();
    if (mode != ScreenDialog)
        return mode;
    m_view.CloseDialog();
    return -1;
}

void CKDSUser::ClosePicture()
{
    m_view.ReturnToOrderView();
    RefreshOrders();
}

void CKDSUser::OnControllerReset()
{
    m_view.ReturnToOrderView();
    m_bannerPending = true;
    UpdateBumpStatistics(true);
}

void CKDSUser::DrawPendingBanner(CVX7Socket* link)
{
    // The link is tested first, so without one the flag stays set and the banner waits. exchange
    // reads and clears the flag in one step: a reset that arrives during the drawing sets it again
    // and gets its own banner.
    if (!link || !m_bannerPending.exchange(false))
        return;
    // In the status bar's own colours: the line is the status bar's row.
    int background = 0, foreground = 0;
    m_view.GetStatusBar().GetColors(background, foreground);
    link->DrawBanner(foreground, background);
}

void CKDSUser::SetHeldOrderCount(int count)
{
    m_view.GetStatusBar().SetHoldCount(count);
    UpdateBumpStatistics(true);
}

void CKDSUser::RedrawAll()
{
    m_nameBox.SetDirty(1);
    m_view.RedrawAll();
}

void CKDSUser::ShowStatusPrompt()
{
    // The scroll line's messages are the status names the prompt offers.
    m_view.ShowStatusPrompt(GetPendingStatusOrderId(), m_scrollInfo.GetMessages());
}

void CKDSUser::ShowUnpaidDialog(const QString& orderId)
{
    m_view.ShowUnpaidDialog(orderId, m_keyEvent.GetKeyText(CmdDialogYes), m_keyEvent.GetKeyText(CmdDialogNo));
}

void CKDSUser::ShowOutstandingDialog(const QString& orderId)
{
    m_view.ShowOutstandingDialog(orderId, m_keyEvent.GetKeyText(CmdDialogYes),
                                 m_keyEvent.GetKeyText(CmdDialogNo));
}

void CKDSUser::ShowParkDialog(const QString& orderId)
{
    m_view.ShowParkDialog(orderId, m_keyEvent.GetKeyText(CmdDialogYes), m_keyEvent.GetKeyText(CmdDialogNo));
}

void CKDSUser::ShowOrderIdInput(bool invalidateFooter)
{
    NoteTypedInput();
    PutOrderIdPrompt(invalidateFooter);
}

void CKDSUser::DrawBlinkLine()
{
    if (!m_blinkInfo.HasText())
        return;
    // With blinkEnabled off the line gets the plain text, so it still shows but does not blink.
    m_view.SetBlinkText(m_settings.blinkEnabled ? m_blinkInfo.GetBlinkText() : m_blinkInfo.GetText());
}

void CKDSUser::DrawScrollLine()
{
    if (!m_scrollInfo.HasMessages())
        return;
    m_view.SetFooterMessage(m_scrollInfo.GetText());
}

bool CKDSUser::IsBuildCardMode() const
{
    const int mode = m_view.GetScreenMode();
    return mode == ScreenBuildCards || mode == ScreenPictures;
}
