/*
 * Holds received bytes at the front of a fixed array, with m_end counting them, and finds where
 * the first event ends. Bytes enter through Append, or by a direct write at the tail followed by
 * Commit. A reader aligns with SkipToStx, asks for the frame end, copies the frame and then
 * consumes it. FindFrameEnd does not check the first byte, so aligning must come first.
 */
#include "stations/CommandBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Whole length of each controller event, STX, unit, code and ETX counted.
// 0: the fourth byte n counts text that follows (5 + n). -1: up to the
// first ETX in the buffer.
constexpr int CountedLength = 0;
constexpr int UpToEtx = -1;

bool EventLength(quint8 code, int& length)
{
    switch (code) {
    case 10: case 27: length = CountedLength; return true;
    case 13: case 23: case 25: case 41: case 49: case 65: length = 4; return true;
    case 17: case 18: case 19: case 20: case 26: case 42: case 43: case 53: length = 5; return true;
    case 44: case 45: case 52: length = 6; return true;
    case 12: case 64: length = 8; return true;
    case 50: length = 11; return true;
    case 16: length = 21; return true;
    case 51: length = UpToEtx; return true;
    default: return false;
    }
}

} // namespace

void CCommand_Buffer::Commit(int count)
{
    m_end = std::clamp(m_end + std::max(count, 0), 0, Capacity);
}

int CCommand_Buffer::Append(const void* bytes, int count)
{
    // May take less than offered; the caller must offer the rest again once room is made.
    const int taken = std::clamp(count, 0, FreeSpace());
    if (taken > 0)
        std::memcpy(Tail(), bytes, size_t(taken));
    m_end += taken;
    return taken;
}

void CCommand_Buffer::SkipToStx()
{
    if (m_end == 0 || m_data[0] == Stx)
        return;
    const quint8* stx = static_cast<const quint8*>(std::memchr(m_data, Stx, size_t(m_end)));
    // Without any STX, everything held is dropped.
    Consume(stx ? int(stx - m_data) : m_end);
}

void CCommand_Buffer::Consume(int position)
{
    if (position <= 0)
        return;
    if (position >= m_end) {
        m_end = 0;
        return;
    }
    // The two ranges can overlap, which memmove allows and memcpy does not.
    std::memmove(m_data, m_data + position, size_t(m_end - position));
    m_end -= position;
}

int CCommand_Buffer::FindEtx() const
{
    const quint8* etx = static_cast<const quint8*>(std::memchr(m_data, Etx, size_t(m_end)));
    return etx ? int(etx - m_data) : None;
}

int CCommand_Buffer::FindFrameEnd()
{
    // Four bytes are the shortest event and also enough to read the code at index 2 and the text
    // count at index 3.
    if (m_end < 4)
        return None;
    int length = 0;
    if (!EventLength(m_data[2], length)) {
        // An unknown code has no known length, so the next event cannot be located and all held
        // bytes go.
        Clear();
        return None;
    }
    if (length == UpToEtx) {
        const int etx = FindEtx();
        return etx == None ? None : etx + 1;
    }
    if (length == CountedLength)
        length = 5 + m_data[3];
    return length <= m_end ? length : None;
}

int CCommand_Buffer::CopyOut(void* destination, int length) const
{
    const int count = std::clamp(length, 0, m_end);
    if (count > 0)
        std::memcpy(destination, m_data, size_t(count));
    return count;
}
