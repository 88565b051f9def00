#include "exchange/TcpStationSocket.h"

#include "common/UnicodeConverter.h"
#include "exchange/TcpFrame.h"
#include "exchange/TcpSockEvents.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <new>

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
    if (got > 0)
        m_buffer.Commit(got);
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
        try {
            m_payload = QByteArray(length, '\0');
            m_length = length;
            m_received = 0;
            return true;
        } catch (const std::bad_alloc&) {
            ResetFrame();
        }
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
    std::memcpy(m_payload.data() + m_received, m_buffer.Data() + start, size_t(count));
    m_received += count;
    m_buffer.Consume(start + count + (available > needed ? 1 : 0));
    if (m_received == m_length)
        DeliverMessage();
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
