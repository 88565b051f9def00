/*
 * Builds the bytes of host commands; it sends nothing and keeps no state. A builder lays out its
 * arguments as a payload, and Frame adds STX, unit, code and ETX and refuses a payload that is too
 * long. PicturePieces bypasses Frame, because a picture may be larger than a frame. Where a list
 * is returned, its entries are meant to be written in list order.
 */
#include "stations/ControllerFrame.h"

#include "common/Log.h"

namespace {

// Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255. Columns, rows and sizes pass through
// here without a range check.
char byteOf(int value)
{
    return static_cast<char>(static_cast<quint8>(value));
}

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(values.size()));
    for (int value : values)
        bytes.append(byteOf(value));
    return bytes;
}

// The background is the high byte: attribute 0x1F07 has background 0x1F and foreground 0x07.
char backgroundOf(quint16 attribute)
{
    return byteOf(attribute >> 8);
}

char foregroundOf(quint16 attribute)
{
    return byteOf(attribute & 0xFF);
}

// Lays out column, row, background, foreground, byte count and text. The count is a single byte,
// so callers must cut the text to 255 bytes first; 256 would be announced as 0.
QByteArray textPayload(int column, int row, quint16 attribute, const QByteArray& bytes)
{
    QByteArray payload = bytesOf({column, row});
    payload.append(backgroundOf(attribute));
    payload.append(foregroundOf(attribute));
    payload.append(byteOf(static_cast<int>(bytes.size())));
    payload.append(bytes);
    return payload;
}

} // namespace

QByteArray ControllerFrame::Frame(quint8 code, const QByteArray& payload)
{
    if (payload.size() > kMaxPayload) {
        theLog.Write(QStringLiteral("Controller command %1 dropped: payload of %2 bytes does not fit a frame")
                         .arg(code).arg(payload.size()));
        // Callers must expect an empty array here; the payload is dropped whole, not shortened.
        return {};
    }
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    frame.append(kStx);
    frame.append(static_cast<char>(kUnit));
    frame.append(static_cast<char>(code));
    frame.append(payload);
    frame.append(kEtx);
    return frame;
}

QByteArray ControllerFrame::Command(ControllerCommand code, const QByteArray& payload)
{
    return Frame(static_cast<quint8>(code), payload);
}

// Modes count from 1 and the table from 0, so mode 3 gives 80 columns and 25 rows. For any other
// mode the two outputs stay untouched.
bool ControllerFrame::ModeSize(int mode, int& columns, int& rows)
{
    static const int sizes[6][2] = {{40, 25}, {64, 25}, {80, 25}, {106, 31}, {129, 41}, {169, 51}};
    if (mode < 1 || mode > 6)
        return false;
    columns = sizes[mode - 1][0];
    rows = sizes[mode - 1][1];
    return true;
}

QList<QByteArray> ControllerFrame::ScreenMode(int screenSize)
{
    if (screenSize < 0 || screenSize > 5)
        return {};
    // Screen size 2 is sent as mode 3. Command 81 follows as a frame of its own, without payload.
    return {Command(ControllerCommand::ScreenMode, bytesOf({screenSize + 1})),
            Command(ControllerCommand::Command81)};
}

QByteArray ControllerFrame::FillRect(int column, int row, int width, int height, quint8 fill, quint16 attribute)
{
    QByteArray payload = bytesOf({column, row, width, height, fill});
    // Only the foreground half of the attribute is sent; the background half has no effect here.
    payload.append(foregroundOf(attribute));
    return Command(ControllerCommand::FillRect, payload);
}

QByteArray ControllerFrame::CodePage(int codePageType)
{
    if (NeedsUnicodePause(codePageType))
        return Command(ControllerCommand::Unicode);
    // Types of 4 and above have already returned, so the byte sent is between 0 and 3.
    const int type = codePageType < 0 ? CodePage437 : codePageType;
    return Command(ControllerCommand::CodePage, bytesOf({type}));
}

QByteArray ControllerFrame::Beep(int duration, int pitch)
{
    return Command(ControllerCommand::Beep, bytesOf({duration, pitch}));
}

QByteArray ControllerFrame::Text(int column, int row, quint16 attribute, const QByteArray& bytes)
{
    // Single-byte code pages: every byte is a whole character.
    return Command(ControllerCommand::Text, textPayload(column, row, attribute, bytes.left(kMaxTextBytes)));
}

QByteArray ControllerFrame::TextUtf8(int column, int row, quint16 attribute, const QByteArray& utf8)
{
    // The limit counts bytes, not characters: 255 bytes hold 85 characters of three bytes each.
    return Command(ControllerCommand::TextUtf8, textPayload(column, row, attribute, CutUtf8(utf8, kMaxTextBytes)));
}

