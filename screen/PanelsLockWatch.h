#pragma once

class COrdersShow;

// Told when a thread finds a view's panels' lock (COrdersShow::LockLayout)
// held and is about to wait for it: a test holds one thread inside the lock
// until another is seen waiting, so the two run in the order it forces.
// Installed through InstalledSeam; none in the program.
class IPanelsLockWatch {
public:
    virtual ~IPanelsLockWatch() = default;
    virtual void Waiting(const COrdersShow& panels) = 0;
};
