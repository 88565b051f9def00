#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Command codes, host to controller.
enum class ControllerCommand : quint8 {
    ScreenMode = 0x05,
    FillRect = 0x0E,
    PrinterPort1 = 0x0F,
    Command24 = 0x18,
    PrinterPort2 = 0x1F,
    Unicode = 0x20,
    CodePage = 0x21,
    Beep = 0x22,
    Text = 0x23,
    LinkOn1 = 0x27,
    LinkOff1 = 0x28,
    LinkOn2 = 0x29,
    LinkOff2 = 0x2A,
    KeepAlive = 0x2C,
    StatusLine = 0x32,
    Picture = 0x33,
    RequireDir = 0x35,
    Box = 0x3F,
    ShowPicture = 0x40,
    HidePicture = 0x41,
    PrinterStatus = 0x42,
    PrinterPort3 = 0x50,
    Command81 = 0x51,
    TextUtf8 = 0x78,
};

// Event codes, controller to host.
enum class ControllerEvent : quint8 {
    Text10 = 10,
    Event12 = 12,
    Event13 = 13,
    Event16 = 16,
    Key = 17,
    Event18 = 18,
    Event19 = 19,
    Status20 = 20,
    Event23 = 23,
    PrinterReady0 = 25,
    Event26 = 26,
    Text27 = 27,
    PrinterReady1 = 41,
    Event42 = 42,
    ControllerStatus = 43,
    Touch = 44,
    Event45 = 45,
    Event49 = 49,
    Event50 = 50,
    Data = 51,
    PrinterStatus = 52,
    ControllerReset = 53,
    CellSize = 64,
    PictureClosed = 65,
};

// Text encoding of a station (setting CDPG); any other value counts as 437.
enum CodePageType {
    CodePage437 = 0,
    CodePage850 = 1,
    CodePage852 = 2,
    CodePage857 = 3,
    CodePageUnicode = 4,
};

// The bytes of every host command. Each builder returns whole frames
// (STX, unit 1, code, payload, ETX) ready for one write; an argument the
// frame cannot carry gives no frame at all.
class ControllerFrame {
public:
    static constexpr char kStx = 0x02;
    static constexpr char kEtx = 0x03;
    static constexpr quint8 kUnit = 1;
    static constexpr int kFrameCapacity = 2048;
    static constexpr int kMaxPayload = kFrameCapacity - 3;
    static constexpr int kMaxTextBytes = 255;
    static constexpr int kMaxPrinterBytes = 255;
    static constexpr int kPicturePieceBytes = 1024;
    static constexpr int kUnicodePauseMs = 300;
    static constexpr quint8 kStatusRow = 0xFF;

    // Any command; empty when the payload is longer than a frame holds.
    static QByteArray Frame(quint8 code, const QByteArray& payload = {});
    static QByteArray Command(ControllerCommand code, const QByteArray& payload = {});

    // Columns and rows of a controller screen mode 1-6; false for another mode.
    static bool ModeSize(int mode, int& columns, int& rows);

    // Command 5 with index + 1, then command 81; nothing for an index outside 0-5.
    static QList<QByteArray> ScreenMode(int screenSize);
    static QByteArray FillRect(int column, int row, int width, int height, quint8 fill, quint16 attribute);
    // Types 0-3 select the code page (33); 4 and above switch to Unicode (32),
    // after which the sender pauses kUnicodePauseMs. A negative type counts as 437.
    static QByteArray CodePage(int codePageType);
    static bool NeedsUnicodePause(int codePageType) { return codePageType >= CodePageUnicode; }
    static QByteArray Beep(int duration, int pitch);
    // Commands 35 and 120; a longer text is cut at a character boundary.
    static QByteArray Text(int column, int row, quint16 attribute, const QByteArray& bytes);
    static QByteArray TextUtf8(int column, int row, quint16 attribute, const QByteArray& utf8);
    // Command 50; no row, the status row is implied.
    static QByteArray StatusLine(int column, int foreground, int background, const QByteArray& bytes);
    static QList<QByteArray> LinkOn(bool on);
    static QByteArray Box(int column, int row, int width, int height, quint16 attribute);
    // Command 64: picture file by network path; the path is cut to what a frame holds.
    static QByteArray ShowPicture(quint16 value, quint8 key1, quint8 key2, quint8 key3, const QByteArray& path);
    static QByteArray RequestPrinterStatus(int port);

    // Command 51 in the pieces it is written in: the head with column, row and
    // the first picture bytes, further pieces of at most 1024 bytes, then ETX.
    static QList<QByteArray> PicturePieces(int column, int row, const QByteArray& picture);

    // Printer pass-through: 15, 31 or 80 for ports 1, 2, 3, else 0.
    static quint8 PrinterCommandOfPort(int port);
    // Frames of at most 255 data bytes each, in order; none for another port.
    static QList<QByteArray> PrinterFrames(int port, const QByteArray& data);

    // The longest start of UTF-8 bytes that fits limit bytes without
    // splitting a character.
    static QByteArray CutUtf8(const QByteArray& utf8, int limit);
};
