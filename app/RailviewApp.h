#pragma once

#include "app/InstanceLock.h"
#include "app/RailviewDlg.h"

#include <functional>
#include <memory>

class CSysSetting;

// The program's start and end: the single-instance rule, the login, the
// log settings, then the main window until it closes.
class CRailviewApp {
public:
    using PartsFactory = std::function<RailviewDlgParts()>;

    // dialogs: the login and the other maintenance dialogs; parts: what the
    // main window is made of.
    CRailviewApp(std::unique_ptr<IMainDialogs> dialogs, PartsFactory parts);
    ~CRailviewApp();

    // Start-up; false when the process is to end without a window.
    bool InitInstance();
    // Runs the main window until it closes.
    int Run();
    int ExitInstance();

    bool IsAlreadyRunning() { return m_lock.IsAlreadyRunning(); }
    bool HoldsLock() const { return m_lock.IsHeld(); }
    CRailviewDlg* MainWindow() const { return m_window.get(); }

    static QString RefusalText() { return QStringLiteral("The VED Ivodaro running already!"); }

private:
    void ShowRefusal();

    std::unique_ptr<IMainDialogs> m_dialogs;
    PartsFactory m_parts;
    InstanceLock m_lock;
    std::unique_ptr<CRailviewDlg> m_window;
};
