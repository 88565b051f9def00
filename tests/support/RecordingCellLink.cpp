/*
 * Connects the link to its own simulator over loopback and keeps a second record of what was
 * written. Send first uses up any refusals, then writes to the socket, and Record cuts the bytes
 * that went out into frames for the list and the screen. One mutex guards the counters, frames,
 * cutter and screen.
 */
#include "RecordingCellLink.h"
#include "WaitLimit.h"

#include <QTest>

RecordingCellLink::RecordingCellLink(CScreenCopy* mirror, LinkOutputMode mode)
{
    SetDosScreen(mirror);
    SetOutputMode(mode);
    QObject::connect(&m_sim, &CVxSimulator::HostConnected, [this] { ++m_hostConnections; });
    // The connection counter is hooked up before this, so the first connection is counted too; if
    // listening fails, no connection is tried.
    m_ready = m_sim.Listen(0) && ConnectToSimulator();
}

RecordingCellLink::~RecordingCellLink() = default;

bool RecordingCellLink::ConnectToSimulator()
{
    // After a reconnect the simulator may still hold the old host, so the count must also grow:
    // from 1, the wait ends at 2 or more.
    const int before = m_hostConnections;
    Connect(QStringLiteral("127.0.0.1"), m_sim.Port());
    return QTest::qWaitFor([&] { return IsConnected() && m_hostConnections > before && m_sim.HasHost(); },
                           kWaitLimitMs);
}

bool RecordingCellLink::Reconnect()
{
    CloseLink();
    {
        std::lock_guard lock(m_lock);
        m_refusals = 0;
        // A frame cut short by the old connection never completes.
        m_cutter.Clear();
    }
    m_ready = ConnectToSimulator();
    return m_ready;
}

bool RecordingCellLink::ShutSimulatorToOthers()
{
    m_sim.StopListening();
    QString address;
    quint16 port = 0;
    return IsConnected() && GetSockName(address, port) && m_sim.HasHost() && m_sim.HostPort() == port;
}

void RecordingCellLink::RefuseWrites(int n)
{
    std::lock_guard lock(m_lock);
    m_refusals = n;
}

int RecordingCellLink::Attempts() const
{
    std::lock_guard lock(m_lock);
    return m_attempts;
}

QList<HostFrame> RecordingCellLink::Frames() const
{
    std::lock_guard lock(m_lock);
    return m_frames;
}

QList<HostFrame> RecordingCellLink::FramesOf(ControllerCommand code) const
{
    QList<HostFrame> found;
    for (const HostFrame& frame : Frames()) {
        if (frame.code == static_cast<quint8>(code))
            found.append(frame);
    }
    return found;
}

void RecordingCellLink::ClearFrames()
{
    std::lock_guard lock(m_lock);
    m_frames.clear();
}

CSimScreen RecordingCellLink::Screen() const
{
    std::lock_guard lock(m_lock);
    return m_writer.Screen();
}

int RecordingCellLink::Send(const void* data, int length, int flags)
{
    {
        std::lock_guard lock(m_lock);
        ++m_attempts;
        if (m_refusals > 0) {
            --m_refusals;
            return kSocketError;
        }
    }
    // Sent with m_lock released: Record takes the same non-recursive mutex, and readers need not
    // wait for the network.
    const int sent = CVX7Socket::Send(data, length, flags);
    // A short write records only what went out: 10 of 16 bytes feed 10 to the cutter.
    if (sent > 0)
        Record(QByteArray(static_cast<const char*>(data), sent));
    return sent;
}

void RecordingCellLink::Record(const QByteArray& bytes)
{
    std::lock_guard lock(m_lock);
    for (const HostFrame& frame : m_cutter.Feed(bytes)) {
        m_frames.append(frame);
        m_writer.Apply(frame);
    }
}

