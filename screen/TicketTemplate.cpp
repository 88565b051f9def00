/*
 * Turns the station's template into finished ticket lines. SetTemplate splits the template into
 * tokens, GetLineTokens cuts out one line of them, and RenderLine renders each token through
 * RenderTag, collects the texts in a left, centre and right part and has ComposeLine space them to
 * the line width. The alignment is a member that the tags switch while a line is rendered, so
 * tokens must be rendered in order and one line at a time. Printer codes come from the station's
 * code texts and bypass the cleaning that order data and literal text go through.
 */
#include "screen/TicketPrinter.h"

#include "common/Clock.h"
#include "common/TextHelpers.h"
#include "orders/Order.h"
#include "screen/ParsePrinterSetting.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The current value is kept in m_alignment between tokens; AppendToPart treats anything but centre
// and right as left.
enum Alignment { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };

// Width of one character above 0xFF on the printer, in columns.
constexpr double kWideCharWidth = 1.7142857;

bool IsTokenOf(const QString& token, TicketTag tag)
{
    return TicketTagOf(NormalisedToken(token)) == tag;
}

QString InvalidDateTime()
{
    return QStringLiteral("Invalid DateTime");
}

QString TimeText24(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : InvalidDateTime();
}

QString TimeText12(const QDateTime& time)
{
    if (!time.isValid())
        return InvalidDateTime();
    // Hour 0 and hour 12 both print as 12: 00:05 gives "12:05 AM" and 13:07 gives "01:07 PM".
    const int hour = time.time().hour();
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// The ticket time: when the order came, or now for a ticket of a change.
QDateTime TicketTime(const COrder& order)
{
    // One add-on item or one void record is enough to make the whole ticket count as a change.
    if (CTicketPrinter::HasAddonItem(&order) || CTicketPrinter::HasVoidRecord(&order))
        return Clock::current().now();
    return order.GetCaption().GetReceivedTime();
}

bool IsPlainItemLine(const CItem& item)
{
    return !item.IsPremodifierLine() && !item.IsMessageLine();
}

// Outside text must not stand for a printer byte or a ticket mark:
// combining accents are composed where they can be and dropped otherwise.
QString PrintableData(const QString& text)
{
    // Composing has to come before the removal: an "e" followed by a combining acute becomes a
    // single "é", which would otherwise risk losing its accent.
    QString clean = text.normalized(QString::NormalizationForm_C);
    clean.removeIf(IsTicketControlChar);
    return clean;
}

} // namespace

void CTicketPrinter::SetTemplate(const QString& ticketTemplate)
{
    m_tokens.clear();
    CParsePrinterSetting().Parse(ticketTemplate, m_tokens);
}

void CTicketPrinter::SetCodeTexts(const QStringList& codeTexts)
{
    m_codeTexts = codeTexts;
}

// Tokens behind the last "<CR>" belong to no line and are not counted.
int CTicketPrinter::GetTemplateLineCount() const
{
    return int(std::count_if(m_tokens.cbegin(), m_tokens.cend(),
                             [](const QString& token) { return IsTokenOf(token, TicketTag::LineEnd); }));
}

int CTicketPrinter::FindLineEnd(int n) const
{
    int line = -1;
    for (int i = 0; i < m_tokens.size(); ++i) {
        // The counter moves only on a line end, so n counts from 0; a negative n matches nothing.
        if (IsTokenOf(m_tokens[i], TicketTag::LineEnd) && ++line == n)
            return i;
    }
    return -1;
}

bool CTicketPrinter::GetLineTokens(int n, QStringList& tokens) const
{
    tokens.clear();
    if (n < 0)
        return false;
    const int start = n == 0 ? 0 : FindLineEnd(n - 1) + 1;
    const int end = FindLineEnd(n);
    // A line past the end of the template leaves the list empty and still returns true; only a
    // negative n returns false.
    if (end >= 0)
        tokens = m_tokens.mid(start, end - start + 1);
    return true;
}

int CTicketPrinter::GetListKind(const QStringList& tokens)
{
    for (const QString& token : tokens) {
        const TicketTag tag = TicketTagOf(NormalisedToken(token));
        if (tag == TicketTag::Items)
            return 1;
        if (tag == TicketTag::Condiments)
            return 2;
    }
    return 0;
}

int CTicketPrinter::GetCondimentLineIndex() const
{
    // Counts the line ends in front of the tag, so a tag in the first line gives 0, and without
    // the tag the total equals GetTemplateLineCount.
    int lines = 0;
    for (const QString& token : m_tokens) {
        const TicketTag tag = TicketTagOf(NormalisedToken(token));
        if (tag == TicketTag::Condiments)
            break;
        if (tag == TicketTag::LineEnd)
            ++lines;
    }
    return lines;
}

