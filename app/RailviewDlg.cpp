// The main window: construction, start-up, settings, pages, Run and Stop.
#include "app/RailviewDlg.h"

#include "app/AppText.h"
#include "app/BtnToolbar.h"
#include "app/KDSStatusBarCtrl.h"
#include "app/MainCommands.h"
#include "app/ProgramFiles.h"
#include "common/LanguageManager.h"
#include "common/Log.h"
#include "common/VersionConversion.h"
#include "platform/GuardedCall.h"
#include "platform/SocketRearmTimer.h"
#include "platform/WindowMessage.h"
#include "stations/StationKeyCodec.h"

#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimer>

CRailviewDlg::CRailviewDlg(RailviewDlgParts parts, QWidget* parent)
    : QMainWindow(parent)
    , m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("RailviewDlg"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/railview")));
    m_toolbar = new CBtnToolbar(this);
    m_statusBar = new CKDSStatusBarCtrl(this);
    m_pageArea = new QStackedWidget(this);

    m_rearmTimer = new SocketRearmTimer(
        m_parts.rearmMs, [this] { GuardedCall("Timer 1", [this] { OnRearmTimer(); }); }, this);
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(m_parts.hideMs);
    connect(m_hideTimer, &QTimer::timeout, this, [this] { GuardedCall("Timer 2", [this] { OnHideTimer(); }); });
    m_redrawTimer = new QTimer(this);
    m_redrawTimer->setSingleShot(true);
    m_redrawTimer->setInterval(m_parts.redrawMs);
    connect(m_redrawTimer, &QTimer::timeout, this, [this] { GuardedCall("Timer 3", [this] { OnRedrawTimer(); }); });
    // One station's orders a turn of the event loop.
    m_restoreTimer = new QTimer(this);
    // A zero interval fires once the waiting events are handled, so the window stays usable during
    // a long restore.
    m_restoreTimer->setInterval(0);
    connect(m_restoreTimer, &QTimer::timeout, this,
            [this] { GuardedCall("Restoring orders", [this] { OnRestoreTimer(); }); });

    QWidget* pageParent = m_pageArea;
    // The pages become children of the page area, yet DeletePages deletes them itself; a deleted
    // child leaves its parent, so Qt does not delete it twice.
    m_settingPage = m_parts.pages->CreateSettingPage(pageParent);
    m_monitorPage = m_parts.pages->CreateMonitorPage(pageParent);
    m_statisticsPage = m_parts.pages->CreateStatisticsPage(pageParent);
    LoadLanguage();
}

CRailviewDlg::~CRailviewDlg()
{
    // A window dropped without closing still stops what runs.
    if (!m_closed)
        GuardedCall("Main window destruction", [this] { Stop(true); });
    // Deleted here while m_parts still lives: Qt would delete the child widgets only in the base
    // destructor, after the stations the pages use are gone. After Shutdown the pointers are null
    // and this does nothing.
    DeletePages();
}

bool CRailviewDlg::IsRearmTimerActive() const
{
    return m_rearmTimer->IsRunning();
}

// The order matters: InitPagesAndSettings loads m_settings, which the tray, the window state and
// AutoRun read below it.
void CRailviewDlg::Initialize()
{
    QAction* about = menuBar()->addAction(QStringLiteral("&About Me..."));
    connect(about, &QAction::triggered, this, [this] { OnCommand(CmdAbout); });
    CVersionConversion(MakeStationKeyCodec()).Run();
    LoadLanguage();
    SetTitle();
    InitPagesAndSettings();
    if (CreateTrayIcon())
        UpdateTrayVisibility();
    showMaximized();
    if (m_settings.GetMinSt()) {
        // With the tray option the window is shown first and hidden by the timer, after 100 ms by
        // default; without it minimising is enough.
        if (m_settings.GetSwIcon())
            m_hideTimer->start();
        else
            showMinimized();
    }
    // Goes through OnCommand, so the toolbar turns to Stop and a failure is logged as for a
    // pressed button.
    if (m_settings.GetAutoRun())
        OnCommand(CmdRun);
    WriteConfigXml();
    theLog.Write(QStringLiteral("Mirvale KDS Opened"));
    ClearErrorsFolder();
}

