#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Forces written lines onto the disk from a thread of its own, at most once
// per interval while lines come in: a sync costs milliseconds, and a writer
// that waited for one per line would hold up the intake. A power cut loses
// at most the last interval; a crash of the program loses nothing, since the
// lines are with the system already.
class LogSyncer {
public:
    using Action = std::function<void()>;

    explicit LogSyncer(std::chrono::milliseconds interval = std::chrono::seconds(1));
    ~LogSyncer();
    LogSyncer(const LogSyncer&) = delete;
    LogSyncer& operator=(const LogSyncer&) = delete;

    // Runs sync from now on; a running syncer is stopped first.
    void Start(Action sync);
    // Says that a line went to the system; cheap, never waits for the disk.
    void MarkWritten();
    // Ends the thread and syncs what is still pending, so the caller may
    // close the file afterwards.
    void Stop();

private:
    void Run();

    const std::chrono::milliseconds m_interval;
    Action m_sync;
    // The sync action and the pending and stopping flags.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_stopping = false;
    std::thread m_thread;
};
