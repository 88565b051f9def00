/*
 * Exercises the byte queue that holds outgoing data: bytes are appended at the back, peeked at
 * from the front and removed by a separate Consume. The queue has a fixed capacity, and an
 * overflow costs the oldest bytes, not the new ones.
 */
#include "stationusers/VxSendBuffer.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

QByteArray Pattern(int count, char first)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(first + i % 100));
    return bytes;
}

QByteArray Front(const CVxSendBuffer& buffer, int count)
{
    QByteArray out(count, '\0');
    // Peek returns how many bytes it copied, so the result shrinks to what the queue really held.
    out.resize(buffer.Peek(out.data(), count));
    return out;
}

} // namespace

TEST(VxSendBufferTest, QueueKeepsOrderAndConsumesFromTheFront)
{
    CVxSendBuffer buffer;
    buffer.Append("abc", 3);
    buffer.Append("de", 2);
    EXPECT_EQ(Front(buffer, 10), QByteArray("abcde"));
    buffer.Consume(2);
    EXPECT_EQ(buffer.GetSize(), 3);
    EXPECT_EQ(Front(buffer, 2), QByteArray("cd"));
    // Asking for more than the three bytes left empties the queue and does not push the size below
    // zero.
    buffer.Consume(10);
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_EQ(Front(buffer, 4), QByteArray());
}

TEST(VxSendBufferTest, OverflowDropsTheOldestBytes)
{
    struct Case {
        const char* name;
        int held;
        int added;
        int dropped;
    };
    const Case cases[] = {
        {"fits exactly", 1014, 10, 0},
        {"ten onto 1020 drop six", 1020, 10, 6},
        {"full takes one more", 1024, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVxSendBuffer buffer;
        const QByteArray held = Pattern(c.held, 'A');
        const QByteArray added = Pattern(c.added, 'a');
        buffer.Append(held.constData(), c.held);
        // Append returns the number of bytes lost. 1020 + 10 is 1030, six over the capacity of
        // 1024, so the first six held bytes go.
        EXPECT_EQ(buffer.Append(added.constData(), c.added), c.dropped);
        EXPECT_EQ(buffer.GetSize(), std::min(c.held + c.added, CVxSendBuffer::kCapacity));
        EXPECT_EQ(Front(buffer, CVxSendBuffer::kCapacity), (held + added).mid(c.dropped));
    }
}

TEST(VxSendBufferTest, ClearEmptiesTheQueue)
{
    CVxSendBuffer buffer;
    buffer.Append("xyz", 3);
    buffer.Clear();
    EXPECT_EQ(buffer.GetSize(), 0);
    buffer.Append("q", 1);
    EXPECT_EQ(Front(buffer, 5), QByteArray("q"));
}
