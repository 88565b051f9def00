/*
 * Keeps the contents and modes of one text box and works out what the drawing code will send.
 * Setters compare the new value with the stored one and mark the box dirty when it differs, so
 * repeated layouts cause no traffic. They also withdraw the owner's known-blank flag before
 * changing what Blank tests. The lock is recursive because Blank and SetText are built from the
 * smaller setters, which lock again. FitText, GetRunText and GetPicturePos turn the stored state
 * into padded text, run parts and a picture position.
 */
#include "screen/KDSTextBox.h"

#include "screen/DisplayWidth.h"

// The constructor runs this too, when no known-blank flag is attached yet. The attribute, the run
// entries and the dirty flag keep their values.
void CKDSTextBox::Clear()
{
    std::lock_guard lock(m_lock);
    ForgetBlank();
    m_text.clear();
    m_tag.clear();
    m_picturePath.clear();
    m_pictureAlign = PictureRight;
    m_flags = 0;
    m_colorRuns = false;
    m_prefixAttribute = 0;
    m_prefixLength = 0;
}

void CKDSTextBox::SetText(const QString& text, int attribute)
{
    std::lock_guard lock(m_lock);
    ForgetBlank();
    // The attribute is part of the test, since SetAttribute may also leave colour-run mode.
    if (text == m_text && attribute == m_attribute)
        return;
    m_text = text;
    SetAttribute(attribute);
    m_dirty = 1;
}

void CKDSTextBox::Blank(int attribute, bool keepModes)
{
    std::lock_guard lock(m_lock);
    // Layout bits do not count: a right-aligned or vertical box can still be blank.
    const bool modesClear = keepModes || (m_flags & ~kLayoutBits) == 0;
    if (m_text.isEmpty() && m_attribute == attribute && m_tag.isEmpty() && modesClear && m_picturePath.isEmpty()
        && m_pictureAlign == PictureRight)
        return;
    SetTag(QString());
    SetText(QString(), attribute);
    if (!keepModes)
        ClearSpecialModes();
    ClearPicture();
}

void CKDSTextBox::BlankKnown(int attribute, bool keepModes)
{
    std::lock_guard lock(m_lock);
    // The setters inside Blank clear the flag, so it can be set only afterwards. The lock is held
    // across both steps, which keeps a locking setter from slipping in between.
    Blank(attribute, keepModes);
    if (m_knownBlank)
        m_knownBlank->store(true, std::memory_order_release);
}

void CKDSTextBox::ReplaceText(const QString& text)
{
    std::lock_guard lock(m_lock);
    ForgetBlank();
    if (text == m_text)
        return;
    // Marked under the lock: DrawLine clears the flag under the same lock, so the mark for the new
    // text cannot be lost to a draw of the old one.
    m_dirty = 1;
    if (m_colorRuns) {
        // The parts are compared while m_text still holds the old text. With runs starting at 0
        // and 5, going from "BID  10" to "BID  12" marks only the second run.
        for (int i = 0; i < kRunCount && m_runs[i].GetStart() >= 0; ++i) {
            if (GetRunText(i, m_text) != GetRunText(i, text))
                m_runs[i].SetChanged(1);
        }
    }
    m_text = text;
}

QString CKDSTextBox::GetText() const
{
    std::lock_guard lock(m_lock);
    return m_text;
}

int CKDSTextBox::GetTextLength() const
{
    std::lock_guard lock(m_lock);
    return int(m_text.size());
}

// Width in grid cells as DisplayWidth measures it, which can differ from the character count of
// GetTextLength.
int CKDSTextBox::GetTextWidth() const
{
    std::lock_guard lock(m_lock);
    return DisplayWidth(m_text);
}

void CKDSTextBox::SetTag(const QString& tag)
{
    std::lock_guard lock(m_lock);
    ForgetBlank();
    if (tag == m_tag)
        return;
    m_tag = tag;
    m_dirty = 1;
}

QString CKDSTextBox::GetTag() const
{
    std::lock_guard lock(m_lock);
    return m_tag;
}

// An equal value returns before anything else happens, so the runs and the known-blank flag stay
// as they are.
void CKDSTextBox::SetAttribute(int attribute)
{
    if (m_attribute == attribute)
        return;
    std::lock_guard lock(m_lock);
    ForgetBlank();
    m_attribute = attribute;
    m_colorRuns = false;
    ResetColorRuns();
    m_dirty = 1;
}

// A start of -1 means an unused run, and the loops over the runs stop at the first one. Callers
// hold the lock.
void CKDSTextBox::ResetColorRuns()
{
    for (CColorTextSetting& run : m_runs) {
        run.SetStart(-1);
        run.SetAttribute(0);
        run.SetChanged(1);
    }
}

void CKDSTextBox::SetColorRuns(const Runs& starts, const Runs& attributes)
{
    std::lock_guard lock(m_lock);
    ForgetBlank();
    for (int i = 0; i < kRunCount; ++i) {
        CColorTextSetting& run = m_runs[i];
        if (run.GetStart() == starts[i] && run.GetAttribute() == attributes[i])
            continue;
        run.SetStart(starts[i]);
        run.SetAttribute(attributes[i]);
        run.SetChanged(1);
        m_dirty = 1;
    }
    // The attribute is stored directly below, because SetAttribute would reset the runs and leave
    // this mode again.
    m_colorRuns = true;
    // The runs carry the colours now; no redraw for this alone.
    m_attribute = 0;
}

