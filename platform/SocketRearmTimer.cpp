#include "platform/SocketRearmTimer.h"

#include "platform/AsyncSocket.h"

#include <utility>

SocketRearmTimer::SocketRearmTimer(int periodMs, std::function<void()> pass, QObject* parent)
    : QObject(parent)
    , m_pass(std::move(pass))
{
    m_ticks.setInterval(periodMs);
    connect(&m_ticks, &QTimer::timeout, this, [this] { Tick(); });
    m_woken.setSingleShot(true);
    m_woken.setTimerType(Qt::PreciseTimer);
    connect(&m_woken, &QTimer::timeout, this, [this] {
        m_ticks.start();
        Tick();
    });
}

SocketRearmTimer::~SocketRearmTimer()
{
    // A change must not wake a timer that is gone.
    Stop();
}

void SocketRearmTimer::Start()
{
    Stop();
    m_running = true;
    m_sinceStart.start();
    m_lastPassNs = 0;
    m_ticks.start();
}

void SocketRearmTimer::Stop()
{
    if (m_resting)
        AsyncSocket::WakeOnChange(nullptr);
    m_resting = false;
    m_running = false;
    m_ticks.stop();
    m_woken.stop();
}

void SocketRearmTimer::Tick()
{
    m_lastPassNs = m_sinceStart.nsecsElapsed();
    const quint64 before = AsyncSocket::ChangeStamp();
    m_pass();
    // The pass re-selected every socket and none changed: until one does,
    // another pass would find the same.
    if (m_running && AsyncSocket::ChangeStamp() == before)
        Rest();
}

void SocketRearmTimer::Rest()
{
    m_ticks.stop();
    m_resting = true;
    AsyncSocket::WakeOnChange([this] { Wake(); });
}

// Inside the changing socket's call, so the pass waits for the loop: until
// the tick a timer that never rested would have had next, on the cadence of
// the last pass. The change so waits no longer than it would have, and the
// passes come no oftener than a period apart, even for a socket that a pass
// leaves armed and its handler unarmed again.
void SocketRearmTimer::Wake()
{
    m_resting = false;
    const qint64 periodNs = qint64(m_ticks.interval()) * 1000000;
    if (periodNs <= 0) {
        m_woken.start(0);
        return;
    }
    const qint64 nowNs = m_sinceStart.nsecsElapsed();
    const qint64 dueNs = m_lastPassNs + ((nowNs - m_lastPassNs) / periodNs + 1) * periodNs;
    // Rounded up: never sooner than a period after the last pass.
    m_woken.start(int((dueNs - nowNs + 999999) / 1000000));
}
