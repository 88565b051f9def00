/*
 * Feeds raw bytes to CHostFrameCutter and checks which frames come out and how many bytes stay
 * buffered. A table of writes covers framing and resynchronising, with a fresh cutter for each
 * row. A larger picture sent in slices then checks that the payload survives unchanged, since
 * bitmap bytes can equal the 0x03 that ends a frame.
 */
#include "tools/vxsim/HostFrameCutter.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A BMP file image of the given total size whose body is all 0x03.
QByteArray bitmapOfSize(int size)
{
    QByteArray bmp(size, '\x03');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The size goes in low byte first, as the BMP header stores it: 40 gives 28 00 00 00 and 3000
    // gives B8 0B 00 00.
    for (int i = 0; i < 4; ++i)
        bmp[2 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return bmp;
}

struct CutCase {
    const char* name;
    std::vector<QByteArray> writes;
    std::vector<int> codes;
    int leftBuffered;
};

} // namespace

TEST(HostFrameCutterTest, CutsTheHostsCommands)
{
    // 46 bytes in all: 5 before the bitmap, 40 of bitmap and 1 ETX. The case that feeds left(30)
    // therefore stops inside the bitmap and must leave 30 bytes buffered.
    const QByteArray picture = hex("02 01 33 01 02") + bitmapOfSize(40) + hex("03");
    const std::vector<CutCase> cases = {
        {"fixed lengths", {hex("02 01 05 03 03 02 01 51 03 02 01 22 01 03 03")}, {0x05, 0x51, 0x22}, 0},
        {"counted text", {hex("02 01 23 00 00 01 02 03 41 03 42 03")}, {0x23}, 0},
        {"counted status line", {hex("02 01 32 00 01 02 01 03 03")}, {0x32}, 0},
        {"printer data holding ETX", {hex("02 01 1f 02 03 03 03")}, {0x1F}, 0},
        {"split across writes", {hex("02 01 0e 00"), hex("00 01 01 20"), hex("07 03")}, {0x0E}, 0},
        {"garbage before STX", {hex("ff 03 00 02 01 2c 03")}, {0x2C}, 0},
        {"unknown code resyncs at the next STX", {hex("02 01 99 00 03 02 01 2c 03")}, {0x2C}, 0},
        {"missing ETX resyncs", {hex("02 01 05 03 04 02 01 51 03")}, {0x51}, 0},
        {"picture delimited by its header", {picture + hex("02 01 2c 03")}, {0x33, 0x2C}, 0},
        {"picture waits for its bytes", {picture.left(30)}, {}, 30},
        {"picture without a bitmap header", {hex("02 01 33 00 00 41 41 00 00 00 00 03 02 01 2c 03")}, {0x2C}, 0},
        {"show picture path runs to the ETX", {hex("02 01 40 00 05 70 71 72 5c 61 03")}, {0x40}, 0},
    };
    for (const CutCase& c : cases) {
        CHostFrameCutter cutter;
        std::vector<int> codes;
        for (const QByteArray& write : c.writes) {
            for (const HostFrame& frame : cutter.Feed(write))
                codes.push_back(frame.code);
        }
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(cutter.Buffered(), c.leftBuffered) << c.name;
    }
}

TEST(HostFrameCutterTest, PictureKeepsEveryByte)
{
    const QByteArray bmp = bitmapOfSize(3000);
    QByteArray wire = hex("02 01 33 04 05") + bmp + hex("03");
    CHostFrameCutter cutter;
    QList<HostFrame> frames;
    // 3006 bytes go in as four slices of 700 and one of 206; mid() stops at the end of the array.
    for (qsizetype at = 0; at < wire.size(); at += 700)
        frames += cutter.Feed(wire.mid(at, 700));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].payload, hex("04 05") + bmp);
}
