/*
 * Sends the queued ticket lines to the printer in portions. Flush asks for the printer status
 * first when checking is on and goes no further unless it is ready. SendQueued then joins whole
 * lines from the head of the queue, passes them to the text path or to the byte path of the RQ320,
 * and has DropSent remove what was accepted. Both paths report queued characters, not bytes,
 * because the removal counts in characters. One call moves at most one portion, so Flush has to be
 * called again until the queue is empty.
 */
#include "screen/TicketPrinter.h"

#include "common/Clock.h"
#include "stations/ControllerFrame.h"
#include "stations/VX7Socket.h"

#include <cmath>

namespace {

// The RQ320's ticket mode around each ticket.
const QByteArray kRq320Start("\x1D\xF9\x20\x31\x1D\xF9\x38\x30\x1C\x26", 10);
const QByteArray kRq320End("\x1D\xF9\x1F\x31", 4);

bool IsMark(QChar c)
{
    return c.unicode() == TicketStartMark || c.unicode() == TicketEndMark;
}

// UTF-16 units of the character at i: 2 for a whole surrogate pair.
qsizetype CharLength(const QString& text, qsizetype i)
{
    // A high surrogate without its partner counts as 1, so loops stepping by this length still
    // move on.
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

qint64 RoundedUnits(qint64 ms, qint64 unitMs)
{
    return std::llround(double(ms) / double(unitMs));
}

} // namespace

int CTicketPrinter::Flush(CVX7Socket* socket)
{
    if (m_port == 0 || !socket)
        return 0;
    const int budget = m_fast ? kFastBudget : kNormalBudget;
    if (m_checkStatus) {
        // The status read next is the last one reported, so an answer that arrives later counts
        // for a later Flush.
        RequestStatus(socket);
        // Nothing goes out before the printer has said it is ready.
        const int status = m_status;
        if (status != kStatusReady)
            return status;
    }
    std::lock_guard lock(m_lock);
    return SendQueued(socket, budget);
}

void CTicketPrinter::RequestStatus(CVX7Socket* socket)
{
    // Once an error has expired, no more requests go out for it; Flush still holds the queue back
    // while that status stands.
    if (IsErrorExpired() || !IsStatusRequestDue())
        return;
    socket->RequestPrinterStatus(m_port);
    m_statusRequestTime = Now();
}

bool CTicketPrinter::IsStatusRequestDue() const
{
    // Rounding moves the limit to 1.5 seconds: 1499 ms gives 1 and is not due, 1500 ms gives 2 and
    // is.
    return RoundedUnits(Now() - m_statusRequestTime, 1000) > 1;
}

bool CTicketPrinter::IsErrorExpired() const
{
    const int status = m_status;
    // Ready and not reported are no errors and cannot expire. Through the rounding an error
    // expires at 30.5 minutes, since 30.5 becomes 31.
    return status != kStatusReady && status != kStatusNotReported
           && RoundedUnits(Now() - m_errorTime, 60 * 1000) > kErrorExpiryMinutes;
}

int CTicketPrinter::SendQueued(CVX7Socket* socket, int budget)
{
    std::lock_guard lock(m_lock);
    // A ticket still being rendered holds back the whole queue, older lines included.
    if (m_rendering || m_queue.isEmpty())
        return 0;
    // The once-a-second limit applies only without status checks and without large portions;
    // otherwise each call may send.
    const bool paced = !m_fast && !m_checkStatus;
    if (paced && Now() - m_lastSendTime < kSendIntervalMs)
        return 0;

    // Whole lines up to the one that reaches the budget, at least one.
    int taken = 0;
    QString text;
    // With a budget of 128 and lines of 42 characters the sum runs 42, 84, 126, 168, so four lines
    // go out. A line is never cut here, however long it is.
    for (qsizetype i = 0; i < m_queue.size() && taken < budget; ++i) {
        text += m_queue[i];
        taken += int(m_queue[i].size());
    }
    const int pauseMs = m_fast ? 0 : kNormalPauseMs;
    const bool raw = static_cast<PrinterType>(m_printerType.load()) == PrinterType::RQ320;
    // What went out leaves the queue now; a failed pass resumes behind it.
    DropSent(raw ? SendDoubleByte(*socket, text, pauseMs) : SendTextPieces(*socket, text, pauseMs));
    if (paced)
        m_lastSendTime = Now();
    // This is the size of the portion picked, which is more than what left the queue when a frame
    // failed.
    return taken;
}

int CTicketPrinter::SendTextPieces(CVX7Socket& socket, const QString& text, int pauseMs)
{
    int sent = 0;
    for (const PrinterPiece& piece : SplitAtNul(text)) {
        if (piece.kind == PrinterPiece::Text) {
            const int written = socket.SendTextToPrinter(m_port, piece.text, pauseMs);
            // A short count means the socket stopped inside this piece; the characters before that
            // point still count as sent.
            if (written < piece.length)
                return sent + written;
        } else if (piece.kind == PrinterPiece::Nul) {
            if (socket.SendToPrinter(m_port, QByteArray(1, '\0'), 0) == 0)
                return sent;
        }
        // Marks reach this line without any sending, so they are counted and leave the queue with
        // their neighbours.
        sent += piece.length;
    }
    return sent;
}

int CTicketPrinter::SendDoubleByte(CVX7Socket& socket, const QString& text, int pauseMs)
{
    // One frame at a time, each of whole characters, so that a failed frame
    // tells exactly which characters went out.
    int sent = 0;
    int chunkLength = 0;
    QByteArray chunk;
    // Sends the collected frame and adds its characters to the total only on success. An empty
    // frame counts as success.
    auto sendChunk = [&] {
        if (chunk.isEmpty())
            return true;
        if (socket.SendToPrinter(m_port, chunk, pauseMs) == 0)
            return false;
        sent += chunkLength;
        chunk.clear();
        chunkLength = 0;
        return true;
    };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharLength(text, i);
        const QByteArray bytes = ConvertDoubleByte(text.mid(i, length));
        // The frame goes out before the character that would overfill it, so no character's bytes
        // are split between two frames.
        if (chunk.size() + bytes.size() > ControllerFrame::kMaxPrinterBytes && !sendChunk())
            return sent;
        chunk += bytes;
        chunkLength += int(length);
        i += length;
    }
    sendChunk();
    return sent;
}

