/*
 * Checks how CCommand_Buffer takes in, drops and hands out bytes. Filled loads a buffer through
 * Append and Held reads it back through Data and End, so the table test compares both content and
 * free space after each call. The second test drives one buffer to its limit, then adds a byte
 * through Tail and Commit.
 */
#include "platform/CommandBuffer.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makes a deep copy, so the result does not change with the buffer.
QByteArray Held(const CCommand_Buffer& buffer)
{
    return QByteArray(reinterpret_cast<const char*>(buffer.Data()), buffer.End());
}

CCommand_Buffer Filled(const QByteArray& bytes)
{
    CCommand_Buffer buffer;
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
    // Consuming 4 of the bytes 02 01 11 03 02 leaves the last 02, now at offset 0.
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
        EXPECT_EQ(buffer.FreeSpace(), CCommand_Buffer::kCapacity - c.left.size()) << c.name;
    }
}

TEST(CommandBufferTest, FillsToCapacityAndCopiesOut)
{
    CCommand_Buffer buffer;
    const QByteArray block(1500, 'a');
    EXPECT_EQ(buffer.Append(block.constData(), int(block.size())), 1500);
    // Only the part that fits is taken, and the return value tells how much.
    EXPECT_EQ(buffer.Append(block.constData(), int(block.size())), CCommand_Buffer::kCapacity - 1500);
    EXPECT_EQ(buffer.FreeSpace(), 0);
    EXPECT_EQ(buffer.FindEtx(), CCommand_Buffer::None);

    // Three 'a' bytes remain, so the ETX written at Tail lands at offset 3 and Commit(1) moves End
    // to 4.
    buffer.Consume(CCommand_Buffer::kCapacity - 3);
    buffer.Tail()[0] = 0x03;
    buffer.Commit(1);
    EXPECT_EQ(buffer.End(), 4);
    EXPECT_EQ(buffer.FindEtx(), 3);

    char out[8] = {};
    EXPECT_EQ(buffer.CopyOut(out, 8), 4); // never more than is held
    EXPECT_EQ(QByteArray(out, 4), QByteArray("aaa\x03"));
}
