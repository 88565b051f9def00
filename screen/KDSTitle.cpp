/*
 * Keeps a background and three text boxes that together form one title line, and sends them to the
 * station. SetRect places them, LoadSettings fills them and sets the flags, and Draw sends the
 * background, the left and middle texts if their flags are set, and the right text. Coordinates
 * and flags are atomic because the setters and Draw run on different threads.
 */
#include "screen/KDSTitle.h"

#include "common/Clock.h"
#include "common/VXSetting.h"
#include "screen/DisplayWidth.h"

namespace {
const QString kStationLabel = QStringLiteral("Station #");
} // namespace

void CKDSTitle::SetRect(int left, int top, int right, int bottom)
{
    m_leftColumn = left;
    m_top = top;
    m_rightColumn = right;
    m_bottom = bottom;
    m_background.SetX(left);
    m_background.SetY(top);
    m_background.SetWidth(right - left + 1);
    m_background.SetHeight(bottom - top);
    m_left.SetX(left);
    m_left.SetY(top);
    m_left.SetWidth(-1);
    PlaceMiddle();
    m_right.SetX(right - left - kClockWidth);
    m_right.SetY(top);
    m_right.SetWidth(kClockWidth);
    m_right.SetRightAligned();
    Invalidate();
}

void CKDSTitle::PlaceMiddle()
{
    // The text is centred by its display width, not its character count: columns 0 to 79 and a
    // text 19 cells wide give (79 - 19) / 2 = 30.
    m_middle.SetX((m_rightColumn - m_leftColumn - DisplayWidth(m_middle.GetText())) / 2);
    m_middle.SetY(m_top);
    m_middle.SetWidth(-1);
}

void CKDSTitle::LoadSettings(const CVXSetting& settings)
{
    const int attribute = settings.GetTitleAttr();
    QString left = settings.GetTitleLeft().left(kLeftTextLength);
    // The number is added only to the bare label, after the cut, so station 5 shows as Station #5;
    // any other text, or a negative number, leaves it as it is.
    if (left == kStationLabel && settings.GetStationNumber() >= 0)
        left += QString::number(settings.GetStationNumber());
    SetLeftText(left, attribute);
    ShowLeft(true);
    m_background.SetAttribute(attribute);
    SetMiddleText(settings.GetTitleMiddle().left(kMiddleTextLength), attribute);
    ShowMiddle(true);
    if (settings.GetTitleRightType() != 0) {
        SetClock(false);
        SetRightText(settings.GetTitleRight().left(kRightTextLength), attribute);
    } else {
        // No text is set here, as Draw writes the time into the box on its next pass.
        SetClock(true);
        m_right.SetAttribute(attribute);
    }
}

void CKDSTitle::SetLeftText(const QString& text, int attribute)
{
    m_left.SetText(text, attribute);
    m_left.SetX(m_leftColumn);
    m_left.SetY(m_top);
    m_left.SetWidth(-1);
}

void CKDSTitle::SetMiddleText(const QString& text, int attribute)
{
    m_middle.SetText(text, attribute);
    // Must follow SetText, because the starting column depends on the new text's width.
    PlaceMiddle();
    Invalidate();
}

void CKDSTitle::SetRightText(const QString& text, int attribute)
{
    m_right.SetText(text, attribute);
}

void CKDSTitle::SetFlag(int flag, bool on, CKDSControl& box)
{
    if (on) {
        m_flags |= flag;
        box.SetDirty(1);
    } else {
        m_flags &= ~flag;
    }
}

void CKDSTitle::ShowLeft(bool on)
{
    SetFlag(ShowLeftFlag, on, m_left);
}

void CKDSTitle::ShowMiddle(bool on)
{
    SetFlag(ShowMiddleFlag, on, m_middle);
}

void CKDSTitle::SetClock(bool on)
{
    SetFlag(ClockFlag, on, m_right);
}

void CKDSTitle::Invalidate()
{
    m_background.SetDirty(1);
    m_left.SetDirty(1);
    m_middle.SetDirty(1);
    m_right.SetDirty(1);
}

int CKDSTitle::Draw(CVX7Socket* link)
{
    // Goes first, since the text boxes lie on the same cells and would be covered by it.
    m_background.Draw(link);
    if (IsLeftShown())
        m_left.Draw(link, 0, nullptr);
    if (IsMiddleShown())
        m_middle.Draw(link, 0, nullptr);
    if (IsClock())
        m_right.ReplaceText(Clock::current().now().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    m_right.Draw(link, 0, nullptr);
    return 1;
}
