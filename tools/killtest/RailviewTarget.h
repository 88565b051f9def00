#pragma once

#include "KillTarget.h"
#include "tools/railviewfolder/RailviewFolder.h"

#include <QProcess>

#include <optional>

// The main program itself in the work folder. Its intakes start once a
// station is connected, so a controller simulator on loopback is station
// 0. It runs one intake at a time, as its settings choose; each launch
// writes the choice.
class RailviewTarget : public KillTarget {
public:
    RailviewTarget(QString program, QString simulator);
    ~RailviewTarget() override;

    bool Prepare(const QString& folder, int port) override;
    bool RunsBothIntakes() const override { return false; }
    bool Launch(QProcess& process, Intakes intakes) override;
    bool WaitUntilTaking(const QProcess& process, QDeadlineTimer deadline) override;
    QString MessageFolder() const override { return m_folder + QStringLiteral("/TcpMessages"); }

private:
    bool StartSimulator();
    bool WriteSettings(Intakes intakes);
    int ReadConnections();

    QString m_program;
    std::optional<CRailviewFolder> m_copy;
    QString m_simulatorProgram;
    QProcess m_simulator;
    QByteArray m_simulatorOutput;
    int m_stationPort = 0;
    int m_port = 0;
    int m_connectionsBeforeLaunch = 0;
};
