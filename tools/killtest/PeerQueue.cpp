/*
 * Finds one socket in the kernel's TCP tables by its two ports and returns the bytes in its
 * receive queue. The IPv6 table is read only when the IPv4 one gives no count.
 */
#include "PeerQueue.h"

#include <QFile>
#include <QList>

namespace {

constexpr int kEstablished = 1;

// "ADDRESS:PORT" in hex, IPv4 or IPv6.
int portOf(const QByteArray& endpoint)
{
    bool ok = false;
    const int port = endpoint.mid(endpoint.lastIndexOf(':') + 1).toInt(&ok, 16);
    return ok ? port : -1;
}

qint64 unreadIn(const char* table, int localPort, int remotePort)
{
    QFile file(QString::fromLatin1(table));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    file.readLine(); // header
    while (!file.atEnd()) {
        // sl local remote state tx_queue:rx_queue ...
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        // Both ends of a loopback connection are listed, with their ports swapped; the order
        // compared here picks the reading end.
        if (fields.size() < 5 || portOf(fields[1]) != localPort || portOf(fields[2]) != remotePort
            || fields[3].toInt(nullptr, 16) != kEstablished)
            continue;
        bool ok = false;
        // The part after the colon is hex: "00000000:000001F4" gives 500.
        const qint64 unread = fields[4].mid(fields[4].indexOf(':') + 1).toLongLong(&ok, 16);
        return ok ? unread : -1;
    }
    return -1;
}

} // namespace

qint64 PeerUnreadBytes(int localPort, int remotePort)
{
    const qint64 unread = unreadIn("/proc/net/tcp", localPort, remotePort);
    return unread >= 0 ? unread : unreadIn("/proc/net/tcp6", localPort, remotePort);
}
