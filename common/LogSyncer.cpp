/*
 * One thread turns many MarkWritten calls into one sync: the first call sets a flag and wakes it,
 * it waits out the interval, clears the flag and syncs. Stop joins that thread, then runs a sync
 * still pending on the caller's own thread.
 */
#include "common/LogSyncer.h"

LogSyncer::LogSyncer(std::chrono::milliseconds interval) : m_interval(interval) {}

LogSyncer::~LogSyncer()
{
    Stop();
}

void LogSyncer::Start(Action sync)
{
    Stop();
    std::lock_guard lock(m_mutex);
    m_sync = std::move(sync);
    m_pending = false;
    m_stopping = false;
    m_thread = std::thread([this] { Run(); });
}

void LogSyncer::MarkWritten()
{
    std::lock_guard lock(m_mutex);
    if (m_pending || !m_thread.joinable())
        return;
    m_pending = true;
    m_wake.notify_one();
}

void LogSyncer::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    if (m_pending && m_sync)
        m_sync();
    m_pending = false;
    m_sync = nullptr;
}

void LogSyncer::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_stopping; });
        // The lines of the coming interval share this one sync.
        if (m_wake.wait_for(lock, m_interval, [this] { return m_stopping; }))
            return;
        // Cleared before the sync, so a line marked while the disk is busy asks for another round.
        m_pending = false;
        lock.unlock();
        m_sync();
        lock.lock();
    }
}
