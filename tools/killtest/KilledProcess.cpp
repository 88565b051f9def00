/*
 * Starts a target process and decides when it is up, stops it with SIGSTOP and ends it with
 * SIGKILL. Start hands one deadline to the target's own wait and to the port probe, so the two
 * share a single limit. The driver reads the socket queues between Freeze and Kill, because the
 * counts hold still only while the process is stopped.
 */
#include "KilledProcess.h"

#include "tools/WaitLimit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

namespace {

// Longer than the kernel delays an acknowledgement (200 ms at most).
constexpr int kAcknowledgeMs = 250;

// A port nobody listens on refuses at once.
bool PortAnswers(int port, const QDeadlineTimer& deadline)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port));
    return probe.waitForConnected(int(deadline.remainingTime()));
}

bool AllThreadsStopped(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // a thread that just ended
        // "pid (name) S ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        // In "12 (a) b) T 1" the last bracket is at 8, so the state is at 10. A line without a
        // bracket gives -1 + 2 = 1, which the next test rejects.
        const qsizetype state = line.lastIndexOf(')') + 2;
        if (state < 2 || state >= line.size() || line[state] != 'T')
            return false;
    }
    return true;
}

} // namespace

bool KilledProcess::Start(Intakes intakes)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!m_target.Launch(m_process, intakes) || !m_process.waitForStarted(kWaitLimitMs))
        return false;
    const QDeadlineTimer deadline(kWaitLimitMs);
    if (!m_target.WaitUntilTaking(m_process, deadline))
        return false;
    if (intakes == Intakes::Folder)
        return true;
    // Up once its port answers.
    while (!deadline.hasExpired()) {
        if (PortAnswers(m_port, deadline))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return false;
        // A refused probe returns at once, so this pause keeps the loop from spinning while the
        // process starts up.
        QThread::msleep(10);
    }
    return false;
}

void KilledProcess::Freeze()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    const qint64 pid = m_process.processId();
    ::kill(pid_t(pid), SIGSTOP);
    QElapsedTimer timer;
    timer.start();
    while (!AllThreadsStopped(pid) && timer.elapsed() < kWaitLimitMs)
        QThread::msleep(1);
    // SIGSTOP halts the threads but not the kernel's TCP, so acknowledgements still held back go
    // out during this wait.
    QThread::msleep(kAcknowledgeMs);
}

void KilledProcess::Kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill(); // SIGKILL
    m_process.waitForFinished(kWaitLimitMs);
}
