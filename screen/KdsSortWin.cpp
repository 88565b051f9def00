/*
 * Shows a boxed list of six numbered sort choices and turns a chosen number back into a sort key
 * and a direction. SetRect and ApplySettings lay out the table and title, SetVisible fills in the
 * choices, and Draw sends them while the window is shown. BuildChoices and DecodeSortChoice number
 * the choices by the same rule, so a change to one needs the same change in the other.
 */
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
    m_state.Write([=](State& s) {
        s.rect = {left, top, right, bottom};
        LayoutLocked(s);
    });
}

void CKdsSortWin::LayoutLocked(State& s)
{
    // Half of the spare space goes before the box: an area of 80 columns by 24 rows starting at 0
    // gives x0 = 25 and y0 = 5.
    const int x0 = s.rect.left + (s.rect.right - s.rect.left - Width) / 2;
    const int y0 = s.rect.top + (s.rect.bottom - s.rect.top - Height) / 2;
    s.table.SetRect({x0, y0, x0 + Width, y0 + Height});
    const QString title = PopupText(kTitleTextId);
    const int length = DisplayWidth(title);
    s.title.ReplaceText(title);
    s.title.SetWidth(length);
    s.title.SetX(x0 + (Width - length) / 2);
    s.title.SetY(y0);
}

void CKdsSortWin::ApplySettings(const CVXSetting& settings, SettingUserIndex user)
{
    m_state.Write([&](State& s) {
        LayoutLocked(s);
        s.table.SetLayout(1, 1);
        s.attribute = ApplySummaryWindowStyle(settings, user, s.table, s.title);
    });
}

void CKdsSortWin::SetVisible(bool on)
{
    m_state.Write([on](State& s) {
        s.table.SetDirty(on);
        s.shown = on;
        if (on)
            RefreshLocked(s);
    });
}

void CKdsSortWin::Refresh()
{
    m_state.Write(&CKdsSortWin::RefreshLocked);
}

void CKdsSortWin::RefreshLocked(State& s)
{
    FillChoices(s);
    s.title.SetDirty(1);
    s.table.InvalidateCells();
}

void CKdsSortWin::FillChoices(State& s)
{
    if (s.table.GetCellCount() == 0)
        return;
    const QStringList choices = BuildChoices();
    for (int i = 0; i < choices.size(); ++i)
        s.table.SetCellText(i, choices[i], i % 2 == 0 ? kEvenChoiceAttr : kOddChoiceAttr);
}

PopupView CKdsSortWin::GetView() const
{
    return m_state.Read([](const State& s) { return ViewOf(s.table, s.title); });
}

QStringList CKdsSortWin::BuildChoices()
{
    QStringList choices;
    for (int i = 0; i < kChoiceCount; ++i) {
        const int direction = i % 2 == 0 ? kAscendTextId : kDescendTextId;
        // Each key takes two numbers, ascending first: choice 3 is key 3 / 2 = 1 with the
        // descending text, as 3 is odd.
        choices << QStringLiteral("[%1]:").arg(i) + PopupText(kKeyTextIds[i / 2]) + u',' + PopupText(direction);
    }
    return choices;
}

void CKdsSortWin::Draw(CVX7Socket* link)
{
    m_state.Write([link](State& s) {
        if (!s.shown)
            return;
        // Read before the table is drawn, since drawing may clear the mark.
        const bool gridDirty = s.table.IsGridDirty();
        s.table.Draw(link);
        // The grid's top border ran over the title.
        if (gridDirty) {
            s.title.SetDirty(1);
            s.title.Draw(link, 0, nullptr);
        }
    });
}

// Choice 5 gives key 2, descending. Both pointers must point to storage when the choice is in
// range.
bool DecodeSortChoice(int choice, int* sortKey, bool* descending)
{
    if (choice < 0 || choice >= CKdsSortWin::kChoiceCount)
        return false;
    *sortKey = choice / 2;
    *descending = choice % 2 == 1;
    return true;
}
