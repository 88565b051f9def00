// The main window's window messages, timers, tray icon and window events.
#include "app/RailviewDlg.h"

#include "app/AppText.h"
#include "app/KDSStatusBarCtrl.h"
#include "app/MainCommands.h"
#include "common/LanguageManager.h"
#include "common/Log.h"
#include "platform/GuardedCall.h"
#include "platform/WindowMessage.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// Tested at full width before the cut to int: on a 64-bit system 4294967296 would otherwise become
// station 0.
bool isStation(qintptr station)
{
    return station >= 0 && station < IStationControl::kMaxStations;
}

} // namespace

// Window messages are consumed here; other events go to QMainWindow. The cast rests on the type
// test before it.
bool CRailviewDlg::event(QEvent* event)
{
    if (event->type() != CWindowMessage::Type())
        return QMainWindow::event(event);
    const auto& message = static_cast<const CWindowMessage&>(*event);
    GuardedCall("Window message", [&] { HandleMessage(message); });
    return true;
}

void CRailviewDlg::HandleMessage(const CWindowMessage& message)
{
    // After closing, nothing is left to act on.
    if (m_closed)
        return;
    // An out-of-range number becomes -1 and is still passed on; OnUserModeChanged drops it, as it
    // indexes an array.
    const int station = isStation(message.WParam()) ? static_cast<int>(message.WParam()) : -1;
    switch (message.Message()) {
    case WM_KDS_STATION_IDLE:
        // The link itself reports the connection when it is made.
        m_parts.stations->ConnectStation(station);
        break;
    case WM_KDS_STATION_RESET:
        m_parts.stations->DisconnectStation(station);
        // Posted with the original values, so the monitor is told in a turn of its own, after
        // DisconnectStation has returned.
        PostWindowMessage(QPointer<QObject>(this), WM_KDS_STATION_DISCONNECTED, message.WParam(), message.LParam());
        break;
    case WM_KDS_STATION_CONNECTED:
        OnStationConnected(station);
        break;
    case WM_KDS_STATION_DISCONNECTED:
        OnStationDisconnected(station);
        break;
    case WM_KDS_REARM_SOCKETS:
        m_parts.stations->RearmStationSockets();
        break;
    case WM_KDS_STATION_LIST_CHANGED:
        if (m_monitorPage)
            m_monitorPage->ReloadStationList();
        WriteConfigXml();
        break;
    case WM_KDS_USER_MODE_CHANGED:
        OnUserModeChanged(station, message.LParam());
        break;
    case WM_KDS_ORDER_COUNT_CHANGED:
    case WM_KDS_PRINTER_STATUS_CHANGED:
    case WM_KDS_STATION_STATUS_CHANGED:
        RefreshMonitor(station);
        break;
    case WM_KDS_RESET_PRINTER:
        m_parts.stations->ResetStationPrinter(station);
        break;
    default:
        break;
    }
}

void CRailviewDlg::OnStationConnected(int station)
{
    if (!m_monitorPage)
        return;
    m_monitorPage->SetStationConnected(station, true);
    // Only while running: a late message after Stop starts nothing. No new
    // order is taken before every station's orders are back.
    if (!m_running)
        return;
    // Noted even while orders are restored: OnRestoreTimer then starts the intake when the restore
    // ends. If station 3 answers early, it is this flag that remembers it.
    m_stationAnswered = true;
    if (!m_intakeStarted && !m_parts.stations->IsRestoring())
        StartIntake();
}

void CRailviewDlg::OnStationDisconnected(int station)
{
    if (m_monitorPage)
        m_monitorPage->SetStationConnected(station, false);
}

void CRailviewDlg::OnUserModeChanged(int station, qintptr userMode)
{
    // -1 would index before the start of m_reloadFlags.
    if (station < 0)
        return;
    m_parts.stations->SetStationDbUser(station, userMode != 0 ? 1 : 0);
    // Handed to the stations at the next StartStations.
    m_reloadFlags[station] = true;
}

void CRailviewDlg::RefreshMonitor(int station)
{
    if (m_monitorPage)
        m_monitorPage->RefreshStation(station);
}

// Reached from OnStationConnected or, when the restore ends later, from OnRestoreTimer; both test
// m_intakeStarted first.
void CRailviewDlg::StartIntake()
{
    if (m_intakeKind != IOrderIntakes::Folder && m_intakeKind != IOrderIntakes::Tcp) {
        // DsType 2, say, means no intake: marked as started so that it is not tried at each
        // connection, while m_runningIntake stays None and Stop has nothing to end.
        m_intakeStarted = true;
        return;
    }
    const auto kind = static_cast<IOrderIntakes::Kind>(m_intakeKind);
    // The sink is set first, so an order arriving right after Start has somewhere to go.
    m_parts.intakes->SetSink(&m_parts.stations->GetOrderSink());
    if (!m_parts.intakes->Start(kind)) {
        ReportIntakeFailure(kind == IOrderIntakes::Tcp
                                ? QStringLiteral("TCP port %1 cannot be opened").arg(m_settings.GetDsTcpPort())
                                : QStringLiteral("the order folder cannot be used: ") + m_settings.GetDBPath());
        return;
    }
    m_runningIntake = kind;
    m_intakeStarted = true;
    // Takes away the line of an earlier failed try.
    m_statusBar->clearMessage();
}