QString CTicketPrinter::RenderLine(const QStringList& tokens, const COrder* order, const CItem* item,
                                   const CCondiment* condiment)
{
    QString left;
    QString centre;
    QString right;
    // RenderTag runs before AppendToPart reads the alignment, so an alignment tag affects the
    // tokens behind it but not the text before it.
    for (const QString& token : tokens)
        AppendToPart(left, centre, right, RenderTag(token, order, item, condiment));
    return ComposeLine(left, centre, right);
}

QString CTicketPrinter::RenderTag(const QString& token, const COrder* order, const CItem* item,
                                  const CCondiment* condiment)
{
    const QString t = NormalisedToken(token);
    const TicketTag tag = TicketTagOf(t);
    switch (tag) {
    case TicketTag::LineEnd:
        // Back to left for the next line. A token list without its "<CR>" would pass its alignment
        // on to the line rendered after it.
        m_alignment = AlignLeft;
        return {};
    case TicketTag::Centre:
        m_alignment = AlignCentre;
        return {};
    case TicketTag::Right:
        m_alignment = AlignRight;
        return {};
    case TicketTag::Tab:
        return GetTabSpaces(t);
    case TicketTag::Other:
        // Literal text is taken from the token as written, not from the normalised form used for
        // matching.
        return PrintableData(token);
    default:
        break;
    }
    // Codes are returned uncleaned, since PrintableData would take out the placeholder that stands
    // for a 00 byte.
    if (LayoutCodeIndex(tag) >= 0)
        return GetLayoutCode(t);
    return PrintableData(RenderDataTag(tag, order, item, condiment));
}

QString CTicketPrinter::RenderDataTag(TicketTag tag, const COrder* order, const CItem* item,
                                      const CCondiment* condiment) const
{
    if (tag == TicketTag::StationNumber)
        return GetStationText();
    if (tag == TicketTag::Qty) {
        if (!item || !IsPlainItemLine(*item) || item->IsSeparatorLine())
            return {};
        // A line with quantity 0 is a void and shows what was removed: with 2 removed, "<VOID>"
        // gives "VOID " and "<QTY>" gives "2".
        return QString::number(item->GetQty() != 0 ? item->GetCurrentQty() : item->GetRemovedQty());
    }
    if (tag == TicketTag::Void)
        return item && IsPlainItemLine(*item) && item->GetQty() == 0 ? QStringLiteral("VOID ") : QString();
    if (tag == TicketTag::Items) {
        if (!item)
            return {};
        return item->IsSeparatorLine() ? QStringLiteral("Add-on") : item->GetName();
    }
    if (tag == TicketTag::Condiments)
        return condiment ? condiment->GetName() : QString();
    // The tags above need no order; the ones below read it or its caption, so a null order ends
    // here with empty text.
    if (!order)
        return {};
    const COrderCaption& caption = order->GetCaption();
    switch (tag) {
    case TicketTag::OrderNumber: return order->GetID();
    case TicketTag::Addon: return GetAddonText(order);
    case TicketTag::TableNumber: return caption.GetGuestTable();
    case TicketTag::OrderType: return caption.GetOrderType();
    case TicketTag::Employee: return caption.GetServerName();
    case TicketTag::OrderDestination: return caption.GetDestination();
    case TicketTag::OrderUserDefined: return caption.GetUserInfo();
    case TicketTag::OrderStatus:
        return caption.GetStatus() == 0 ? QStringLiteral("UNPAID") : QStringLiteral("PAID");
    case TicketTag::OrderTime: return TimeText24(TicketTime(*order));
    case TicketTag::OrderTime12h: return TimeText12(TicketTime(*order));
    case TicketTag::Date: {
        const QDateTime received = caption.GetReceivedTime();
        return received.isValid() ? QLocale().toString(received.date(), QLocale::ShortFormat) : InvalidDateTime();
    }
    case TicketTag::Time: {
        const QDateTime time = TicketTime(*order);
        return time.isValid() ? QLocale().toString(time.time(), QLocale::ShortFormat) : InvalidDateTime();
    }
    default: return {};
    }
}

void CTicketPrinter::AppendToPart(QString& left, QString& centre, QString& right, const QString& text) const
{
    switch (m_alignment) {
    case AlignCentre: centre += text; break;
    case AlignRight: right += text; break;
    default: left += text; break;
    }
}

