/*
 * Keeps the queued bytes packed from index 0, so the oldest is at the front and new ones go in at
 * m_used. Peek removes nothing; a reader follows it with Consume.
 */
#include "stationusers/VxSendBuffer.h"

#include <algorithm>
#include <cstring>

int CVxSendBuffer::Append(const char* bytes, int count)
{
    if (!bytes || count <= 0)
        return 0;
    // Of 1030 bytes the first 6 are skipped; the returned count leaves them out.
    if (count > kCapacity) {
        bytes += count - kCapacity;
        count = kCapacity;
    }
    // With 1000 in use, 100 more drop 76.
    const int dropped = std::max(0, m_used + count - kCapacity);
    Consume(dropped);
    std::memcpy(m_bytes.data() + m_used, bytes, size_t(count));
    m_used += count;
    return dropped;
}

int CVxSendBuffer::Peek(char* out, int count) const
{
    const int n = std::clamp(count, 0, m_used);
    if (n > 0)
        std::memcpy(out, m_bytes.data(), size_t(n));
    return n;
}

void CVxSendBuffer::Consume(int count)
{
    const int n = std::clamp(count, 0, m_used);
    if (n == 0)
        return;
    // The two ranges can overlap, which memcpy does not allow.
    std::memmove(m_bytes.data(), m_bytes.data() + n, size_t(m_used - n));
    m_used -= n;
}

void CVxSendBuffer::Clear()
{
    m_bytes.fill(0);
    m_used = 0;
}
