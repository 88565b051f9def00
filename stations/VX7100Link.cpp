// The life of a station's link: connecting, the probe's verdicts, the
// keep-alive and drawing pass, and the controller's events.
#include "stations/VX7100.h"

#include "common/Clock.h"
#include "platform/GuardedCall.h"
#include "platform/WindowMessage.h"
#include "stations/UserMode.h"
#include "stations/VX7KDS.h"
#include "stations/VX7Socket.h"

#include <cmath>

namespace {

// Every notification but ready-to-send.
constexpr long kRearmEvents = AsyncSocket::AllEvents & ~AsyncSocket::SendEvent;

// Clears the busy flag however the pass ends.
class BusyRelease {
public:
    // Takes over a flag that is already set; it does not set it itself.
    explicit BusyRelease(std::atomic_flag& busy) : m_busy(busy) {}
    ~BusyRelease() { m_busy.clear(); }
    BusyRelease(const BusyRelease&) = delete;
    BusyRelease& operator=(const BusyRelease&) = delete;

private:
    std::atomic_flag& m_busy;
};

} // namespace

qint64 CVX7100::Now()
{
    // Deadlines must not move when someone sets the wall clock.
    return Clock::current().steadyMsecs();
}

int CVX7100::WholeSecondsSince(qint64 thenMs, qint64 nowMs)
{
    // Halves round up for elapsed time: 5499 ms gives 5, 5500 ms gives 6.
    return int(std::lround(double(nowMs - thenMs) / 1000.0));
}

bool CVX7100::IsLinkIdle()
{
    return !m_link->IsConnected() && !m_link->IsConnecting();
}

bool CVX7100::IsConnecting() const
{
    return m_link->IsConnecting();
}

bool CVX7100::IsLinkBroken() const
{
    return m_link->HasConnectFailed();
}

void CVX7100::ClearConnecting()
{
    m_link->ClearConnecting();
}

bool CVX7100::CloseLink()
{
    return m_link->CloseLink();
}

bool CVX7100::IsConnected()
{
    return m_link->IsConnected();
}

void CVX7100::StartConnect()
{
    // Stamped before the connect begins, so that a probe finding the link connecting does not
    // measure from an earlier attempt.
    m_connectStartMs = Now();
    m_link->Connect(m_address, quint16(m_port));
}

int CVX7100::GetSecondsConnecting() const
{
    return IsConnecting() ? WholeSecondsSince(m_connectStartMs, Now()) : 0;
}

bool CVX7100::IsKeepAliveDue() const
{
    // The rounded seconds must exceed 5, so a keep-alive is due from 5500 ms on; at 5499 ms it is
    // not.
    return WholeSecondsSince(m_lastKeepAliveMs, Now()) > kKeepAliveSeconds;
}

bool CVX7100::Connect()
{
    if (!IsLinkIdle())
        return false;
    StartConnect();
    return true;
}

bool CVX7100::Disconnect()
{
    // A connect under way is left to finish or to time out.
    if (IsConnecting())
        return false;
    // Must come before the close, because RearmSocket does nothing on an idle link.
    RearmSocket();
    CloseLink();
    return true;
}

void CVX7100::CloseLinkAtStop()
{
    // Clearing comes first because Disconnect returns without closing while a connect is under
    // way.
    ClearConnecting();
    Disconnect();
}

// Turns the link's state into a window message and leaves the reconnecting to the receiver. A
// recent connect attempt or a working link posts nothing, and the answer is true in each case.
bool CVX7100::CheckConnection()
{
    const int station = GetStationNumber();
    if (IsLinkIdle()) {
        PostToWindow(WM_KDS_STATION_IDLE, station, 0);
    } else if (IsConnecting()) {
        // With rounding, the attempt times out from 10.5 seconds on; at 10.4 seconds it may still
        // go on.
        if (GetSecondsConnecting() > kConnectTimeoutSeconds) {
            ClearConnecting();
            PostToWindow(WM_KDS_STATION_RESET, station, 0);
        }
    } else if (IsLinkBroken()) {
        ClearConnecting();
        PostToWindow(WM_KDS_STATION_RESET, station, 0);
    }
    return true;
}

bool CVX7100::RequestReconnect()
{
    // A connect under way is left alone here; CheckConnection resets it once it takes too long.
    if (!IsConnecting())
        PostToWindow(WM_KDS_STATION_RESET, GetStationNumber(), 0);
    return true;
}

void CVX7100::RearmSocket()
{
    if (m_link->IsConnected() || m_link->IsConnecting())
        m_link->Reselect(kRearmEvents);
}

