/*
 * Translates host frames into calls on the screen, picking each argument from a fixed byte of the
 * payload. Code page frames draw nothing but set how later 8-bit texts and fills are decoded, so
 * frames must be applied in the order they arrive. A frame it does not handle is reported back to
 * the caller.
 */
#include "tools/vxsim/SimScreenWriter.h"

#include "platform/CodePage.h"
#include "stations/ControllerFrame.h"
#include "stations/VX7Socket.h"

#include <QDebug>

namespace {

// A byte past the end reads as 0, so a short payload works as if filled up with zeros. The cast
// keeps bytes from 0x80 up from turning negative.
int byteAt(const QByteArray& bytes, int i)
{
    return i < bytes.size() ? static_cast<quint8>(bytes[i]) : 0;
}

} // namespace

QString CSimScreenWriter::DecodeCodePage(const QByteArray& bytes) const
{
    return CodePage::decode(bytes, CVX7Socket::CodePageOfType(m_textCodePage));
}

void CSimScreenWriter::ApplyText(const QByteArray& payload, bool utf8)
{
    // Byte 4 is the text length in bytes, and mid cuts it to what is there. The payload 10, 2,
    // 215, 0, 3, "ABC" writes "ABC" at column 10 of row 2 with background 215 and foreground 0.
    const QByteArray bytes = payload.mid(5, byteAt(payload, 4));
    const QString text = utf8 ? QString::fromUtf8(bytes) : DecodeCodePage(bytes);
    m_screen.PutText(byteAt(payload, 0), byteAt(payload, 1), text,
                     static_cast<quint8>(byteAt(payload, 2)), static_cast<quint8>(byteAt(payload, 3)));
}

void CSimScreenWriter::ApplyStatusLine(const QByteArray& payload)
{
    const QByteArray bytes = payload.mid(4, byteAt(payload, 3));
    // A Unicode station sends the status row's narrow characters as their low byte.
    const QString text = m_codePageType == CodePageUnicode ? QString::fromLatin1(bytes) : DecodeCodePage(bytes);
    m_screen.PutText(byteAt(payload, 0), CSimScreen::kStatusRow, text,
                     static_cast<quint8>(byteAt(payload, 1)), static_cast<quint8>(byteAt(payload, 2)));
}

bool CSimScreenWriter::Apply(const HostFrame& frame)
{
    const QByteArray& p = frame.payload;
    switch (static_cast<ControllerCommand>(frame.code)) {
    case ControllerCommand::ScreenMode:
        // A refused mode still counts as handled, so the caller does not try the frame again.
        if (!m_screen.SetMode(byteAt(p, 0)))
            qWarning().noquote() << "vxsim: screen mode" << byteAt(p, 0) << "ignored";
        return true;
    case ControllerCommand::FillRect: {
        const int fill = byteAt(p, 4);
        // Zero bypasses decoding because Fill takes it as "colour only".
        const char32_t ch = fill == 0 ? 0 : CodePage::decodeByte(static_cast<quint8>(fill), CVX7Socket::CodePageOfType(m_textCodePage));
        m_screen.Fill(byteAt(p, 0), byteAt(p, 1), byteAt(p, 2), byteAt(p, 3), ch, static_cast<quint8>(byteAt(p, 5)));
        return true;
    }
    case ControllerCommand::Unicode:
        // m_textCodePage stays as it was, so plain Text frames after the switch still decode with
        // the last 8-bit page.
        m_codePageType = CodePageUnicode;
        return true;
    case ControllerCommand::CodePage:
        // Both values change together here; a number above CodePage857 selects CodePage437.
        m_codePageType = m_textCodePage = byteAt(p, 0) <= CodePage857 ? byteAt(p, 0) : CodePage437;
        return true;
    case ControllerCommand::Text:
        ApplyText(p, false);
        return true;
    case ControllerCommand::TextUtf8:
        ApplyText(p, true);
        return true;
    case ControllerCommand::StatusLine:
        ApplyStatusLine(p);
        return true;
    case ControllerCommand::Picture:
        m_screen.AddPicture(byteAt(p, 0), byteAt(p, 1), p.mid(2));
        return true;
    case ControllerCommand::Box:
        // The colours are bytes 6 and 7; bytes 4 and 5 are not read.
        m_screen.DrawBox(byteAt(p, 0), byteAt(p, 1), byteAt(p, 2), byteAt(p, 3),
                         static_cast<quint8>(byteAt(p, 6)), static_cast<quint8>(byteAt(p, 7)));
        return true;
    default:
        return false;
    }
}
