// The main window's commands, the "Sys Setting" menu and the closing.
#include "app/RailviewDlg.h"

#include "app/AppText.h"
#include "app/BtnToolbar.h"
#include "app/MainCommands.h"
#include "common/LanguageManager.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "common/TextIds.h"
#include "platform/GuardedCall.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QStackedWidget>

#include <exception>

// The entry for the toolbar, the menus, the tray and AutoRun; RunCommand does the work.
void CRailviewDlg::OnCommand(int command)
{
    // A person pressed something: a failure is logged and shown, and the
    // window goes on.
    try {
        RunCommand(command);
    } catch (const std::exception& error) {
        theLog.WriteError(QStringLiteral("command %1: %2").arg(command).arg(QString::fromUtf8(error.what())));
        IPrompts::current().Tell(QString::fromUtf8(error.what()), AppText(kTextConfirmCaption),
                                 IPrompts::Icon::Critical);
    } catch (...) {
        // Without a std::exception there is no text to show, so this goes to the log alone.
        theLog.WriteError(QStringLiteral("command %1: unknown exception").arg(command));
    }
}

void CRailviewDlg::RunCommand(int command)
{
    // After Shutdown the pages are deleted and the language is cleared, so a late click does
    // nothing.
    if (m_closed)
        return;
    switch (command) {
    case CmdRun:
        // A second Run would start stations and timers again.
        if (m_running)
            return;
        m_toolbar->SetStopButton();
        Run();
        break;
    case CmdStop:
        if (!m_running)
            return;
        m_toolbar->SetRunButton();
        Stop(false);
        break;
    case CmdVxSetting:
        ShowPage(m_settingPage);
        break;
    case CmdVxMonitor:
        ShowPage(m_monitorPage);
        break;
    case CmdStatistic:
        ShowPage(m_statisticsPage);
        break;
    case CmdSysSetting:
        ShowSysSettingMenu();
        break;
    case CmdClearOrders:
        ClearOrders();
        break;
    case CmdVxTesting:
        RunTestConsole();
        break;
    case CmdBumpBarKey:
        m_parts.library->ChangeBumpSetting();
        break;
    case CmdExit:
    case CmdTrayExit:
        // closeEvent asks first; a refusal keeps the program running.
        close();
        break;
    case CmdAbout:
        m_parts.dialogs->RunAbout(this);
        break;
    case CmdHideWindow:
        HideToTray();
        break;
    case CmdShowWindow:
        ShowFromTray();
        break;
    case CmdSystemSetting:
        OnSystemSetting();
        break;
    case CmdChangePassword:
        OnChangePassword();
        break;
    case CmdCompressDatabase:
        OnCompressDatabase();
        break;
    default:
        break;
    }
}

void CRailviewDlg::ShowSysSettingMenu()
{
    // Compacting needs the database to itself.
    for (QAction* action : m_sysMenu->actions()) {
        if (action->data().toInt() == CmdCompressDatabase)
            action->setEnabled(!m_running);
    }
    // Centred under the cursor: at x 500 a menu 200 wide opens at 400. popup returns at once; the
    // chosen entry comes back through OnCommand.
    const QPoint cursor = QCursor::pos();
    m_sysMenu->popup(QPoint(cursor.x() - m_sysMenu->sizeHint().width() / 2, cursor.y()));
}

void CRailviewDlg::ClearOrders()
{
    if (IPrompts::current().Confirm(AppText(31401), AppText(31400)))
        m_parts.stations->ClearAllOrders();
}

void CRailviewDlg::RunTestConsole()
{
    QString address;
    int port = 0;
    // Without a selected station the console opens with an empty address and port 0; both are
    // reset, as the failed call may have filled one of them.
    if (!m_settingPage || !m_settingPage->GetSelectedStationAddress(address, port)) {
        address.clear();
        port = 0;
    }
    m_parts.dialogs->RunTestConsole(this, address, port);
}

void CRailviewDlg::OnSystemSetting()
{
    m_settings.Load();
    if (!m_parts.dialogs->RunSystemSettings(m_settings))
        return;
    if (!m_settings.Save()) {
        // The running system keeps what the file still says.
        theLog.WriteError(QStringLiteral("the system settings could not be saved"));
        // Throws the unsaved edits away, as the timers and the tray read m_settings directly.
        m_settings.Load();
        IPrompts::current().Tell(QStringLiteral("The system settings could not be saved; nothing was changed."),
                                 AppText(kTextWarningCaption), IPrompts::Icon::Warning);
        return;
    }
    // Reaches the parts at once, though the intake kind waits for the next StartIntake. The log
    // settings are not part of ApplySettings; InitInstance set them at start-up.
    ApplySettings();
    theLog.SetKeepDays(m_settings.GetLogKeep());
    theLog.SetLevel(m_settings.GetLogInfo());
    UpdateTrayVisibility();
}

void CRailviewDlg::OnChangePassword()
{
    m_parts.dialogs->RunChangePassword();
}

void CRailviewDlg::OnCompressDatabase()
{
    // Offered only while stopped: the stations' threads write to the file.
    if (m_running)
        return;
    if (!IPrompts::current().Confirm(AppText(30962), QStringLiteral("Confirm")))
        return;
    if (m_parts.stations->CompactDatabase()) {
        IPrompts::current().Tell(AppText(30963), QStringLiteral("Message"));
        return;
    }
    theLog.WriteError(QStringLiteral("compressing the database failed"));
    IPrompts::current().Tell(QStringLiteral("Compress database failed!"), QStringLiteral("Message"),
                             IPrompts::Icon::Warning);
}

// ---- Closing -------------------------------------------------------------------

void CRailviewDlg::closeEvent(QCloseEvent* event)
{
    // False until the person agrees, so a question that fails leaves the window open. Once closed,
    // nothing is asked again.
    bool confirmed = m_closed;
    if (!m_closed)
        GuardedCall("Closing",
                    [&] { confirmed = IPrompts::current().Confirm(AppText(30051), AppText(kTextConfirmCaption)); });
    if (!confirmed) {
        event->ignore();
        return;
    }
    // Looked at again: CloseWithoutAsking may have run while the question was open, and Shutdown
    // must not run twice.
    if (!m_closed)
        Shutdown();
    event->accept();
}

void CRailviewDlg::CloseWithoutAsking()
{
    if (!m_closed)
        Shutdown();
    // m_closed is set by now, so closeEvent accepts without a question.
    close();
}

// Runs once, as its callers test m_closed. The stations stop while the pages still exist; m_closed
// then makes HandleMessage and RunCommand drop what comes late. The log closes after the guarded
// steps, so that their failures can still be written, and Closed comes last, since CRailviewApp
// quits on it.
void CRailviewDlg::Shutdown()
{
    GuardedCall("Closing", [this] { Stop(true); });
    m_closed = true;
    GuardedCall("Closing the pages", [this] {
        if (m_monitorPage)
            m_monitorPage->ClosePage();
        DeletePages();
    });
    CLanguageManager::GetInstance().Clear();
    theLog.Close();
    Q_EMIT Closed();
}

// Callable twice, from Shutdown and from the destructor: each pointer is nulled after its delete,
// and the handlers that may still run test for null.
void CRailviewDlg::DeletePages()
{
    m_currentPage = nullptr;
    // The monitor goes first: it shows the stations the others describe.
    if (m_monitorPage) {
        delete m_monitorPage;
        m_monitorPage = nullptr;
    }
    if (m_settingPage) {
        delete m_settingPage;
        m_settingPage = nullptr;
    }
    if (m_statisticsPage) {
        delete m_statisticsPage;
        m_statisticsPage = nullptr;
    }
}
