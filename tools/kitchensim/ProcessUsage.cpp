#include "tools/kitchensim/ProcessUsage.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace {

QByteArray readProc(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

double CProcessUsage::CpuSeconds() const
{
    // The command name in parentheses may hold spaces: count fields after it.
    const QByteArray stat = readProc(m_pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    if (fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks;
}

qint64 CProcessUsage::PeakRssKb() const
{
    for (const QByteArray& line : readProc(m_pid, "status").split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

bool CProcessUsage::ResetPeak() const
{
    QFile file(QStringLiteral("/proc/%1/clear_refs").arg(m_pid));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}