CColorTextSetting CKDSTextBox::GetRun(int index) const
{
    std::lock_guard lock(m_lock);
    return index >= 0 && index < kRunCount ? m_runs[index] : CColorTextSetting();
}

// A run reaches to the start of the next one, or to the end of the text if none follows. Starts 0,
// 5 and -1 split "BID  10" into "BID  " and "10". A next start that is not greater gives an empty
// part.
QString CKDSTextBox::GetRunText(int run, const QString& text) const
{
    if (run < 0 || run >= kRunCount)
        return {};
    const int start = m_runs[run].GetStart();
    if (start < 0)
        return {};
    const int next = run + 1 < kRunCount ? m_runs[run + 1].GetStart() : -1;
    if (next < 0)
        return text.mid(start);
    return next > start ? text.mid(start, next - start) : QString();
}

void CKDSTextBox::SetLayout(quint16 layout)
{
    const quint16 flags = m_flags;
    if ((flags & kLayoutBits) == layout)
        return;
    // Replaces the layout and keeps the mode bits: a vertical marker, 0x42, becomes 0x41 when
    // right-aligned. The known-blank flag can stay, as Blank ignores the layout.
    m_flags = quint16((flags & 0xF0) | layout);
    m_dirty = 1;
}

void CKDSTextBox::SetSeparator(bool on)
{
    ForgetBlank();
    // The atomic operation returns the flags from before the change, so only a real switch marks
    // the box dirty.
    const quint16 before = on ? m_flags.fetch_or(kSeparatorFlag) : m_flags.fetch_and(quint16(~kSeparatorFlag));
    if (bool(before & kSeparatorFlag) != on)
        m_dirty = 1;
}

void CKDSTextBox::SetMarker()
{
    ForgetBlank();
    if (!(m_flags.fetch_or(kMarkerFlag) & kMarkerFlag))
        m_dirty = 1;
}

void CKDSTextBox::SetPicturePath(const QString& path)
{
    std::lock_guard lock(m_lock);
    ForgetBlank();
    if (path == m_picturePath)
        return;
    m_picturePath = path;
    m_dirty = 1;
}

QString CKDSTextBox::GetPicturePath() const
{
    std::lock_guard lock(m_lock);
    return m_picturePath;
}

// Puts the alignment back to the value that Blank expects of an empty box. Unlike SetPicturePath,
// it does not mark the box dirty.
void CKDSTextBox::ClearPicture()
{
    std::lock_guard lock(m_lock);
    ForgetBlank();
    m_picturePath.clear();
    m_pictureAlign = PictureRight;
}

KDSRect CKDSTextBox::GetRect() const
{
    const int column = m_column;
    const int row = m_row;
    return {column, row, column + m_width, row + 1};
}

QString CKDSTextBox::FitText() const
{
    std::lock_guard lock(m_lock);
    const int width = m_width;
    // A width of -1 means no limit, so the text is neither padded nor cut; other negative widths
    // count as 0.
    if (width == -1)
        return m_text;
    const int cells = qMax(width, 0);
    const QString blanks(cells, u' ');
    switch (Layout()) {
    case LayoutRight: {
        // In 6 cells "42" becomes four blanks and "42", while a longer text keeps its end. Wide
        // characters can still exceed the cells, so the loop then drops characters from the front.
        QString line = (blanks + m_text).right(cells);
        while (DisplayWidth(line) > cells)
            ChopFirstCharacter(line);
        return line;
    }
    case LayoutVertical: {
        // Counted in characters, since each takes one row. "ABC" in 8 cells has 5 spare: 2 blanks
        // before and 3 after.
        const int spare = cells - int(m_text.size());
        if (spare <= 0)
            return m_text.left(cells);
        // The odd blank goes after the text.
        return QString(spare / 2, u' ') + m_text + QString(spare / 2 + spare % 2, u' ');
    }
    default: {
        QString line = (m_text + blanks).left(cells);
        while (DisplayWidth(line) > cells)
            ChopLastCharacter(line);
        return line;
    }
    }
}

bool CKDSTextBox::GetPicturePos(int pictureWidth, int, int cellWidth, int, int* column, int* row) const
{
    if (!column || !row)
        return false;
    // The fallback also keeps the division below from dividing by zero.
    if (cellWidth <= 0)
        cellWidth = 16;
    // Rounded up to whole cells: 50 pixels at 16 per cell take 4. In a box of 10 cells the offset
    // is then 3 when centred and 6 on the right.
    const int cells = (pictureWidth + cellWidth - 1) / cellWidth;
    const int width = m_width;
    int offset = 0;
    if (m_pictureAlign == PictureCentre)
        offset = (width - cells) / 2;
    else if (m_pictureAlign == PictureRight)
        offset = width - cells;
    *column = m_column + offset;
    *row = m_row;
    return true;
}