void CTicketPrinter::DropSent(int characters)
{
    while (characters > 0 && !m_queue.isEmpty()) {
        const int length = int(m_queue.first().size());
        // If 50 characters of two 42-character lines went out, the first line is removed and the
        // second loses its first 8, so the next pass resumes there.
        if (characters < length) {
            m_queue.first().remove(0, characters);
            return;
        }
        characters -= length;
        m_queue.removeFirst();
    }
}

QList<CTicketPrinter::PrinterPiece> CTicketPrinter::SplitAtNul(const QString& text)
{
    QList<PrinterPiece> pieces;
    for (const QChar c : text) {
        if (c.unicode() == NulPlaceholder) {
            pieces.append({PrinterPiece::Nul, {}, 1});
        } else if (IsMark(c)) {
            pieces.append({PrinterPiece::Mark, {}, 1});
        } else {
            // Neighbouring ordinary characters share one piece; a placeholder or mark ends it, and
            // the next character opens a new one.
            if (pieces.isEmpty() || pieces.last().kind != PrinterPiece::Text)
                pieces.append({PrinterPiece::Text, {}, 0});
            pieces.last().text += c;
            ++pieces.last().length;
        }
    }
    return pieces;
}

QByteArray CTicketPrinter::ConvertDoubleByte(const QString& text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharLength(text, i);
        const char16_t c = text[i].unicode();
        // The placeholder and the marks are tested before the ranges, so they are not encoded as
        // text. Above 0xFF a character becomes UTF-8, for example U+4E2D the three bytes E4 B8 AD;
        // up to 0xFF it is one byte.
        if (c == NulPlaceholder)
            bytes.append('\0');
        else if (c == TicketStartMark)
            bytes.append(kRq320Start);
        else if (c == TicketEndMark)
            bytes.append(kRq320End);
        else if (c > 0xFF)
            bytes.append(text.mid(i, length).toUtf8());
        else
            bytes.append(static_cast<char>(c));
        i += length;
    }
    return bytes;
}
