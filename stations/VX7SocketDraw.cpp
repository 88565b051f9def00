/*
 * Turns drawing, picture, sound, status and printer calls into controller frames and repeats cell
 * drawing on the station's screen copy. The output mode decides the path: the controller, the copy
 * or both. Frames go out through SendRaw, mostly by way of WriteFrame, which reports success
 * without writing in copy mode; calls that must not seem to succeed there test the mode
 * themselves. The controller is written before the copy is drawn, and how a failed write affects
 * the copy differs between the methods.
 */
#include "stations/VX7Socket.h"

#include "common/Clock.h"
#include "common/Log.h"
#include "common/UnicodeConverter.h"
#include "platform/CodePage.h"
#include "stations/ControllerFrame.h"
#include "stations/ControllerText.h"
#include "stations/ScreenCopy.h"
#include "stations/SocketDlg.h"

bool CVX7Socket::DrawTextBytes(int column, int row, const QByteArray& bytes, quint16 attribute, int target)
{
    // The copy gets the text cut to the frame's limit, so both show the same cells.
    return DrawCellText(ControllerFrame::Text(column, row, attribute, bytes),
                        bytes.left(ControllerFrame::kMaxTextBytes), column, row, attribute, target);
}

bool CVX7Socket::DrawTextUtf8(int column, int row, const QByteArray& utf8, quint16 attribute)
{
    // A plain left() could end in the middle of a multi-byte character, so the mirrored text is
    // cut by CutUtf8 instead.
    return DrawCellText(ControllerFrame::TextUtf8(column, row, attribute, utf8),
                        ControllerFrame::CutUtf8(utf8, ControllerFrame::kMaxTextBytes), column, row, attribute,
                        TargetBoth);
}

bool CVX7Socket::DrawCellText(const QByteArray& frame, const QByteArray& sent, int column, int row, quint16 attribute,
                              int target)
{
    // Read once, because another thread may change the mode and the decisions below must agree
    // with each other.
    const int mode = m_outputMode;
    // In mode 2 a text for TargetController is written but not mirrored; in mode 0 a text for
    // TargetCopy does neither and still succeeds.
    const bool writes = mode != OutputCopy && target != TargetCopy;
    const bool mirrors = mode != OutputController && target != TargetController;
    // Output mode 2 wants the copy even for text that only goes to the controller.
    const bool needsCopy = mirrors || (mode == OutputBoth && target == TargetController);
    // A failed write returns before the copy is touched, so the copy does not show text the
    // controller missed.
    if (writes && !SendBytesOf(frame))
        return false;
    // Tested after the write: false for a missing copy can therefore mean that the controller
    // already has the text.
    if (needsCopy && !m_copy)
        return false;
    if (mirrors)
        m_copy->PutBytes(column, row, sent, attribute);
    return true;
}

bool CVX7Socket::SendBytesOf(const QByteArray& frame)
{
    // The empty test is needed because SendRaw takes a block of length 0 as a success.
    return !frame.isEmpty() && SendBytes(frame);
}

bool CVX7Socket::DrawText(int column, int row, const QByteArray& bytes, quint16 attribute)
{
    return DrawTextBytes(column, row, bytes, attribute, TargetBoth);
}

bool CVX7Socket::DrawChar(int column, int row, char character, quint16 attribute)
{
    return DrawText(column, row, QByteArray(1, character), attribute);
}

bool CVX7Socket::DrawString(int column, int row, const QString& text, quint16 attribute)
{
    const int type = GetCodePageType();
    if (type == CodePageUnicode)
        return DrawTextUtf8(column, row, text.toUtf8(), attribute);
    const QByteArray bytes = CodePage::encode(text, CodePageOfType(type));
    if (bytes.isEmpty())
        return false;
    // Sent to the controller only, since the copy is drawn below from the text itself rather than
    // from the encoded bytes. Unlike in DrawCellText, that happens even when the write failed.
    const bool written = DrawTextBytes(column, row, bytes, attribute, TargetController);
    if (Mirrors() && m_copy)
        m_copy->PutString(column, row, attribute, text);
    return written;
}

bool CVX7Socket::FillArea(int column, int row, int width, int height, char character, quint16 attribute)
{
    if (column < 0 || row < 0)
        return false;
    bool result = true;
    const QByteArray line(qMax(width, 0), character);
    // The draw call stands before the &&, so a failed row does not keep the later rows from being
    // tried, yet one failure makes the result false.
    for (int i = 0; i < height; ++i)
        result = DrawTextBytes(column, row + i, line, attribute, TargetBoth) && result;
    if (Mirrors()) {
        if (!m_copy)
            return false;
        // The rows above were mirrored only up to the text limit of a frame; this covers the full
        // width on the copy.
        m_copy->FillRect(column, row, width, height, quint8(character), attribute);
    }
    return result;
}

