/*
 * Places, fills and draws a footer made of a background and four text boxes. SetRect and
 * LoadSettings both lead to ApplyLayout, the former with the attributes the boxes already have, so
 * a footer can be moved without its settings at hand. The setters store text in the boxes, Draw
 * sends it later, and HitTest turns a touch on a count box into a paging command.
 */
#include "screen/KDSFooter.h"

#include "common/VXSetting.h"
#include "stations/KeyCommand.h"

void CKDSFooter::SetRect(int left, int top, int right, int bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    m_background.SetX(left);
    m_background.SetY(top);
    m_background.SetWidth(right - left + 1);
    m_background.SetHeight(bottom - top + 1);
    // m_b speaks for both count boxes, since ApplyLayout gives them the same attribute.
    ApplyLayout(m_layout, m_b.GetAttribute(), m_c.GetAttribute(), m_d.GetAttribute());
}

bool CKDSFooter::LoadSettings(const CVXSetting& settings, SettingUserIndex user)
{
    if (!m_enabled)
        return false;
    m_layout = settings.GetWaitingInfoPos(user);
    m_background.SetAttribute(settings.GetDefaultScreenAttr(user));
    ApplyLayout(m_layout, settings.GetWaitingInfoAttr(user), settings.GetFooterUserInfoAttr(user),
                settings.GetSystemInfoAttr(user));
    return true;
}

void CKDSFooter::Place(CKDSTextBox& box, int column, int row, int width, int attribute)
{
    box.SetX(column);
    box.SetY(row);
    box.SetWidth(width);
    box.SetAttribute(attribute);
}

void CKDSFooter::ApplyLayout(int layout, int countAttribute, int userAttribute, int systemAttribute)
{
    const int left = m_left, top = m_top, right = m_right, bottom = m_bottom;
    // Sixteen columns are kept back for the two counts and the gaps; C gets one third of the rest
    // and D two. With left 0 and right 79, c is 63 / 3 = 21, and layout 0 puts A at 0, C at 7, D
    // at 31 with width 42, and B at 73.
    const int c = (right - left - 16) / 3;
    int aColumn, bColumn, cColumn, dColumn;
    switch (layout) {
    case 0:
        aColumn = left, bColumn = right - 6, cColumn = left + 7, dColumn = left + 7 + c + 3;
        break;
    case 1:
        aColumn = left, bColumn = left + 7, cColumn = left + 14, dColumn = left + 14 + c + 2;
        break;
    case 2:
        aColumn = right - 13, bColumn = right - 6, cColumn = right - 13 - c - 1, dColumn = left + 1;
        break;
    default:
        return;
    }
    Place(m_a, aColumn, top, kCountWidth, countAttribute);
    Place(m_b, bColumn, top, kCountWidth, countAttribute);
    m_b.SetRightAligned();
    Place(m_c, cColumn, top, c, userAttribute);
    // A hidden D keeps its earlier place and attribute until a layout runs with it shown.
    if (m_showD) {
        // A footer of two rows or more gives the system text a row of its own;
        // one with bottom above top leaves it where it was.
        if (bottom > top)
            Place(m_d, left, top + 1, 2 * c, systemAttribute);
        else if (bottom == top)
            Place(m_d, dColumn, top, 2 * c, systemAttribute);
    }
    SetDirtyAll(1);
}

void CKDSFooter::SetLeftCount(int count)
{
    // Zero or less gives an empty text, not a 0, so that Draw can skip it; 3 gives "3 <-".
    m_a.ReplaceText(count >= 1 ? QStringLiteral("%1 <-").arg(count) : QString());
}

void CKDSFooter::SetRightCount(int count)
{
    m_b.ReplaceText(count >= 1 ? QStringLiteral("-> %1").arg(count) : QString());
}

void CKDSFooter::SetUserInfo(const QString& text)
{
    if (m_enabled)
        m_c.ReplaceText(text);
}

void CKDSFooter::SetSystemInfo(const QString& text)
{
    if (m_enabled && m_showD)
        m_d.ReplaceText(text);
}

void CKDSFooter::SetDirtyAll(quint8 dirty)
{
    m_a.SetDirty(dirty);
    m_b.SetDirty(dirty);
    m_d.SetDirty(dirty);
    m_c.SetDirty(dirty);
    m_background.SetDirty(dirty);
}

KDSRect CKDSFooter::GetRect() const
{
    return {m_left, m_top, m_right, m_bottom};
}

std::array<KDSRect, 4> CKDSFooter::GetRects() const
{
    return {m_a.GetRect(), m_b.GetRect(), m_d.GetRect(), m_c.GetRect()};
}

int CKDSFooter::Draw(CVX7Socket* link, bool skipEmpty)
{
    if (!m_enabled)
        return 0;
    // Drawn first, so that the texts land on top of it.
    if (m_showBackground)
        m_background.Draw(link);
    const auto draw = [&](CKDSTextBox& box, bool shown) {
        if (shown && !(skipEmpty && box.GetText().isEmpty()))
            box.Draw(link, 0, nullptr);
    };
    draw(m_a, m_showA);
    draw(m_b, m_showB);
    draw(m_c, m_showC);
    draw(m_d, m_showD);
    return 1;
}

int CKDSFooter::HitTest(int column, int row) const
{
    // The extra row lets a footer of one row, where top equals bottom, be hit: an exclusive test
    // on the bare rectangle would contain nothing.
    const KDSRect outer{m_left, m_top, m_right, m_bottom + 1};
    if (!outer.ContainsExclusive(column, row))
        return NoCommand;
    if (m_a.GetRect().ContainsExclusive(column, row))
        return CmdPageUp;
    if (m_b.GetRect().ContainsExclusive(column, row))
        return CmdPageDown;
    return NoCommand;
}
