/*
 * Lists the key bindings of a screen mode, sorted, and lays them out as one page of table lines
 * with headers, a hint line and counts of the entries before and after the page. Show runs the
 * whole path: BuildListLocked takes the entries from the key map and sorts them,
 * FillFirstPageLocked writes them to the table, and Draw sends it while the window is visible. All
 * state lies in m_state; the functions ending in Locked expect a caller that is already inside its
 * Write, so that list and page change in one step.
 */
#include "screen/KdsHelpWin.h"

#include "common/TextHelpers.h"
#include "common/TextIds.h"
#include "common/VXSetting.h"
#include "screen/PopupWindowParts.h"
#include "stations/KDSKeyEvent.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int kTitleTextId = kTextKeyHelp;
constexpr int kKeyTextId = 50134;
constexpr int kShortcutTextId = 50135;
constexpr int kOperationTextId = 50136;
constexpr int kToggleTextId = 50137;

const QString kBlank = QStringLiteral(" ");

QString column(const QString& text, int width)
{
    return PadText(text, kBlank, qMax(width, 0), true);
}

// An entry sorts by the names of its first binding; one without any after
// every named key, by its caption.
QString sortKey(const QString& caption, const QString& keyText)
{
    // The comparison goes by character code, so a caption Bump without keys becomes zBump and
    // lands after F1.
    const QString first = keyText.section(QLatin1Char('\n'), 0, 0);
    return first.isEmpty() ? QStringLiteral("z") + caption : first;
}

} // namespace

CKdsHelpWin::CKdsHelpWin()
{
    m_state.Write([](State& s) {
        s.above.SetMarker();
        s.below.SetMarker();
    });
}

void CKdsHelpWin::SetKeyMap(const CKDSKeyEvent* keyMap)
{
    m_state.Set(&State::keyMap, keyMap);
}

void CKdsHelpWin::SetRect(int left, int top, int right, int bottom)
{
    m_state.Write([=](State& s) {
        s.rect = {left, top, right, bottom};
        LayoutLocked(s);
    });
}

void CKdsHelpWin::LayoutLocked(State& s)
{
    // A tenth of the width stays free on each side: columns 0 to 80 give a margin of 8, a table
    // from 8 to 72 and a title at 8 + (64 - 9) / 2 = 35.
    const int margin = (s.rect.right - s.rect.left) / 10;
    const int left = s.rect.left + margin;
    const int right = s.rect.right - margin;
    s.table.SetRect({left, s.rect.top + 1, right, s.rect.bottom - 1});
    s.above.SetX(right - 4);
    s.above.SetY(s.rect.top + 1);
    s.below.SetX(right - 4);
    s.below.SetY(s.rect.bottom - 1);
    s.title.SetX(left + (right - left - kTitleWidth) / 2);
    s.title.SetY(s.rect.top + 1);
    s.title.SetWidth(kTitleWidth);
}

void CKdsHelpWin::LoadSettings(const CVXSetting& settings, SettingUserIndex user)
{
    m_state.Write([&](State& s) {
        LayoutLocked(s);
        s.table.SetLayout(1, 1);
        s.attribute = ApplySummaryWindowStyle(settings, user, s.table, s.title);
        for (CKDSTextBox* box : {&s.above, &s.below}) {
            box->SetAttribute(s.attribute);
            box->SetWidth(kCountWidth);
        }
    });
}

void CKdsHelpWin::Show(int screenMode, bool on)
{
    m_state.Write([=](State& s) {
        s.table.SetDirty(on);
        s.visible = on;
        // Hiding keeps the old list and page; the next showing builds them afresh.
        if (!on)
            return;
        BuildListLocked(s, screenMode);
        FillFirstPageLocked(s);
    });
}

void CKdsHelpWin::BuildList(int screenMode)
{
    m_state.Write([screenMode](State& s) { BuildListLocked(s, screenMode); });
}

void CKdsHelpWin::BuildListLocked(State& s, int screenMode)
{
    QStringList captions, keyTexts;
    if (s.keyMap)
        s.keyMap->BuildHelpList(screenMode, captions, keyTexts);
    // Positions are sorted instead of the texts, so each caption keeps its key names; this needs
    // both lists to be equally long. Without a key map both are empty.
    std::vector<int> order(captions.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable: among equal keys the earlier entry stays first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sortKey(captions[a], keyTexts[a]) < sortKey(captions[b], keyTexts[b]);
    });
    s.captions.clear();
    s.keyTexts.clear();
    for (const int k : order) {
        s.captions << captions[k];
        s.keyTexts << keyTexts[k];
    }
}

void CKdsHelpWin::FillFirstPage()
{
    m_state.Write(&CKdsHelpWin::FillFirstPageLocked);
}

