#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// A background thread that runs its loop while its running flag is set.
// Stop clears the flag and joins; the loop tests the flag once per cycle,
// so no thread is ever ended forcibly.
class CCycleThread {
public:
    using Loop = std::function<void(const std::atomic<bool>& running)>;

    explicit CCycleThread(QString name) : m_name(std::move(name)) {}
    ~CCycleThread() { Stop(); }
    CCycleThread(const CCycleThread&) = delete;
    CCycleThread& operator=(const CCycleThread&) = delete;

    // False, with the running flag clear, when no thread could be created.
    // A thread that runs already is left alone.
    bool Start(Loop loop);
    void Stop();
    bool IsRunning() const { return m_running; }
    // True while no thread is inside its loop.
    bool HasExited() const { return m_exited; }

private:
    QString m_name;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_exited{true};
    std::thread m_thread;
};
