/*
 * Feeds raw bytes to CControllerEventParser and checks which events come out and how many bytes
 * stay buffered. Feed appends and cuts frames in one step; Append and Next do it in two, which
 * lets a test look at a full buffer in between. Bytes left by one Feed begin the next, so events
 * can span writes. An unknown code, a missing ETX at the expected place or a full buffer without a
 * complete frame empties the buffer.
 */
#include "stations/ControllerEventParser.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The writes go to one parser in turn, so where the bytes are split is part of the case.
struct ReceiveCase {
    const char* name;
    std::vector<QByteArray> writes;
    std::vector<QByteArray> expected; // whole frames, in order
    int leftBuffered;
};

} // namespace

TEST(ControllerEventParserTest, CutsEventsOutOfTheByteStream)
{
    // A bad code costs what is buffered by then: a valid frame in the same write is lost, one in
    // the next write is kept. When event 51 ends early at its first 03, the leftover 41 42 03 is
    // skipped up to the next STX.
    const std::vector<ReceiveCase> cases = {
        {"two events in one segment", {hex("02 01 11 75 03 02 01 2c 05 06 03")},
         {hex("02 01 11 75 03"), hex("02 01 2c 05 06 03")}, 0},
        {"event split across writes", {hex("02 01 34"), hex("02 07"), hex("03")}, {hex("02 01 34 02 07 03")}, 0},
        {"garbage before STX", {hex("ff 00 03 41 02 01 2b 01 03")}, {hex("02 01 2b 01 03")}, 0},
        {"unknown code drops a valid frame behind it", {hex("02 01 1d 00 03 02 01 11 75 03")}, {}, 0},
        {"code below 10", {hex("02 01 05 03 02 01 19 03")}, {}, 0},
        {"code above 65", {hex("02 01 42 03")}, {}, 0},
        {"reads on after an unknown code", {hex("02 01 1d 00"), hex("02 01 19 03")}, {hex("02 01 19 03")}, 0},
        {"event 51 ends at the first ETX of the payload", {hex("02 01 33 03 41 42 03 02 01 19 03")},
         {hex("02 01 33 03"), hex("02 01 19 03")}, 0},
        {"event 51 with its list", {hex("02 01 33 00 61 0d 62 03")}, {hex("02 01 33 00 61 0d 62 03")}, 0},
        {"event 51 waits for its ETX", {hex("02 01 33 00 61")}, {}, 5},
        {"events 20 and 49 are consumed silently", {hex("02 01 14 07 03 02 01 31 03 02 01 29 03")},
         {hex("02 01 29 03")}, 0},
        {"frame without ETX empties the buffer", {hex("02 01 11 75 04 02 01 19 03")}, {}, 0},
        {"text events by their count", {hex("02 01 0a 02 68 69 03 02 01 1b 00 03")},
         {hex("02 01 0a 02 68 69 03"), hex("02 01 1b 00 03")}, 0},
        {"fixed lengths", {hex("02 01 10") + QByteArray(17, 'x') + hex("03") + hex("02 01 40 00 00 10 08 03 02 01 32")
                           + QByteArray(7, 'y') + hex("03")},
         {hex("02 01 10") + QByteArray(17, 'x') + hex("03"), hex("02 01 40 00 00 10 08 03"),
          hex("02 01 32") + QByteArray(7, 'y') + hex("03")}, 0},
        {"incomplete frame waits", {hex("02 01 0c 01 02")}, {}, 5},
    };
    for (const ReceiveCase& c : cases) {
        CControllerEventParser parser;
        std::vector<QByteArray> got;
        for (const QByteArray& write : c.writes) {
            for (const ControllerEventFrame& event : parser.Feed(write))
                got.push_back(event.frame);
        }
        EXPECT_EQ(got, c.expected) << c.name;
        // Bytes left over mean the parser is waiting; zero without an event means they were
        // dropped.
        EXPECT_EQ(parser.Buffered(), c.leftBuffered) << c.name;
    }
}

TEST(ControllerEventParserTest, EventCarriesCodeAndPayload)
{
    CControllerEventParser parser;
    const auto events = parser.Feed(hex("02 09 2c 07 ff 03"));
    ASSERT_EQ(events.size(), 1);
    // The code is the third byte, 0x2c = 44; the payload lies between it and the ETX.
    EXPECT_EQ(events[0].code, 44);
    EXPECT_EQ(events[0].payload, hex("07 ff"));
    // Byte values are unsigned, so that 0xFF differs from the -1 returned past the end of the
    // payload.
    EXPECT_EQ(events[0].Byte(1), 0xFF);
    EXPECT_EQ(events[0].Byte(2), -1);
}

TEST(ControllerEventParserTest, Event51EndingAtItsUnitByteHasNoPayload)
{
    CControllerEventParser parser;
    const auto events = parser.Feed(hex("02 03 33 00 03 02 01 19 03"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].code, 51);
    // The unit byte 03 is also the first ETX, so the frame is two bytes long while its code is
    // still read from the byte behind it.
    EXPECT_EQ(events[0].frame, hex("02 03"));
    EXPECT_TRUE(events[0].payload.isEmpty());
    // The rest of that frame is skipped up to the next STX.
    EXPECT_EQ(events[1].frame, hex("02 01 19 03"));
}

TEST(ControllerEventParserTest, FullBufferWithoutAFrameIsEmptiedAndReadingGoesOn)
{
    CControllerEventParser parser;
    // An event 51 that never ends fills the buffer.
    QByteArray stuck = hex("02 01 33") + QByteArray(CControllerEventParser::kCapacity - 3, 'a');
    EXPECT_TRUE(parser.Feed(stuck).isEmpty());
    // If the bytes stayed, a full buffer could take nothing more and no later event would be read.
    EXPECT_EQ(parser.Buffered(), 0);
    EXPECT_EQ(parser.FreeSpace(), CControllerEventParser::kCapacity);

    const auto events = parser.Feed(hex("02 01 11 75 03"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].code, 17);

    // One receive takes at most the free space.
    const QByteArray big = hex("02 01 19 03").repeated(1000);
    EXPECT_EQ(parser.Append(big), CControllerEventParser::kCapacity);
    // A full buffer takes nothing until Next has freed room.
    EXPECT_EQ(parser.Append(big, 100), 0);
    int count = 0;
    while (parser.Next())
        ++count;
    // This holds only while kCapacity is a multiple of 4; otherwise a partial frame would stay
    // buffered.
    EXPECT_EQ(count, CControllerEventParser::kCapacity / 4);
    EXPECT_EQ(parser.Buffered(), 0);

    // A feed larger than the buffer is taken in buffer-sized pieces.
    const QByteArray many = hex("02 01 19 03").repeated(1000);
    EXPECT_EQ(parser.Feed(many).size(), 1000);
}