QByteArray ControllerFrame::StatusLine(int column, int foreground, int background, const QByteArray& bytes)
{
    const QByteArray text = bytes.left(kMaxTextBytes);
    // The background goes before the foreground, the reverse of the parameter order. The text is
    // cut beforehand so that its size fits the one count byte.
    QByteArray payload = bytesOf({column, background, foreground, static_cast<int>(text.size())});
    payload.append(text);
    return Command(ControllerCommand::StatusLine, payload);
}

QList<QByteArray> ControllerFrame::LinkOn(bool on)
{
    if (on)
        return {Command(ControllerCommand::LinkOn1), Command(ControllerCommand::LinkOn2)};
    return {Command(ControllerCommand::LinkOff1), Command(ControllerCommand::LinkOff2)};
}

QByteArray ControllerFrame::Box(int column, int row, int width, int height, quint16 attribute)
{
    QByteArray payload = bytesOf({column, row, width, height, 1, 1});
    payload.append(backgroundOf(attribute));
    payload.append(foregroundOf(attribute));
    payload.append(byteOf(2));
    return Command(ControllerCommand::Box, payload);
}

QByteArray ControllerFrame::ShowPicture(quint16 value, quint8 key1, quint8 key2, quint8 key3, const QByteArray& path)
{
    // The value is split high byte first: 0x1234 is sent as 0x12, 0x34.
    QByteArray payload = bytesOf({value >> 8, value & 0xFF, key1, key2, key3});
    // Five payload bytes are already used, which leaves 2040 for the path. Cutting it here keeps
    // Frame from dropping the whole command.
    payload.append(path.left(kMaxPayload - payload.size()));
    return Command(ControllerCommand::ShowPicture, payload);
}

QByteArray ControllerFrame::RequestPrinterStatus(int port)
{
    return Command(ControllerCommand::PrinterStatus, bytesOf({port}));
}

// A picture of 2500 bytes gives four entries: the 5 head bytes with 1024 of picture, then 1024,
// then 452, then the ETX. An empty picture still gives head and ETX. The entries are parts of one
// command, so anything written between them would land inside the picture.
QList<QByteArray> ControllerFrame::PicturePieces(int column, int row, const QByteArray& picture)
{
    QByteArray head;
    head.append(kStx);
    head.append(static_cast<char>(kUnit));
    head.append(static_cast<char>(ControllerCommand::Picture));
    head.append(byteOf(column));
    head.append(byteOf(row));
    head.append(picture.left(kPicturePieceBytes));
    QList<QByteArray> pieces{head};
    for (qsizetype at = kPicturePieceBytes; at < picture.size(); at += kPicturePieceBytes)
        pieces.append(picture.mid(at, kPicturePieceBytes));
    pieces.append(QByteArray(1, kEtx));
    return pieces;
}

quint8 ControllerFrame::PrinterCommandOfPort(int port)
{
    switch (port) {
    case 1: return static_cast<quint8>(ControllerCommand::PrinterPort1);
    case 2: return static_cast<quint8>(ControllerCommand::PrinterPort2);
    case 3: return static_cast<quint8>(ControllerCommand::PrinterPort3);
    default: return 0;
    }
}

QList<QByteArray> ControllerFrame::PrinterFrames(int port, const QByteArray& data)
{
    const quint8 code = PrinterCommandOfPort(port);
    // Code 0 stands for a port without a printer command.
    if (code == 0)
        return {};
    QList<QByteArray> frames;
    // 600 bytes become frames of 255, 255 and 90 data bytes; empty data gives no frame.
    for (qsizetype at = 0; at < data.size(); at += kMaxPrinterBytes) {
        const QByteArray piece = data.mid(at, kMaxPrinterBytes);
        // The piece's length goes in front as one byte, which is why a piece stops at 255.
        frames.append(Frame(code, byteOf(static_cast<int>(piece.size())) + piece));
    }
    return frames;
}

QByteArray ControllerFrame::CutUtf8(const QByteArray& utf8, int limit)
{
    if (utf8.size() <= limit)
        return utf8;
    // Index end is the first byte left out. With "abc€" (61 62 63 E2 82 AC) and limit 4 it starts
    // on 82, steps back to E2 and keeps "abc". If it starts on a lead byte, the full limit is
    // kept.
    qsizetype end = limit;
    // Step back over continuation bytes to the lead byte of the cut character.
    while (end > 0 && (static_cast<quint8>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}
