// The station manager's two threads: the status thread draws every
// writable link, the reachability thread probes the stations and asks the
// main window to connect or reset them.
#include "stations/VX7KDS.h"

#include "common/Clock.h"
#include "common/Log.h"
#include "platform/GuardedCall.h"
#include "platform/IcmpEcho.h"
#include "stations/SocketDevice.h"
#include "stations/VX7Socket.h"

#include <chrono>
#include <mutex>

namespace {

void PauseCycle()
{
    Clock::current().sleep(std::chrono::milliseconds(CVX7KDS::kCyclePauseMs));
}

} // namespace

IEchoProbe& CVX7KDS::Probe() const
{
    if (m_probe)
        return *m_probe;
    // The program's one probe; only the reachability thread uses it.
    static CIcmpEcho programProbe;
    static std::once_flag named;
    std::call_once(named, [] { theLog.Write(CIcmpEcho::Description()); });
    return programProbe;
}

void CVX7KDS::StartStatusThread()
{
    m_statusThread.Start([this](const std::atomic<bool>& running) { StatusLoop(running); });
}

void CVX7KDS::StartReachabilityThread()
{
    m_reachabilityThread.Start([this](const std::atomic<bool>& running) { ReachabilityLoop(running); });
}

void CVX7KDS::StatusLoop(const std::atomic<bool>& running)
{
    while (running) {
        GuardedCall("Status pass", [this] { StatusPass(); });
        PauseCycle();
    }
}

void CVX7KDS::StatusPass()
{
    for (auto& station : m_stations) {
        if (!station)
            continue;
        CVX7Socket* link = station->GetSocket();
        // The writability test waits 1 ms at most, so a station that cannot
        // take data holds up no other.
        if (link && link->IsWritable())
            station->OnIdle(*link);
    }
}

void CVX7KDS::ReachabilityLoop(const std::atomic<bool>& running)
{
    int cycle = 0;
    bool firstPass = true;
    while (running) {
        GuardedCall("Reachability cycle", [&] {
            if (++cycle >= kProbeCycle) {
                ProbePass(running, firstPass);
                firstPass = false;
                cycle = 0;
            }
            PostRearmSockets();
        });
        // Paused after a failed cycle too: a fault that repeats must not
        // spin the thread and flood the log.
        PauseCycle();
    }
}

void CVX7KDS::ProbePass(const std::atomic<bool>& running, bool firstPass)
{
    const int tries = firstPass ? kFirstProbeTries : kProbeTries;
    const int timeoutMs = firstPass ? kFirstProbeTimeoutMs : kProbeTimeoutMs;
    for (int n = 0; n < kMaxStations && running; ++n) {
        CSocketDevice* station = m_stations[n].get();
        if (!station)
            continue;
        const QString address = station->GetIpAddress();
        if (address.isEmpty())
            continue;
        // A cook looking at a build card must not lose the screen to a reset.
        const int type = station->GetDeviceType();
        const bool knownType = type == DeviceVX7100 || type == DeviceKitchenTNode || type == DeviceVX4200;
        if (knownType && station->IsShowingPicture())
            continue;
        const EchoTarget target{address, quint16(station->GetPort()), station->IsLinkIdle()};
        if (Probe().Ping(target, tries, kProbeTimeToLive, timeoutMs, kProbeDataSize))
            station->CheckConnection();
        else
            station->RequestReconnect();
    }
}
