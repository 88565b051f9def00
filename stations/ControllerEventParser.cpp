/*
 * Cuts a byte stream into events, however receives split or join them. Append stores what fits,
 * Next hands out one event through TakeFrame, and Feed alternates the two until its input is used
 * up. An unknown code, a missing ETX or a full buffer without an event empties the buffer, and
 * reading resumes with the bytes that follow.
 */
#include "stations/ControllerEventParser.h"

#include "stations/ControllerFrame.h"
#include "stations/ControllerFrameEnd.h"

namespace {

// The ways of losing the stream's thread, each a message of its own to the
// throttle: a controller sending garbage trips them all, in turn.
const QString kBufferFull = QStringLiteral("receive buffer full without a frame");
const QString kUnknownCode = QStringLiteral("unknown event code");
const QString kNoEtx = QStringLiteral("frame without ETX");

} // namespace

int CControllerEventParser::Append(const QByteArray& bytes, int offset)
{
    const int available = qMax(0, static_cast<int>(bytes.size()) - offset);
    return available > 0 ? m_buffer.Append(bytes.constData() + offset, available) : 0;
}

std::optional<ControllerEventFrame> CControllerEventParser::Next()
{
    std::optional<ControllerEventFrame> event = TakeFrame();
    if (!event && FreeSpace() == 0) {
        // Full without a whole frame: keeping it would stop the link reading for good.
        LogResync(kBufferFull, QStringLiteral("%1, %2 bytes dropped").arg(kBufferFull).arg(m_buffer.End()));
        m_buffer.Clear();
    }
    return event;
}

QList<ControllerEventFrame> CControllerEventParser::Feed(const QByteArray& bytes)
{
    QList<ControllerEventFrame> events;
    int taken = 0;
    // Runs once even for empty input, so events already buffered still come out. Next empties a
    // full buffer that yields no event, so each further pass has room to take bytes.
    do {
        taken += Append(bytes, taken);
        while (std::optional<ControllerEventFrame> event = Next())
            events.append(std::move(*event));
    } while (taken < bytes.size());
    return events;
}

std::optional<ControllerEventFrame> CControllerEventParser::TakeFrame()
{
    for (;;) {
        m_buffer.SkipToStx();
        const int held = m_buffer.End();
        // Read before the search for the end, which empties the buffer on an unknown code; the log
        // line still needs the code and the count.
        const int code = held >= 3 ? m_buffer.Data()[2] : -1;
        const int end = FindControllerFrameEnd(m_buffer);
        if (end == CCommand_Buffer::None) {
            // Four or more bytes held before and none now can only mean an unknown code, since an
            // incomplete event stays in the buffer.
            if (held >= 4 && m_buffer.IsEmpty())
                LogResync(kUnknownCode, QStringLiteral("%1 %2, %3 bytes dropped").arg(kUnknownCode).arg(code).arg(held));
            return std::nullopt;
        }
        const char* data = reinterpret_cast<const char*>(m_buffer.Data());
        // The length comes from the code alone, so the last byte must confirm it: an event 17 is 5
        // bytes long and needs ETX at index 4.
        if (data[end - 1] != ControllerFrame::kEtx) {
            LogResync(kNoEtx, QStringLiteral("%1, %2 bytes dropped").arg(kNoEtx).arg(held));
            m_buffer.Clear();
            return std::nullopt;
        }
        ControllerEventFrame event;
        event.code = static_cast<quint8>(code);
        // Copied out before Consume, which moves the following bytes over this place.
        event.frame = QByteArray(data, end);
        // An event 51 may end at its unit byte, before its code.
        if (end > 4)
            event.payload = QByteArray(data + 3, end - 4);
        m_buffer.Consume(end);
        // Events 20 and 49 go round the loop again, so an event waiting behind them is returned by
        // the same call.
        if (code != static_cast<quint8>(ControllerEvent::Status20) && code != static_cast<quint8>(ControllerEvent::Event49))
            return event;
    }
}

void CControllerEventParser::LogResync(const QString& message, const QString& line)
{
    // The throttle gets the fixed cause, while the changing numbers stand only in the line.
    m_log.Write(message, m_source + QStringLiteral("Controller link: ") + line);
}
