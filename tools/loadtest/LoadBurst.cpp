/*
 * Opens many connections to one port side by side and times how long the program needs to accept
 * them. Run starts all connects, then takes turns between polling the sockets, reading the
 * kernel's listen queue and calling serve. Both looks are needed: the kernel completes a handshake
 * before the program accepts, so a connected socket alone does not show that the program took it.
 * The sockets stay open until the result is known.
 */
#include "LoadBurst.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CLoadBurst::~CLoadBurst()
{
    CloseAll();
}

qint64 CLoadBurst::Run(qint64 limitMs, const std::function<void()>& serve)
{
    QElapsedTimer clock;
    // Started before the connects, so issuing them counts in the result.
    clock.start();
    if (!Start())
        return -1;
    while (clock.elapsed() < limitMs) {
        // Up, and none left in the queue: the program took them all.
        if (AllConnected() && ListenQueue(m_port) <= 0) {
            const qint64 tookMs = clock.elapsed();
            CloseAll();
            return tookMs;
        }
        // A failed connect does not recover, so the rest of the limit is not waited out.
        // AllConnected has printed the reason, which is why the timeout line below is skipped.
        if (m_failed)
            break;
        serve();
    }
    if (!m_failed)
        std::printf("FAIL: %d terminals connecting together were not all taken within %lld ms\n", m_terminals,
                    static_cast<long long>(limitMs));
    CloseAll();
    return -1;
}

bool CLoadBurst::Start()
{
    for (int i = 0; i < m_terminals; ++i) {
        // Non-blocking, so connect returns at once and the handshakes overlap instead of following
        // one another.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            std::printf("FAIL: burst socket: %s\n", std::strerror(errno));
            return false;
        }
        // Noted before bind or connect can fail, so that CloseAll finds the descriptor. Both
        // vectors share one index.
        m_sockets.push_back(fd);
        m_connected.push_back(false);
        // 127.0.0.2 upwards: the whole 127/8 is this machine.
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + quint32(i));
        sockaddr_in remote = {};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(m_port);
        remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0
            || (::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0
                && errno != EINPROGRESS)) {
            std::printf("FAIL: burst connect %d: %s\n", i, std::strerror(errno));
            return false;
        }
    }
    return true;
}

bool CLoadBurst::AllConnected()
{
    std::vector<pollfd> waiting;
    // Connected sockets are left out of the poll, so which[k] leads from entry k back to the
    // socket's index.
    std::vector<size_t> which;
    for (size_t i = 0; i < m_sockets.size(); ++i) {
        if (!m_connected[i]) {
            waiting.push_back({m_sockets[i], POLLOUT, 0});
            which.push_back(i);
        }
    }
    if (waiting.empty())
        return true;
    // A timeout of 0 only looks and returns, leaving the waiting to serve in Run.
    if (::poll(waiting.data(), waiting.size(), 0) <= 0)
        return false;
    for (size_t k = 0; k < waiting.size(); ++k) {
        if (!(waiting[k].revents & (POLLOUT | POLLERR | POLLHUP)))
            continue;
        // A writable socket only says that the connect has ended; SO_ERROR says how, with 0 for
        // success.
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(waiting[k].fd, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0) {
            std::printf("FAIL: burst connect %zu: %s\n", which[k], std::strerror(error));
            m_failed = true;
            return false;
        }
        m_connected[which[k]] = true;
    }
    return std::all_of(m_connected.begin(), m_connected.end(), [](bool up) { return up; });
}

void CLoadBurst::CloseAll()
{
    for (int fd : m_sockets)
        ::close(fd);
    // Emptied so that a second call, such as the destructor's after Run, cannot close a number
    // that has since been given to another file.
    m_sockets.clear();
    m_connected.clear();
}

// A listening socket's line in /proc/net/tcp: local address 00000000:PORT,
// state 0A, and in its rx_queue the connections not yet accepted.
int CLoadBurst::ListenQueue(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // The kernel prints the port as four upper-case hex digits: 5000 becomes 00000000:1388.
    const QString local = QStringLiteral("00000000:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    table.readLine(); // the heading
    while (!table.atEnd()) {
        const QStringList fields = QString::fromLatin1(table.readLine()).simplified().split(QLatin1Char(' '));
        // Field 4 holds both queues as tx:rx in hex, so 00000000:0000000A means ten connections
        // waiting.
        if (fields.size() > 4 && fields[1] == local && fields[3] == QLatin1String("0A"))
            return fields[4].section(QLatin1Char(':'), 1).toInt(nullptr, 16);
    }
    return -1;
}
