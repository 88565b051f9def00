/*
 * Composes the caption and footer lines of an order and writes the caption into the cells of the
 * order table. Caption settings give a field its line and a left, centre or right position;
 * CollectFields looks the fields up, JoinThreeParts spaces their texts, and ComposeCaptionLine
 * adds the colour runs. WriteCaption drives this for one or two lines and returns the last cell
 * used, or -1 when the cells run out. Writing a line clears the cell's picture, so the order icon
 * has to be set after the text.
 */
#include "screen/OrdersShow.h"

#include "common/LanguageManager.h"
#include "orders/ElementID.h"
#include "orders/Orders.h"
#include "screen/DisplayWidth.h"

#include <vector>

namespace {

// Upper limit for the blanks on each side of the centre; on a very wide line the text then ends
// short of the right edge.
constexpr int kMaxCaptionPad = 32;
constexpr int kMaxFooterLeftPad = 17, kMaxFooterRightPad = 27;
constexpr int kFooterLine = 2;
// Order status texts: unpaid, paid, in process.
constexpr int kUnpaidTextId = 50317, kPaidTextId = 50316, kInProcessTextId = 50318;

struct ThreeParts {
    QString text;
    int centreStart = 0;
    int rightStart = 0;
};

// Left, centre and right spread over the width when they leave room,
// else run on with single blanks and cut to the width.
ThreeParts JoinThreeParts(const QString& left, const QString& centre, const QString& right, int width,
                          int maxLeftPad, int maxRightPad)
{
    ThreeParts parts;
    const int used = DisplayWidth(left) + DisplayWidth(centre) + DisplayWidth(right);
    // At least three columns must be free, so each gap gets a blank: free 3 gives pads of 1 and 2.
    // With width 20 and 13 columns used, free is 7 and the pads are 3 and 4.
    if (used < width - 2) {
        const int free = width - used;
        const QString pad1(qMin(free / 2, maxLeftPad), u' ');
        const QString pad2(qMin(free / 2 + free % 2, maxRightPad), u' ');
        parts.centreStart = int(left.size() + pad1.size());
        parts.rightStart = int(parts.centreStart + centre.size() + pad2.size());
        parts.text = left + pad1 + centre + pad2 + right;
        return parts;
    }
    QString text = left;
    if (!left.isEmpty())
        text += u' ';
    parts.centreStart = int(text.size());
    text += centre;
    if (!centre.isEmpty())
        text += u' ';
    parts.rightStart = int(text.size());
    text += right;
    parts.text = TruncateToWidth(text, width);
    return parts;
}

QString LanguageText(int id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

} // namespace

QString OrderLineTag(const QString& orderID, int kind, int number)
{
    CElementID id;
    id.ComposeLineID(orderID, kind, number);
    return id.GetText();
}

QString COrdersShow::FieldTexts::Centre() const
{
    if (!centre1Text.isEmpty() && !centre2Text.isEmpty())
        return centre1Text + u' ' + centre2Text;
    return centre1Text.isEmpty() ? centre2Text : centre1Text;
}

// Returns the lowest field index shown at this place, or -1. Passing an index already found as
// excluded yields the second field that shares the place; -1 excludes none.
int COrdersShow::FindCaptionFieldAt(int line, int position, int excluded) const
{
    if (line == -1)
        line = kFooterLine;
    for (int index = 0; index < TextFieldCount; ++index) {
        const COrderCaptionSetting& field = m_captionFields[index];
        if (index != excluded && field.IsShown() && field.GetLine() == line && field.GetPosition() == position)
            return index;
    }
    return -1;
}

// A field of -1, as FindCaptionFieldAt gives for a free place, falls to the default case and
// yields an empty text, as do a null order and an unknown status.
QString COrdersShow::GetCaptionFieldText(const COrder* order, int field, qint64 nowMs) const
{
    if (!order)
        return {};
    const COrderCaption& caption = order->GetCaption();
    switch (field) {
    case FieldOrderID: return caption.GetID();
    case FieldOrderType: return caption.GetOrderType();
    case FieldTimer: return order->GetElapsedText(nowMs);
    case FieldDestination: return caption.GetDestination();
    case FieldGuestTable: return caption.GetGuestTable();
    case FieldUserInfo: return caption.GetUserInfo();
    case FieldServerName: return caption.GetServerName();
    case FieldOrderStatus:
        switch (caption.GetStatus()) {
        case 0: return LanguageText(kUnpaidTextId);
        case 1: return LanguageText(kPaidTextId);
        case 2: return LanguageText(kInProcessTextId);
        default: return {};
        }
    case FieldPosTerminal: return caption.GetPosTerminal();
    default: return {};
    }
}

void COrdersShow::ShowOrderIcon(const COrder* order, int cell)
{
    // Clearing comes first, so that the early returns below do not leave an old picture in the
    // cell.
    m_table.ClearCellPicture(cell);
    CKDSTextBox* box = m_table.GetCell(cell);
    const COrderCaptionSetting& icon = m_captionFields[FieldOrderIcon];
    if (!box || !order || !icon.IsShown())
        return;
    const int index = order->GetIconIndex();
    if (index < 0 || index >= kIconFileCount)
        return;
    box->SetPicturePath(m_iconFiles[index]);
    box->SetPictureAlign(icon.GetPosition());
}

COrdersShow::FieldTexts COrdersShow::CollectFields(const COrder* order, int line, qint64 nowMs) const
{
    FieldTexts f;
    f.left = FindCaptionFieldAt(line, 0, -1);
    f.centre1 = FindCaptionFieldAt(line, 1, -1);
    // Only the centre takes two fields; the second search leaves out the first hit. On the left
    // and right a further field at the same position is not shown.
    f.centre2 = f.centre1 < 0 ? -1 : FindCaptionFieldAt(line, 1, f.centre1);
    f.right = FindCaptionFieldAt(line, 2, -1);
    f.leftText = GetCaptionFieldText(order, f.left, nowMs);
    f.centre1Text = GetCaptionFieldText(order, f.centre1, nowMs);
    f.centre2Text = GetCaptionFieldText(order, f.centre2, nowMs);
    f.rightText = GetCaptionFieldText(order, f.right, nowMs);
    return f;
}

int COrdersShow::CaptionRunAttr(const COrder* order, int field, int base, int typeAttr, int ageAttr,
                                int statusAttr, int fireAttr) const
{
    switch (field) {
    // A fire order's type uses fireAttr whole, background included, since ComposeCaptionLine masks
    // just typeAttr and statusAttr.
    case FieldOrderType: return IsFireOrder(order) ? fireAttr : typeAttr;
    case FieldTimer: return ageAttr;
    case FieldOrderStatus: return statusAttr;
    default: return base;
    }
}

QString COrdersShow::ComposeCaptionLine(const COrder* order, int width, int base, int typeAttr, int ageAttr,
                                        int statusAttr, int fireAttr, CKDSTextBox::Runs& starts,
                                        CKDSTextBox::Runs& attributes, int line, qint64 nowMs) const
{
    // Type and status keep their own foreground on the caption's background.
    typeAttr = (base & 0xFF00) | (typeAttr & 0xFF);
    // The high byte comes from base and the low byte from the status: 0x1234 and 0x5678 give
    // 0x1278.
    statusAttr = (base & 0xFF00) | (statusAttr & 0xFF);
    const FieldTexts f = CollectFields(order, line, nowMs);
    const QString centre = f.Centre();
    const ThreeParts parts = JoinThreeParts(f.leftText, centre, f.rightText, width, kMaxCaptionPad, kMaxCaptionPad);

    auto attr = [&](int field) { return CaptionRunAttr(order, field, base, typeAttr, ageAttr, statusAttr, fireAttr); };
    struct Run {
        int start;
        int attribute;
    };
    // Runs are gathered from left to right. For the texts 12, A, PAID and 05:10 in width 20 the
    // centre is "A PAID", the gaps are 3 and 4, and the runs start at 0, 2, 7 and 15.
    std::vector<Run> runs{{0, attr(f.left)}};
    // The first centre run begins right after the left text, so the gap before the centre already
    // has its colour.
    if (!f.centre1Text.isEmpty())
        runs.push_back({int(f.leftText.size()), attr(f.centre1)});
    if (!f.centre2Text.isEmpty()) {
        const int offset = f.centre1Text.isEmpty() ? 0 : int(f.centre1Text.size() + 1);
        runs.push_back({parts.centreStart + offset, attr(f.centre2)});
    }
    runs.push_back({parts.rightStart, attr(f.right)});
    // Neighbours of one colour make one run.
    for (size_t i = 0; i + 1 < runs.size();) {
        if (runs[i].attribute == runs[i + 1].attribute)
            runs.erase(runs.begin() + long(i) + 1);
        else
            ++i;
    }
    // Entries without a run keep the start -1. Values from the previous line must go, since
    // WriteCaption reuses both arrays.
    starts.fill(-1);
    attributes.fill(0);
    for (size_t i = 0; i < runs.size() && i < starts.size(); ++i) {
        starts[i] = runs[i].start;
        attributes[i] = runs[i].attribute;
    }
    return parts.text;
}

QString COrdersShow::ComposeFooterText(const COrder* order, int width, int line, qint64 nowMs) const
{
    const FieldTexts f = CollectFields(order, line, nowMs);
    return ComposeThreeParts(f.leftText, f.Centre(), f.rightText, width);
}

QString COrdersShow::ComposeThreeParts(const QString& left, const QString& centre, const QString& right, int width)
{
    return JoinThreeParts(left, centre, right, width, kMaxFooterLeftPad, kMaxFooterRightPad).text;
}

// The order must not be null, while a null list just means no focus. Callers derive the caption's
// height and the place of the first body line from the returned cell.
int COrdersShow::WriteCaption(COrders* list, const COrder* order, int cell, qint64 nowMs)
{
    const QString id = order->GetID();
    const bool focused = list && id == list->GetSelectedOrderID();
    const COrderPanelOptions& o = m_options;
    // With flip false a blinking attribute gets the colour of the current phase: the normal one in
    // phase 0, the event colour otherwise.
    const int base = ApplyStatusEventAttr(order->GetCaption().IsStatusChanged(),
                                          focused ? o.captionFocusAttr : o.captionNormalAttr, focused, false);
    const int age = ApplyAgeAttr(order->GetElapsedTime(nowMs), base, false);
    cell = SkipMarker(id, cell, order, true);
    if (cell < 0)
        return -1;
    const int iconLine = m_captionFields[FieldOrderIcon].GetLine();
    CKDSTextBox::Runs starts{}, attributes{};
    auto compose = [&](int line, int at) {
        return ComposeCaptionLine(order, m_table.GetCellWidth(at), base, o.orderTypeAttr, age, o.orderStatusAttr,
                                  o.fireAttr, starts, attributes, line, nowMs);
    };
    if (o.captionLineMode == 0) {
        WriteCaptionLine(order, cell, compose(0, cell), starts, attributes, 0);
        // With a single line, an icon set for the second line moves up beside the text.
        if (iconLine == 0 || iconLine == 1)
            ShowOrderIcon(order, cell);
        return cell;
    }
    const QString first = compose(0, cell);
    // The second compose call overwrites starts and attributes, so the first line's runs are
    // copied beforehand.
    const CKDSTextBox::Runs firstStarts = starts, firstAttributes = attributes;
    QString second = compose(1, cell);
    // A line of blanks shows no field.
    bool hasSecond = !second.trimmed().isEmpty();
    if (first.trimmed().isEmpty() && !hasSecond) {
        // Nothing to show: the cell still must not keep an earlier order's line.
        BlankCell(id, cell, m_table.GetDefaultPanelAttr());
        return cell;
    }
    WriteCaptionLine(order, cell, first, firstStarts, firstAttributes, 0);
    if (iconLine == 0)
        ShowOrderIcon(order, cell);
    if (!hasSecond && iconLine == 1 && order->GetIconIndex() >= 0) {
        second = QStringLiteral(" ");
        hasSecond = true;
    }
    if (!hasSecond)
        return cell;
    // The second line may land further down than the next cell, hence the cell is taken from the
    // result. When none is left, the first line stays written and the caller gets -1.
    cell = SkipMarker(id, cell + 1, order, true);
    if (cell < 0)
        return -1;
    WriteCaptionLine(order, cell, second, starts, attributes, 1);
    if (iconLine == 1)
        ShowOrderIcon(order, cell);
    return cell;
}

void COrdersShow::WriteCaptionLine(const COrder* order, int cell, const QString& text,
                                   const CKDSTextBox::Runs& starts, const CKDSTextBox::Runs& attributes, int line)
{
    // A picture left from an earlier order goes; the icon comes back where it belongs.
    m_table.ClearCellPicture(cell);
    m_table.ReplaceCellText(cell, text);
    m_table.SetCellColorRuns(cell, starts, attributes);
    m_table.SetCellTag(cell, OrderLineTag(order->GetID(), LineCaption, line));
}

int COrdersShow::ClearCaptionArea(const QString& id, int cell, int height)
{
    // The cell after the area is tested, so a body line must fit beneath it: height 2 at cell 20
    // needs cell 22 visible.
    if (!IsVisibleCell(cell + height))
        return -1;
    for (int k = 0; k < height; ++k)
        BlankCell(id, cell + k, m_table.GetDefaultPanelAttr());
    return cell;
}

int COrdersShow::WriteCaptionContinuation(COrders* list, const COrder* order, int cell, int height)
{
    const QString id = order->GetID();
    const bool focused = list && id == list->GetSelectedOrderID();
    const int attribute = focused ? m_options.captionFocusAttr : m_options.captionNormalAttr;
    cell = SkipMarker(id, cell, order, true);
    if (cell < 0)
        return -1;
    // The extra kind keeps these cells apart from a real caption, so IsOrderOnPage does not take a
    // continuation for the order's start.
    const QString tag = OrderLineTag(id, LineCaptionExtra, 2);
    for (int k = 0; k < height; ++k) {
        m_table.SetCellText(cell + k, QString(), attribute);
        m_table.SetCellTag(cell + k, tag);
    }
    return cell + height - 1;
}
