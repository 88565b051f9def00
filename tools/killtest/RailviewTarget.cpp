/*
 * Runs a copy of the program against a controller simulator and takes the simulator's output as
 * the sign that the program is up. Prepare must come first: it makes the copy and learns the
 * simulator's port, which each Launch writes into the settings. Launch notes how often the
 * connection phrase has been seen, and WaitUntilTaking waits for that count to rise. The
 * simulator's output is gathered in one buffer that is never cleared, so counts from successive
 * launches can be compared.
 */
#include "RailviewTarget.h"

#include "tools/WaitLimit.h"

#include <QRegularExpression>

#include <cstdio>

namespace {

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
    m_simulator.waitForFinished(kWaitLimitMs);
}

bool RailviewTarget::Prepare(const QString& folder, int port)
{
    m_folder = folder;
    m_port = port;
    m_copy.emplace(folder);
    return m_copy->Prepare(m_program) && StartSimulator();
}

bool RailviewTarget::StartSimulator()
{
    m_simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_simulator.start(m_simulatorProgram, {QStringLiteral("--port"), QStringLiteral("0")});
    static const QRegularExpression listening(QStringLiteral("listening on [0-9.]+:(\\d+)"));
    QDeadlineTimer deadline(kWaitLimitMs);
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

// Station 0 on the simulator.
bool RailviewTarget::WriteSettings(Intakes intakes)
{
    CRailviewFolder::Settings settings;
    // Any value but Tcp, Both included, selects the file intake.
    settings.intake = intakes == Intakes::Tcp ? CRailviewFolder::Intake::Tcp : CRailviewFolder::Intake::Files;
    settings.intakePort = m_port;
    settings.stationPorts = {quint16(m_stationPort)};
    return m_copy->WriteSettings(settings);
}

bool RailviewTarget::Launch(QProcess& process, Intakes intakes)
{
    if (!WriteSettings(intakes)) {
        std::printf("killtest: zentabo.xml not written\n");
        return false;
    }
    // Counted before the start, so that connections of earlier launches don't pass for this one:
    // with 3 seen so far, the wait ends at the fourth.
    m_connectionsBeforeLaunch = ReadConnections();
    m_copy->Start(process);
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
    // Counting over the whole buffer also finds a phrase that was split between two reads.
    return int(m_simulatorOutput.count(HostConnected));
}