bool CVX7Socket::FillRect(int column, int row, int width, int height, char character, quint16 attribute)
{
    // Needed even in copy mode, where WriteFrame alone would succeed without a connection.
    if (!IsUsable())
        return false;
    // One frame describes the whole rectangle, where FillArea sends a text frame for each row.
    if (!WriteFrame(ControllerFrame::FillRect(column, row, width, height, quint8(character), attribute)))
        return false;
    if (Mirrors()) {
        if (!m_copy)
            return false;
        m_copy->FillRect(column, row, width, height, quint8(character), attribute);
    }
    return true;
}

bool CVX7Socket::DrawBox(int column, int row, int width, int height, quint16 attribute)
{
    // In copy mode this passes without a write, so the box is still drawn on the copy, connected
    // or not.
    if (!WriteFrame(ControllerFrame::Box(column, row, width, height, attribute)))
        return false;
    if (Mirrors()) {
        if (!m_copy)
            return false;
        m_copy->DrawFrame(column, row, width, height, attribute);
    }
    return true;
}

bool CVX7Socket::SetScreenMode(int screenSize)
{
    const QList<QByteArray> frames = ControllerFrame::ScreenMode(screenSize);
    // An unknown size gives no frames, so this must come before frames[0] and frames[1] are read.
    if (frames.isEmpty()) {
        theLog.Write(LogSource() + QStringLiteral("Controller link: screen size %1 is not one of 0-5").arg(screenSize));
        return false;
    }
    if (!WriteFrame(frames[0]))
        return false;
    // Only the first frame decides success; a failure of the second does not stop the mode from
    // being recorded.
    WriteFrame(frames[1]);
    // Sizes count from 0 and modes from 1: size 2 is mode 3, the value the link starts with.
    m_screenMode = screenSize + 1;
    if (!Mirrors())
        return true;
    if (!m_copy)
        return false;
    const bool copied = m_copy->SetMode(screenSize + 1);
    // A copy that refuses the mode counts as a failure only when the copy is the sole output.
    return m_outputMode == OutputCopy ? copied : true;
}

bool CVX7Socket::SendCommand24()
{
    return WriteFrame(ControllerFrame::Command(ControllerCommand::Command24));
}

void CVX7Socket::SetCodePage(int codePageType)
{
    // WriteFrame would report success in copy mode, and the thread would then pause for a switch
    // that was never sent.
    if (m_outputMode == OutputCopy)
        return;
    // The controller needs time to switch to Unicode text.
    if (WriteFrame(ControllerFrame::CodePage(codePageType)) && ControllerFrame::NeedsUnicodePause(codePageType))
        Pause(ControllerFrame::kUnicodePauseMs);
}

void CVX7Socket::SetLinkOn(bool on)
{
    // The frames go out in list order, and a failed one does not stop the next.
    for (const QByteArray& frame : ControllerFrame::LinkOn(on))
        WriteFrame(frame);
}

void CVX7Socket::SendKeepAlive()
{
    WriteFrame(ControllerFrame::Command(ControllerCommand::KeepAlive));
}

bool CVX7Socket::SendCommand81()
{
    // The result of the write is dropped, so callers cannot tell from the return value whether the
    // command went out.
    WriteFrame(ControllerFrame::Command(ControllerCommand::Command81));
    return true;
}

bool CVX7Socket::Beep(int duration, int pitch)
{
    return WriteFrame(ControllerFrame::Beep(duration, pitch));
}

bool CVX7Socket::SendStatusLine(int column, int foreground, int background, const QByteArray& bytes)
{
    // False here, unlike WriteFrame's true, tells the caller that no status row was drawn.
    if (m_outputMode == OutputCopy)
        return false;
    if (bytes.isEmpty())
        return true;
    return WriteFrame(ControllerFrame::StatusLine(column, foreground, background, bytes));
}