QString CTicketPrinter::ComposeLine(const QString& left, const QString& centre, const QString& right) const
{
    const int width = m_lineWidth;
    const int centreWidth = GetTextWidth(centre);
    QString line;
    if (centreWidth > 0) {
        // For width 40 and a centre of 10 columns each side gets 15; a centre of 11 also leaves 14
        // by integer division. A centre wider than the line gives 0.
        const int half = std::max(0, (width - centreWidth) / 2);
        // The leading colons are needed because the member PadText hides the helper of the same
        // name, which takes a different argument list.
        line = ::PadText(left, QStringLiteral(" "), half, true) + centre
               + ::PadText(right, QStringLiteral(" "), half, false);
    } else {
        // With width 40, 10 columns on the left and 5 on the right, 25 spaces go between. A
        // negative gap adds none and the line runs over the width uncut.
        const int gap = width - GetTextWidth(left) - GetTextWidth(right);
        // The centre part is kept although its width is 0, since it may hold printer codes that
        // take no columns.
        line = left + centre + PadText(QString(), gap, true) + right;
    }
    return line + LineEnd();
}

QString CTicketPrinter::LineEnd() const
{
    const auto type = static_cast<PrinterType>(m_printerType.load());
    return type == PrinterType::RQ310 || type == PrinterType::RQ320 ? QStringLiteral("\n") : QStringLiteral("\r\n");
}

int CTicketPrinter::GetTextWidth(const QString& text)
{
    int narrow = 0;
    int wide = 0;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            ++narrow;
        else if (IsWideChar(c))
            ++wide;
    }
    // Rounding the sum keeps the error below one column: three wide characters make 5.14 and count
    // 5, where rounding each would give 6.
    return narrow + int(std::floor(wide * kWideCharWidth + 0.5));
}

QString CTicketPrinter::PadText(const QString& text, int n, bool behind)
{
    if (n <= 0)
        return text;
    const QString spaces(n, QLatin1Char(' '));
    return behind ? text + spaces : spaces + text;
}

QString CTicketPrinter::GetTabSpaces(const QString& tag) const
{
    // Read digit by digit, stopping at the line width: a tab never needs
    // more, and a huge number must not become a huge text.
    const int limit = std::max(0, m_lineWidth.load());
    int n = 0;
    // Digits start behind "<T" and the last character is not read: "<T12>" gives 1, then 12. With
    // width 40, "<T999>" gives 9, then 40, and stops.
    for (qsizetype i = 2; i + 1 < tag.size() && tag[i].isDigit() && n < limit; ++i)
        n = std::min(limit, n * 10 + tag[i].digitValue());
    return PadText(QString(), n, true);
}

QString CTicketPrinter::GetLayoutCode(const QString& tag) const
{
    const int index = LayoutCodeIndex(TicketTagOf(tag));
    if (index < 0)
        return {};
    QString code;
    // A missing code text reads as empty and gives no code characters.
    for (const char byte : ParseCodeText(m_codeTexts.value(index))) {
        // The unsigned cast keeps bytes from 0x80 up in the range 0x80-0xFF, where a signed char
        // would turn negative.
        const auto value = static_cast<quint8>(byte);
        code += value == 0 ? QChar(NulPlaceholder) : QChar(value);
    }
    return code;
}

QByteArray CTicketPrinter::ParseCodeText(const QString& codeText)
{
    // A code that cannot be read whole still gives the values it could read.
    bool invalid = false;
    QByteArray bytes;
    for (const quint16 value : ParseHexList(codeText, invalid)) {
        if (bytes.size() == kMaxCodeBytes)
            break;
        // Only the low byte of a value is used, so 0x141 is stored as 0x41.
        bytes.append(static_cast<char>(value & 0xFF));
    }
    return bytes;
}

QString CTicketPrinter::GetAddonText(const COrder* order)
{
    // A void record wins over add-on items: a ticket with both prints no "ADD-ON".
    return HasAddonItem(order) && !HasVoidRecord(order) ? QStringLiteral("ADD-ON") : QString();
}

bool CTicketPrinter::HasAddonItem(const COrder* order)
{
    if (!order)
        return false;
    for (int i = 0; i < order->GetItemCount(); ++i) {
        if (order->GetItemAt(i)->IsAddon())
            return true;
    }
    return false;
}

bool CTicketPrinter::HasVoidRecord(const COrder* order)
{
    if (!order)
        return false;
    for (int i = 0; i < order->GetItemCount(); ++i) {
        const CItem* item = order->GetItemAt(i);
        // Quantity 0 alone is not enough; something must have been removed from the line.
        if (item->GetQty() == 0 && item->GetRemovedQty() != 0)
            return true;
    }
    return false;
}
