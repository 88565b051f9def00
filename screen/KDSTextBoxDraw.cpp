/*
 * Turns a dirty box into commands on the link. Draw picks one path by the box's mode (marker,
 * separator, vertical or plain line) and sends the picture after it. The paths take their text
 * from FitText, whose padding overwrites what a longer text left behind, and clear the dirty flag
 * only once their text commands have succeeded. Otherwise the box stays dirty and a later Draw
 * tries again.
 */
#include "screen/KDSTextBox.h"

#include "screen/DisplayWidth.h"
#include "screen/KDSTable.h"
#include "screen/PictureConverter.h"
#include "stations/VX7Socket.h"

bool DrawCellString(CVX7Socket* link, int column, int row, const QString& text, int attribute)
{
    return text.isEmpty() || link->DrawString(column, row, text, quint16(attribute));
}

int CKDSTextBox::Draw(CVX7Socket* link, char fill, const CKDSTable* table)
{
    if (!m_dirty)
        return 0;
    int result;
    // The order of the tests matters: a marker handles its vertical form itself, and a separator
    // without a table is drawn as ordinary text.
    if (IsMarker())
        result = DrawMarker(link, fill, table);
    else if (IsSeparator() && table)
        result = DrawSeparator(link, fill, table);
    else if (IsVertical())
        result = DrawVertical(link, table);
    else
        result = DrawLine(link, table);
    // Goes last, so that the blanks padding the text cannot overwrite the picture.
    DrawPicture(link);
    return result;
}

int CKDSTextBox::OwnOrTableAttribute(int tableAttribute, const CKDSTable* table) const
{
    const int own = m_attribute;
    // An attribute of 0 stands for none of its own; without a table the 0 is sent as it is.
    return own == 0 && table ? tableAttribute : own;
}

int CKDSTextBox::DrawLine(CVX7Socket* link, const CKDSTable* table)
{
    if (!link)
        return 0;
    // Held until the command is done, so a setter that locks has to wait and its dirty mark is not
    // wiped by the clearing below.
    std::lock_guard lock(m_lock);
    if (m_colorRuns) {
        if (DrawColorRuns(link))
            m_dirty = 0;
        return 1;
    }
    const int attribute = OwnOrTableAttribute(table ? table->GetDefaultPanelAttr() : 0, table);
    if (DrawCellString(link, m_column, m_row, FitText(), attribute))
        m_dirty = 0;
    // A failed link leaves the box dirty for the next pass.
    return 1;
}

// Runs with the lock held by DrawLine. It sends the runs up to the first unused one, changed or
// not, and clears each mark after its part went out. A failure stops the loop with the remaining
// marks still set.
bool CKDSTextBox::DrawColorRuns(CVX7Socket* link)
{
    const QString line = FitText();
    for (int i = 0; i < kRunCount; ++i) {
        CColorTextSetting& run = m_runs[i];
        const int start = run.GetStart();
        if (start < 0) {
            run.SetChanged(0);
            break;
        }
        const int next = i + 1 < kRunCount ? m_runs[i + 1].GetStart() : -1;
        QString part;
        // The last run takes the rest of the fitted line, padding included. A start beyond the
        // line gives no text: with 10 cells, start 9 still draws one cell and start 10 none.
        if (i == kRunCount - 1 || next < 0)
            part = DisplayWidth(line) < start + 1 ? QString() : TextFromColumn(line, start);
        else if (next > start)
            part = line.mid(start, next - start);
        if (!DrawCellString(link, m_column + start, m_row, part, run.GetAttribute()))
            return false;
        run.SetChanged(0);
    }
    return true;
}

// With a prefix length of 2, "ABCD" has A and B in the prefix attribute and C and D in the other.
// Stops at the first failed character, and the caller then leaves the box dirty.
bool CKDSTextBox::DrawDown(CVX7Socket* link, const QString& text, int attribute, int prefixLength)
{
    const int column = m_column;
    const int row = m_row;
    const int prefixAttribute = m_prefixAttribute;
    for (int i = 0; i < text.size(); ++i) {
        const int cellAttribute = i < prefixLength ? prefixAttribute : attribute;
        if (!DrawCellString(link, column, row + i, QString(text[i]), cellAttribute))
            return false;
    }
    return true;
}

