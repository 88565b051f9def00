/*
 * Turns a key command number into one call on the chosen user. ExecuteUserCommand first offers the
 * number to executeNumbered, which makes an index of its place in a family of consecutive numbers,
 * and then looks it up among the single commands. Nothing is stored here: device, printer,
 * database and station go straight on to the user's methods. The result tells whether the number
 * is known, not whether anything changed.
 */
#include "stationusers/UserCommands.h"

#include "stations/KeyCommand.h"
#include "stationusers/KDSUser.h"

namespace {

bool inRange(int command, int first, int last)
{
    return command >= first && command <= last;
}

// The numbered families: status keys, bump-off keys, parked-list digits,
// sort choices.
bool executeNumbered(const CommandTarget& t, int command)
{
    // The index counts from the family's first number, so CmdOrderStatus0 + 2 reaches
    // SetStatusFromKey as 2. The families below work the same way.
    if (inRange(command, CmdOrderStatus0, CmdOrderStatusLast)) {
        t.user.SetStatusFromKey(t.device, command - CmdOrderStatus0);
        return true;
    }
    if (inRange(command, CmdBumpOff0, CmdBumpOffLast)) {
        t.user.BumpOffNumber(t.device, t.printer, t.db, t.station, command - CmdBumpOff0);
        return true;
    }
    // This family has no named last number: its ten digits end at CmdParkedDigit0 + 9.
    if (inRange(command, CmdParkedDigit0, CmdParkedDigit0 + 9)) {
        t.user.SelectParkedEntry(t.device, t.db, t.station, command - CmdParkedDigit0);
        return true;
    }
    if (inRange(command, CmdSortDigit0, CmdSortDigitLast)) {
        t.user.ChooseSort(t.db, t.station, command - CmdSortDigit0);
        return true;
    }
    return false;
}

} // namespace

bool ExecuteUserCommand(const CommandTarget& t, int command)
{
    // The families go first, so a case below would not be reached for a number inside one of their
    // ranges.
    if (executeNumbered(t, command))
        return true;
    CKDSUser& user = t.user;
    switch (command) {
    case CmdUnbump:
    case CmdUnbumpSecond: user.RecallOrder(t.device, t.db, t.station, QString(), true); return true;
    case CmdHighlightFirst: user.FocusFirstOrder(); return true;
    case CmdHighlightLast: user.FocusLastOrder(); return true;
    case CmdHighlightNext:
    case CmdHighlightNextSecond: user.FocusNextOrder(); return true;
    case CmdHighlightPrevious:
    case CmdHighlightPreviousSecond: user.FocusPreviousOrder(); return true;
    // The last argument tells the two bump keys apart, 0 for the first and 1 for the second; the
    // item bump keys below do the same.
    case CmdBump: user.BumpFocused(t.device, t.printer, t.db, t.station, 0); return true;
    case CmdBumpSecond: user.BumpFocused(t.device, t.printer, t.db, t.station, 1); return true;
    case CmdPageDown: user.PageDown(); return true;
    case CmdPageUp: user.PageUp(); return true;
    case CmdTransfer: user.StartTransferInput(); return true;
    case CmdTraining:
    case CmdTrainingSecond:
        // With pictures off the key does nothing but still counts as answered, so the mode is not
        // asked to handle it.
        if (t.picturesEnabled)
            user.OnPictureKey(t.device);
        return true;
    case CmdNextItem:
    case CmdNextItemSecond: user.SelectNextItem(); return true;
    case CmdPreviousItem:
    case CmdPreviousItemSecond: user.SelectPreviousItem(); return true;
    case CmdDialogYes: user.ConfirmDialog(t.device, t.printer, t.db, t.station); return true;
    case CmdDialogNo: user.CloseConfirmDialog(); return true;
    case CmdStatusDialog: user.ShowStatusPrompt(); return true;
    case CmdItemBump: user.BumpFocusedItem(t.device, t.db, t.station, 0); return true;
    case CmdItemBumpSecond: user.BumpFocusedItem(t.device, t.db, t.station, 1); return true;
    case CmdParkOrder:
    case CmdParkOrderSecond: user.ParkFocusedOrder(t.device, t.db, t.station, t.confirmPark); return true;
    // The list and close keys all reach the same toggle, so the number alone does not say whether
    // the window opens or closes.
    case CmdParkedList:
    case CmdParkedListSecond:
    case CmdParkedClose:
    case CmdParkedCloseSecond: user.ToggleParkedWindow(); return true;
    case CmdSortBy:
    case CmdSortBySecond:
    case CmdSortClose:
    case CmdSortCloseSecond: user.ToggleSort(); return true;
    case CmdNumericEnter: user.OnEnter(t.device); return true;
    case CmdNumericKey: user.ShowInput(); return true;
    case CmdSummaryPageDown: user.SummaryPageDown(); return true;
    case CmdSummaryPageUp: user.SummaryPageUp(); return true;
    case CmdClearBlink: user.ClearMessage(); return true;
    case CmdHelp: user.ToggleHelp(); return true;
    case CmdParkedPageDown: user.GetView().GetParkedWindow().PageDown(); return true;
    case CmdParkedPageUp: user.GetView().GetParkedWindow().PageUp(); return true;
    case CmdParkedSpace: user.BumpParkedSelection(t.device, t.db, t.station); return true;
    default: return false;
    }
}
