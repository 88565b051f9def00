/*
 * Runs a loop on its own thread; Stop clears the shared flag and waits until the loop has
 * returned.
 */
#include "stations/CycleThread.h"

#include "platform/GuardedCall.h"

bool CCycleThread::Start(Loop loop)
{
    if (m_thread.joinable())
        return true;
    // Both flags are set before the thread exists, so the loop finds running already true.
    m_running = true;
    m_exited = false;
    const bool started = GuardedCall(m_name + QStringLiteral(" thread not started"), [&] {
        m_thread = std::thread([this, loop = std::move(loop)] {
            loop(m_running);
            m_exited = true;
        });
    });
    if (!started) {
        m_running = false;
        m_exited = true;
    }
    return started;
}

void CCycleThread::Stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}
