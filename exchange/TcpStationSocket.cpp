#include "exchange/TcpStationSocket.h"

#include "common/Clock.h"
#include "common/UnicodeConverter.h"
#include "exchange/TcpFrame.h"
#include "exchange/TcpSockEvents.h"

#include <QScopeGuard>

#include <algorithm>

CTcpStationSocket::CTcpStationSocket(CTcpSockEvents* owner) : m_owner(owner) {}

QString CTcpStationSocket::PeerAddress() const
{
    QString address;
    quint16 port = 0;
    return GetPeerName(address, port) ? address : QString();
}

void CTcpStationSocket::CloseAndReset()
{
    ResetFrame();
    Close();
}

bool CTcpStationSocket::IsStalled(std::chrono::milliseconds idle) const
{
    const bool partial = m_length > 0 || !m_buffer.IsEmpty();
    return IsOpen() && partial && Clock::current().steadyMsecs() - m_lastReceivedMs >= idle.count();
}

// Reads until the socket has nothing more, so one notification can deliver
// many frames; the socket notifies again only after such a pass.
void CTcpStationSocket::OnReceive(int)
{
    if (m_busy || !IsOpen())
        return;
    m_busy = true;
    const auto done = qScopeGuard([this] { m_busy = false; });
    ReadMore();
    do
        TakeFrames();
    while (IsOpen() && ReadMore() > 0);
}

void CTcpStationSocket::OnClose(int)
{
    ResetFrame();
    // The owner deletes this socket.
    if (m_owner)
        m_owner->OnClose(this);
}

int CTcpStationSocket::ReadMore()
{
    const int got = Receive(m_buffer.Tail(), m_buffer.FreeSpace());
    if (got > 0) {
        m_buffer.Commit(got);
        m_lastReceivedMs = Clock::current().steadyMsecs();
    }
    return got;
}

void CTcpStationSocket::TakeFrames()
{
    while (!m_buffer.IsEmpty() && IsOpen()) {
        int start = 0;
        if (m_length == 0) {
            m_buffer.SkipToStx();
            // A partial header waits for the next read.
            if (m_buffer.End() < TcpFrame::HeaderSize)
                return;
            if (!TakeHeader())
                return;
            start = TcpFrame::HeaderSize;
        }
        CopyPayload(start);
    }
}

bool CTcpStationSocket::TakeHeader()
{
    const quint8* header = m_buffer.Data();
    const int length = (header[2] << 8) | header[3];
    if (length > 0) {
        // The payload's memory comes as its bytes do (GrowPayload): a header
        // alone, from a peer that then goes quiet, costs nothing.
        m_payload = QByteArray();
        m_length = length;
        m_received = 0;
        return true;
    }
    // Without a length nothing tells where the next frame starts: what is
    // held goes, bytes read afterwards are framed again.
    m_buffer.Clear();
    return false;
}

// The trailer is dropped with the payload when it is already here; one that
// arrives later is skipped on the way to the next start byte.
void CTcpStationSocket::CopyPayload(int start)
{
    const int available = m_buffer.End() - start;
    const int needed = m_length - m_received;
    const int count = std::min(needed, available);
    GrowPayload(count);
    m_payload.append(reinterpret_cast<const char*>(m_buffer.Data()) + start, count);
    m_received += count;
    m_buffer.Consume(start + count + (available > needed ? 1 : 0));
    if (m_received == m_length)
        DeliverMessage();
}

// Doubling, so a frame that trickles in is not copied over and over, but
// never beyond the frame's length.
void CTcpStationSocket::GrowPayload(int count)
{
    const qsizetype wanted = m_received + count;
    if (wanted <= m_payload.capacity())
        return;
    m_payload.reserve(std::min<qsizetype>(m_length, std::max(wanted, 2 * m_payload.capacity())));
}

void CTcpStationSocket::DeliverMessage()
{
    const QString text = CUnicodeConverter::Utf8ToWideN(m_payload.constData(), m_length);
    ResetFrame();
    // A payload that is no UTF-8 text is dropped.
    if (!text.isNull() && m_owner)
        m_owner->OnMessage(this, text);
}

void CTcpStationSocket::ResetFrame()
{
    m_length = 0;
    m_received = 0;
    m_payload = QByteArray();
}