void CRailviewDlg::ReportIntakeFailure(const QString& text)
{
    // Tried again at the next station connection.
    const QString line = QStringLiteral("Order intake not started, ") + text;
    theLog.WriteError(line);
    m_statusBar->showMessage(line);
}

// ---- Timers --------------------------------------------------------------------

void CRailviewDlg::OnRearmTimer()
{
    // Already on this window's thread: posting the re-arm message to itself
    // would cost the event loop two more turns over every station's socket a
    // tick, which is most of the program's idle time at 200 stations.
    m_parts.stations->RearmStationSockets();
    if (m_runningIntake == IOrderIntakes::Tcp)
        m_parts.intakes->RearmTcpSockets();
}

void CRailviewDlg::OnRestoreTimer()
{
    // True means more remains, and the timer, still running, comes back for it.
    if (m_parts.stations->RestoreNextStation())
        return;
    m_restoreTimer->stop();
    // Stations that connected during the restore started no intake, so it is made up for here. If
    // none has answered yet, the next OnStationConnected does it.
    if (m_stationAnswered && !m_intakeStarted && m_running)
        StartIntake();
}

void CRailviewDlg::OnHideTimer()
{
    // Asked again, as the settings may have changed since the timer was started.
    if (m_settings.GetMinSt() && m_settings.GetSwIcon())
        HideToTray();
}

void CRailviewDlg::OnRedrawTimer()
{
    m_parts.stations->RedrawStations();
}

// ---- Tray ----------------------------------------------------------------------

bool CRailviewDlg::CreateTrayIcon()
{
    // Without an icon m_tray stays null, and HideToTray then leaves the window visible.
    if (!m_parts.allowTray || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/railview")), this);
    m_tray->setToolTip(AppText(kTextProgramTitle));
    m_trayMenu = new QMenu(this);
    const auto addTrayCommand = [this](const QString& label, int command) {
        QAction* action = m_trayMenu->addAction(label);
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    };
    addTrayCommand(QStringLiteral("Hide KDS Window"), CmdHideWindow);
    addTrayCommand(QStringLiteral("Show KDS Window"), CmdShowWindow);
    m_trayMenu->addSeparator();
    addTrayCommand(QStringLiteral("Exit"), CmdTrayExit);
    m_tray->setContextMenu(m_trayMenu);
    // The window is not shown yet; showEvent turns this to CmdHideWindow.
    SetTrayDefault(CmdShowWindow);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A single click does nothing here; a double click runs the default entry as it stands at
        // that moment, hiding a shown window or showing a hidden one.
        if (reason != QSystemTrayIcon::DoubleClick)
            return;
        raise();
        activateWindow();
        OnCommand(m_trayDefault);
    });
    return true;
}

bool CRailviewDlg::HasTray() const
{
    // An icon that exists but is switched off counts as none.
    return m_tray && m_tray->isVisible();
}

void CRailviewDlg::SetTrayDefault(int command)
{
    m_trayDefault = command;
    if (!m_trayMenu)
        return;
    for (QAction* action : m_trayMenu->actions()) {
        // Separators carry no command; their empty data would read as 0.
        if (!action->isSeparator() && action->data().toInt() == command)
            m_trayMenu->setDefaultAction(action);
    }
}

void CRailviewDlg::UpdateTrayVisibility()
{
    if (m_tray)
        m_tray->setVisible(m_settings.GetSwIcon());
}

void CRailviewDlg::HideToTray()
{
    // Without a tray icon a hidden window could never be reached again.
    if (!HasTray())
        return;
    hide();
}

void CRailviewDlg::ShowFromTray()
{
    // show() would leave a minimised window minimised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// ---- Window events -------------------------------------------------------------

void CRailviewDlg::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Null before the pages are made and after DeletePages, while window events can still come.
    if (m_settingPage)
        m_settingPage->HideAttributePopup();
    // The hide waits for the next turn of the event loop, when the state change is done. With this
    // as context, the call is dropped if the window is destroyed first.
    if (isMinimized() && m_settings.GetSwIcon())
        QTimer::singleShot(0, this, [this] { HideToTray(); });
}

void CRailviewDlg::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A visible window's tray default is to hide it; hideEvent turns it back.
    SetTrayDefault(CmdHideWindow);
}

void CRailviewDlg::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    SetTrayDefault(CmdShowWindow);
}

void CRailviewDlg::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (m_settingPage)
        m_settingPage->HideAttributePopup();
}

void CRailviewDlg::mousePressEvent(QMouseEvent* event)
{
    // Gets the clicks that no child widget took.
    if (m_settingPage)
        m_settingPage->HideAttributePopup();
    QMainWindow::mousePressEvent(event);
}