void CKdsHelpWin::FillFirstPageLocked(State& s)
{
    FillPageLocked(s, 0);
    // The boxes and cells are marked even if their texts stayed the same, so a page shown again is
    // sent in full.
    s.below.SetDirty(1);
    s.above.SetDirty(1);
    s.table.InvalidateCells();
}

void CKdsHelpWin::FillPageLocked(State& s, int start)
{
    const int lines = s.table.GetCellCount();
    if (lines <= 0)
        return;
    FillLinesLocked(s, 0, start, lines);
    s.table.SetCellText(lines - 2, PopupText(kToggleTextId), kToggleAttr);
    s.above.ReplaceText(start > 0 ? QStringLiteral("%1").arg(start, 2) : QString());
    // With 40 entries and the last shown at index 24, 40 - 25 = 15 remain. An empty list gives -1,
    // which leaves the box blank just as 0 does.
    const int below = int(s.captions.size()) - (s.lastShown + 1);
    s.below.ReplaceText(below > 0 ? QStringLiteral("%1").arg(below, 3) : QString());
    s.title.ReplaceText(PopupText(kTitleTextId).remove(QLatin1Char('*')));
}

void CKdsHelpWin::FillLinesLocked(State& s, int line, int entry, int lines)
{
    s.firstShown = s.lastShown = entry;
    // The toggle hint's line takes no entry, so none is hidden under it uncounted.
    const int toggleLine = lines - 2;
    // A header opens the page and is due again after a marker cell. If the hint's line falls where
    // one is due, it stays due for the line after.
    bool headerDue = true;
    for (; line < lines && entry < int(s.captions.size()); ++line) {
        if (s.table.IsCellMarker(line)) {
            headerDue = true;
        } else if (line == toggleLine) {
            continue;
        } else if (headerDue) {
            s.table.SetCellText(line, HeaderText(s, s.table.GetCellWidth(line)), s.attribute);
            headerDue = false;
        } else {
            s.table.SetCellText(line, EntryText(s, entry), line % 2 == 1 ? kOddLineAttr : kEvenLineAttr);
            s.lastShown = entry++;
        }
    }
    // Once the entries have run out, the other lines are blanked, so nothing of a longer earlier
    // list stays. An empty list gets here at once and shows no header.
    for (; line < lines; ++line) {
        if (line != toggleLine)
            s.table.SetCellText(line, QString(), s.clearAttribute);
    }
}

QString CKdsHelpWin::HeaderText(State& s, int width)
{
    const int half = width / 2;
    // Entries are padded to these widths, so a header must be composed before the first of them. A
    // width of 43 gives 21, 10 and 11; the odd cell is left over.
    s.widths = {half, half / 2, half - half / 2};
    return column(PopupText(kOperationTextId), s.widths[0]) + column(PopupText(kKeyTextId), s.widths[1])
        + column(PopupText(kShortcutTextId), s.widths[2]);
}

QString CKdsHelpWin::EntryText(const State& s, int entry)
{
    const QString& keys = s.keyTexts[entry];
    // The text up to the first line break goes under the key header and the rest under the
    // shortcut header, where a single binding leaves a blank.
    const qsizetype lineBreak = keys.indexOf(QLatin1Char('\n'));
    const QString first = lineBreak < 0 ? keys : keys.left(lineBreak);
    const QString second = lineBreak < 0 ? QString() : keys.mid(lineBreak + 1);
    return column(s.captions[entry], s.widths[0]) + column(first, s.widths[1]) + column(second, s.widths[2]);
}

void CKdsHelpWin::Draw(CVX7Socket* link)
{
    // Held through the sends: a settings load rebuilds the cells being drawn.
    m_state.Write([link](State& s) {
        if (!s.visible)
            return;
        DrawFramedTable(link, s.table, s.title, s.below, s.above);
    });
}

KDSRect CKdsHelpWin::GetRect() const
{
    return m_state.Get(&State::rect);
}

QStringList CKdsHelpWin::GetCaptions() const
{
    return m_state.Get(&State::captions);
}

QStringList CKdsHelpWin::GetKeyTexts() const
{
    return m_state.Get(&State::keyTexts);
}

std::array<int, 3> CKdsHelpWin::GetColumnWidths() const
{
    return m_state.Get(&State::widths);
}

int CKdsHelpWin::GetFirstShown() const
{
    return m_state.Get(&State::firstShown);
}

int CKdsHelpWin::GetLastShown() const
{
    return m_state.Get(&State::lastShown);
}

PopupView CKdsHelpWin::GetView() const
{
    return m_state.Read([](const State& s) { return ViewOf(s.table, s.title, &s.above, &s.below); });
}
