/*
 * Checks the bytes of outgoing controller commands against literal hex. A frame is STX, 01, the
 * command code, the payload and ETX; payload bytes are not escaped, so text and printer data carry
 * a count byte in front. Builders that may give several frames, or none for a refused argument,
 * return lists, the others a single frame. ControllerText works on whole strings: it splits a
 * status line into runs and sends each in the form that suits its characters.
 */
#include "stations/ControllerFrame.h"
#include "stations/ControllerText.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Joins the list into one string so that a failure prints readable bytes; an empty list gives an
// empty string.
QString hexOf(const QList<QByteArray>& frames)
{
    QStringList parts;
    for (const QByteArray& frame : frames)
        parts.append(QString::fromLatin1(frame.toHex(' ')));
    return parts.join(QStringLiteral(" | "));
}

struct FrameCase {
    const char* name;
    QList<QByteArray> frames;
    const char* expected; // frames in hex, "|" between frames
};

// Takes the expected text to bytes and back, so spacing and letter case in the table do not
// matter. An empty text has no parts and matches an empty list.
QString expectedOf(const char* text)
{
    QStringList parts;
    for (const QString& part : QString::fromLatin1(text).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        parts.append(QString::fromLatin1(hex(part.toLatin1().constData()).toHex(' ')));
    return parts.join(QStringLiteral(" | "));
}

} // namespace

TEST(ControllerFrameTest, CommandsHaveTheirBytes)
{
    const QByteArray path("\\\\PC\\TG\\a.bmp");
    // Screen modes go out one higher, mode 2 as 03, and the ones just outside 0 to 5 give no
    // frames. FillRect sends only the low attribute byte, 0xD207 as 07, while Text sends both,
    // high byte first. StatusLine writes its third argument before its second. Code page 4 has a
    // command of its own without payload, and -3 is sent as 0.
    const std::vector<FrameCase> cases = {
        {"screen mode 2", ControllerFrame::ScreenMode(2), "02 01 05 03 03 | 02 01 51 03"},
        {"screen mode 5", ControllerFrame::ScreenMode(5), "02 01 05 06 03 | 02 01 51 03"},
        {"screen mode 0", ControllerFrame::ScreenMode(0), "02 01 05 01 03 | 02 01 51 03"},
        {"screen mode -1", ControllerFrame::ScreenMode(-1), ""},
        {"screen mode 6", ControllerFrame::ScreenMode(6), ""},
        {"fill rect", {ControllerFrame::FillRect(1, 2, 3, 4, 0x20, 0xD207)}, "02 01 0e 01 02 03 04 20 07 03"},
        {"unicode", {ControllerFrame::CodePage(4)}, "02 01 20 03"},
        {"code page 850", {ControllerFrame::CodePage(1)}, "02 01 21 01 03"},
        {"negative code page", {ControllerFrame::CodePage(-3)}, "02 01 21 00 03"},
        {"beep", {ControllerFrame::Beep(1, 3)}, "02 01 22 01 03 03"},
        {"text", {ControllerFrame::Text(5, 6, 0xF1FF, "Ab")}, "02 01 23 05 06 f1 ff 02 41 62 03"},
        {"text utf8", {ControllerFrame::TextUtf8(0, 25, 0x0102, QString::fromUtf8("é").toUtf8())},
         "02 01 78 00 19 01 02 02 c3 a9 03"},
        {"status line", {ControllerFrame::StatusLine(10, 0xFF, 0xF1, "ok")}, "02 01 32 0a f1 ff 02 6f 6b 03"},
        {"link on", ControllerFrame::LinkOn(true), "02 01 27 03 | 02 01 29 03"},
        {"link off", ControllerFrame::LinkOn(false), "02 01 28 03 | 02 01 2a 03"},
        {"keep-alive", {ControllerFrame::Command(ControllerCommand::KeepAlive)}, "02 01 2c 03"},
        {"command 24", {ControllerFrame::Command(ControllerCommand::Command24)}, "02 01 18 03"},
        {"folder request", {ControllerFrame::Command(ControllerCommand::RequireDir)}, "02 01 35 03"},
        {"hide picture", {ControllerFrame::Command(ControllerCommand::HidePicture)}, "02 01 41 03"},
        {"box", {ControllerFrame::Box(1, 2, 10, 5, 0x1234)}, "02 01 3f 01 02 0a 05 01 01 12 34 02 03"},
        {"show picture", {ControllerFrame::ShowPicture(5, 0x70, 0x71, 0x72, "\\\\P")},
         "02 01 40 00 05 70 71 72 5c 5c 50 03"},
        {"printer status", {ControllerFrame::RequestPrinterStatus(2)}, "02 01 42 02 03"},
        {"printer port 1", ControllerFrame::PrinterFrames(1, "AB"), "02 01 0f 02 41 42 03"},
        {"printer port 3", ControllerFrame::PrinterFrames(3, "A"), "02 01 50 01 41 03"},
        {"printer port 4", ControllerFrame::PrinterFrames(4, "A"), ""},
        {"picture", ControllerFrame::PicturePieces(3, 4, hex("42 4d 03")), "02 01 33 03 04 42 4d 03 | 03"},
    };
    for (const FrameCase& c : cases)
        EXPECT_EQ(hexOf(c.frames), expectedOf(c.expected)) << c.name;
}

