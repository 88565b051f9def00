/*
 * Keeps the state of one controller link, writes blocks to it with retries, and passes socket
 * notifications to the owner. OnConnect marks the link connected, which lets writes through and
 * lets OnReceive feed the parser; OnClose tells the owner and then has CloseLink prepare a fresh
 * socket. Writers on other threads are kept in step by the link lock and a generation number that
 * changes with each CloseLink.
 */
#include "stations/VX7Socket.h"

#include "common/Clock.h"
#include "common/Log.h"
#include "platform/CodePage.h"
#include "stations/ControllerFrame.h"
#include "stations/LinkWriteBatch.h"
#include "stations/SocketDevice.h"
#include "stations/SocketDlg.h"

#include <QScopeGuard>

#include <chrono>

CVX7Socket::CVX7Socket(QObject* parent)
    : AsyncSocket(parent)
{
    Init();
}

CVX7Socket::~CVX7Socket() = default;

void CVX7Socket::Init()
{
    CreateSocket();
}

bool CVX7Socket::CreateSocket()
{
    if (Create(0, AllEvents))
        return true;
    theLog.WriteError(LogSource() + QStringLiteral("Controller link: socket not created, error %1").arg(GetLastError()));
    return false;
}

bool CVX7Socket::Connect(const QString& address, quint16 port)
{
    // Until OnConnect succeeds, this flag keeps OnClose from reporting a disconnect for a link the
    // owner never had.
    m_connecting = true;
    m_broken = false;
    {
        std::lock_guard lock(m_linkLock);
        if (!IsOpen())
            CreateSocket();
    }
    // A start that fails at once is reported through OnConnect.
    AsyncSocket::Connect(address, port);
    // True says only that the attempt was started; the outcome arrives in OnConnect.
    return true;
}

bool CVX7Socket::CloseLink()
{
    {
        std::lock_guard lock(m_linkLock);
        // Changed under the lock, so a writer that waits for the lock or sleeps between retries
        // sees the new number before it touches the new socket.
        ++m_linkGeneration;
        Close();
        m_connecting = false;
        m_connected = false;
        m_receiving = false;
        m_broken = false;
        // Half a frame from the old connection must not be joined to the first bytes of the next
        // one.
        m_receive.Clear();
        CreateSocket();
    }
    m_keys.Reset();
    return true;
}

bool CVX7Socket::IsWritable() const
{
    // Holding the lock through the wait keeps the handle from being closed meanwhile; a close is
    // delayed by 1 ms at most.
    std::lock_guard lock(m_linkLock);
    return IsOpen() && IsUsable() && WaitWritable(kWritableWaitMs);
}

void CVX7Socket::SetDevice(CSocketDevice* device)
{
    // The owner kind decides which pointer the notifications use. The link does not delete its
    // owner, and a null owner simply hears nothing.
    m_ownerKind = OwnerDevice;
    m_device = device;
}

void CVX7Socket::SetDialogOwner(CSocketDlg* console)
{
    m_ownerKind = OwnerConsole;
    m_console = console;
}

QString CVX7Socket::LogSource() const
{
    if (m_ownerKind == OwnerDevice && m_device)
        return QStringLiteral("Station %1: ").arg(m_device->GetStationNumber());
    return QString();
}

int CVX7Socket::GetCodePageType() const
{
    return m_ownerKind == OwnerDevice && m_device ? m_device->GetCodePageType() : CodePage437;
}

int CVX7Socket::CodePageOfType(int codePageType)
{
    switch (codePageType) {
    case CodePage850: return 850;
    case CodePage852: return 852;
    case CodePage857: return 857;
    case CodePageUnicode: return 1200;
    default: return 437;
    }
}

bool CVX7Socket::GetCharCellSize(int& width, int& height) const
{
    width = m_cellWidth;
    height = m_cellHeight;
    return true;
}

int CVX7Socket::Send(const void* data, int length, int flags)
{
    return AsyncSocket::Send(data, length, flags);
}

