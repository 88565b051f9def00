#include "stations/ControllerEventParser.h"

#include "common/Log.h"
#include "stations/ControllerFrame.h"

#include <cstring>

namespace {

// Total frame length of each event with a fixed length (STX, unit, code,
// payload, ETX); 0 for codes outside the table.
int fixedLength(quint8 code)
{
    switch (code) {
    case 13: case 23: case 25: case 41: case 49: case 65:
        return 4;
    case 17: case 18: case 19: case 20: case 26: case 42: case 43: case 53:
        return 5;
    case 44: case 45: case 52:
        return 6;
    case 12: case 64:
        return 8;
    case 50:
        return 11;
    case 16:
        return 21;
    default:
        return 0;
    }
}

} // namespace

CControllerEventParser::FrameEnd CControllerEventParser::FindFrameEnd(const char* data, int size)
{
    if (size < 4)
        return {};
    const auto code = static_cast<quint8>(data[2]);
    int length = 0;
    switch (code) {
    case 10:
    case 27:
        length = 5 + static_cast<quint8>(data[3]);
        break;
    case 51: {
        // No length on the wire: the frame runs to the first ETX buffered.
        const void* etx = std::memchr(data, ControllerFrame::Etx, static_cast<size_t>(size));
        if (!etx)
            return {};
        return {Cut::Complete, static_cast<int>(static_cast<const char*>(etx) - data) + 1};
    }
    default:
        length = fixedLength(code);
        if (length == 0)
            return {Cut::Unknown, 0};
    }
    if (size < length)
        return {};
    return {Cut::Complete, length};
}

int CControllerEventParser::Append(const QByteArray& bytes, int offset)
{
    const int count = qBound(0, static_cast<int>(bytes.size()) - offset, FreeSpace());
    m_buffer.append(bytes.constData() + offset, count);
    return count;
}

std::optional<ControllerEventFrame> CControllerEventParser::Next()
{
    std::optional<ControllerEventFrame> event = TakeFrame();
    if (!event && FreeSpace() == 0) {
        // Full without a whole frame: keeping it would stop the link reading for good.
        theLog.Write(QStringLiteral("Controller link: receive buffer full without a frame, %1 bytes dropped")
                         .arg(m_buffer.size()));
        m_buffer.clear();
    }
    return event;
}

QList<ControllerEventFrame> CControllerEventParser::Feed(const QByteArray& bytes)
{
    QList<ControllerEventFrame> events;
    int taken = 0;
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
        SkipToStx();
        const FrameEnd end = FindFrameEnd(m_buffer.constData(), static_cast<int>(m_buffer.size()));
        if (end.cut == Cut::Unknown) {
            theLog.Write(QStringLiteral("Controller link: unknown event code %1, %2 bytes dropped")
                             .arg(static_cast<quint8>(m_buffer[2])).arg(m_buffer.size()));
            m_buffer.clear();
            return std::nullopt;
        }
        if (end.cut == Cut::NeedMore)
            return std::nullopt;
        if (m_buffer[end.end - 1] != ControllerFrame::Etx) {
            theLog.Write(QStringLiteral("Controller link: frame without ETX, %1 bytes dropped").arg(m_buffer.size()));
            m_buffer.clear();
            return std::nullopt;
        }
        const auto code = static_cast<quint8>(m_buffer[2]);
        ControllerEventFrame event;
        event.code = code;
        event.frame = m_buffer.left(end.end);
        // An event 51 may end at its unit byte, before its code.
        if (end.end > 4)
            event.payload = m_buffer.mid(3, end.end - 4);
        m_buffer.remove(0, end.end);
        if (code != static_cast<quint8>(ControllerEvent::Status20) && code != static_cast<quint8>(ControllerEvent::Event49))
            return event;
    }
}

void CControllerEventParser::SkipToStx()
{
    if (m_buffer.isEmpty() || m_buffer[0] == ControllerFrame::Stx)
        return;
    const qsizetype stx = m_buffer.indexOf(ControllerFrame::Stx);
    if (stx < 0)
        m_buffer.clear();
    else
        m_buffer.remove(0, stx);
}
