/*
 * Exercises CCommand_Buffer as a byte queue: bytes go in at the end, frames are measured or
 * skipped from the start, and what is left moves back to offset 0. The table tests fill a fresh
 * buffer for each case, run one operation and compare what remains, so cases share no state. The
 * last test carries one buffer through filling, consuming and writing in place, and its steps
 * depend on their order.
 */
#include "stations/CommandBuffer.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray Held(const CCommand_Buffer& buffer)
{
    return QByteArray(reinterpret_cast<const char*>(buffer.Data()), buffer.End());
}

CCommand_Buffer Filled(const QByteArray& bytes)
{
    CCommand_Buffer buffer;
    // ASSERT_EQ would not compile in a function that returns a value, so a short append is only
    // reported and the case runs on.
    EXPECT_EQ(buffer.Append(bytes.constData(), int(bytes.size())), bytes.size());
    return buffer;
}

} // namespace

TEST(CommandBufferTest, SkipToStxAndConsume)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int consume; // -1: SkipToStx instead
        QByteArray left;
    };
    const std::vector<Case> cases = {
        {"garbage before STX", QByteArray::fromHex("ff000102aa03"), -1, QByteArray::fromHex("02aa03")},
        {"STX first stays", QByteArray::fromHex("0201020203"), -1, QByteArray::fromHex("0201020203")},
        {"no STX empties", QByteArray::fromHex("0103ff"), -1, QByteArray()},
        {"empty stays empty", QByteArray(), -1, QByteArray()},
        {"consume moves the rest to the start", QByteArray::fromHex("0201110302"), 4, QByteArray::fromHex("02")},
        {"consume of everything", QByteArray::fromHex("020111"), 3, QByteArray()},
        {"consume past the end empties", QByteArray::fromHex("020111"), 9, QByteArray()},
        {"consume of nothing", QByteArray::fromHex("020111"), 0, QByteArray::fromHex("020111")},
    };
    for (const Case& c : cases) {
        CCommand_Buffer buffer = Filled(c.bytes);
        if (c.consume < 0)
            buffer.SkipToStx();
        else
            buffer.Consume(c.consume);
        EXPECT_EQ(Held(buffer).toHex(), c.left.toHex()) << c.name;
        // Skipped and consumed bytes must become free room again, or a long stream would run out
        // of space.
        EXPECT_EQ(buffer.FreeSpace(), CCommand_Buffer::Capacity - c.left.size()) << c.name;
    }
}

TEST(CommandBufferTest, FindFrameEndByEventCode)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int end;
        bool emptied;
    };
    // The end is a length counted from STX, ETX included. Counted text 02 01 0a 03 61 62 63 03 has
    // 4 bytes up to its count, 3 of text and the ETX, so 8. For code 0x33 the unit byte already
    // counts in the search for ETX, so 02 03 33 ends at 2. fromHex skips the spaces, and digits
    // pair up across them.
    const std::vector<Case> cases = {
        {"fewer than four bytes", QByteArray::fromHex("020111"), CCommand_Buffer::None, false},
        {"key event complete", QByteArray::fromHex("020111 1c03 02"), 5, false},
        {"key event incomplete", QByteArray::fromHex("02011111"), CCommand_Buffer::None, false},
        {"no payload", QByteArray::fromHex("02014103"), 4, false},
        {"touch", QByteArray::fromHex("02012c0a0b03"), 6, false},
        {"cell size", QByteArray::fromHex("0201400000101003"), 8, false},
        {"status 50", QByteArray::fromHex("0201320102030405060703"), 11, false},
        {"event 16", QByteArray::fromHex("020110") + QByteArray(17, 'x') + QByteArray::fromHex("03"), 21, false},
        {"counted text", QByteArray::fromHex("02010a036162 6303"), 8, false},
        {"counted text incomplete", QByteArray::fromHex("02011b0361"), CCommand_Buffer::None, false},
        {"data ends at first ETX", QByteArray::fromHex("020133 0041420344"), 7, false},
        {"data ETX as unit byte", QByteArray::fromHex("020333 4142"), 2, false},
        {"data without ETX waits", QByteArray::fromHex("020133004142"), CCommand_Buffer::None, false},
        {"unknown code 29 empties", QByteArray::fromHex("02011d03 0201410 3"), CCommand_Buffer::None, true},
        {"code below 10 empties", QByteArray::fromHex("02010903"), CCommand_Buffer::None, true},
        {"code above 65 empties", QByteArray::fromHex("02014203"), CCommand_Buffer::None, true},
    };
    for (const Case& c : cases) {
        CCommand_Buffer buffer = Filled(c.bytes);
        EXPECT_EQ(buffer.FindFrameEnd(), c.end) << c.name;
        // None alone is ambiguous: an incomplete frame keeps its bytes, an unknown code drops them
        // with everything behind.
        EXPECT_EQ(buffer.IsEmpty(), c.emptied) << c.name;
    }
}

TEST(CommandBufferTest, FillsToCapacityAndCopiesOut)
{
    CCommand_Buffer buffer;
    const QByteArray block(1500, 'a');
    EXPECT_EQ(buffer.Append(block.constData(), int(block.size())), 1500);
    // Append takes what fits and reports it, so the second block is cut, not refused.
    EXPECT_EQ(buffer.Append(block.constData(), int(block.size())), CCommand_Buffer::Capacity - 1500);
    EXPECT_EQ(buffer.FreeSpace(), 0);
    EXPECT_EQ(buffer.FindEtx(), CCommand_Buffer::None);

    // Three bytes of 'a' remain; the ETX written at Tail() lands at index 3 and is counted once
    // Commit has run.
    buffer.Consume(CCommand_Buffer::Capacity - 3);
    buffer.Tail()[0] = 0x03;
    buffer.Commit(1);
    EXPECT_EQ(buffer.End(), 4);
    EXPECT_EQ(buffer.FindEtx(), 3);

    char out[8] = {};
    EXPECT_EQ(buffer.CopyOut(out, 8), 4); // never more than is held
    EXPECT_EQ(QByteArray(out, 4), QByteArray("aaa\x03"));
}
