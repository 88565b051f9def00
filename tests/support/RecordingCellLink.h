#pragma once

#include "stations/VX7Socket.h"
#include "tools/vxsim/HostFrameCutter.h"
#include "tools/vxsim/SimScreenWriter.h"
#include "tools/vxsim/VxSimulator.h"

#include <QList>

#include <mutex>

class CScreenCopy;

// A controller link on loopback, connected to a simulated controller, that
// also keeps a screen of its own: every write is cut into frames and applied
// at once, so a test reads the result without waiting for the network. It
// lists the frames written and can refuse writes; the link's retry rule
// breaks it after 21 refusals in a row, so install a FakeClock to keep the
// retry pauses from being waited.
class RecordingCellLink : public CVX7Socket {
public:
    // A mirror, when given, is the link's on-screen copy for output modes 1 and 2.
    explicit RecordingCellLink(CScreenCopy* mirror = nullptr, LinkOutputMode mode = OutputController);
    ~RecordingCellLink() override;

    // Connected to the simulator; false when that failed within a few seconds.
    bool IsReady() const { return m_ready; }
    // Closes the link and connects it again; refusals are forgotten, the
    // screen and the frames kept.
    bool Reconnect();
    // Shuts the simulator's port to everyone else: a connection from another
    // program that had the port before (a station's probe, a link trying
    // again) would take the controller from this link, whose writes would
    // then fail. False when the simulator's host is not this link. The link
    // cannot reconnect afterwards.
    bool ShutSimulatorToOthers();

    // The next n write attempts fail.
    void RefuseWrites(int n);
    int Attempts() const;

    QList<HostFrame> Frames() const;
    // Frames of one command.
    QList<HostFrame> FramesOf(ControllerCommand code) const;
    void ClearFrames();

    CSimScreen Screen() const;
    QString Dump() const { return Screen().Dump(); }
    // The controller on the other end, for what only the network shows.
    CVxSimulator& Simulator() { return m_sim; }

protected:
    int Send(const void* data, int length, int flags = 0) override;

private:
    bool ConnectToSimulator();
    void Record(const QByteArray& bytes);

    CVxSimulator m_sim;
    int m_hostConnections = 0;
    bool m_ready = false;

    mutable std::mutex m_lock; // writes may come from a drawing thread
    int m_refusals = 0;
    int m_attempts = 0;
    CHostFrameCutter m_cutter;
    QList<HostFrame> m_frames;
    CSimScreenWriter m_writer;
};