int CKDSTextBox::DrawVertical(CVX7Socket* link, const CKDSTable* table)
{
    if (!link)
        return 0;
    const QString fitted = FitText();
    const int attribute = OwnOrTableAttribute(table ? table->GetDefaultPanelAttr() : 0, table);
    // A prefix length of 0 keeps the prefix attribute out of use here; only markers apply it.
    if (!DrawDown(link, fitted, attribute, 0))
        return 0;
    m_dirty = 0;
    return 1;
}

int CKDSTextBox::DrawSeparator(CVX7Socket* link, char fill, const CKDSTable* table)
{
    if (!link)
        return 0;
    // The box's own attribute is not used. The table is read without a test because Draw comes
    // here only with one.
    const int attribute = table->GetDefaultPanelAttr();
    const int column = m_column;
    const int width = m_width;
    if (!link->FillArea(column, m_row, width, 1, fill, quint16(attribute)))
        return 1;
    // The text starts in the middle cell.
    if (DrawCellString(link, column + width / 2, m_row, FitText().trimmed(), attribute))
        m_dirty = 0;
    return 1;
}

int CKDSTextBox::DrawMarker(CVX7Socket* link, char fill, const CKDSTable* table)
{
    if (!link)
        return 0;
    QString fitted, raw;
    {
        // One lock for both copies, so they belong to the same text; the commands that follow are
        // sent without it.
        std::lock_guard lock(m_lock);
        fitted = FitText();
        raw = m_text;
    }
    const int attribute = OwnOrTableAttribute(table ? table->GetLineAttr() : 0, table);
    const int column = m_column;
    const int row = m_row;
    if (!raw.isEmpty()) {
        if (IsVertical()) {
            if (!DrawDown(link, fitted, attribute, m_prefixLength))
                return 0;
            // A text of blanks alone is not an empty marker: the blanks are drawn down the line,
            // and the junctions are then drawn at its ends.
            if (raw.trimmed().isEmpty())
                DrawMarkerEnds(link, table);
            m_dirty = 0;
            return 1;
        }
        if (DrawCellString(link, column, row, fitted, attribute))
            m_dirty = 0;
        return 1;
    }
    const int width = m_width;
    // Without a positive width the marker is filled over kEmptyMarkerFill cells.
    const int count = width > 0 ? width : kEmptyMarkerFill;
    // An empty marker on the right has nothing to show; it waits for text.
    if (IsRightAligned())
        return 0;
    if (IsVertical()) {
        DrawMarkerEnds(link, table);
        // A fill going down needs one command per row; the horizontal case below sends all its
        // cells in one.
        for (int i = 0; i < count; ++i) {
            if (!link->DrawText(column, row + i, QByteArray(1, fill), quint16(attribute)))
                return 0;
        }
        m_dirty = 0;
        return 1;
    }
    if (link->DrawText(column, row, QByteArray(count, fill), quint16(attribute)))
        m_dirty = 0;
    return 1;
}

void CKDSTextBox::DrawPicture(CVX7Socket* link)
{
    // Works on a copy of the path, so the lock is free during the conversion and the sending.
    const QString path = GetPicturePath();
    if (!link || path.isEmpty())
        return;
    int cellWidth = 0, cellHeight = 0;
    link->GetCharCellSize(cellWidth, cellHeight);
    int width = -1, height = cellHeight;
    const QByteArray bitmap = C24BitConverter().Convert(path, width, height);
    // Without a bitmap nothing is sent, and the text drawn before stays as it is.
    if (bitmap.isEmpty())
        return;
    int column = 0, row = 0;
    if (GetPicturePos(width, height, cellWidth, cellHeight, &column, &row))
        link->SendData(column, row, bitmap);
}
