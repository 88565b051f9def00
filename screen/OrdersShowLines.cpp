/*
 * Composes the text of an order's lines and writes it, with an attribute and a tag, into the cells
 * of m_table. A body line enters at WriteBodyLine, which asks the display copy what stands at that
 * line and hands it to WriteItem or WriteCondimentLine; an item's text then passes through
 * ComposeItemLine, FormatLineText and FitLine. The tag left in a cell is what later ties it to its
 * order or item, so text and tag are always set together. SkipMarker and WriteClosingLines return
 * -1 once they run out of visible cells.
 */
#include "screen/OrdersShow.h"

#include "orders/ElementID.h"
#include "orders/OrderDisplay.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "screen/DisplayWidth.h"

namespace {

const QString kCondimentIndent = QStringLiteral("     ");
// Ends a body line that its cell cuts, as ">>>" ends an order that goes on;
// plain ASCII, so every controller code page holds it.
constexpr QChar kCutLineMark = u'>';

QString FitLine(const QString& text, int width)
{
    return FitWithMark(text, width, kCutLineMark);
}

QString FirstCharacterOr(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text.left(1);
}

} // namespace

// Builds the line from the inside out: quantity and name, then the finished mark, then the bumped
// mark in front of it. With quantity 2, finished and bumped, and both marks at their fallback,
// "Soup" becomes "#* 2 Soup". Nothing is cut to a width here; the caller does that.
QString COrdersShow::FormatLineText(const QString& name, int quantity, bool finished, bool bumped, bool forceBumped,
                                    const QString& quantityStyle) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (trimmed == QLatin1String("Panel"))
        return QStringLiteral("   Panel");
    QString prefix;
    // A negative quantity means none is shown. Three blanks are as wide as " 1 ", so the name
    // still lines up with names behind one-digit quantities.
    if (quantity < 0)
        prefix = QStringLiteral("   ");
    else if (quantityStyle == QLatin1String("()"))
        prefix = QStringLiteral(" (%1) ").arg(quantity);
    else if (quantityStyle == QLatin1String("-"))
        prefix = QStringLiteral(" -%1 ").arg(quantity);
    else
        prefix = QStringLiteral(" %1 ").arg(quantity);
    QString text = prefix + trimmed;
    const COrderPanelOptions& o = m_options;
    // A forced bump wins over finished, and its mark goes in whole, while the other marks are cut
    // to one character.
    if ((finished || forceBumped) && o.markFinished)
        text.prepend(forceBumped ? o.forceBumpedMark : FirstCharacterOr(o.finishedChar, QStringLiteral("*")));
    if (bumped && o.markBumped)
        text.prepend(FirstCharacterOr(o.bumpedChar, QStringLiteral("#")));
    return text;
}

// An odd blank goes to the right: a text 5 wide in a width of 10 gets 2 blanks in front and 3
// behind. A text that leaves no room is fitted instead.
QString COrdersShow::CentreText(const QString& text, int width)
{
    const int free = width - DisplayWidth(text);
    if (free <= 0)
        return FitLine(text, width);
    const QString pad(free / 2, u' ');
    return pad + text + pad + (free % 2 ? QStringLiteral(" ") : QString());
}

QString COrdersShow::FormatAddOnLine(int width)
{
    // The 6 is the length of "Add-On". A width of 11 leaves 5 blanks, 2 in front and 3 behind;
    // below 6 there is no padding.
    const int free = qMax(0, width - 6);
    const QString pad(free / 2, u' ');
    return pad + QStringLiteral("Add-On") + pad + (free % 2 ? QStringLiteral(" ") : QString());
}

QString COrdersShow::MarkFocusText(const QString& text) const
{
    return FirstCharacterOr(m_options.focusChar, QStringLiteral(" ")) + text;
}

QString COrdersShow::GetContinuationText() const
{
    switch (m_options.markerLayout) {
    case 1:
    case 3: return QStringLiteral(">>>");
    case 2: return QStringLiteral(" ");
    default: return {};
    }
}

// The blank keeps the order's ID in its tag, so the cell still belongs to that order, and a
// picture the cell held is dropped with the text.
void COrdersShow::BlankCell(const QString& id, int cell, int attribute)
{
    m_table.SetCellText(cell, QString(), attribute);
    m_table.SetCellTag(cell, OrderLineTag(id, LineEmpty));
    m_table.ClearCellPicture(cell);
}

