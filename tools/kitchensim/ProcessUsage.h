#pragma once

#include <QtGlobal>

// What another process costs, read from /proc: its CPU time so far and its
// peak resident memory, which can be reset to measure one stretch.
class CProcessUsage {
public:
    explicit CProcessUsage(qint64 pid) : m_pid(pid) {}

    // User and system time together; negative when unreadable.
    double CpuSeconds() const;
    // The peak resident set since the start or the last ResetPeak; 0 when unreadable.
    qint64 PeakRssKb() const;
    bool ResetPeak() const;

private:
    qint64 m_pid;
};
