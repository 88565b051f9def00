// The two fixed tables of the key assignment grid. The option ids are the
// ones the stations read, so they stay as stored files know them even
// where a row's name looks swapped against its options.
#include "settingslib/KeyAssignGrid.h"

namespace {

constexpr int None = CKeyAssignmentGridRow::kNoOption;

CKeyAssignmentGridRow Heading(int row, LanguageTextId text)
{
    return {row, None, None, None, true, text};
}

CKeyAssignmentGridRow Function(int row, LanguageTextId text, int enable, int key1, int key2)
{
    return {row, enable, key1, key2, false, text};
}

// Rows 1 to 18, the same in both tables.
void AppendGeneralKeys(CKeyAssignmentGridRows& rows)
{
    rows << Heading(1, 10850)                   // General Function Key
         << Function(2, 50100, 112, 113, None)  // Refresh: EnRefh, KeyRefh
         << Function(3, 50101, 114, 115, 116)   // Bump: EnDelFcs, KeyDelFcs1, KeyDelFcs2
         << Function(4, 50102, 117, 118, 119)   // Unbump: EnRstOrder, KeyRst1, KeyRst2
         << Function(5, 50103, 120, 121, 122)   // Item bump/unbump: EnDelFcsItm, KeyDelItmFcs1/2
         << Function(6, 50104, 123, 124, None)  // Highlight first: EnFirst, KeyFirst
         << Function(7, 50105, 125, 126, None)  // Highlight last: EnLast, KeyLast
         << Function(8, 50106, 127, 128, 129)   // Highlight next: EnNext, KeyNext1, KeyNext2
         << Function(9, 50107, 130, 131, 132)   // Highlight previous: EnPrev, KeyPrev1, KeyPrev2
         << Function(10, 50108, None, 133, None) // Dialog button yes: CfmYes
         << Function(11, 50109, None, 134, None) // Dialog button no: CfmNo
         << Function(12, 50110, 135, 136, None) // Page down: EnPgDn, KeyPgDn
         << Function(13, 50111, 137, 138, None) // Page up: EnPgUp, KeyPgUP
         << Function(14, 50112, 139, 140, None) // Transfer: EnTrsf, KeyTrsf
         << Function(15, 50113, 141, 142, 143)  // #Panels/Screen: EnChgFmt, ChgFmtK1, ChgFmtK2
         << Function(16, 50114, 144, 145, 146)  // Next item: EnItmNxt, KeyItmNxt1, KeyItmNxt2
         << Function(17, 50115, 147, 148, 149)  // Previous item: EnItmPrv, KeyItmPrv1, KeyItmPrv2
         << Function(18, 50116, 150, 151, None); // Status dialog: EStsDlg, KStsDlg
}

// Summary rows at 22 to 25, training at 26 and 27.
void AppendSummaryAndTraining(CKeyAssignmentGridRows& rows)
{
    rows << Heading(22, 10851)                  // Summary Key
         << Function(23, 50125, 158, 159, 160)  // Summary*: EnSum, KeySum1, KeySum2
         << Function(24, 50126, 161, 162, None) // Page down: EnSumPD, SumPgDn
         << Function(25, 50127, 163, 164, None) // Page up: EnSumPU, SumPgUp
         << Heading(26, 10852)                  // Training Key
         << Function(27, 50129, 165, 166, 167); // Training*: EnSwCd, KeySwCd1, KeySwCd2
}

// The parking rows from firstRow on.
void AppendParking(CKeyAssignmentGridRows& rows, int firstRow)
{
    rows << Heading(firstRow, 10857)                 // Parking Key
         << Function(firstRow + 1, 50138, 2, 3, 4)   // Park Order: POPKEN, POPK0, POPK1
         << Function(firstRow + 2, 50139, 5, 6, 7)   // Parked orders list*: POPCWKEN, POCWK0, POCWK1
         << Function(firstRow + 3, 50140, 8, 9, None) // Page Up: POWPDEN, POWPU
         << Function(firstRow + 4, 50141, 10, 11, None); // Page Down: POWPUEN, POWPD
}

} // namespace

void CKeyAssignGrid::GetTableA(CKeyAssignmentGridRows& rows)
{
    AppendGeneralKeys(rows);
    rows << Function(19, 50142, 172, 173, 174)  // Move User Focus: MUFKEn, MUFKSet1, MUFKSet2
         << Function(20, 50143, 178, 179, 180)  // Sort orders by: StByEn, StByKey1, StByKey2
         << Function(21, 50117, 152, 153, 154); // Help Menu*: EnHlp, KHelp0, KHelp1
    AppendSummaryAndTraining(rows);
    rows << Function(28, 50130, 168, 169, None) // Picture previous: EnPicNxt, KeyPicNxt
         << Function(29, 50131, 170, 171, None); // Picture next: EnPicPrv, KeyPicPrv
    AppendParking(rows, 30);
}

void CKeyAssignGrid::GetTableB(CKeyAssignmentGridRows& rows)
{
    AppendGeneralKeys(rows);
    // Help is read and written before the focus row; both keep their places.
    rows << Function(20, 50117, 152, 153, 154)  // Help Menu*
         << Function(19, 50142, 172, 173, 174)  // Move User Focus
         << Function(21, 50118, 155, 156, 157); // Exit: EnExit, KExit0, KExit1
    AppendSummaryAndTraining(rows);
    AppendParking(rows, 28);
}

CKeyAssignmentGridRows CKeyAssignGrid::TableFor(int deviceType)
{
    CKeyAssignmentGridRows rows;
    if (deviceType == 0 || deviceType == 2)
        GetTableA(rows);
    else if (deviceType == 1)
        GetTableB(rows);
    return rows;
}
