/*
 * Keeps the laid-out panels current between layouts: Refresh walks the table's cells, reads each
 * tag and rewrites timers, captions and blinking items in place. Draw then sends the table to the
 * link, and HitTest uses the same tags to turn a screen position back into an order or item. The
 * blink phase is shared and turns over only at the end of a pass, so the cells of one pass blink
 * in step. Orders and items are looked up and used only under COrdersLock, since the list may
 * change between passes.
 */
#include "screen/OrdersShow.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"
#include "orders/ElementID.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "stations/VX7Socket.h"

namespace {

constexpr qint64 kRelayoutSeconds = 3;

// Exchanges the two low bytes and drops higher bits: 0x1720 becomes 0x2017.
int SwapColours(int attribute)
{
    return ((attribute & 0xFF) << 8) | ((attribute >> 8) & 0xFF);
}

} // namespace

void COrdersShow::Refresh(COrders* list, CVX7Socket* link)
{
    if (!list)
        return;
    // With preparation on, what a panel shows changes with time alone, so the layout is repeated
    // here. The stamp is taken after it, which makes the three seconds count from the layout's
    // end.
    if (m_preparation.IsEnabled() && IsTimeElapsed(m_relayoutStamp, kRelayoutSeconds)) {
        Layout(list);
        m_relayoutStamp = Clock::current().now();
    }
    const bool flip = IsBlinkDue();
    const bool connected = link && link->IsConnected();
    const int count = m_table.GetCellCount(true);
    // Read once, so the timers of one pass are measured against the same moment.
    const qint64 nowMs = Clock::current().msecsSinceEpoch();
    for (int cell = 0; cell < count; ++cell) {
        // A cell left empty (the rest of a panel, a line a layout cleared)
        // may stand before the captions of later orders, whose timers tick
        // on all the same.
        const QString tag = m_table.GetCellTag(cell);
        if (tag.isEmpty())
            continue;
        CElementID id;
        id.SetText(tag);
        // A marker holds its mark; in a panel too low for its lines it holds
        // the order's caption or footer instead, whose timer ticks there too.
        if (id.IsOrderElement()) {
            if (connected && !m_table.IsCellMarker(cell)) {
                // If both apply to one item, RefreshPreparation writes last and its colours stand.
                // Without a connection the items stay as they are while captions go on.
                RefreshQtyEvent(list, tag, cell, flip);
                RefreshPreparation(list, tag, cell, flip);
            }
        } else if (id.GetCaptionLine() != -2) {
            // A caption line of -2 marks a tag that is no caption; -1 is the footer, which has a
            // timer to refresh as well.
            RefreshCaption(list, tag, cell, flip, nowMs);
        }
    }
    // Turned over after the loop; doing it inside would show some cells in the new phase and
    // others in the old.
    if (flip) {
        m_blinkPhase = m_blinkPhase == 0 ? 1 : 0;
        m_lastBlink = Clock::current().now();
    }
}

void COrdersShow::RefreshCaption(COrders* list, const QString& tag, int cell, bool flip, qint64 nowMs)
{
    CKDSTextBox* box = m_table.GetCell(cell);
    if (!box)
        return;
    CElementID id;
    id.SetText(tag);
    const QString orderID = id.GetOrderID();
    const int line = id.GetCaptionLine();
    const COrderPanelOptions& o = m_options;
    // Declared outside the locked block because the marker needs the colour after the list is
    // released.
    int base = 0;
    {
        COrdersLock lock(*list);
        const COrder* order = list->FindOrder(orderID);
        if (!order)
            return;
        const bool selected = orderID == list->GetSelectedOrderID();
        const bool changed = order->GetCaption().IsStatusChanged();
        if (line == -1)
            base = o.footerAttr;
        else if (selected)
            base = ApplyStatusEventAttr(changed, o.captionFocusAttr, true, flip);
        else
            base = ApplyStatusEventAttr(changed, o.captionNormalAttr, false, flip);
        const int age = ApplyAgeAttr(order->GetElapsedTime(nowMs), base, flip);
        // An order whose preparation has no start time is shown in the single waiting colour,
        // without colour runs, unless it is selected; the selection must stay visible.
        const bool plain = m_preparation.IsEnabled() && !order->HasPrepStartTime() && !selected;
        if (plain)
            base = m_preparation.GetWaitingAttr();
        const int width = box->GetWidth();
        if (line == 2) {
            box->SetText(QString(), base);
        } else if (plain) {
            box->SetText(ComposeFooterText(order, width, line, nowMs), base);
        } else {
            CKDSTextBox::Runs starts{}, attributes{};
            const QString text = ComposeCaptionLine(order, width, base, o.orderTypeAttr, age, o.orderStatusAttr,
                                                    o.fireAttr, starts, attributes, line, nowMs);
            // The runs were worked out for this very text, so the two are replaced together.
            box->ReplaceText(text);
            box->SetColorRuns(starts, attributes);
        }
    }
    if (o.markerLayout != 2 || !IsPanelFormat(m_format))
        return;
    // The vertical marker beside the caption takes the caption's colour.
    const int marker = FindOrderMarker(orderID, cell);
    // The prefix covers as many cells as the caption has, so two caption lines colour a length of
    // 2. With no marker found the index is -1, and the update relies on GetCell giving no box for
    // it.
    if (CKDSTextBox* markerBox = m_table.GetCell(marker)) {
        markerBox->SetPrefixAttribute(base);
        markerBox->SetPrefixLength(CountCaptionCells(orderID, marker));
    }
}