int CVX7100::OnConnect(CVX7Socket& link)
{
    // Posted before the guarded part, so a failure while bringing up the screen does not hide the
    // connection.
    PostToWindow(WM_KDS_STATION_CONNECTED, GetStationNumber(), 0);
    // The link stays up whatever the screen does.
    GuardedCall(QStringLiteral("Station %1: screen not brought up").arg(GetStationNumber()), [&] {
        link.SetLinkOn(true);
        // Without a user mode there is no screen size to set, so the controller keeps its current
        // screen mode.
        const int displayType = GetDisplayType();
        if (displayType != -1)
            link.SetScreenMode(displayType);
        RedrawAll();
    });
    return 1;
}

int CVX7100::OnIdle(CVX7Socket& link)
{
    return IdlePass(&link);
}

int CVX7100::OnIdle()
{
    return IdlePass(nullptr);
}

// Sends a keep-alive if one is due, then lets the mode draw. A pass that finds another one running
// gives up with 0 instead of waiting; a later pass picks up the drawing.
int CVX7100::IdlePass(CVX7Socket* given)
{
    // The status thread and the link's ready-to-send notification both come
    // here; frames of two passes must never interleave.
    if (m_busy.test_and_set())
        return 0;
    // Created only after the flag was won; otherwise a pass turned away would clear the flag of
    // the one still running.
    BusyRelease release(m_busy);
    CVX7Socket& link = given ? *given : *m_link;
    // Zeroed here so that the test after Draw counts this pass alone.
    link.ResetByteCount();
    if (IsKeepAliveDue()) {
        if (given)
            given->SendKeepAlive();
        // The interval restarts on a pass without a given link as well. This step stands before
        // the mode test, so a station without a mode still sends keep-alives.
        m_lastKeepAliveMs = Now();
    }
    CUserMode* mode = m_userMode.get();
    if (!mode)
        return 0;
    mode->Draw(&link);
    // The copy is repainted when bytes went out, and in any case on a pass without a given link.
    if (link.GetByteCount() > 0 || !given)
        m_screen.InvalidateAll();
    return 1;
}

int CVX7100::OnDisconnect(CVX7Socket&)
{
    PostToWindow(WM_KDS_STATION_DISCONNECTED, GetStationNumber(), 0);
    return 1;
}

void CVX7100::FinishManagerRestore()
{
    if (CVX7KDS* manager = GetManager())
        manager->FinishRestore();
}

bool CVX7100::OnKey(int code, int make, CKeyboardStatus& keys)
{
    FinishManagerRestore();
    const bool handled = m_userMode ? m_userMode->OnKey(code, make, &keys) : false;
    // Noted even for a key the mode did not handle.
    NoteChange();
    return handled;
}

void CVX7100::OnPrinterReady(int port)
{
    OnPrinterStatus(port, 0);
}

void CVX7100::OnControllerReset(int value)
{
    if (m_userMode)
        m_userMode->OnControllerReset(value);
    NoteChange();
}

void CVX7100::OnPrinterStatus(int port, int status)
{
    CUserMode* mode = m_userMode.get();
    if (!mode)
        return;
    // Read before SetPrinterStatus, which may overwrite the status compared below. A repeated
    // status, such as 0 after 0, posts nothing.
    const int previous = mode->GetPrinterStatus();
    const int printerPort = mode->GetPrinterPort();
    // The mode keeps only its own port's status.
    mode->SetPrinterStatus(port, status);
    if (port == printerPort && status != previous)
        PostToWindow(WM_KDS_PRINTER_STATUS_CHANGED, GetStationNumber(), status);
}

void CVX7100::OnEvent45(int first, int second)
{
    if (m_userMode)
        m_userMode->OnEvent45(first, second);
}

void CVX7100::OnTouch(int column, int row)
{
    FinishManagerRestore();
    if (m_userMode)
        m_userMode->OnTouch(column, row);
    NoteChange();
}

void CVX7100::OnControllerStatus(int status)
{
    // Without a window the status is not stored either, so the same status still counts as a
    // change once a window is there.
    if (!HasNotifyWindow() || m_controllerStatus == status)
        return;
    m_controllerStatus = status;
    PostToWindow(WM_KDS_STATION_STATUS_CHANGED, GetStationNumber(), status);
}

int CVX7100::GetCodePageType()
{
    return m_userMode ? m_userMode->GetCodePage() : 0;
}

void CVX7100::OnPictureClosed()
{
    if (m_userMode)
        m_userMode->OnPictureClosed();
}
