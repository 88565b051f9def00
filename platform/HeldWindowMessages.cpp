/*
 * Uses the thread id in m_holder as the right to touch m_held, so the list needs no lock. Open()
 * does not nest: a second call on the holding thread changes nothing, and the first Close() ends
 * the hold.
 */
#include "platform/HeldWindowMessages.h"

#include "platform/WindowMessage.h"

#include <utility>

void HeldWindowMessages::Open()
{
    std::thread::id nobody;
    m_holder.compare_exchange_strong(nobody, std::this_thread::get_id(), std::memory_order_acq_rel);
}

void HeldWindowMessages::Close()
{
    if (!IsHolder())
        return;
    // Taken out before the release, since another thread may then start filling m_held.
    const std::vector<Message> held = std::exchange(m_held, {});
    // The next holder finds the list empty.
    m_holder.store(std::thread::id(), std::memory_order_release);
    for (const Message& m : held)
        PostWindowMessage(m.window, m.message, m.wParam, m.lParam);
}

bool HeldWindowMessages::Post(const QPointer<QObject>& window, int message, qintptr wParam, qintptr lParam)
{
    if (window.isNull())
        return false;
    if (!IsHolder())
        return PostWindowMessage(window, message, wParam, lParam);
    m_held.push_back({window, message, wParam, lParam});
    return true;
}
