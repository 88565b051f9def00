/*
 * Fills the order table from the list and keeps track of when the result goes out of date.
 * LayoutFrom walks the orders from a start order and places them one after another, in panels or
 * in a continuous flow, drawing from a display copy of the order. The two order layouts return the
 * last cell used, or -1 when the order did not fit. Meanwhile the earliest coming clock change
 * gathers in m_layoutClockChange and ends up in the clock window that IsClockChangeDue reads.
 * Further methods number the panels and work out paging.
 */
#include "screen/OrdersShow.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"
#include "orders/ElementID.h"
#include "orders/OrderDisplay.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"

namespace {

// A copy of the order as the panels show it.
std::unique_ptr<COrderDisplay> MakeCopy(const COrdersShow& show, COrder* order)
{
    auto copy = std::make_unique<COrderDisplay>(*order);
    show.PrepareDisplayCopy(copy.get(), order);
    return copy;
}

// The refresh blinks a just started item over what the layout wrote,
// whether or not the station shows preparation: until its blink is over,
// any later layout changes the screen again.
QDateTime BlinkingUntilLaidOut(const COrder& order, qint64 nowMs)
{
    for (int i = 0; i < order.GetItemCount(); ++i) {
        const CItem& item = *order.GetItemAt(i);
        // A time equal to the layout's own makes IsClockChangeDue true at once, so a new layout
        // stays due while the blink lasts.
        if (COrdersShow::CanBlinkAsStarted(order, item)
            && item.GetJustStartedEnd(order.GetPrepStartTime()).toMSecsSinceEpoch() > nowMs)
            return QDateTime::fromMSecsSinceEpoch(nowMs);
    }
    return {};
}

} // namespace

int COrdersShow::Layout(COrders* list)
{
    LayoutFrom(list, -1, QString());
    // Panel numbers are read from the cell tags, so the cells have to be written first.
    if (IsPanelFormat(m_format))
        NumberPanels();
    return 1;
}

// An empty firstID starts at the list's current order, and a firstCell of -1 counts as 0. Returns
// true only when the orders ended before the cells did; with no start order the whole table is
// cleared and the result is false.
bool COrdersShow::LayoutFrom(COrders* list, int firstCell, const QString& firstID)
{
    const qint64 laidOut = Clock::current().msecsSinceEpoch();
    const QString startID = !firstID.isEmpty() || !list ? firstID : list->GetCurrentID();
    const int start = startID.isEmpty() || !list ? -1 : list->FindIndex(startID);
    if (start < 0) {
        SetClockWindow(laidOut, std::numeric_limits<qint64>::max());
        ClearCellsFrom(0);
        return false;
    }
    int cell = qMax(firstCell, 0);
    const bool panels = IsPanelFormat(m_format);
    if (!panels)
        m_table.ClearSeparators();
    bool fits = true;
    {
        COrdersLock lock(*list);
        // Orders only move this time earlier, so it has to be reset for each layout.
        m_layoutClockChange = QDateTime();
        const int count = list->GetCount() - start;
        for (int k = 0; k < count; ++k) {
            COrder* order = list->GetAt(start + k);
            if (!order || (m_options.itemShowingMode == ShowWhenPaid && order->GetStatus() != 1))
                continue;
            // Paging reads which order did not fit.
            m_lastOrderID = order->GetID();
            cell = panels ? LayoutOrderInPanels(list, order, cell, laidOut)
                          : LayoutOrderContinuous(list, order, cell, k, true, laidOut);
            if (cell < 0 || !IsVisibleCell(cell + 1)) {
                fits = false;
                break;
            }
            ++cell;
        }
        // No coming change is stored as the largest time, after which only a clock set back makes
        // IsClockChangeDue true.
        SetClockWindow(laidOut, m_layoutClockChange.isValid() ? m_layoutClockChange.toMSecsSinceEpoch()
                                                              : std::numeric_limits<qint64>::max());
    }
    if (!fits)
        return false;
    ClearCellsFrom(cell);
    return true;
}

// Leaves forgotten alone, so a ForgetDrawn that came during the layout still counts when
// RecordDrawn runs.
void COrdersShow::SetClockWindow(qint64 laidOut, qint64 nextChange)
{
    m_clockWindow.Write([&](ClockWindow& window) {
        window.laidOut = laidOut;
        window.nextChange = nextChange;
        window.drawn.reset();
    });
}