// Searches forward from the caption for the tag WriteContinuationMark sets. A marker that was
// blanked carries LineEmpty and is passed over.
int COrdersShow::FindOrderMarker(const QString& id, int cell) const
{
    const QString mark = OrderLineTag(id, LineCondiment);
    for (int i = cell; IsVisibleCell(i); ++i) {
        if (m_table.IsCellMarker(i) && m_table.GetCellTag(i) == mark)
            return i;
    }
    return -1;
}

// Walks back from the marker to the panel's start or the marker before it. The start cell is
// counted before the loop ends there; the footer, line -1, is not counted.
int COrdersShow::CountCaptionCells(const QString& id, int marker) const
{
    int count = 0;
    for (int i = marker - 1; IsVisibleCell(i) && !m_table.IsCellMarker(i); --i) {
        CElementID tag;
        tag.SetText(m_table.GetCellTag(i));
        const int line = tag.GetCaptionLine();
        if (tag.GetOrderID() == id && (line == 0 || line == 1 || line == 2))
            ++count;
        if (m_table.IsPanelStart(i))
            break;
    }
    return count;
}

// The caller must hold the list's lock for as long as it uses the results. The order may be left
// unset or null when the item is null, so test the item first.
const CItem* COrdersShow::FindItemOfLine(const COrders& list, const QString& tag, const COrder*& order)
{
    CElementID id;
    id.SetText(tag);
    if (!id.IsItem())
        return nullptr;
    order = list.FindOrder(id.GetOrderID());
    const CItem* item = order ? order->GetItems().FindByElementID(tag) : nullptr;
    return item && !item->IsSeparatorLine() ? item : nullptr;
}

void COrdersShow::RefreshQtyEvent(COrders* list, const QString& tag, int cell, bool flip)
{
    const COrderPanelOptions& o = m_options;
    // Only method 3 blinks the single line, so the others leave before the list is locked.
    if (o.qtyEventMethod != 3 || !list)
        return;
    COrdersLock lock(*list);
    const COrder* order = nullptr;
    const CItem* item = FindItemOfLine(*list, tag, order);
    if (!item)
        return;
    if (!item->IsQtyChanged() || item->GetQty() == -1 || !o.qtyEvent || o.qtyChangeAttr == -1)
        return;
    const ItemLine line = ComposeItemLine(order->GetID(), item, m_table.GetCellWidth(cell), list);
    m_table.SetCellText(cell, line.text, ApplyQtyEventAttr(line.attribute, o.qtyChangeAttr, flip));
}

void COrdersShow::RefreshPreparation(COrders* list, const QString& tag, int cell, bool flip)
{
    if (!list)
        return;
    COrdersLock lock(*list);
    const COrder* order = nullptr;
    const CItem* item = FindItemOfLine(*list, tag, order);
    // Once IsJustStarted turns false the cell keeps what was last written, until a layout writes
    // it anew.
    if (!item || !CanBlinkAsStarted(*order, *item) || !item->IsJustStarted(order->GetPrepStartTime()))
        return;
    // A newly due item blinks in inverse colours for its first seconds.
    const ItemLine line = ComposeItemLine(order->GetID(), item, m_table.GetCellWidth(cell), list);
    m_table.SetCellText(cell, line.text, PickBlinkAttr(flip, SwapColours(line.attribute), line.attribute));
}

// An item that is voided or has nothing left does not blink. The start time is required because
// IsJustStarted measures from it, so this test has to come first.
bool COrdersShow::CanBlinkAsStarted(const COrder& order, const CItem& item)
{
    return !item.IsRemoved() && item.GetCurrentQty() >= 1 && order.HasPrepStartTime();
}

int COrdersShow::Draw(CVX7Socket* link)
{
    // The panel numbers sit on the grid's lines: a grid drawn again wipes
    // them, so they are drawn again with it.
    if (m_table.IsGridDirty())
        m_table.SetNumbersDirty(1);
    m_table.Draw(link);
    return 1;
}

// The edges of the table belong to it. A miss returns -1 and leaves both outputs untouched; a hit
// on a caption, footer or blank gives the order's ID and an empty element. Either pointer may be
// null.
int COrdersShow::HitTest(int column, int row, QString* orderID, QString* element) const
{
    const KDSRect rect = m_table.GetRect();
    if (column < rect.left || column > rect.right || row < rect.top || row > rect.bottom)
        return -1;
    const QString tag = m_table.ElementAtPoint(column, row);
    if (tag.isEmpty())
        return -1;
    CElementID id;
    id.SetText(tag);
    if (orderID)
        *orderID = id.GetOrderID();
    const bool item = id.IsOrderElement();
    if (element)
        *element = item ? tag : QString();
    return item ? kHitItem : kHitOrder;
}