// Steps over one marker cell at most and returns the cell to write next, or -1 when that is no
// longer visible. The order is used only if mark is true, so it may be null otherwise.
int COrdersShow::SkipMarker(const QString& id, int cell, const COrder* order, bool mark)
{
    if (IsVisibleCell(cell) && m_table.IsCellMarker(cell)) {
        if (mark)
            WriteContinuationMark(order, cell);
        else
            BlankCell(id, cell, m_table.GetLineAttr());
        ++cell;
    }
    return IsVisibleCell(cell) ? cell : -1;
}

// FindOrderMarker searches for exactly this tag, the order's ID with LineCondiment, to find the
// marker again. A change to the tag has to be made in both places.
void COrdersShow::WriteContinuationMark(const COrder* order, int cell)
{
    const int attribute = m_options.markerLayout == 2 ? m_table.GetDefaultPanelAttr() : m_table.GetLineAttr();
    m_table.SetCellText(cell, GetContinuationText(), attribute);
    m_table.SetCellTag(cell, OrderLineTag(order->GetID(), LineCondiment));
}

// Blanks the rest of the panel and stops at its marker, whose cell it returns. The marker takes
// the table's line attribute, the cells before it the panel's.
int COrdersShow::WriteClosingLines(const QString& id, int cell)
{
    for (; IsVisibleCell(cell); ++cell) {
        if (m_table.IsCellMarker(cell)) {
            m_table.SetCellText(cell, QString(), m_table.GetLineAttr());
            m_table.SetCellTag(cell, OrderLineTag(id, LineEmpty));
            return cell;
        }
        BlankCell(id, cell, m_table.GetDefaultPanelAttr());
    }
    return -1;
}

void COrdersShow::WriteOrderFooter(const COrder* order, int cell, int number, bool lastPanel, qint64 nowMs)
{
    if (!IsVisibleCell(cell))
        return;
    const int attribute = m_options.footerAttr;
    m_table.SetCellTag(cell, OrderLineTag(order->GetID(), LineFooter, lastPanel ? -1 : number));
    // Cleared before the early return, so the footer of a panel that is not the last stands empty
    // and keeps no older text.
    m_table.SetCellText(cell, QString(), attribute);
    if (!lastPanel)
        return;
    const QString text = ComposeFooterText(order, m_table.GetCellWidth(cell), -1, nowMs);
    if (m_captionFields[FieldOrderIcon].GetLine() == 2)
        ShowOrderIcon(order, cell);
    m_table.SetCellText(cell, text, attribute);
}

void COrdersShow::WriteSeparatorLine(const COrder* order, int cell, int number)
{
    m_table.SetCellSeparator(cell);
    m_table.SetCellText(cell, m_table.IsShowNumbers() ? QString::number(number) : QString(), 0);
    m_table.SetCellTag(cell, OrderLineTag(order->GetID(), LineSeparator));
}

// Returns the last cell used: the given one, or the one before it when a removed condiment took no
// line. A kind other than 0 or 1 writes nothing.
int COrdersShow::WriteBodyLine(COrders* list, const COrderDisplay& copy, int line, int cell)
{
    int itemIndex = -1, condimentIndex = -1;
    const int kind = copy.LocateLine(line, &itemIndex, &condimentIndex);
    const CItem* item = copy.GetItemAt(itemIndex);
    if (kind == 0)
        return WriteItem(&copy, item, cell, list);
    if (kind == 1)
        return WriteCondimentLine(&copy, item, item->GetCondimentAt(condimentIndex), cell);
    return cell;
}

int COrdersShow::WriteItem(const COrder* order, const CItem* item, int cell, COrders* list)
{
    const int width = m_table.GetCellWidth(cell);
    const QString id = order->GetID();
    // Message, premodifier and separator lines travel as items of the copy but get a tag made from
    // the order's ID. Only a real item's cell is tagged with the item's own ID, by which
    // FindItemOfLine finds it again for blinking.
    if (item->IsPremodifierLine() || item->IsMessageLine()) {
        m_table.SetCellText(cell, CentreText(item->GetName(), width), m_options.addOnAttr);
        m_table.SetCellTag(cell, OrderLineTag(id, LineSeat));
        return cell;
    }
    if (item->IsSeparatorLine()) {
        m_table.SetCellText(cell, FormatAddOnLine(width), m_options.addOnAttr);
        m_table.SetCellTag(cell, OrderLineTag(id, LineAddon));
        return cell;
    }
    const ItemLine line = ComposeItemLine(id, item, width, list);
    // An eventAttribute of -1 means no quantity event. The flip is false here because writing a
    // line must not advance the blink; that is left to RefreshQtyEvent.
    int attribute = line.attribute;
    if (line.eventAttribute != -1)
        attribute = ApplyQtyEventAttr(attribute, line.eventAttribute, false);
    m_table.SetCellText(cell, line.text, attribute);
    m_table.SetCellTag(cell, item->GetID());
    return cell;
}

