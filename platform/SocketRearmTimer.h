#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs a pass that re-arms the sockets of its thread every period while
// they change, and rests while they do not: a pass that found every socket
// armed as it wants (the change stamp stood still through it) stops the
// ticks, and the next change on a socket of this thread brings them back
// from the tick that would have come next. No socket waits longer for its
// re-arm than before, and an idle program is not woken a hundred times a
// second to find nothing to do.
//
// One per thread, on the thread that created it: resting holds the thread's
// one wait for a change (AsyncSocket::WakeOnChange). The pass runs in a
// timer's slot, so it lets no exception out.
class SocketRearmTimer : public QObject {
public:
    SocketRearmTimer(int periodMs, std::function<void()> pass, QObject* parent = nullptr);
    ~SocketRearmTimer() override;
    SocketRearmTimer(const SocketRearmTimer&) = delete;
    SocketRearmTimer& operator=(const SocketRearmTimer&) = delete;

    // (Re)starts the ticks: the first comes one period after.
    void Start();
    void Stop();
    // From Start to Stop, ticking or resting.
    bool IsRunning() const { return m_running; }
    bool IsResting() const { return m_resting; }

private:
    void Tick();
    void Rest();
    void Wake();

    std::function<void()> m_pass;
    QTimer m_ticks;
    // Brings the ticks back after a change woke the timer.
    QTimer m_woken;
    // The passes' clock, and when the last pass began on it (0, Start, until
    // the first): the cadence a resting timer keeps.
    QElapsedTimer m_sinceStart;
    qint64 m_lastPassNs = 0;
    bool m_running = false;
    bool m_resting = false;
};
