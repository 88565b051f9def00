/*
 * Keeps the open batches of each thread as a chain from the innermost outwards, which HeldFor
 * walks to find the one holding a link's writes.
 */
#include "stations/LinkWriteBatch.h"

#include "stations/VX7Socket.h"

#include <utility>

namespace {

thread_local CLinkWriteBatch* innermost = nullptr;

} // namespace

CLinkWriteBatch::CLinkWriteBatch(CVX7Socket* link)
    : m_link(link), m_outer(innermost)
{
    innermost = this;
}

// Writes what is still held and drops the result; a caller that must know of a failure calls Send
// itself first.
CLinkWriteBatch::~CLinkWriteBatch()
{
    Send();
}

bool CLinkWriteBatch::Send()
{
    if (!m_holding)
        return true;
    // Cleared before the write, so that HeldFor no longer finds this batch while its own bytes go
    // out.
    m_holding = false;
    // Batches end in the reverse order of their start on one thread.
    if (innermost == this)
        innermost = m_outer;
    if (m_bytes.isEmpty() || !m_link)
        return true;
    const QByteArray bytes = std::exchange(m_bytes, {});
    return m_link->SendBytes(bytes);
}

CLinkWriteBatch* CLinkWriteBatch::HeldFor(const CVX7Socket* link)
{
    for (CLinkWriteBatch* batch = innermost; batch; batch = batch->m_outer) {
        if (batch->m_holding && batch->m_link == link)
            return batch;
    }
    return nullptr;
}