TEST(ControllerFrameTest, PrinterDataGoesOutInFramesOf255Bytes)
{
    // The count is a single byte, so 600 bytes travel as 255 + 255 + 90.
    QByteArray data(600, 'x');
    data[0] = '\x03'; // data bytes travel as they are
    const QList<QByteArray> frames = ControllerFrame::PrinterFrames(2, data);
    ASSERT_EQ(frames.size(), 3);
    const int counts[] = {255, 255, 90};
    QByteArray joined;
    for (int i = 0; i < 3; ++i) {
        const QByteArray& frame = frames[i];
        EXPECT_EQ(frame.left(3), hex("02 01 1f"));
        // The cast keeps 255 from reading as -1 where char is signed.
        EXPECT_EQ(static_cast<quint8>(frame[3]), counts[i]);
        EXPECT_EQ(frame.size(), counts[i] + 5);
        EXPECT_EQ(frame.back(), '\x03');
        joined.append(frame.mid(4, counts[i]));
    }
    EXPECT_EQ(joined, data);
}

TEST(ControllerFrameTest, PictureIsWrittenInPiecesOf1024)
{
    // A picture made only of ETX bytes shows that none of them is escaped or taken as the end.
    QByteArray picture(2500, '\x03');
    const QList<QByteArray> pieces = ControllerFrame::PicturePieces(1, 0xFF, picture);
    ASSERT_EQ(pieces.size(), 4);
    // The five header bytes come on top of the first 1024 picture bytes. The pieces thus hold
    // 1024, 1024 and 452 bytes of picture, and the closing ETX goes out alone.
    EXPECT_EQ(pieces[0].size(), 5 + 1024);
    EXPECT_EQ(pieces[0].left(5), hex("02 01 33 01 ff"));
    EXPECT_EQ(pieces[1].size(), 1024);
    EXPECT_EQ(pieces[2].size(), 2500 - 2048);
    EXPECT_EQ(pieces[3], hex("03"));
}

TEST(ControllerFrameTest, LongTextIsCutAtACharacterBoundary)
{
    // 300 single-byte characters keep 255; the length byte must not wrap.
    const QByteArray text = ControllerFrame::Text(0, 0, 0, QByteArray(300, 'a'));
    // Index 7 is the count, behind STX, 01, the code, two position bytes and two attribute bytes.
    // A wrapped 300 would read 44.
    EXPECT_EQ(static_cast<quint8>(text[7]), 255);
    EXPECT_EQ(text.size(), 8 + 255 + 1);

    // 128 two-byte characters: 256 bytes, cut to 127 whole characters.
    const QByteArray utf8 = QString(128, QChar(0x00E9)).toUtf8();
    const QByteArray frame = ControllerFrame::TextUtf8(0, 0, 0, utf8);
    // Byte 255 is the first half of character 128, so the cut goes back to 254. Uncut, 256 would
    // wrap to a count of 0.
    EXPECT_EQ(static_cast<quint8>(frame[7]), 254);
    EXPECT_EQ(QString::fromUtf8(frame.mid(8, 254)), QString(127, QChar(0x00E9)));

    // A three-byte character straddling byte 255 is left out whole.
    const QByteArray mixed = QByteArray(254, 'a') + QString(QChar(0x4E2D)).toUtf8();
    EXPECT_EQ(ControllerFrame::CutUtf8(mixed, 255), QByteArray(254, 'a'));
}

TEST(ControllerFrameTest, PayloadTooLongForAFrameGivesNothing)
{
    // The 4 are STX, 01, the code and ETX.
    constexpr int longest = ControllerFrame::kMaxPayload + 4;
    EXPECT_EQ(ControllerFrame::Frame(0x40, QByteArray(ControllerFrame::kMaxPayload, 'a')).size(), longest);
    EXPECT_TRUE(ControllerFrame::Frame(0x40, QByteArray(ControllerFrame::kMaxPayload + 1, 'a')).isEmpty());
    // ShowPicture has to shorten the name before framing it, or Frame would return nothing.
    EXPECT_EQ(ControllerFrame::ShowPicture(5, 1, 2, 3, QByteArray(3000, 'p')).size(), longest);
}

TEST(ControllerFrameTest, UnicodeStatusLineAlternatesNarrowAndWideRuns)
{
    // From column 3 the runs begin at 3, 3 + 2 = 5 and 5 + 4 = 9; a wrong width would shift the
    // runs behind it.
    const QString text = QStringLiteral("Ab") + QChar(0x4E2D) + QChar(0x6587) + QStringLiteral("c");
    const QList<QByteArray> frames = ControllerText::UnicodeStatusLine(3, 0xFF, 0xF1, text);
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0], hex("02 01 32 03 f1 ff 02 41 62 03"));
    // Wide run at row 25, attribute background first, column after "Ab".
    EXPECT_EQ(frames[1].left(8), hex("02 01 78 05 19 f1 ff 06"));
    EXPECT_EQ(QString::fromUtf8(frames[1].mid(8, 6)), text.mid(2, 2));
    // Two ideographs take four cells.
    EXPECT_EQ(frames[2], hex("02 01 32 09 f1 ff 01 63 03"));

    // Being in a wide run is not the same as taking two cells: U+0101 is split off here, yet it
    // counts as one cell below, where 1 + 1 + 2 = 4.
    EXPECT_EQ(ControllerText::SplitWideRuns(QStringLiteral("\u00e9x\u0101")),
              (QList<QString>{QStringLiteral("\u00e9x"), QStringLiteral("\u0101")}));
    EXPECT_EQ(ControllerText::CellWidth(QStringLiteral("a\u0101") + QChar(0x4E00)), 4);
}
