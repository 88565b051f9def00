/*
 * Builds the whole frame in memory; the checks come first, so a caller gets a complete frame or
 * nothing.
 */
#include "exchange/TcpFrame.h"

namespace TcpFrame {

QByteArray Build(const QByteArray& payload, char unit, char trailer)
{
    const qsizetype length = payload.size();
    if (length < 1 || length > kMaxPayload || trailer == Start)
        return QByteArray();
    QByteArray frame;
    frame.reserve(HeaderSize + length + 1);
    frame.append(Start);
    frame.append(unit);
    // 300 goes out as 0x01, 0x2C.
    frame.append(char((length >> 8) & 0xFF));
    frame.append(char(length & 0xFF));
    frame.append(payload);
    frame.append(trailer);
    return frame;
}

} // namespace TcpFrame
