#pragma once

#include <QString>

// The single-instance lock: an exclusive flock on a fixed file that every
// user can open. The kernel drops the lock with its holder, so a crashed
// instance never blocks the next start.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process holds the lock; this one then holds none.
    // Any other failure counts as not running and leaves no lock held.
    bool IsAlreadyRunning();
    bool IsHeld() const { return m_fd >= 0; }
    void Release();

    // "/tmp/Railview.lock", or the file named by RAILVIEW_LOCK_FILE.
    static QString LockFilePath();

private:
    int m_fd = -1;
};