// Works out text and attribute without touching the table, so a first write and a later blink give
// the same line. The void and quantity rules choose an attribute first, GetItemAttr starts from
// that choice, and the text is cut last, so that the marks count towards the width.
COrdersShow::ItemLine COrdersShow::ComposeItemLine(const QString& orderID, const CItem* item, int width,
                                                   COrders* list) const
{
    const COrderPanelOptions& o = m_options;
    const bool focused = IsItemFocused(orderID, item, list);
    ItemLine line;
    int attribute = item->GetAttr();
    int quantity = item->GetCurrentQty();
    QString name = item->GetName();
    QString style;
    // A GetQty() of -1 tells the added void line from a real item: an item with quantity 3 and a
    // removed quantity comes in here, the void line goes to the branch below.
    if ((item->HasRemovedQty() || item->IsQtyChanged()) && item->GetQty() != -1) {
        if (!item->IsQtyChanged()) {
            if (o.voidMethod == 0 && o.voidQtySwitchColour)
                attribute = o.removedAttr;
            else if (o.voidMethod == 1) {
                if (o.voidLineSwitchColour)
                    attribute = o.voidLineItemAttr;
                // The void line below the item shows the removed quantity, so this line shows
                // GetQty() and not the current quantity.
                quantity = item->GetQty();
            }
        } else if (o.qtyEvent) {
            line.eventAttribute = o.qtyChangeAttr;
        }
    } else if (item->HasRemovedQty()) {
        // The void line the display copy put below a voided item.
        quantity = item->GetRemovedQty();
        if (o.voidLineColoured)
            attribute = o.voidLineAttr;
        name = QStringLiteral("VOID ") + name;
        // A removed quantity of 2 reads " -2 VOID Soup" in style 1 and " (2) VOID Soup" in the
        // others.
        style = o.voidQtyStyle == 1 ? QStringLiteral("-") : QStringLiteral("()");
    }
    line.attribute = GetItemAttr(item, focused, attribute);
    line.text = FormatLineText(name, quantity, item->IsDone(), item->IsBumped(), item->IsDoneUnbumped(), style);
    // Added before the cut and in front of the other marks, so a narrow cell cuts the name and not
    // the focus character.
    if (focused && o.focusMethod == 1)
        line.text = MarkFocusText(line.text);
    line.text = FitLine(line.text, width);
    return line;
}

bool COrdersShow::IsItemFocused(const QString& orderID, const CItem* item, COrders* list) const
{
    if (!list || !item || orderID != list->GetSelectedOrderID())
        return false;
    const QString selected = list->GetSelectedItemID();
    if (selected.isEmpty())
        return false;
    if (item->GetID() == selected)
        return true;
    // Without consolidation each line has its own item, so the ID has already decided.
    if (!m_options.consolidate)
        return false;
    // A folded line stands for the selected item too.
    COrdersLock lock(*list);
    // Both pointers are used only while the lock is held. RefreshQtyEvent and RefreshPreparation
    // arrive here with the list already locked, so COrdersLock must allow nesting within one
    // thread.
    const COrder* order = list->FindOrder(orderID);
    const CItem* real = order ? order->GetItems().FindByElementID(selected) : nullptr;
    return real && real->IsSameAs(*item, m_options.showAddOn);
}

int COrdersShow::WriteCondimentLine(const COrder* order, const CItem* item, const CCondiment* condiment, int cell)
{
    const COrderPanelOptions& o = m_options;
    if (condiment->IsRemoved()) {
        // It takes no line, but the cell must not keep an earlier order's text.
        BlankCell(order->GetID(), cell, m_table.GetDefaultPanelAttr());
        // A caller that goes on by one lands on this same cell again, so the next line fills it.
        return cell - 1;
    }
    // Later tests win: a bumped item's condiment takes bumpedAttr even if the item is finished or
    // removed too. An attribute of 0 counts as not set and falls back to the default at the end.
    int attribute = condiment->GetAttr();
    if (condiment->IsPremodifierLine())
        attribute = o.addOnAttr;
    if (item->IsRemoved())
        attribute = o.removedAttr;
    if (item->IsDone() && o.colourFinished)
        attribute = o.finishedAttr;
    if (item->IsBumped() && o.colourBumped)
        attribute = o.bumpedAttr;
    if (attribute == 0)
        attribute = o.defaultCondimentAttr;
    m_table.SetCellText(cell, FitLine(kCondimentIndent + condiment->GetName(), m_table.GetCellWidth(cell)), attribute);
    m_table.SetCellTag(cell, condiment->GetID());
    return cell;
}
