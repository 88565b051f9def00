#pragma once

#include "KillTarget.h"

#include <QProcess>

// The kill test's hold on the process it kills: starts it and waits until
// it takes orders, stops it dead at the chosen moment, and kills it.
class KilledProcess {
public:
    KilledProcess(KillTarget& target, int port) : m_target(target), m_port(port) {}
    ~KilledProcess() { Kill(); }
    KilledProcess(const KilledProcess&) = delete;
    KilledProcess& operator=(const KilledProcess&) = delete;

    // False when it did not come up within the wait limit.
    bool Start(Intakes intakes);
    // The moment of the kill: every thread stopped, nothing more is read
    // or stored. Returns once the kernel has acknowledged what the process
    // received, so a sender's queue shows only what never arrived.
    void Freeze();
    // SIGKILL, also for a frozen process.
    void Kill();

private:
    KillTarget& m_target;
    int m_port;
    QProcess m_process;
};