bool CVX7Socket::SendRaw(const char* bytes, int length)
{
    // A length of 0 succeeds without a write. A negative one would pass as complete and lower the
    // byte count.
    if (!IsUsable() || length < 0)
        return false;
    // While a batch is held for this link, true means the bytes were handed to the batch, not that
    // they were written.
    if (CLinkWriteBatch* batch = CLinkWriteBatch::HeldFor(this)) {
        batch->Hold(bytes, length);
        return true;
    }
    const unsigned generation = m_linkGeneration;
    int written = 0;
    int retry = 0;
    for (;;) {
        int sent;
        {
            // The lock covers one attempt, not the pauses, so closing the link need not wait for
            // the whole retry series.
            std::lock_guard lock(m_linkLock);
            // The rest of a block begun on the old connection would be a torn frame on the new
            // one.
            if (generation != m_linkGeneration)
                return false;
            sent = length > written ? Send(bytes + written, length - written) : 0;
        }
        // Progress never uses up the retries: the rest goes out at once.
        if (sent > 0)
            written += sent;
        if (written >= length) {
            m_byteCount += length;
            m_broken = false;
            return true;
        }
        if (sent > 0)
            continue;
        // Retries are counted for the whole block and progress does not reset them. The pauses
        // grow from 20 ms to 400 ms, so a block can sleep for 4200 ms in all before it fails.
        if (retry == kSendRetries) {
            // Later writes now fail at once, until Connect or CloseLink clears the flag.
            m_broken = true;
            theLog.WriteError(LogSource()
                              + QStringLiteral("Controller link: write of %1 bytes failed after %2 retries, link broken")
                                    .arg(length)
                                    .arg(kSendRetries));
            return false;
        }
        PauseBeforeRetry(++retry);
        // Another thread may have closed or broken the link during the pause.
        if (!IsUsable())
            return false;
    }
}

void CVX7Socket::PauseBeforeRetry(int retry)
{
    Pause(kRetryPauseStepMs * retry);
}

void CVX7Socket::Pause(int ms)
{
    if (ms > 0)
        Clock::current().sleep(std::chrono::milliseconds(ms));
}

bool CVX7Socket::WriteFrame(const QByteArray& frame)
{
    // This comes before the empty test, so in copy mode even an empty frame counts as success.
    if (m_outputMode == OutputCopy)
        return true;
    return !frame.isEmpty() && SendBytes(frame);
}

bool CVX7Socket::SendFrame(quint8 code, const QByteArray& payload)
{
    return WriteFrame(ControllerFrame::Frame(code, payload));
}

void CVX7Socket::OnReceive(int errorCode)
{
    // A notification that arrives while an event is being handled must not enter the parser
    // halfway through. The outer pass keeps reading, so its bytes are still picked up.
    if (m_receiving)
        return;
    m_receiving = true;
    // However the pass ends; what it throws goes on to the socket's boundary.
    const auto done = qScopeGuard([this] { m_receiving = false; });
    ReceiveFrames(errorCode);
}

void CVX7Socket::ReceiveFrames(int errorCode)
{
    if (errorCode != 0 || !m_connected)
        return;
    CCommand_Buffer& buffer = m_receive.Buffer();
    // One-shot notifications: read until nothing is left, or the next
    // notification would never come.
    while (m_connected) {
        const int got = Receive(buffer.Tail(), buffer.FreeSpace());
        if (got <= 0)
            return;
        buffer.Commit(got);
        // An event handler may close the link, which also clears the buffer; the test then ends
        // both loops.
        while (m_connected) {
            std::optional<ControllerEventFrame> event = m_receive.Next();
            if (!event)
                break;
            DispatchEvent(*event);
        }
    }
}

void CVX7Socket::OnSend(int)
{
    if (m_ownerKind == OwnerConsole) {
        if (m_console)
            m_console->OnLinkIdle();
    } else if (m_device) {
        m_device->OnIdle(*this);
    }
}

void CVX7Socket::OnConnect(int errorCode)
{
    if (errorCode != 0) {
        // The watchdog resets the link; the owner hears nothing of it.
        m_broken = true;
        theLog.Write(LogSource() + QStringLiteral("Controller link: connect failed, error %1").arg(errorCode));
        return;
    }
    // Set before the owner is called, so that what it writes from its OnConnect passes IsUsable.
    m_connecting = false;
    m_connected = true;
    m_receive.Clear();
    // The station is numbered by now; the receive passes that follow log under it.
    m_receive.SetLogSource(LogSource());
    if (m_ownerKind == OwnerConsole) {
        if (m_console)
            m_console->OnLinkConnect(*this);
    } else if (m_device) {
        m_device->OnConnect(*this);
    }
    m_keys.Reset();
}

void CVX7Socket::OnClose(int)
{
    if (!m_connecting) {
        if (m_ownerKind == OwnerConsole) {
            if (m_console)
                m_console->OnLinkClose();
        } else if (m_device) {
            m_device->OnDisconnect(*this);
        }
    }
    // The owner may already have closed the link in its own handler; the test avoids closing and
    // re-creating the socket twice.
    if (m_connected)
        CloseLink();
}
