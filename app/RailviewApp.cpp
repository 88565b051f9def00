/*
 * Takes the program from start to end. InitInstance decides whether a window may open: it refuses
 * a second start or a failed login. Run builds the main window from the parts factory and holds it
 * until the event loop ends; ExitInstance then gives the lock back.
 */
#include "app/RailviewApp.h"

#include "app/TerminationSignal.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "common/SysSetting.h"

#include <QApplication>

#include <cstdio>

CRailviewApp::CRailviewApp(std::unique_ptr<IMainDialogs> dialogs, PartsFactory parts)
    : m_dialogs(std::move(dialogs))
    , m_parts(std::move(parts))
{
}

CRailviewApp::~CRailviewApp() = default;

bool CRailviewApp::InitInstance()
{
    CSysSetting settings;
    settings.Load();
    // A second start is refused only with the option set; its fallback is false.
    if (IsAlreadyRunning() && settings.GetOptionBool(SysOptSgleInt, false)) {
        ShowRefusal();
        return false;
    }
    if (settings.GetShowPass() && !m_dialogs->RunLogin())
        return false;
    theLog.SetLevel(settings.GetLogInfo());
    theLog.SetKeepDays(settings.GetLogKeep());
    return true;
}

void CRailviewApp::ShowRefusal()
{
    // Also for a start from a terminal, or without a screen.
    std::fprintf(stderr, "railview: %s\n", qPrintable(RefusalText()));
    IPrompts::current().Tell(RefusalText(), QCoreApplication::applicationName(), IPrompts::Icon::None);
}

int CRailviewApp::Run()
{
    // Closed ends the event loop, not the last window's closing.
    QApplication::setQuitOnLastWindowClosed(false);
    m_window = std::make_unique<CRailviewDlg>(m_parts());
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::Requested, m_window.get(), &CRailviewDlg::CloseWithoutAsking);
    // Queued, so closeEvent finishes before the loop is told to quit.
    QObject::connect(m_window.get(), &CRailviewDlg::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    m_window->Initialize();
    // Closing during Initialize leaves nothing to wait for.
    const int code = m_window->IsClosed() ? 0 : QApplication::exec();
    m_window.reset();
    return code;
}

int CRailviewApp::ExitInstance()
{
    m_lock.Release();
    return 0;
}
