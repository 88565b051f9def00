#include "stations/ControllerFrameEnd.h"

#include "platform/CommandBuffer.h"

namespace {

// Whole length of each controller event, STX, unit, code and ETX counted.
// 0: the fourth byte n counts text that follows (5 + n). -1: up to the
// first ETX in the buffer.
constexpr int kCountedLength = 0;
constexpr int kUpToEtx = -1;

bool EventLength(quint8 code, int& length)
{
    switch (code) {
    case 10: case 27: length = kCountedLength; return true;
    case 13: case 23: case 25: case 41: case 49: case 65: length = 4; return true;
    case 17: case 18: case 19: case 20: case 26: case 42: case 43: case 53: length = 5; return true;
    case 44: case 45: case 52: length = 6; return true;
    case 12: case 64: length = 8; return true;
    case 50: length = 11; return true;
    case 16: length = 21; return true;
    case 51: length = kUpToEtx; return true;
    default: return false;
    }
}

} // namespace

int FindControllerFrameEnd(CCommand_Buffer& buffer)
{
    const int held = buffer.End();
    if (held < 4)
        return CCommand_Buffer::None;
    const quint8* data = buffer.Data();
    int length = 0;
    if (!EventLength(data[2], length)) {
        buffer.Clear();
        return CCommand_Buffer::None;
    }
    if (length == kUpToEtx) {
        const int etx = buffer.FindEtx();
        return etx == CCommand_Buffer::None ? CCommand_Buffer::None : etx + 1;
    }
    if (length == kCountedLength)
        length = 5 + data[3];
    return length <= held ? length : CCommand_Buffer::None;
}
