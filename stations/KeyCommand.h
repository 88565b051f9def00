#pragma once

// The number of every command a key or a touch can trigger. Pairs such as
// Bump / BumpSecond are two bindings of one command; the second key's
// number is what the key map answers when that key fires.
enum KeyCommand : int {
    NoCommand = -1,

    // Orders view.
    CmdRefresh = 0,
    CmdUnbump = 1,
    CmdHighlightFirst = 2,
    CmdHighlightLast = 3,
    CmdHighlightNext = 4,
    CmdHighlightPrevious = 5,
    CmdBump = 6,
    CmdPageDown = 7,
    CmdPageUp = 8,
    CmdSummary = 9,
    CmdTransfer = 10,
    CmdOrderStatus0 = 11, // to CmdOrderStatus0 + 4
    CmdOrderStatusLast = 15,
    CmdChangeFormat = 16,
    CmdBumpOff0 = 17, // to CmdBumpOff0 + 31
    CmdBumpOffLast = 48,
    CmdTraining = 49,
    CmdNextItem = 50,
    CmdPreviousItem = 51,
    CmdDialogYes = 52,
    CmdDialogNo = 53,
    CmdStatusDialog = 54,
    CmdBumpSecond = 55,
    CmdUnbumpSecond = 56,
    CmdChangeFormatSecond = 57,
    CmdHighlightNextSecond = 58,
    CmdHighlightPreviousSecond = 59,
    CmdNextItemSecond = 60,
    CmdPreviousItemSecond = 61,
    CmdSummarySecond = 62,
    CmdTrainingSecond = 63,
    CmdItemBump = 64,
    CmdItemBumpSecond = 65,
    CmdParkOrder = 66,
    CmdParkOrderSecond = 67,
    CmdParkedList = 68,
    CmdParkedListSecond = 69,
    CmdMoveUserFocus = 70,
    CmdMoveUserFocusSecond = 71,
    CmdSortBy = 72,
    CmdSortBySecond = 73,
    CmdNumericEnter = 98,
    CmdNumericKey = 99,

    // Summary window.
    CmdSummaryClose = 100,
    CmdSummaryPageDown = 101,
    CmdSummaryPageUp = 102,
    CmdSummaryCloseSecond = 103,

    CmdClearBlink = 200,

    // Help window; 301 is the second help key and answers 300.
    CmdHelp = 300,
    CmdHelpSecond = 301,
    CmdHelpPageDown = 302,
    CmdHelpPageUp = 303,

    // Touches on the order panels.
    CmdTouchOrder = 501,
    CmdTouchItem = 502,
    CmdTouch503 = 503,
    CmdTouch504 = 504,

    // Touches on the status row's digit picture: '0' to '9', Backspace, Enter.
    CmdStatusDigit0 = 600,
    CmdStatusBackspace = 610,
    CmdStatusEnter = 611,

    // Parked-orders list.
    CmdParkedClose = 700,
    CmdParkedCloseSecond = 701,
    CmdParkedPageDown = 702,
    CmdParkedPageUp = 703,
    CmdParkedDigit0 = 704, // to CmdParkedDigit0 + 9
    CmdParkedSpace = 714,

    // Sort choice.
    CmdSortClose = 800,
    CmdSortCloseSecond = 801,
    CmdSortDigit0 = 802, // to CmdSortDigit0 + 5
    CmdSortDigitLast = 807,
};

// The key code a status-row digit touch stands for, typed as a press; 0 for
// any other command.
constexpr int StatusTouchKeyCode(int command)
{
    if (command >= CmdStatusDigit0 && command < CmdStatusBackspace)
        return 0x30 + (command - CmdStatusDigit0);
    if (command == CmdStatusBackspace)
        return 0x08;
    return command == CmdStatusEnter ? 0x0D : 0;
}
