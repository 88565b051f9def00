#pragma once

#include "app/LibraryCalls.h"
#include "app/MainDialogs.h"
#include "app/MainPages.h"
#include "app/OrderIntakes.h"
#include "app/StationControl.h"
#include "common/SysSetting.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CBtnToolbar;
class CKDSStatusBarCtrl;
class CWindowMessage;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class SocketRearmTimer;

// What the main window is made of; the program passes the real parts,
// tests pass recording ones.
struct RailviewDlgParts {
    std::unique_ptr<IStationControl> stations;
    std::unique_ptr<IOrderIntakes> intakes;
    std::unique_ptr<IPageFactory> pages;
    std::unique_ptr<IMainDialogs> dialogs;
    std::unique_ptr<LibraryCalls> library;
    // "config.xml" and "Errors" lie here.
    QString programFolder;
    // Timer periods in ms: socket re-arm, hiding into the tray, first redraw.
    int rearmMs = 10;
    int hideMs = 100;
    int redrawMs = 2000;
    // False where no tray may be used even if the desktop offers one.
    bool allowTray = true;
};

// The main window and the owner of the running system: it runs and stops
// the stations, starts the order intake at the first station that answers,
// switches between the three pages, handles the stations' messages and
// closes the whole in order. Everything runs on the user-interface thread;
// other threads reach it only by posting window messages.
class CRailviewDlg : public QMainWindow {
    Q_OBJECT
public:
    explicit CRailviewDlg(RailviewDlgParts parts, QWidget* parent = nullptr);
    ~CRailviewDlg() override;

    // Everything that follows construction: language, pages, settings,
    // tray, the window state, AutoRun, "config.xml", the "Errors" folder.
    void Initialize();

    void LoadLanguage();
    void SetTitle();
    void InitPagesAndSettings();
    void ApplySettings();
    bool CreateTrayIcon();
    bool WriteConfigXml();
    bool ClearErrorsFolder();

    void Run();
    void StartStations();
    void Stop(bool closing);
    void StopStations(bool closing);

    void ShowPage(IMainPage* page);
    int GetPageButton(IMainPage* page) const;
    void LeaveSettingPage();
    void EnableSettingPage();

    // A command of the toolbar or of a menu.
    void OnCommand(int command);
    void OnSystemSetting();
    void OnChangePassword();
    void OnCompressDatabase();
    // Ends the program in order without asking (the session is ending).
    void CloseWithoutAsking();

    // State, for the tray, the tests and the program.
    bool IsRunning() const { return m_running; }
    bool IsClosed() const { return m_closed; }
    bool IsIntakeStarted() const { return m_intakeStarted; }
    IOrderIntakes::Kind RunningIntake() const { return m_runningIntake; }
    bool IsRearmTimerActive() const;
    IMainPage* CurrentPage() const { return m_currentPage; }
    IStationSettingPage* SettingPage() const { return m_settingPage; }
    IMonitorPage* MonitorPage() const { return m_monitorPage; }
    IStatisticsPage* StatisticsPage() const { return m_statisticsPage; }
    CBtnToolbar* Toolbar() const { return m_toolbar; }
    CKDSStatusBarCtrl* StatusBar() const { return m_statusBar; }
    QMenu* SysSettingMenu() const { return m_sysMenu; }
    QSystemTrayIcon* TrayIcon() const { return m_tray; }
    const IStationControl::ReloadFlags& ReloadFlags() const { return m_reloadFlags; }
    CSysSetting& Settings() { return m_settings; }

Q_SIGNALS:
    // The program has ended its run: the process may quit.
    void Closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void HandleMessage(const CWindowMessage& message);
    void OnStationConnected(int station);
    void OnStationDisconnected(int station);
    void OnUserModeChanged(int station, qintptr userMode);
    void RefreshMonitor(int station);
    void StartIntake();
    void OnRearmTimer();
    void OnHideTimer();
    void OnRedrawTimer();
    void OnRestoreTimer();
    void ReportIntakeFailure(const QString& text);

    void RunCommand(int command);
    void ShowSysSettingMenu();
    void ClearOrders();
    void RunTestConsole();
    void Shutdown();
    void DeletePages();

    void HideToTray();
    void ShowFromTray();
    bool HasTray() const;
    void SetTrayDefault(int command);
    void UpdateTrayVisibility();
    void LoadStatusBarPicture(const QString& file, const QString& resource, int which);

    RailviewDlgParts m_parts;
    CSysSetting m_settings;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    int m_trayDefault = -1;
    CBtnToolbar* m_toolbar = nullptr;
    CKDSStatusBarCtrl* m_statusBar = nullptr;
    QMenu* m_sysMenu = nullptr;
    QStackedWidget* m_pageArea = nullptr;
    IStationSettingPage* m_settingPage = nullptr;
    IMonitorPage* m_monitorPage = nullptr;
    IStatisticsPage* m_statisticsPage = nullptr;
    IMainPage* m_currentPage = nullptr;

    // DsType as last applied: 0 folder, 1 TCP, anything else no intake.
    int m_intakeKind = IOrderIntakes::Folder;
    IOrderIntakes::Kind m_runningIntake = IOrderIntakes::None;
    bool m_intakeStarted = false;
    // A station answered during this Run; while the orders are restored the
    // intake waits for the restore's end.
    bool m_stationAnswered = false;
    IStationControl::ReloadFlags m_reloadFlags{};
    bool m_firstRun = true;
    bool m_running = false;
    bool m_closed = false;

    // Timer 1; it rests while no socket changed.
    SocketRearmTimer* m_rearmTimer = nullptr;
    QTimer* m_hideTimer = nullptr;
    QTimer* m_redrawTimer = nullptr;
    QTimer* m_restoreTimer = nullptr;
};