// Reads the settings into an object of its own, because the constructor calls this before
// m_settings is loaded.
void CRailviewDlg::LoadLanguage()
{
    CSysSetting settings;
    settings.Load();
    CLanguageManager::GetInstance().StartUp(settings.GetLanFN());
}

void CRailviewDlg::SetTitle()
{
    setWindowTitle(AppText(kTextProgramTitle));
}

void CRailviewDlg::InitPagesAndSettings()
{
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    m_toolbar->Init();
    // UniqueConnection keeps a second call from connecting twice, which would run each command two
    // times.
    connect(m_toolbar, &CBtnToolbar::Command, this, &CRailviewDlg::OnCommand, Qt::UniqueConnection);
    setStatusBar(m_statusBar);

    m_sysMenu = new QMenu(this);
    const auto addMenuCommand = [this](const QString& text, int command) {
        QAction* action = m_sysMenu->addAction(text);
        // ShowSysSettingMenu finds the compress entry by this number.
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    };
    addMenuCommand(QStringLiteral("System Setting"), CmdSystemSetting);
    m_sysMenu->addSeparator();
    addMenuCommand(QStringLiteral("Change Password"), CmdChangePassword);
    m_sysMenu->addSeparator();
    addMenuCommand(QStringLiteral("Compress Database"), CmdCompressDatabase);

    m_settingPage->SetDatabase(m_parts.stations->GetBackupDB());
    m_statisticsPage->SetStationControl(m_parts.stations.get());
    m_monitorPage->SetStationControl(m_parts.stations.get());
    for (IMainPage* page : {static_cast<IMainPage*>(m_settingPage), static_cast<IMainPage*>(m_monitorPage),
                            static_cast<IMainPage*>(m_statisticsPage)})
        m_pageArea->addWidget(page->Widget());
    setCentralWidget(m_pageArea);
    ShowPage(m_settingPage);

    m_reloadFlags.fill(false);
    m_settings.Load();
    ApplySettings();
    m_parts.stations->SetNotifyWindow(this);
    m_intakeStarted = false;
    m_firstRun = true;
}

// Pushes m_settings into the parts. A running intake is not switched: if TCP runs and DsType
// becomes 0, m_intakeKind is 0 while m_runningIntake stays Tcp, and Stop still ends the right one.
// The new kind counts at the next StartIntake.
void CRailviewDlg::ApplySettings()
{
    m_parts.intakes->SetFolder(m_settings.GetDBPath());
    m_intakeKind = m_settings.GetDsType();
    m_parts.intakes->SetPort(m_settings.GetDsTcpPort());
    m_parts.stations->SetDispatchEnabled(m_settings.GetDispatch() != 0);
    m_parts.stations->SetMessagePath(m_settings.GetMsgPath());
    m_parts.stations->SetNotifyPath(m_settings.GetNotifyPath());
    m_parts.stations->SetHoldEnabled(m_settings.GetOptionBool(SysOptEnPreTm, false));
    m_parts.stations->SetHoldLimit(m_settings.GetOption(SysOptUPTSOC, 0));
    m_parts.stations->SetDefaultStation(m_settings.GetOption(SysOptDefSt, -1));
}

bool CRailviewDlg::WriteConfigXml()
{
    // The :: reaches the free function; the member of the same name hides it here.
    return ::WriteConfigXml(m_parts.programFolder);
}

bool CRailviewDlg::ClearErrorsFolder()
{
    return ::ClearErrorsFolder(m_parts.programFolder);
}

// ---- Pages ---------------------------------------------------------------------

void CRailviewDlg::ShowPage(IMainPage* page)
{
    if (!page || page == m_currentPage)
        return;
    m_pageArea->setCurrentWidget(page->Widget());
    page->Widget()->setFocus();
    m_currentPage = page;
    const int button = GetPageButton(page);
    if (button != -1)
        m_toolbar->CheckPageButton(button);
}

