#include "IntakePort.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

// The first ephemeral port, 32768 when the kernel does not say.
int FirstEphemeralPort()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (!range.open(QIODevice::ReadOnly))
        return 32768;
    bool ok = false;
    const int first = QString::fromLatin1(range.readAll()).simplified().section(u' ', 0, 0).toInt(&ok);
    return ok ? first : 32768;
}

} // namespace

bool CIntakePort::Take()
{
    const int end = FirstEphemeralPort();
    const int begin = qMax(1024, end - 8192);
    if (end <= begin) {
        m_error = QStringLiteral("no ports below the ephemeral range (it starts at %1)").arg(end);
        return false;
    }
    // A random start, so that two tools started together rarely try the
    // same ports in the same order.
    const int span = end - begin;
    const int start = int(QRandomGenerator::global()->bounded(span));
    for (int i = 0; i < span; ++i) {
        const quint16 port = quint16(begin + (start + i) % span);
        if (m_hold.listen(QHostAddress::LocalHost, port)) {
            m_error.clear();
            return true;
        }
    }
    m_error = QStringLiteral("every port from %1 to %2 is taken").arg(begin).arg(end - 1);
    return false;
}
