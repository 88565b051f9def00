#include "stations/KeyCommand.h"
#include "stationusers/TwoUserMode.h"
#include "stationusers/UserCommands.h"

namespace {

bool inRange(int command, int first, int last)
{
    return command >= first && command <= last;
}

// Commands of the station's own windows: whichever half was touched, they
// belong to the user the keys act on.
bool isFocusedUserCommand(int command)
{
    switch (command) {
    case CmdParkOrder:
    case CmdParkOrderSecond:
    case CmdParkedList:
    case CmdParkedListSecond:
    case CmdParkedClose:
    case CmdParkedCloseSecond:
    case CmdClearBlink:
    case CmdParkedPageDown:
    case CmdParkedPageUp:
    case CmdParkedSpace: return true;
    default: return inRange(command, CmdParkedDigit0, CmdParkedDigit0 + 9);
    }
}

bool isSortCommand(int command)
{
    switch (command) {
    case CmdSortBy:
    case CmdSortBySecond:
    case CmdSortClose:
    case CmdSortCloseSecond: return true;
    default: return inRange(command, CmdSortDigit0, CmdSortDigitLast);
    }
}

} // namespace

void CTwoUserMode::ExecuteCommand(int index, int command)
{
    RunCommand(index, command);
    // What a command changed beyond the order lists, for the intake's next layout.
    NoteChange();
}

void CTwoUserMode::RunCommand(int index, int command)
{
    if (inRange(command, CmdStatusDigit0, CmdStatusEnter)) {
        // Typed as a press on the focused user's keys, so numeric input sees it.
        OnKey(StatusTouchKeyCode(command), 1, nullptr);
        return;
    }
    switch (command) {
    case CmdRefresh:
        m_title.Invalidate();
        GetUser(index).RedrawAll();
        return;
    case CmdSummary:
    case CmdSummarySecond:
    case CmdSummaryClose:
    case CmdSummaryCloseSecond: ToggleSummary(index); return;
    case CmdChangeFormat:
    case CmdChangeFormatSecond: ChangePanelFormat(index); return;
    case CmdMoveUserFocus:
    case CmdMoveUserFocusSecond: SetFocus(m_focus == 0 ? 1 : 0); return;
    default: break;
    }

    const int focus = IndexOf(GetFocusedUser());
    const int target = isFocusedUserCommand(command) ? focus : index;
    CKDSUser& user = GetUser(target);
    if (inRange(command, CmdParkedDigit0, CmdParkedDigit0 + 9)) {
        if (user.SelectParkedEntry(GetDevice(), GetDatabase(), GetStationNumber(), command - CmdParkedDigit0))
            GetOtherUser(target).RedrawAll();
        return;
    }
    if (!ExecuteUserCommand({user, GetDevice(), &m_printer, GetDatabase(), GetStationNumber(), m_options.confirmPark,
                             m_options.picturesEnabled},
                            command))
        return;

    switch (command) {
    case CmdParkedList:
    case CmdParkedListSecond:
    case CmdParkedClose:
    case CmdParkedCloseSecond:
        if (!user.IsParkedMode())
            RedrawBoth(m_focus);
        break;
    case CmdClearBlink:
        // Both statistics again, without redrawing either user.
        GetOtherUser(target).UpdateBumpStatistics(false);
        user.UpdateBumpStatistics(false);
        break;
    default:
        // The sort and help windows cover the other user too.
        if ((command == CmdHelp && !user.IsHelpMode()) || (isSortCommand(command) && !user.IsSortMode()))
            RedrawBoth(index);
        break;
    }
}

void CTwoUserMode::ChangePanelFormat(int index)
{
    if (index != 0 && index != 1)
        return;
    CVirtualKDS& view = GetUser(index).GetView();
    const int format = view.PreviousPanelFormat(view.GetPanelFormat());
    if (format < 0)
        return;
    // Each rebuild of a user's panels holds their lock, never both users'
    // at once; the layouts after them draw the pages. Only user A's panels
    // decide the controller's screen size.
    if (index == 0) {
        const Shares shares = m_appliedShares;
        Layout(GetFormatDisplayType(format), nullptr, shares[0], shares[1], shares[2], shares[3]);
    }
    view.SetPanelFormat(format);
    m_userA.GetNameBox().SetDirty(1);
    m_userB.GetNameBox().SetDirty(1);
    RedrawBoth(index);
}
