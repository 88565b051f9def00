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
    const QString first = keyText.section(QLatin1Char('\n'), 0, 0);
    return first.isEmpty() ? QStringLiteral("z") + caption : first;
}

} // namespace

CKdsHelpWin::CKdsHelpWin()
{
    m_above.SetMarker();
    m_below.SetMarker();
}

void CKdsHelpWin::SetKeyMap(const CKDSKeyEvent* keyMap)
{
    std::lock_guard lock(m_lock);
    m_keyMap = keyMap;
}

void CKdsHelpWin::SetRect(int left, int top, int right, int bottom)
{
    std::lock_guard lock(m_lock);
    m_rect = {left, top, right, bottom};
    LayoutLocked();
}

void CKdsHelpWin::LayoutLocked()
{
    const int margin = (m_rect.right - m_rect.left) / 10;
    const int left = m_rect.left + margin;
    const int right = m_rect.right - margin;
    m_table.SetRect({left, m_rect.top + 1, right, m_rect.bottom - 1});
    m_above.SetX(right - 4);
    m_above.SetY(m_rect.top + 1);
    m_below.SetX(right - 4);
    m_below.SetY(m_rect.bottom - 1);
    m_title.SetX(left + (right - left - kTitleWidth) / 2);
    m_title.SetY(m_rect.top + 1);
    m_title.SetWidth(kTitleWidth);
}

void CKdsHelpWin::LoadSettings(const CVXSetting& settings, SettingUserIndex user)
{
    std::lock_guard lock(m_lock);
    LayoutLocked();
    m_table.SetLayout(1, 1);
    m_attribute = ApplySummaryWindowStyle(settings, user, m_table, m_title);
    for (CKDSTextBox* box : {&m_above, &m_below}) {
        box->SetAttribute(m_attribute);
        box->SetWidth(kCountWidth);
    }
}

void CKdsHelpWin::Show(int screenMode, bool on)
{
    m_table.SetDirty(on);
    m_visible = on;
    if (!on)
        return;
    BuildList(screenMode);
    FillFirstPage();
}

void CKdsHelpWin::BuildList(int screenMode)
{
    std::lock_guard lock(m_lock);
    QStringList captions, keyTexts;
    if (m_keyMap)
        m_keyMap->BuildHelpList(screenMode, captions, keyTexts);
    std::vector<int> order(captions.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable: among equal keys the earlier entry stays first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sortKey(captions[a], keyTexts[a]) < sortKey(captions[b], keyTexts[b]);
    });
    m_captions.clear();
    m_keyTexts.clear();
    for (const int k : order) {
        m_captions << captions[k];
        m_keyTexts << keyTexts[k];
    }
}

void CKdsHelpWin::FillFirstPage()
{
    {
        std::lock_guard lock(m_lock);
        FillPageLocked(0);
    }
    m_below.SetDirty(1);
    m_above.SetDirty(1);
    m_table.InvalidateCells();
}

void CKdsHelpWin::FillPageLocked(int start)
{
    const int lines = m_table.GetCellCount();
    if (lines <= 0)
        return;
    FillLinesLocked(0, start, lines);
    m_table.SetCellText(lines - 2, PopupText(kToggleTextId), kToggleAttr);
    m_above.ReplaceText(start > 0 ? QStringLiteral("%1").arg(start, 2) : QString());
    const int below = int(m_captions.size()) - (m_lastShown + 1);
    m_below.ReplaceText(below > 0 ? QStringLiteral("%1").arg(below, 3) : QString());
    m_title.ReplaceText(PopupText(kTitleTextId).remove(QLatin1Char('*')));
}

void CKdsHelpWin::FillLinesLocked(int line, int entry, int lines)
{
    m_firstShown = m_lastShown = entry;
    // The toggle hint's line takes no entry, so none is hidden under it uncounted.
    const int toggleLine = lines - 2;
    bool headerDue = true;
    for (; line < lines && entry < int(m_captions.size()); ++line) {
        if (m_table.IsCellMarker(line)) {
            headerDue = true;
        } else if (line == toggleLine) {
            continue;
        } else if (headerDue) {
            m_table.SetCellText(line, HeaderText(m_table.GetCellWidth(line)), m_attribute);
            headerDue = false;
        } else {
            m_table.SetCellText(line, EntryText(entry), line % 2 == 1 ? kOddLineAttr : kEvenLineAttr);
            m_lastShown = entry++;
        }
    }
    for (; line < lines; ++line) {
        if (line != toggleLine)
            m_table.SetCellText(line, QString(), m_clearAttribute);
    }
}

QString CKdsHelpWin::HeaderText(int width)
{
    const int half = width / 2;
    m_widths = {half, half / 2, half - half / 2};
    return column(PopupText(kOperationTextId), m_widths[0]) + column(PopupText(kKeyTextId), m_widths[1])
        + column(PopupText(kShortcutTextId), m_widths[2]);
}

QString CKdsHelpWin::EntryText(int entry) const
{
    const QString& keys = m_keyTexts[entry];
    const qsizetype lineBreak = keys.indexOf(QLatin1Char('\n'));
    const QString first = lineBreak < 0 ? keys : keys.left(lineBreak);
    const QString second = lineBreak < 0 ? QString() : keys.mid(lineBreak + 1);
    return column(m_captions[entry], m_widths[0]) + column(first, m_widths[1]) + column(second, m_widths[2]);
}

void CKdsHelpWin::Draw(CVX7Socket* link)
{
    // Held through the sends: a settings load rebuilds the cells being drawn.
    std::lock_guard lock(m_lock);
    if (!m_visible)
        return;
    DrawFramedTable(link, m_table, m_title, m_below, m_above);
}

KDSRect CKdsHelpWin::GetRect() const
{
    std::lock_guard lock(m_lock);
    return m_rect;
}

QStringList CKdsHelpWin::GetCaptions() const
{
    std::lock_guard lock(m_lock);
    return m_captions;
}

QStringList CKdsHelpWin::GetKeyTexts() const
{
    std::lock_guard lock(m_lock);
    return m_keyTexts;
}

std::array<int, 3> CKdsHelpWin::GetColumnWidths() const
{
    std::lock_guard lock(m_lock);
    return m_widths;
}

int CKdsHelpWin::GetFirstShown() const
{
    std::lock_guard lock(m_lock);
    return m_firstShown;
}

int CKdsHelpWin::GetLastShown() const
{
    std::lock_guard lock(m_lock);
    return m_lastShown;
}
