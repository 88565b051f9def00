#include "screen/KdsSortWin.h"

#include "screen/DisplayWidth.h"
#include "screen/PopupWindowParts.h"

namespace {

constexpr int kTitleTextId = 50324;
constexpr int kAscendTextId = 50325;
constexpr int kDescendTextId = 50326;
// Waiting time, order number and items count, in sort-key order.
constexpr int kKeyTextIds[] = {50327, 50328, 50329};

} // namespace

CKdsSortWin::CKdsSortWin() = default;

void CKdsSortWin::SetRect(int left, int top, int right, int bottom)
{
    std::lock_guard lock(m_lock);
    m_rect = {left, top, right, bottom};
    LayoutLocked();
}

void CKdsSortWin::LayoutLocked()
{
    const int x0 = m_rect.left + (m_rect.right - m_rect.left - Width) / 2;
    const int y0 = m_rect.top + (m_rect.bottom - m_rect.top - Height) / 2;
    m_table.SetRect({x0, y0, x0 + Width, y0 + Height});
    const QString title = PopupText(kTitleTextId);
    const int length = DisplayWidth(title);
    m_title.ReplaceText(title);
    m_title.SetWidth(length);
    m_title.SetX(x0 + (Width - length) / 2);
    m_title.SetY(y0);
}

void CKdsSortWin::ApplySettings(const CVXSetting& settings, SettingUserIndex user)
{
    std::lock_guard lock(m_lock);
    LayoutLocked();
    m_table.SetLayout(1, 1);
    m_attribute = ApplySummaryWindowStyle(settings, user, m_table, m_title);
}

void CKdsSortWin::SetVisible(bool on)
{
    std::lock_guard lock(m_lock);
    m_table.SetDirty(on);
    m_shown = on;
    if (on)
        RefreshLocked();
}

void CKdsSortWin::Refresh()
{
    std::lock_guard lock(m_lock);
    RefreshLocked();
}

void CKdsSortWin::RefreshLocked()
{
    FillChoices();
    m_title.SetDirty(1);
    m_table.InvalidateCells();
}

void CKdsSortWin::FillChoices()
{
    if (m_table.GetCellCount() == 0)
        return;
    const QStringList choices = BuildChoices();
    for (int i = 0; i < choices.size(); ++i)
        m_table.SetCellText(i, choices[i], i % 2 == 0 ? kEvenChoiceAttr : kOddChoiceAttr);
}

QStringList CKdsSortWin::BuildChoices()
{
    QStringList choices;
    for (int i = 0; i < kChoiceCount; ++i) {
        const int direction = i % 2 == 0 ? kAscendTextId : kDescendTextId;
        choices << QStringLiteral("[%1]:").arg(i) + PopupText(kKeyTextIds[i / 2]) + u',' + PopupText(direction);
    }
    return choices;
}

void CKdsSortWin::Draw(CVX7Socket* link)
{
    std::lock_guard lock(m_lock);
    if (!m_shown)
        return;
    const bool gridDirty = m_table.IsGridDirty();
    m_table.Draw(link);
    // The grid's top border ran over the title.
    if (gridDirty) {
        m_title.SetDirty(1);
        m_title.Draw(link, 0, nullptr);
    }
}

bool DecodeSortChoice(int choice, int* sortKey, bool* descending)
{
    if (choice < 0 || choice >= CKdsSortWin::kChoiceCount)
        return false;
    *sortKey = choice / 2;
    *descending = choice % 2 == 1;
    return true;
}
