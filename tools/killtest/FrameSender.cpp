/*
 * Writes framed orders to a loopback socket, counting the bytes the kernel accepted and noting the
 * count at which each frame ends. ReadByPeer subtracts from that count what still waits in the
 * send queue and in the peer's receive queue, which tells how far the peer has read. The count and
 * the frame list describe one connection only: Drop clears both, so ReadByPeer has to be called
 * before it.
 */
#include "FrameSender.h"

#include "PeerQueue.h"

#include "exchange/TcpFrame.h"
#include "tools/WaitLimit.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

void FrameSender::Send(int order, const QByteArray& document)
{
    if (m_socket < 0 && !Connect())
        return;
    if (!WriteAll(TcpFrame::Build(document))) {
        Drop();
        return;
    }
    m_frames.push_back({order, m_written});
    ++sent;
}

bool FrameSender::Connect()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return false;
    // A peer that stops reading must not hang the driver.
    const timeval timeout{kWaitLimitMs / 1000, kWaitLimitMs % 1000 * 1000};
    ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(quint16(m_port));
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0
        || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        Drop();
        return false;
    }
    m_localPort = ntohs(local.sin_port);
    return true;
}

bool FrameSender::WriteAll(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a broken connection into an error return; without it a SIGPIPE could
        // end the driver.
        const ssize_t put = ::send(m_socket, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        done += put;
        m_written += put;
    }
    return true;
}

std::vector<int> FrameSender::ReadByPeer(int readAhead) const
{
    std::vector<int> orders;
    int unacknowledged = 0;
    if (m_socket < 0 || ::ioctl(m_socket, SIOCOUTQ, &unacknowledged) != 0)
        return orders;
    const qint64 unread = PeerUnreadBytes(m_port, m_localPort);
    if (unread < 0)
        return orders;
    // With 1000 bytes written, 200 unacknowledged and 300 unread, the peer has read 500; a
    // readAhead of 100 then reports the frames that end at or before 400.
    const qint64 read = m_written - unacknowledged - unread;
    for (const Frame& frame : m_frames) {
        if (frame.end <= read - readAhead)
            orders.push_back(frame.order);
    }
    return orders;
}

void FrameSender::Drop()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_written = 0;
    m_frames.clear();
}
