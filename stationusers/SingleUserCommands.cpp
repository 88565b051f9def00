#include "stations/KeyCommand.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/UserCommands.h"

void CSingleUserMode::ExecuteCommand(int command)
{
    RunCommand(command);
    // What a command changed beyond the order lists, for the intake's next layout.
    NoteChange();
}

void CSingleUserMode::RunCommand(int command)
{
    if (command >= CmdStatusDigit0 && command <= CmdStatusEnter) {
        // Typed as a press of the digit's key, so numeric input sees it.
        OnKey(StatusTouchKeyCode(command), 1, nullptr);
        return;
    }
    switch (command) {
    case CmdRefresh: RedrawAll(); return;
    case CmdSummary:
    case CmdSummarySecond:
    case CmdSummaryClose:
    case CmdSummaryCloseSecond: ToggleSummary(0); return;
    case CmdChangeFormat:
    case CmdChangeFormatSecond: ChangePanelFormat(); return;
    default: break;
    }
    // 70 and 71 are not answered: one user has nowhere to move the focus.
    ExecuteUserCommand({m_user, GetDevice(), &m_printer, GetDatabase(), GetStationNumber(), m_options.confirmPark,
                        m_options.picturesEnabled},
                       command);
}

void CSingleUserMode::ChangePanelFormat()
{
    CVirtualKDS& view = m_user.GetView();
    const int format = view.PreviousPanelFormat(view.GetPanelFormat());
    if (format < 0)
        return;
    // Each rebuild of the panels holds their lock, so a layout or a draw
    // between them finds whole cells; the layout after both draws the page.
    Layout(GetFormatDisplayType(format), nullptr);
    view.SetPanelFormat(format);
    m_user.RefreshOrders();
}