void COrdersShow::RecordDrawn(std::optional<uint64_t> number)
{
    // A ForgetDrawn since the last record may have come while this layout
    // ran: the next layout is due all the same.
    m_clockWindow.Write([number](ClockWindow& window) {
        if (!window.forgotten)
            window.drawn = number;
        window.forgotten = false;
    });
}

void COrdersShow::ForgetDrawn()
{
    m_clockWindow.Write([](ClockWindow& window) {
        window.drawn.reset();
        window.forgotten = true;
    });
}

bool COrdersShow::IsClockChangeDue(qint64 nowMs) const
{
    // A time before laidOut means the clock was set back, so the stored next change no longer
    // holds.
    return m_clockWindow.Read(
        [nowMs](const ClockWindow& window) { return nowMs < window.laidOut || nowMs >= window.nextChange; });
}

// Returns the last cell the order uses, or -1 when it ran past the visible cells; what was written
// up to then stays in the table.
int COrdersShow::LayoutOrderInPanels(COrders* list, COrder* order, int firstCell, qint64 nowMs)
{
    if (firstCell < 0 || !order)
        return -1;
    const auto copy = MakeCopy(*this, order);
    KeepEarlier(m_layoutClockChange, copy->GetNextClockChange());
    KeepEarlier(m_layoutClockChange, BlinkingUntilLaidOut(*order, nowMs));
    const QString id = copy->GetID();
    const int last = WriteCaption(list, copy.get(), firstCell, nowMs);
    if (last < 0)
        return -1;
    const int captionHeight = last - firstCell + 1;
    const int lines = copy->GetLineCount();
    const bool footers = m_options.showFooter;
    int result = last;
    int panel = 0;
    if (lines == 0) {
        result = WriteClosingLines(id, last + 1);
        if (footers && result >= 0)
            WriteOrderFooter(copy.get(), result - 1, 0, true, nowMs);
        return result;
    }
    int cur = last;
    // The index advances only when a body line is written; cells used for footers and continuation
    // marks repeat the same i.
    for (int i = 0; i < lines;) {
        ++cur;
        if (!IsVisibleCell(cur))
            return -1;
        m_table.ClearCellPicture(cur);
        if (footers || m_options.markerLayout == 3) {
            // The look ahead keeps body text out of the cell above the marker. With a marker at
            // 10, cell 9 gets the footer, 10 the continuation mark, and the same body line is
            // tried again at 11.
            if (m_table.IsCellMarker(cur + 1)) {
                // The panel's last line: a footer, or the line under a marker drawn over it.
                if (footers)
                    WriteOrderFooter(copy.get(), cur, panel, false, nowMs);
                else
                    BlankCell(id, cur, m_table.GetDefaultPanelAttr());
                ++panel;
                ++cur;
                m_table.ClearCellPicture(cur);
                WriteContinuationMark(copy.get(), cur);
                continue;
            }
            if (i == lines - 1) {
                result = WriteClosingLines(id, cur + 1);
                if (footers && result >= 0)
                    WriteOrderFooter(copy.get(), result - 1, panel, true, nowMs);
            }
        } else if (m_table.IsCellMarker(cur)) {
            WriteContinuationMark(copy.get(), cur);
            continue;
        } else if (i == lines - 1) {
            result = WriteClosingLines(id, cur + 1);
        }
        if (m_table.IsPanelStart(cur)) {
            // The order continues from an earlier panel under a blank caption area.
            if (ClearCaptionArea(id, cur, captionHeight) < 0)
                return -1;
            WriteCaptionContinuation(list, copy.get(), cur, captionHeight);
            cur += captionHeight;
        }
        cur = WriteBodyLine(list, *copy, i, cur);
        ++i;
    }
    return result;
}

