/*
 * Keeps the unread bytes at the start of a fixed array, so the front is index 0 and m_end is both
 * the count and the write position. Removing bytes from the front moves the rest down, which makes
 * positions found earlier stale.
 */
#include "platform/CommandBuffer.h"

#include <algorithm>
#include <cstring>

void CCommand_Buffer::Commit(int count)
{
    m_end = std::clamp(m_end + std::max(count, 0), 0, kCapacity);
}

int CCommand_Buffer::Append(const void* bytes, int count)
{
    const int taken = std::clamp(count, 0, FreeSpace());
    if (taken > 0)
        std::memcpy(Tail(), bytes, size_t(taken));
    m_end += taken;
    return taken;
}

void CCommand_Buffer::SkipToStx()
{
    if (m_end == 0 || m_data[0] == kStx)
        return;
    const quint8* stx = static_cast<const quint8*>(std::memchr(m_data, kStx, size_t(m_end)));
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
    // The ranges may overlap, hence memmove: with 10 bytes held, Consume(4) moves bytes 4 to 9
    // down to 0 and leaves m_end at 6.
    std::memmove(m_data, m_data + position, size_t(m_end - position));
    m_end -= position;
}

int CCommand_Buffer::FindEtx() const
{
    const quint8* etx = static_cast<const quint8*>(std::memchr(m_data, kEtx, size_t(m_end)));
    return etx ? int(etx - m_data) : None;
}

int CCommand_Buffer::CopyOut(void* destination, int length) const
{
    const int count = std::clamp(length, 0, m_end);
    if (count > 0)
        std::memcpy(destination, m_data, size_t(count));
    return count;
}
