#pragma once

#include <QByteArray>

// The frame of one order message on the TCP intake: 0x02, one free byte,
// the payload length N (1 to 65535) high byte first, N bytes of UTF-8 XML
// and one trailer byte. The receiver examines neither free byte; a trailer
// of 0x02 would be read as the start of the next frame.
namespace TcpFrame {

constexpr char Start = 0x02;
constexpr int HeaderSize = 4;
constexpr int kMaxPayload = 65535;

// The framed message, or an empty array when the payload is empty, longer
// than kMaxPayload, or the trailer is the start byte.
QByteArray Build(const QByteArray& payload, char unit = 0x00, char trailer = 0x03);

} // namespace TcpFrame
