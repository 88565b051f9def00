/*
 * Turns orders into ticket lines by a template and queues them for a station's printer. PrintOrder
 * prepares a copy of the order, and RenderOrder filters its items, walks the template and hands
 * the lines to EnqueueTicket. Rendering has a lock of its own, apart from the one around the
 * queue, so the queue stays reachable while a ticket is built. Status changes stamp the time an
 * error began, and RenderOrder prints nothing once that error has expired.
 */
#include "screen/TicketPrinter.h"

#include "common/Clock.h"
#include "common/Log.h"
#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "orders/OrderDisplay.h"

namespace {

// Clears a flag however the scope is left.
class FlagGuard {
public:
    // The flag keeps no count: a second guard on the same flag would clear it while the first
    // still stands.
    explicit FlagGuard(std::atomic<bool>& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    std::atomic<bool>& m_flag;
};

} // namespace

CTicketPrinter::CTicketPrinter()
{
    InitFields();
    m_lastSendTime = Now();
}

CTicketPrinter::~CTicketPrinter() = default;

void CTicketPrinter::InitFields()
{
    m_port = 0;
    m_station = -1;
    m_lineWidth = kDefaultLineWidth;
    m_status = kStatusNotReported;
    m_alignment = 0;
    m_printTime = 0;
    m_itemSelection = 0;
    m_errorTime = Now();
    m_statusRequestTime = Now();
}

qint64 CTicketPrinter::Now()
{
    return Clock::current().msecsSinceEpoch();
}

void CTicketPrinter::LoadSettings(CVXSetting* settings)
{
    if (!settings)
        return;
    // Comes first, because the format tags and the line width below are looked up by printer type.
    m_printerType = settings->GetTicketPrinterType();
    QStringList codeTexts;
    CVXSetting::LoadTicketFormatTags(m_printerType, codeTexts);
    SetCodeTexts(codeTexts);
    SetTemplate(settings->GetTicketFormat());
    m_port = settings->GetTicketPort();
    m_station = settings->GetStationNumber();
    m_lineWidth = CVXSetting::GetTicketPrinterWidth(m_printerType);
    m_checkStatus = settings->GetStationOptionBool(kOptionChkPrn, false);
    m_overlay = settings->GetStationOptionBool(kOptionTcktOvl, false);
    m_copies = settings->GetTicketCopies();
    m_errorTime = Now();
    m_statusRequestTime = Now();
    m_printTime = settings->GetTicketPrintTime();
    m_itemSelection = settings->GetStationOptionInt(kOptionPrnWhOrd, 0);
}

// ---- Status

void CTicketPrinter::SetStatus(int status)
{
    // Stamped only on leaving the ready state, so a change from one error to another keeps the
    // time of the first.
    if (status != kStatusReady && m_status == kStatusReady)
        m_errorTime = Now();
    m_status = status;
}

int CTicketPrinter::GetStatusPort() const
{
    // Read once, so the test and the answer use the same value.
    const int port = m_port;
    return port == 1 || port == 2 ? port : 0;
}

void CTicketPrinter::ResetPrinter()
{
    m_status = kStatusNotReported;
    {
        std::lock_guard lock(m_lock);
        m_queue.clear();
    }
    m_errorTime = Now();
    m_statusRequestTime = Now();
}

bool CTicketPrinter::Lock()
{
    // The lock stays held after the return until Unlock is called; meanwhile GetQueue,
    // EnqueueTicket and ResetPrinter wait on other threads.
    m_lock.lock();
    return true;
}

bool CTicketPrinter::Unlock()
{
    m_lock.unlock();
    return true;
}

QStringList CTicketPrinter::GetQueue() const
{
    std::lock_guard lock(m_lock);
    return m_queue;
}

// ---- Tickets

void CTicketPrinter::PrintOrder(COrder* order, CBackupDB* database)
{
    if (!order)
        return;
    // Held from SetDatabase to the end of the rendering, so a second PrintOrder cannot switch the
    // database under this one.
    std::lock_guard render(m_renderLock);
    // The ticket lists the lines a station shows besides the items.
    COrderDisplay copy;
    // A copy, because the added lines here and the filter in RenderOrder change the order they
    // work on.
    copy.Copy(order);
    copy.InsertAddonSeparators(true);
    copy.InsertPremodifierLines(true);
    copy.AddMessageLines(true);
    SetDatabase(database);
    RenderOrder(&copy);
}

void CTicketPrinter::RenderOrder(COrder* order)
{
    if (!order || m_port == 0 || IsErrorExpired())
        return;
    // Removes lines from the order passed in. An order with nothing left gets no ticket, not even
    // its heading.
    FilterPrintableItems(order);
    if (order->GetItemCount() == 0)
        return;
    const FlagGuard rendering(m_rendering);
    QStringList lines;
    QStringList tokens;
    const int lineCount = GetTemplateLineCount();
    for (int i = 0; i < lineCount; ++i) {
        GetLineTokens(i, tokens);
        switch (GetListKind(tokens)) {
        case 0:
            AddLine(lines, RenderLine(tokens, order, nullptr, nullptr));
            break;
        case 1: {
            QStringList condimentTokens;
            GetLineTokens(GetCondimentLineIndex(), condimentTokens);
            RenderItemLines(lines, tokens, condimentTokens, order);
            break;
        }
        default:
            // Only the pattern of the condiment lines.
            break;
        }
    }
    EnqueueTicket(lines, *order);
}

void CTicketPrinter::RenderItemLines(QStringList& lines, const QStringList& itemTokens,
                                     const QStringList& condimentTokens, const COrder* order)
{
    for (int i = 0; i < order->GetItemCount(); ++i) {
        const CItem* item = order->GetItemAt(i);
        AddLine(lines, RenderLine(itemTokens, order, item, nullptr));
        // A template without a condiment line prints no condiments, rather
        // than a blank line for each.
        if (condimentTokens.isEmpty())
            continue;
        for (int c = 0; c < item->GetCondimentCount(); ++c)
            AddLine(lines, RenderLine(condimentTokens, order, nullptr, item->GetCondimentAt(c)));
    }
}

bool CTicketPrinter::EnqueueTicket(const QStringList& lines, const COrder& order)
{
    // The marks enclose all copies together: two copies of 10 lines make 1 + 20 + 1 = 22 queue
    // lines, and the limit is checked against that sum.
    QStringList ticket{QString(QChar(TicketStartMark))};
    for (int copy = 0; copy < m_copies; ++copy)
        ticket += lines;
    ticket.append(QString(QChar(TicketEndMark)));

    std::lock_guard lock(m_lock);
    // A ticket cut short would lose its end mark and leave the printer in
    // ticket mode, so a ticket goes in whole or not at all.
    if (m_queue.size() + ticket.size() > kMaxQueueLines) {
        theLog.Write(QStringLiteral("Ticket printer of station %1: ticket of order %2 dropped, %3 lines would "
                                    "take the queue of %4 lines past %5")
                         .arg(m_station)
                         .arg(order.GetID())
                         .arg(ticket.size())
                         .arg(m_queue.size())
                         .arg(kMaxQueueLines));
        return false;
    }
    m_queue += ticket;
    return true;
}

// Keeps an item only if the database answers 1 for it and, with an item selection of 1, if it also
// has a condiment.
void CTicketPrinter::FilterPrintableItems(COrder* order)
{
    const int count = order->GetItemCount();
    int i = 0;
    while (i < count && i < order->GetItemCount()) {
        const CItem* item = order->GetItemAt(i);
        // Passed over for now: such lines stand before their item and are taken out with it by
        // RemoveItemLine.
        if (item->IsPremodifierLine()) {
            ++i;
            continue;
        }
        // Without a database nothing is filtered and the whole order prints.
        if (!m_database)
            return;
        // -1: not in the filter tables, which does not print either.
        if (m_database->IsItemPrintable(item->GetCategory(), item->GetName()) != 1)
            i = RemoveItemLine(order, i);
        else if (m_itemSelection == 1 && item->GetCondimentCount() == 0)
            i = RemoveItemLine(order, i);
        else
            ++i;
    }
}

// Removes the item and the premodifier lines directly before it, and answers the index where the
// next line now stands. With two such lines at 0 and 1 and the item at 2, all three go and the
// answer is 0.
int CTicketPrinter::RemoveItemLine(COrder* order, int i)
{
    CItems& items = order->GetItems();
    items.RemoveItem(i, false);
    while (i > 0 && items.GetItemAt(i - 1)->IsPremodifierLine())
        items.RemoveItem(--i, false);
    return i;
}

void CTicketPrinter::AddLine(QStringList& lines, QString line) const
{
    const QString red = GetLayoutCode(QStringLiteral("<RED>"));
    const QString redOff = GetLayoutCode(QStringLiteral("</RED>"));
    if (m_overlay && !red.isEmpty() && line.contains(red)) {
        SplitColourOverlay(lines, red, redOff, line);
        // The passes switch red on and do not switch it off, so the line itself has to start with
        // the closing code.
        line = redOff + line;
    }
    lines.append(line);
}

void CTicketPrinter::SplitColourOverlay(QStringList& lines, const QString& open, const QString& close, QString& line)
{
    if (open.isEmpty() || close.isEmpty())
        return;
    // Each red span is printed on a pass of its own, at its column, before
    // the line, where blanks of its width hold its place.
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = line.indexOf(open, from);
        if (start < 0)
            return;
        const qsizetype innerStart = start + open.size();
        const qsizetype closeAt = line.indexOf(close, innerStart);
        // A span that is never closed stays in the line as it is.
        if (closeAt < 0)
            return;
        const qsizetype end = closeAt + close.size();
        const QString inner = line.mid(innerStart, closeAt - innerStart);
        // Measured on the line as already blanked, so a second span still finds its true column.
        const int column = GetTextWidth(line.left(start));
        const int width = GetTextWidth(line.mid(start, end - start));
        line.replace(start, end - start, QString(width, QLatin1Char(' ')));
        // The carriage return without a line feed lets the next pass print on the same row. For
        // "AB", a red "CD" and "E", with the span measured as 2 wide, the pass is two blanks and
        // "CD", and the line left over is "AB", two blanks and "E".
        if (!inner.isEmpty())
            lines.append(open + QString(column, QLatin1Char(' ')) + inner + QLatin1Char('\r'));
        // Continues behind the blanks just put in, since the replacement has changed the line's
        // length.
        from = start + width;
    }
}
