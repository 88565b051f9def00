// The two fixed tables of the key assignment grid. The option ids are the
// ones the stations read, so they stay as stored files know them even
// where a row's name looks swapped against its options.
#include "settingslib/KeyAssignGrid.h"

#include "common/TextIds.h"
#include "common/VXSettingOptionIds.h"

namespace {

constexpr int None = CKeyAssignmentGridRow::kNoOption;

// A heading has no options, and its header flag makes ReadRow and WriteRows pass over it.
CKeyAssignmentGridRow Heading(int row, LanguageTextId text)
{
    return {row, None, None, None, true, text};
}

// Takes the options in the order enable flag, first key, second key. None as the flag means the
// function is always enabled, None as key2 that it has one key: row 10 passes both and is left
// with its first key.
CKeyAssignmentGridRow Function(int row, LanguageTextId text, int enable, int key1, int key2)
{
    // The values fill the struct by position, so this order must follow its member order; the
    // three options are all ints, and a swap would still compile.
    return {row, enable, key1, key2, false, text};
}

// Rows 1 to 18, the same in both tables.
void AppendGeneralKeys(CKeyAssignmentGridRows& rows)
{
    // Row numbers are written out rather than counted. This block fills 1 to 18, so the callers go
    // on at 19.
    rows << Heading(1, 10850)                   // General Function Key
         << Function(2, kTextKeyRefresh, kOptionEnRefh, kOptionKeyRefh, None)
         << Function(3, kTextKeyBump, kOptionEnDelFcs, kOptionKeyDelFcs1, kOptionKeyDelFcs2)
         << Function(4, kTextKeyUnbump, kOptionEnRstOrder, kOptionKeyRst1, kOptionKeyRst2)
         << Function(5, kTextKeyItemBump, kOptionEnDelFcsItm, kOptionKeyDelItmFcs1, kOptionKeyDelItmFcs2)
         << Function(6, kTextKeyHighlightFirst, kOptionEnFirst, kOptionKeyFirst, None)
         << Function(7, kTextKeyHighlightLast, kOptionEnLast, kOptionKeyLast, None)
         << Function(8, kTextKeyHighlightNext, kOptionEnNext, kOptionKeyNext1, kOptionKeyNext2)
         << Function(9, kTextKeyHighlightPrevious, kOptionEnPrev, kOptionKeyPrev1, kOptionKeyPrev2)
         << Function(10, kTextKeyDialogYes, None, kOptionCfmYes, None)
         << Function(11, kTextKeyDialogNo, None, kOptionCfmNo, None)
         << Function(12, kTextKeyPageDown, kOptionEnPgDn, kOptionKeyPgDn, None)
         << Function(13, kTextKeyPageUp, kOptionEnPgUp, kOptionKeyPgUP, None)
         << Function(14, kTextKeyTransfer, kOptionEnTrsf, kOptionKeyTrsf, None)
         << Function(15, kTextKeyPanelsPerScreen, kOptionEnChgFmt, kOptionChgFmtK1, kOptionChgFmtK2)
         << Function(16, kTextKeyNextItem, kOptionEnItmNxt, kOptionKeyItmNxt1, kOptionKeyItmNxt2)
         << Function(17, kTextKeyPreviousItem, kOptionEnItmPrv, kOptionKeyItmPrv1, kOptionKeyItmPrv2)
         << Function(18, kTextKeyStatusDialog, kOptionEStsDlg, kOptionKStsDlg, None);
}

// Summary rows at 22 to 25, training at 26 and 27.
void AppendSummaryAndTraining(CKeyAssignmentGridRows& rows)
{
    // These numbers are fixed at 22 to 27, which fits because both tables put exactly three rows,
    // 19 to 21, between the general keys and this block.
    rows << Heading(22, 10851)                  // Summary Key
         << Function(23, kTextKeySummary, kOptionEnSum, kOptionKeySum1, kOptionKeySum2)
         << Function(24, kTextKeySummaryPageDown, kOptionEnSumPD, kOptionSumPgDn, None)
         << Function(25, kTextKeySummaryPageUp, kOptionEnSumPU, kOptionSumPgUp, None)
         << Heading(26, 10852)                  // Training Key
         << Function(27, kTextKeyTraining, kOptionEnSwCd, kOptionKeySwCd1, kOptionKeySwCd2);
}

// The parking rows from firstRow on.
void AppendParking(CKeyAssignmentGridRows& rows, int firstRow)
{
    // Takes five rows counted from firstRow: 30 gives 30 to 34 in table A, 28 gives 28 to 32 in
    // table B.
    rows << Heading(firstRow, 10857)                 // Parking Key
         << Function(firstRow + 1, kTextKeyParkOrder, kOptionPOPKEN, kOptionPOPK0, kOptionPOPK1)
         << Function(firstRow + 2, kTextKeyParkedList, kOptionPOPCWKEN, kOptionPOCWK0, kOptionPOCWK1)
         << Function(firstRow + 3, kTextKeyParkedPageUp, kOptionPOWPDEN, kOptionPOWPU, None)
         << Function(firstRow + 4, kTextKeyParkedPageDown, kOptionPOWPUEN, kOptionPOWPD, None);
}

} // namespace

// Row numbers must run from 1 without gaps or repeats, because Build sizes the grid by the number
// of entries. Here 18 general rows, 3 more, 6 for summary and training, 2 for pictures and 5 for
// parking make 34, and the last row is 34. A row added in the middle means renumbering those after
// it.
void CKeyAssignGrid::GetTableA(CKeyAssignmentGridRows& rows)
{
    AppendGeneralKeys(rows);
    rows << Function(19, kTextKeyMoveUserFocus, kOptionMUFKEn, kOptionMUFKSet1, kOptionMUFKSet2)
         << Function(20, kTextKeySortBy, kOptionStByEn, kOptionStByKey1, kOptionStByKey2)
         << Function(21, kTextKeyHelp, kOptionEnHlp, kOptionKHelp0, kOptionKHelp1);
    AppendSummaryAndTraining(rows);
    rows << Function(28, 50130, kOptionEnPicNxt, kOptionKeyPicNxt, None) // Picture previous
         << Function(29, 50131, kOptionEnPicPrv, kOptionKeyPicPrv, None); // Picture next
    // The picture rows take 28 and 29, so parking starts two rows lower than in table B.
    AppendParking(rows, 30);
}

// Has 32 entries, ending at row 32. The grid places an entry by its row number and not by its
// position in the list, so listing row 20 before row 19 changes the order of writing but not the
// display.
void CKeyAssignGrid::GetTableB(CKeyAssignmentGridRows& rows)
{
    AppendGeneralKeys(rows);
    // Help is read and written before the focus row; both keep their places.
    rows << Function(20, kTextKeyHelp, kOptionEnHlp, kOptionKHelp0, kOptionKHelp1)
         << Function(19, kTextKeyMoveUserFocus, kOptionMUFKEn, kOptionMUFKSet1, kOptionMUFKSet2)
         << Function(21, 50118, kOptionEnExit, kOptionKExit0, kOptionKExit1); // Exit
    AppendSummaryAndTraining(rows);
    // Follows the training row 27 directly, as this table has no picture rows.
    AppendParking(rows, 28);
}

CKeyAssignmentGridRows CKeyAssignGrid::TableFor(int deviceType)
{
    // Starts empty because the table functions append and do not clear. For a type without a table
    // it stays empty, which SetTableKind takes as the sign to leave the grid alone.
    CKeyAssignmentGridRows rows;
    if (deviceType == 0 || deviceType == 2)
        GetTableA(rows);
    else if (deviceType == 1)
        GetTableB(rows);
    return rows;
}
