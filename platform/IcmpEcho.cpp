/*
 * Tests whether a station answers, by ICMP echo where the system grants an ICMP socket and by a
 * TCP connect otherwise, unless the method given to the constructor fixes the choice. Ping()
 * divides the timeout among the tries and stops at the first success. SendEcho() builds a request
 * and checks the answer to it, while ConnectProbe() only needs a connection to come about. A
 * socket serves one try and is closed by SocketHandle.
 */
#include "platform/IcmpEcho.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr quint8 kEchoReply = 0;
constexpr quint8 kEchoRequest = 8;
constexpr int kHeaderSize = 8;
// With the 8-byte ICMP header and a 20-byte IPv4 header this makes 65028 bytes, within IPv4's
// limit of 65535.
constexpr int kMaxDataSize = 65000;

// Closes the descriptor however the probe ends.
class SocketHandle {
public:
    explicit SocketHandle(int fd) : m_fd(fd) {}
    ~SocketHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the descriptor twice, perhaps after another socket had taken its number.
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The first IPv4 address of a dotted address or a host name.
bool Resolve(const QString& address, sockaddr_in& out)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (address.isEmpty() || ::getaddrinfo(address.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    // Copied before the list that owns it is freed. No port was asked for, so ConnectProbe() fills
    // that in.
    out = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ::freeaddrinfo(found);
    return true;
}

// A wait on a real socket runs on the real clock.
qint64 SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits for the events until the deadline; false on timeout or error.
bool WaitFor(int fd, short events, qint64 deadlineMs)
{
    for (;;) {
        // Worked out anew each round, so a signal does not lengthen the wait. With exactly 0 left,
        // poll() still checks once without waiting.
        const qint64 left = deadlineMs - SteadyMs();
        if (left < 0)
            return false;
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(left));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

int OpenIcmpSocket()
{
    // A datagram ICMP socket needs no raw-socket privilege. On Linux the kernel fills in the
    // identifier and checksum and delivers only replies with that identifier.
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
}

} // namespace

CIcmpEcho::CIcmpEcho(Method method) : m_method(method) {}

struct CIcmpEcho::Choice {
    bool icmpAllowed = false;
    QString description;
};

const CIcmpEcho::Choice& CIcmpEcho::Chosen()
{
    // Tried once, at the first call, and kept for the process; a permission granted later is not
    // noticed.
    static const Choice choice = [] {
        SocketHandle probe(OpenIcmpSocket());
        if (probe.valid())
            return Choice{true, QStringLiteral("Reachability probe: ICMP echo")};
        return Choice{false, QStringLiteral("Reachability probe: TCP connect to the station's port (ICMP sockets "
                                            "not allowed: %1)")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))};
    }();
    return choice;
}

bool CIcmpEcho::Load()
{
    return Chosen().icmpAllowed;
}

QString CIcmpEcho::Description()
{
    return Chosen().description;
}

bool CIcmpEcho::UsesIcmp() const
{
    switch (m_method) {
    case MethodIcmp:
        return true;
    case MethodTcp:
        return false;
    default:
        return Load();
    }
}

bool CIcmpEcho::Ping(const EchoTarget& target, int tries, int timeToLive, int timeoutMs, int dataSize)
{
    if (tries <= 0)
        return false;
    // Whole milliseconds: 1000 over 3 tries gives 333 each. The test above keeps the divisor from
    // being zero.
    const int perTry = timeoutMs / tries;
    if (UsesIcmp()) {
        EchoReply reply;
        for (int i = 0; i < tries; ++i) {
            if (SendEcho(target.address, reply, timeToLive, perTry, dataSize))
                return true;
        }
        return false;
    }
    // A connect would take the controller's one host slot from a link that
    // is up or on its way; whether that link works is its own check's job.
    if (!target.linkIdle)
        return true;
    for (int i = 0; i < tries; ++i) {
        if (ConnectProbe(target.address, target.port, perTry))
            return true;
    }
    return false;
}

bool CIcmpEcho::SendEcho(const QString& address, EchoReply& reply, int timeToLive, int timeoutMs, int dataSize)
{
    if (!UsesIcmp())
        return false;
    sockaddr_in peer{};
    if (!Resolve(address, peer))
        return false;
    SocketHandle socket(OpenIcmpSocket());
    if (!socket.valid())
        return false;
    const int ttl = timeToLive;
    ::setsockopt(socket.get(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);

    const QByteArray request = EchoRequest(++m_sequence, dataSize);
    // The clock starts after the name lookup, so roundTripMs leaves that out.
    const qint64 startMs = SteadyMs();
    const qint64 deadlineMs = startMs + qMax(timeoutMs, 0);
    if (::sendto(socket.get(), request.constData(), size_t(request.size()), 0, reinterpret_cast<sockaddr*>(&peer),
                 sizeof peer)
        != request.size())
        return false;

    // Sized for the largest answer rather than the expected one, so an over-long answer is not cut
    // to fit and fails the length check.
    QByteArray answer(kHeaderSize + kMaxDataSize, '\0');
    while (WaitFor(socket.get(), POLLIN, deadlineMs)) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t got = ::recvfrom(socket.get(), answer.data(), size_t(answer.size()), 0,
                                       reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        const QByteArray message = answer.left(got);
        // An answer to an earlier request of this socket is not ours.
        if (message.size() >= kHeaderSize && message.mid(6, 2) != request.mid(6, 2))
            continue;
        // The same bounds as in EchoRequest(), so the expected length matches what was sent. A
        // wrong answer ends this try without waiting for another.
        if (!IsValidAnswer(message, qBound(0, dataSize, kMaxDataSize)))
            return false;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        reply.address = QString::fromLatin1(text);
        reply.roundTripMs = int(SteadyMs() - startMs);
        return true;
    }
    return false;
}

bool CIcmpEcho::ConnectProbe(const QString& address, quint16 port, int timeoutMs)
{
    sockaddr_in peer{};
    if (port == 0 || !Resolve(address, peer))
        return false;
    peer.sin_port = htons(port);
    // Non-blocking, so that connect() can return with EINPROGRESS and the wait can be limited. The
    // connection is closed when the function returns.
    SocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return false;
    if (::connect(socket.get(), reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    if (!WaitFor(socket.get(), POLLOUT, SteadyMs() + qMax(timeoutMs, 0)))
        return false;
    // A refused connection ends the wait too; SO_ERROR tells it from an established one.
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool CIcmpEcho::IsValidAnswer(const QByteArray& message, int dataSize)
{
    // For 32 data bytes the message must be exactly 40 long; this test also keeps the reads of
    // bytes 0 and 1 in range.
    if (dataSize < 0 || message.size() != kHeaderSize + dataSize)
        return false;
    if (quint8(message[0]) != kEchoReply || quint8(message[1]) != 0)
        return false;
    for (qsizetype i = kHeaderSize; i < message.size(); ++i) {
        if (message[i] != kDataByte)
            return false;
    }
    return true;
}

QByteArray CIcmpEcho::EchoRequest(quint16 sequence, int dataSize)
{
    QByteArray request(kHeaderSize, '\0');
    request[0] = char(kEchoRequest);
    // High byte first: sequence 258 is stored as 1, 2. SendEcho() compares these two bytes to
    // match an answer to its request. Bytes 2 to 5, the checksum and identifier, stay zero here.
    request[6] = char(sequence >> 8);
    request[7] = char(sequence & 0xFF);
    request.append(QByteArray(qBound(0, dataSize, kMaxDataSize), kDataByte));
    return request;
}
