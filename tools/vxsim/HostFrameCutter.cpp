/*
 * Collects received bytes in a buffer and cuts complete command frames from its front. A frame is
 * STX, one byte that is not examined here, the code, the payload and ETX. Feed finds the STX, asks
 * PayloadLength how long the payload is and takes the frame once its ETX is in place. Unfinished
 * frames stay buffered for the next Feed; broken ones are given up from their STX on.
 */
#include "tools/vxsim/HostFrameCutter.h"

#include "stations/ControllerFrame.h"

#include <QDebug>

namespace {

// Payload length of the commands whose length the code alone fixes; -1 for others.
int fixedPayload(quint8 code)
{
    switch (static_cast<ControllerCommand>(code)) {
    case ControllerCommand::Command24: case ControllerCommand::Unicode: case ControllerCommand::LinkOn1:
    case ControllerCommand::LinkOff1: case ControllerCommand::LinkOn2: case ControllerCommand::LinkOff2:
    case ControllerCommand::KeepAlive: case ControllerCommand::RequireDir: case ControllerCommand::HidePicture:
    case ControllerCommand::Command81:
        return 0;
    case ControllerCommand::ScreenMode: case ControllerCommand::CodePage: case ControllerCommand::PrinterStatus:
        return 1;
    case ControllerCommand::Beep:
        return 2;
    case ControllerCommand::FillRect:
        return 6;
    case ControllerCommand::Box:
        return 9;
    default:
        return -1;
    }
}

quint32 littleEndian32(const QByteArray& bytes, int at)
{
    // Runs from the highest byte down: 36 04 00 00 gives 0x0436, which is 1078. The caller makes
    // sure that four bytes are there.
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    return value;
}

} // namespace

int CHostFrameCutter::PayloadLength(const QByteArray& buffer)
{
    if (buffer.size() < 3)
        return kNeedMore;
    const auto code = static_cast<quint8>(buffer[2]);
    const int fixed = fixedPayload(code);
    if (fixed >= 0)
        return fixed;
    // Bytes of the payload that hold a count, before the counted bytes.
    auto counted = [&](int headBytes) {
        // The count is the last head byte. For Text, with 5 head bytes, it is buffer[7], so 8
        // bytes must be present; a count of 10 gives a payload of 15.
        if (buffer.size() < 3 + headBytes)
            return kNeedMore;
        return headBytes + static_cast<quint8>(buffer[3 + headBytes - 1]);
    };
    switch (static_cast<ControllerCommand>(code)) {
    case ControllerCommand::PrinterPort1: case ControllerCommand::PrinterPort2: case ControllerCommand::PrinterPort3:
        return counted(1);
    case ControllerCommand::Text: case ControllerCommand::TextUtf8:
        return counted(5);
    case ControllerCommand::StatusLine:
        return counted(4);
    case ControllerCommand::Picture: {
        // Column, row, then a BMP file: "BM" and its 32-bit size.
        if (buffer.size() < 3 + 2 + 6)
            return kNeedMore;
        // The payload starts at index 3 with column and row, so "BM" is at 5 and 6 and the size at
        // 7 to 10.
        if (buffer[5] != 'B' || buffer[6] != 'M')
            return Invalid;
        const quint32 size = littleEndian32(buffer, 7);
        // A BMP file header alone takes 14 bytes. The upper limit also keeps the cast to int below
        // in range.
        if (size < 14 || size > kMaxPicture)
            return Invalid;
        return 2 + static_cast<int>(size);
    }
    case ControllerCommand::ShowPicture: {
        // Value, three key codes, then the path up to the ETX.
        const qsizetype etx = buffer.indexOf(ControllerFrame::kEtx, 3 + 5);
        return etx < 0 ? kNeedMore : static_cast<int>(etx) - 3;
    }
    default:
        return Invalid;
    }
}

// Takes chunks cut at any place: one call may return no frame or several. The length is worked out
// anew from the buffer each time, so no parsing state is kept between calls.
QList<HostFrame> CHostFrameCutter::Feed(const QByteArray& bytes)
{
    m_buffer.append(bytes);
    QList<HostFrame> frames;
    for (;;) {
        const qsizetype stx = m_buffer.indexOf(ControllerFrame::kStx);
        if (stx < 0) {
            m_buffer.clear();
            break;
        }
        if (stx > 0) {
            qWarning().noquote() << "vxsim: skipped" << stx << "bytes before STX";
            m_buffer.remove(0, stx);
        }
        const int length = PayloadLength(m_buffer);
        if (length == kNeedMore) {
            // Only a length still unknown gets here, and past 11 bytes that can only be
            // ShowPicture without its ETX. The largest Picture frame is kMaxPicture + 6 bytes, so
            // the limit leaves room for it.
            if (m_buffer.size() > kMaxPicture + 16) {
                qWarning().noquote() << "vxsim: no frame in" << m_buffer.size() << "bytes, dropped";
                m_buffer.clear();
            }
            break;
        }
        if (length == Invalid) {
            qWarning().noquote() << "vxsim: unknown or malformed command" << static_cast<quint8>(m_buffer[2]);
            Resync();
            continue;
        }
        // STX, the unexamined byte and the code make 3, the ETX 1: a Beep with its payload of 2 is
        // 6 bytes.
        const qsizetype total = 3 + length + 1;
        if (m_buffer.size() < total)
            break;
        // A wrong byte here means the length or the STX was not real, so nothing of the frame is
        // passed on.
        if (m_buffer[total - 1] != ControllerFrame::kEtx) {
            qWarning().noquote() << "vxsim: command" << static_cast<quint8>(m_buffer[2]) << "without ETX";
            Resync();
            continue;
        }
        frames.append({static_cast<quint8>(m_buffer[2]), m_buffer.mid(3, length)});
        m_buffer.remove(0, total);
    }
    return frames;
}

// Dropping a single byte, not the whole supposed frame, lets a real frame that begins inside it
// still be found. It also shortens the buffer, so the loop in Feed moves on.
void CHostFrameCutter::Resync()
{
    // Drop this STX and pick up at the next one.
    m_buffer.remove(0, 1);
}