bool CVX7Socket::DrawStatusBar(int column, int foreground, int background, const QString& text)
{
    if (m_outputMode == OutputCopy)
        return false;
    const int type = GetCodePageType();
    if (type != CodePageUnicode) {
        const QByteArray bytes = CodePage::encode(text, CodePageOfType(type));
        // Text that encodes to nothing is a failure here, while SendStatusLine accepts empty bytes
        // as nothing to do.
        if (bytes.isEmpty())
            return false;
        return WriteFrame(ControllerFrame::StatusLine(column, foreground, background, bytes));
    }
    // Unicode station: narrow runs as single bytes on the status row, wide
    // runs as UTF-8 cell text on row 25, whatever the screen mode.
    return ControllerText::ForEachRun(column, text, [&](const QString& run, int x, bool narrow) {
        if (narrow)
            return SendStatusLine(x, foreground, background, run.toLatin1());
        // The station is Unicode here, so DrawString sends UTF-8 and also mirrors the run to the
        // copy; narrow runs go to the controller only.
        return DrawString(x, ControllerText::kWideStatusRow, run, ControllerText::Attribute(foreground, background));
    });
}

QString CVX7Socket::BannerText()
{
    return QStringLiteral("Railview " RAILVIEW_VERSION);
}

bool CVX7Socket::DrawBanner(int foreground, int background)
{
    // The text is padded or cut to exactly 80 columns, so its blanks overwrite whatever stood on
    // the rest of the row.
    return DrawStatusBar(0, foreground, background, BannerText().leftJustified(kBannerColumns, u' ', true));
}

bool CVX7Socket::SendData(int column, int row, const QByteArray& picture)
{
    if (m_ownerKind == OwnerConsole)
        return false;
    for (const QByteArray& piece : ControllerFrame::PicturePieces(column, row, picture)) {
        // The first failed piece ends the transfer; the pieces before it have already gone out.
        if (!SendBytes(piece))
            return false;
    }
    return true;
}

bool CVX7Socket::ShowPicture(quint16 value, quint8 key1, quint8 key2, quint8 key3, const QByteArray& path)
{
    // The mode is tested first because WriteFrame would report a picture as shown in copy mode.
    // HidePicture and RequireDir do the same.
    return m_outputMode != OutputCopy && WriteFrame(ControllerFrame::ShowPicture(value, key1, key2, key3, path));
}

bool CVX7Socket::HidePicture()
{
    return m_outputMode != OutputCopy && WriteFrame(ControllerFrame::Command(ControllerCommand::HidePicture));
}

bool CVX7Socket::RequireDir()
{
    return m_outputMode != OutputCopy && WriteFrame(ControllerFrame::Command(ControllerCommand::RequireDir));
}

int CVX7Socket::SendToPrinter(int port, const QByteArray& bytes, int pauseMs)
{
    int written = 0;
    for (const QByteArray& frame : ControllerFrame::PrinterFrames(port, bytes)) {
        if (!WriteFrame(frame))
            break;
        // Byte 3 of a printer frame is its count byte. It is read as unsigned, so that a count
        // above 127 does not turn negative, and added only once the frame was accepted.
        written += quint8(frame[3]);
        Pause(pauseMs);
    }
    return written;
}

int CVX7Socket::SendTextToPrinter(int port, const QString& text, int pauseMs)
{
    const quint8 code = ControllerFrame::PrinterCommandOfPort(port);
    if (code == 0)
        return 0;
    int written = 0;
    for (qsizetype at = 0; at < text.size();) {
        // 250 characters go out as pieces of 120, 120 and 10. The count > 1 test below keeps a
        // piece from shrinking to nothing, which would make the loop endless.
        qsizetype count = qMin<qsizetype>(kPrinterTextPiece, text.size() - at);
        // Never part a surrogate pair.
        if (count > 1 && at + count < text.size() && text[at + count - 1].isHighSurrogate())
            --count;
        const QString piece = text.mid(at, count);
        // The count byte counts the converted bytes the frame carries.
        const QByteArray bytes = ToAnsi(piece);
        // The count is a single byte, so a longer kPrinterTextPiece must still convert to at most
        // 255 bytes.
        if (!WriteFrame(ControllerFrame::Frame(code, QByteArray(1, char(bytes.size())) + bytes)))
            break;
        // Counts UTF-16 units of the text, not converted bytes, so the result can be compared with
        // text.size(). After a failure it covers the pieces accepted before it.
        written += int(count);
        at += count;
        Pause(pauseMs);
    }
    return written;
}

bool CVX7Socket::RequestPrinterStatus(int port)
{
    return WriteFrame(ControllerFrame::RequestPrinterStatus(port));
}

QByteArray CVX7Socket::ToAnsi(const QString& text)
{
    return CUnicodeConverter::WideToAnsi(text);
}
