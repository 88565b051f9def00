/*
 * Checks FindControllerFrameEnd, which works out the length of the first frame in a
 * CCommand_Buffer from its event code. It empties the buffer itself when it does not know the
 * code, so each case checks both the returned end and the state of the buffer.
 */
#include "stations/ControllerFrameEnd.h"

#include "platform/CommandBuffer.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>

TEST(ControllerFrameEndTest, FrameEndByEventCode)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int end;
        bool emptied;
    };
    // Fixed-length frames take 4 bytes plus their payload: event 16 carries 17, so it ends at 21.
    // Four bytes are enough to read the code, yet 02 01 11 11 still lacks its ETX and gives None.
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
        CCommand_Buffer buffer;
        // ASSERT ends the whole test here, since a short append would make the expected ends
        // meaningless.
        ASSERT_EQ(buffer.Append(c.bytes.constData(), int(c.bytes.size())), c.bytes.size()) << c.name;
        EXPECT_EQ(FindControllerFrameEnd(buffer), c.end) << c.name;
        // Tells waiting for more bytes from dropping them, as both return None.
        EXPECT_EQ(buffer.IsEmpty(), c.emptied) << c.name;
    }
}
