/*
 * Draws the characters where an upright marker column meets the table lines above and below it.
 * DrawMarkerEnds looks at the marker's own text and at its neighbours in the same column, picks a
 * joint for each end, through GetMarkerEndChar unless the table has an extra line, and writes both
 * in the table's line attribute.
 */
#include "screen/KDSTable.h"
#include "screen/KDSTextBox.h"

#include "stations/VX7Socket.h"

// blank is true for a marker that holds text, and neighbourOpen for a neighbour that holds text or
// does not exist. In an inner column, an empty marker with no neighbour above gets TopTee at its
// top, and one below another empty marker gets Cross.
int CKDSTextBox::GetMarkerEndChar(bool top, bool edge, bool neighbourOpen, bool blank)
{
    if (neighbourOpen && blank)
        return CKDSTable::Horizontal;
    if (neighbourOpen)
        return top ? (edge ? CKDSTable::TopRight : CKDSTable::TopTee)
                   : (edge ? CKDSTable::BottomRight : CKDSTable::BottomTee);
    if (blank)
        return top ? CKDSTable::BottomTee : (edge ? CKDSTable::TopRight : CKDSTable::TopTee);
    return edge ? CKDSTable::RightTee : CKDSTable::Cross;
}

bool CKDSTextBox::DrawMarkerEnds(CVX7Socket* link, const CKDSTable* table)
{
    if (!link || !table)
        return true;
    const bool blank = !GetText().isEmpty();
    const CKDSTextBox* above = table->FindMarkerInColumn(this, 1);
    const CKDSTextBox* below = table->FindMarkerInColumn(this, -1);
    const bool aboveOpen = !above || !above->GetText().isEmpty();
    const bool belowOpen = !below || !below->GetText().isEmpty();
    const int column = m_column;
    const int row = m_row;
    // The box stands upright, so its width counts rows: at row 5 with width 10 the ends go on rows
    // 4 and 15.
    const int height = m_width;
    const bool edge = column + 3 >= table->GetRect().right;

    int topChar, bottomChar;
    if (table->HasExtraLine()) {
        if (blank)
            topChar = CKDSTable::Horizontal;
        else if (!edge)
            topChar = CKDSTable::TopTee;
        else
            topChar = !above && below ? CKDSTable::RightTee : CKDSTable::TopRight;
        bottomChar = blank ? CKDSTable::Horizontal : (!edge ? CKDSTable::BottomTee : CKDSTable::BottomRight);
    } else {
        topChar = GetMarkerEndChar(true, edge, aboveOpen, blank);
        bottomChar = GetMarkerEndChar(false, edge, belowOpen, blank);
    }
    const CKDSTable::BorderChars chars = table->GetBorderChars();
    const quint16 attribute = quint16(table->GetLineAttr());
    if (!link->DrawText(column, row - 1, QByteArray(1, chars[topChar]), attribute))
        return false;
    if (!link->DrawText(column, row + height, QByteArray(1, chars[bottomChar]), attribute))
        return false;
    // The panel's footer line ends on the marker's last row.
    if (table->GetShowFooter())
        return link->DrawText(column, row + height - 1, QByteArray(1, ' '), quint16(table->GetFooterAttr()));
    return true;
}
