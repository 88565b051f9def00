#pragma once

#include <QString>

class IStationManager;

// The two order intakes as the main window drives them: the folder intake
// (kind 0) and the TCP intake (kind 1). Start and Stop come on the
// user-interface thread.
class IOrderIntakes {
public:
    enum Kind { None = -1, Folder = 0, Tcp = 1 };

    virtual ~IOrderIntakes() = default;

    // Never null while an intake runs.
    virtual void SetSink(IStationManager* sink) = 0;
    // Taken by a running folder intake from its next pass.
    virtual void SetFolder(const QString& folder) = 0;
    // Taken at the next start of the TCP intake.
    virtual void SetPort(int port) = 0;
    // False, with a log line, when the intake could not start.
    virtual bool Start(Kind kind) = 0;
    virtual void Stop(Kind kind) = 0;
    // Selects the TCP intake's socket notifications again.
    virtual void RearmTcpSockets() = 0;
};