// Flows one order down the line cells without panel breaks: separator, caption, body, then an
// optional footer. Returns the last cell used, or -1 when the next line finds no cell.
int COrdersShow::LayoutOrderContinuous(COrders* list, COrder* order, int cell, int number, bool withSeparator,
                                       qint64 nowMs)
{
    if (!order)
        return -1;
    const auto copy = MakeCopy(*this, order);
    KeepEarlier(m_layoutClockChange, copy->GetNextClockChange());
    KeepEarlier(m_layoutClockChange, BlinkingUntilLaidOut(*order, nowMs));
    const QString id = copy->GetID();
    cell = SkipMarker(id, cell, copy.get(), false);
    if (cell < 0)
        return -1;
    m_table.ClearCellPicture(cell);
    if (withSeparator) {
        WriteSeparatorLine(copy.get(), cell, number);
        cell = SkipMarker(id, cell + 1, copy.get(), false);
        if (cell < 0)
            return -1;
    }
    cell = WriteCaption(list, copy.get(), cell, nowMs);
    if (cell < 0)
        return -1;
    // Each line goes to the next line cell; markers between are blanked.
    auto nextLine = [&](int after) {
        const int next = SkipMarker(id, after + 1, copy.get(), false);
        if (next >= 0)
            m_table.ClearCellPicture(next);
        return next;
    };
    const int lines = copy->GetLineCount();
    for (int i = 0; i < lines; ++i) {
        cell = nextLine(cell);
        if (cell < 0)
            return -1;
        cell = WriteBodyLine(list, *copy, i, cell);
    }
    if (!m_options.showFooter)
        return cell;
    cell = nextLine(cell);
    if (cell < 0)
        return -1;
    WriteOrderFooter(copy.get(), cell, -1, true, nowMs);
    // A marker right below the footer is blanked and counted to this order, so the next one starts
    // after it.
    if (IsVisibleCell(cell + 1) && m_table.IsCellMarker(cell + 1)) {
        BlankCell(id, cell + 1, m_table.GetLineAttr());
        return cell + 1;
    }
    return cell;
}

void COrdersShow::ClearCellsFrom(int cell)
{
    if (cell >= 0)
        m_table.BlankCellsFrom(cell);
}

// Goes through the panels row by row and numbers each order once, from 0: tags A, A, B give 0,
// then no number or the continued one, then 1. An empty panel does not reset previous, so an order
// that goes on after it gets no second number.
void COrdersShow::NumberPanels()
{
    const int columns = m_table.GetColumnCount();
    int counter = 0;
    QString previous;
    for (int r = 0; r < m_table.GetRowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            CElementID tag;
            tag.SetText(m_table.GetCellTag(m_table.GetFirstCellIndex(r, c)));
            const QString id = tag.GetOrderID().trimmed();
            int number = CKDSTable::kNoNumber;
            if (!id.isEmpty() && id != previous) {
                number = counter++;
                previous = id;
            } else if (m_options.markerLayout == 0 && m_table.IsShowNumbers() && tag.IsCpexLine()) {
                number = CKDSTable::kContinuedNumber;
            }
            m_table.SetPanelNumber(r * columns + c, number);
        }
    }
}

QString COrdersShow::FindPreviousPageStart(COrders* list, const QString& firstID)
{
    if (!list || !IsPanelFormat(m_format))
        return {};
    COrdersLock lock(*list);
    const int first = list->FindIndex(firstID);
    if (first < 1)
        return {};
    const int capacity = m_table.GetRowCount() * m_table.GetColumnCount() - m_table.GetSummaryPanelCount();
    int panels = 0;
    QString answer;
    // The limit is tested before an order is added. With capacity 8 and orders of 3, 4 and 2
    // panels going back, the sums are 3, 7 and 9, and the third order is the answer.
    for (int n = first - 1; n >= 0 && panels < capacity; --n) {
        COrder* order = list->GetAt(n);
        if (!order)
            continue;
        panels += CountPanels(order);
        answer = order->GetID();
    }
    return answer;
}

int COrdersShow::CountPanels(COrder* order)
{
    if (!order)
        return 0;
    const int height = m_table.GetRowHeight(0);
    // Two lines per panel are set aside below, so a smaller height would make the divisor zero or
    // negative.
    if (height < 3)
        return 0;
    const auto copy = MakeCopy(*this, order);
    const int perPanel = height - 2;
    // Rounds up, with one line added to the body. In height 10 a panel takes 8 lines: 7 body lines
    // need 1 panel, 8 need 2.
    return (copy->GetLineCount() + 1 + perPanel - 1) / perPanel;
}

bool COrdersShow::IsOrderOnPage(const QString& id) const
{
    // Only the first caption line is looked up, so an order of which just a continuation is
    // visible does not count.
    return m_table.FindCellByTag(OrderLineTag(id, LineCaption, 0)) >= 0;
}
