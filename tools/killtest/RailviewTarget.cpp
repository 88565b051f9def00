#include "RailviewTarget.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>

namespace {

constexpr int StartTimeoutMs = 10000;
const QByteArray HostConnected = "host connected";

} // namespace

RailviewTarget::RailviewTarget(QString program, QString simulator)
    : m_program(std::move(program))
    , m_simulatorProgram(std::move(simulator))
{
}

RailviewTarget::~RailviewTarget()
{
    m_simulator.kill();
    m_simulator.waitForFinished(StartTimeoutMs);
}

bool RailviewTarget::Prepare(const QString& folder, int port)
{
    m_folder = folder;
    m_port = port;
    const QString copy = folder + QStringLiteral("/railview");
    if (!QFile::copy(m_program, copy)) {
        std::printf("FAIL: cannot copy %s into the work folder\n", qPrintable(m_program));
        return false;
    }
    if (!QDir().mkpath(Inbox()) || !StartSimulator())
        return false;
    m_program = copy;
    return true;
}

bool RailviewTarget::StartSimulator()
{
    m_simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_simulator.start(m_simulatorProgram, {QStringLiteral("--port"), QStringLiteral("0")});
    static const QRegularExpression listening(QStringLiteral("listening on [0-9.]+:(\\d+)"));
    QDeadlineTimer deadline(StartTimeoutMs);
    while (!deadline.hasExpired() && m_simulator.waitForReadyRead(int(deadline.remainingTime()))) {
        m_simulatorOutput += m_simulator.readAll();
        const auto match = listening.match(QString::fromLatin1(m_simulatorOutput));
        if (match.hasMatch()) {
            m_stationPort = match.captured(1).toInt();
            return true;
        }
    }
    std::printf("FAIL: the controller simulator %s did not start\n", qPrintable(m_simulatorProgram));
    return false;
}

// Station 0 on the simulator; the order folder is inside the program's
// folder but is not the folder itself, which the program refuses.
bool RailviewTarget::WriteSettings(Intakes intakes)
{
    const QByteArray settings = QStringLiteral("<Setting Version=\"1.0.0.2\"><System ShowPass=\"0\" AutoRun=\"1\" "
                                               "DsType=\"%1\" DsTcpPort=\"%2\" DBPath=\"%3\"/>"
                                               "<VX0 StnIp=\"127.0.0.1\" StnPort=\"%4\"/></Setting>")
                                    .arg(intakes == Intakes::Tcp ? 1 : 0)
                                    .arg(m_port)
                                    .arg(Inbox().toHtmlEscaped())
                                    .arg(m_stationPort)
                                    .toUtf8();
    QSaveFile file(m_folder + QStringLiteral("/zentabo.xml"));
    return file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size() && file.commit();
}

bool RailviewTarget::Launch(QProcess& process, Intakes intakes)
{
    if (!WriteSettings(intakes)) {
        std::printf("killtest: zentabo.xml not written\n");
        return false;
    }
    m_connectionsBeforeLaunch = ReadConnections();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("RAILVIEW_LOCK_FILE"), m_folder + QStringLiteral("/instance.lock"));
    process.setProcessEnvironment(environment);
    process.start(m_program, {});
    return true;
}

// The intake starts when the station connects.
bool RailviewTarget::WaitUntilTaking(const QProcess& process, QDeadlineTimer deadline)
{
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        if (ReadConnections() > m_connectionsBeforeLaunch)
            return true;
        m_simulator.waitForReadyRead(20);
    }
    return false;
}

int RailviewTarget::ReadConnections()
{
    m_simulatorOutput += m_simulator.readAll();
    return int(m_simulatorOutput.count(HostConnected));
}