// Only the setting page gives a button here; for the others -1 leaves the toolbar as it is.
int CRailviewDlg::GetPageButton(IMainPage* page) const
{
    return page && page == m_settingPage ? CmdVxSetting : -1;
}

void CRailviewDlg::LeaveSettingPage()
{
    if (m_currentPage && m_currentPage == m_settingPage) {
        // ShowPage would not check this button, as GetPageButton gives -1 for the monitor.
        m_toolbar->CheckPageButton(CmdVxMonitor);
        ShowPage(m_monitorPage);
    }
    if (QAction* button = m_toolbar->Action(CmdVxSetting))
        button->setEnabled(false);
}

void CRailviewDlg::EnableSettingPage()
{
    if (QAction* button = m_toolbar->Action(CmdVxSetting))
        button->setEnabled(true);
}

// ---- Run and Stop --------------------------------------------------------------

void CRailviewDlg::Run()
{
    LeaveSettingPage();
    // Paints at once, before the station start occupies this thread.
    repaint();
    // Set before the stations start, since OnStationConnected starts no intake without it.
    m_running = true;
    if (m_monitorPage)
        m_monitorPage->ReleaseStationScreen();
    // An answer from an earlier Run must not start this one's intake.
    m_stationAnswered = false;
    StartStations();
    m_rearmTimer->Start();
    // The stations restored first connect and draw while the others' orders
    // are still coming back.
    if (m_parts.stations->IsRestoring())
        m_restoreTimer->start();
    // The delayed redraw belongs to the first Run after start-up; later Runs skip it.
    if (m_firstRun) {
        m_redrawTimer->start();
        m_firstRun = false;
    }
}

// A picture file wins; the built-in resource is the fallback when the file does not load.
// StartStations uses which 0 for sb_btn.bmp and 1 for sb_dgt.bmp.
void CRailviewDlg::LoadStatusBarPicture(const QString& file, const QString& resource, int which)
{
    if (!m_parts.stations->LoadStatusBarPictureFile(file, which))
        m_parts.stations->LoadStatusBarPictureResource(resource, QStringLiteral("BINARY"), which);
}

void CRailviewDlg::StartStations()
{
    LoadStatusBarPicture(QStringLiteral("sb_btn.bmp"), QStringLiteral("IDR_BINARY_STATUS_BAR"), 0);
    LoadStatusBarPicture(QStringLiteral("sb_dgt.bmp"), QStringLiteral("IDR_BINARY_STATUS_BAR_DIGIT"), 1);
    m_parts.stations->SetTerminalFolder(m_settings.GetM44VFldr());
    // A separate object, so that LoadStatistics leaves m_settings as it is.
    CSysSetting statistics;
    statistics.LoadStatistics();
    m_parts.stations->SetStatisticsEnabled(statistics.GetStsEnb());
    m_parts.stations->Start(m_settings.GetRcrD(), m_reloadFlags);
}

// May be called with nothing running, as at closing: an intake is stopped only if m_runningIntake
// names one. With closing set, the monitor is not told of the disconnections, since its page is
// about to go.
void CRailviewDlg::Stop(bool closing)
{
    EnableSettingPage();
    StopStations(closing);
    m_rearmTimer->Stop();
    m_restoreTimer->stop();
    m_stationAnswered = false;
    // m_intakeStarted would not do as the test: it is also true when DsType asks for no intake.
    if (m_runningIntake != IOrderIntakes::None)
        m_parts.intakes->Stop(m_runningIntake);
    m_runningIntake = IOrderIntakes::None;
    m_intakeStarted = false;
    m_running = false;
}

void CRailviewDlg::StopStations(bool closing)
{
    m_parts.stations->Stop();
    if (closing)
        return;
    for (int station : m_parts.stations->GetActiveStations())
        PostWindowMessage(QPointer<QObject>(this), WM_KDS_STATION_DISCONNECTED, station, 0);
}
