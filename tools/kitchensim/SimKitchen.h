#pragma once

#include "tools/railviewfolder/RailviewFolder.h"
#include "tools/vxsim/VxSimulator.h"

#include <QProcess>

#include <functional>
#include <memory>
#include <vector>

// The main program in a work folder, its stations on simulated controllers
// hosted in this process (station n on controller n). The controllers are
// served while the caller waits in ServeUntil.
class CSimKitchen {
public:
    CSimKitchen(QString folder, int stations);
    ~CSimKitchen();

    // Copies the program in, has every controller listen and writes the
    // settings with their ports; false, with a line saying why, on failure.
    bool Prepare(const QString& program, CRailviewFolder::Settings settings);
    // Starts the program; set the process's channels before.
    bool Start();
    // Serves the controllers until done() holds (true), or the deadline
    // passed or the program ended (false).
    bool ServeUntil(const std::function<bool()>& done, int timeoutMs);
    bool AllConnected() const;
    // Asks the program to end, and kills it when it does not.
    void Stop();
    void Kill();

    QProcess& Process() { return m_process; }
    qint64 Pid() const { return m_process.processId(); }
    bool IsRunning() const { return m_process.state() == QProcess::Running; }
    const CRailviewFolder& Folder() const { return m_folder; }
    int StationCount() const { return int(m_controllers.size()); }
    CVxSimulator& Controller(int n) { return *m_controllers[size_t(n)]; }
    const CVxSimulator& Controller(int n) const { return *m_controllers[size_t(n)]; }

private:
    CRailviewFolder m_folder;
    std::vector<std::unique_ptr<CVxSimulator>> m_controllers;
    QProcess m_process;
};
