/*
 * Drives the main window through menu commands and posted window messages, and checks what it asks
 * of the stations, the order intake and the monitor page. The tests write the settings before they
 * open the window, so that the window starts with them. What the window sets off is recorded as
 * text in one shared call list, where the tests look for an entry, count it or compare the
 * positions of two entries. Posted messages wait in the Qt event queue until deliver() or a
 * waiting macro turns the loop, so a check made before that still sees the old state.
 */
#include "AppTestSupport.h"
#include "LogText.h"
#include "WritesFail.h"
#include "WaitLimit.h"

#include "app/BtnToolbar.h"
#include "app/KDSStatusBarCtrl.h"
#include "app/MainCommands.h"
#include "common/Log.h"
#include "platform/WindowMessage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

#include <stdexcept>

namespace {

// Queues the message instead of handling it on the spot, so several can be posted before one
// deliver() hands them over in the order of posting.
void post(CRailviewDlg& window, int message, qintptr wParam, qintptr lParam = 0)
{
    PostWindowMessage(QPointer<QObject>(&window), message, wParam, lParam);
}

// Hands over the queued messages first, then lets the event loop handle whatever else is pending,
// such as events that those messages set off.
void deliver()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Run, then the first station answers.
void runAndConnect(CRailviewDlg& window, int station)
{
    window.OnCommand(CmdRun);
    post(window, WM_KDS_STATION_CONNECTED, station);
    deliver();
}

// Records every window message the window receives.
class MessageSpy : public QObject {
public:
    // The filter sees events from this point on, so the place where a test creates the spy decides
    // which messages are recorded.
    explicit MessageSpy(QObject* window) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type has to be checked before the cast, because the filter is offered events of
        // other types too.
        if (event->type() == CWindowMessage::Type())
            messages << static_cast<CWindowMessage*>(event)->Message();
        // False passes the event on, so the window still handles what the spy has recorded.
        return false;
    }
    QList<int> messages;
};

} // namespace

using RailviewDlg = RailviewWindowTest;

// The user mode message for station 5 arrives before Run, and its flag has to be still there when
// the stations start. Station 4 got no such message and serves as the counterexample.
TEST_F(RailviewDlg, RunStartsTheStationsWithTheRestoreFlagAndTheReloadFlags)
{
    writeSettings("ShowPass=\"0\" RcrD=\"0\"");
    CRailviewDlg& dlg = open();
    post(dlg, WM_KDS_USER_MODE_CHANGED, 5, 1);
    deliver();
    EXPECT_TRUE(calls->contains("DbUser 5 1"));

    dlg.OnCommand(CmdRun);
    EXPECT_TRUE(dlg.IsRunning());
    EXPECT_FALSE(stations->startedWithRestore);
    EXPECT_TRUE(stations->flagsAtStart[5]);
    EXPECT_FALSE(stations->flagsAtStart[4]);
    // The monitor lets go of the shown screen before Run may delete its station.
    ASSERT_GE(calls->indexOf("monitor release"), 0);
    // indexOf returns -1 for a missing entry, so without the assertion above, a release that never
    // happened would pass as one that came before Start.
    EXPECT_LT(calls->indexOf("monitor release"), calls->indexOf("Start"));
    EXPECT_TRUE(dlg.IsRearmTimerActive());
    // Pictures: the files first, the built-in ones when they are missing.
    EXPECT_TRUE(calls->contains("PictureResource IDR_BINARY_STATUS_BAR BINARY 0"));
    EXPECT_TRUE(calls->contains("PictureResource IDR_BINARY_STATUS_BAR_DIGIT BINARY 1"));
    EXPECT_EQ(dlg.Toolbar()->RunButtonCommand(), CmdStop);
    EXPECT_FALSE(dlg.Toolbar()->Action(CmdVxSetting)->isEnabled());
    EXPECT_EQ(dlg.CurrentPage(), dlg.MonitorPage());
    // No intake before a station has answered.
    EXPECT_EQ(count("Intake start 0"), 0);
}

// Both connections are queued before a single deliver(), so the second one is handled when the
// intake has already been started by the first. The port from the settings is handed over while
// the window opens, before Run.
TEST_F(RailviewDlg, TheFirstTwoConnectionsStartTheIntakeOnce)
{
    writeSettings("ShowPass=\"0\" DsType=\"1\" DsTcpPort=\"7777\"");
    CRailviewDlg& dlg = open();
    EXPECT_EQ(intakes->port, 7777);
    dlg.OnCommand(CmdRun);
    post(dlg, WM_KDS_STATION_CONNECTED, 0);
    post(dlg, WM_KDS_STATION_CONNECTED, 3);
    deliver();
    EXPECT_EQ(count("Intake start 1"), 1);
    EXPECT_EQ(intakes->sink, &stations->orderSink);
    EXPECT_TRUE(calls->contains("monitor 0 connected"));
    EXPECT_TRUE(calls->contains("monitor 3 connected"));
    EXPECT_EQ(dlg.RunningIntake(), IOrderIntakes::Tcp);
}

// The orders come back one station a turn of the event loop; a station
// that answers meanwhile is shown connected, but no order is taken before
// the last station's orders are back.
TEST_F(RailviewDlg, TheIntakeWaitsForTheLastStationsOrders)
{
    writeSettings("ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    // Three restores stay outstanding after Run, which keeps the intake waiting although a station
    // has already connected.
    stations->restoresLeft = 3;
    dlg.OnCommand(CmdRun);
    post(dlg, WM_KDS_STATION_CONNECTED, 0);
    // Sends the posted message alone. deliver() would also call processEvents, which could carry
    // the restore further and blur the check that the intake is still waiting.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(calls->contains("monitor 0 connected"));
    EXPECT_FALSE(dlg.IsIntakeStarted());

    QTRY_VERIFY_WITH_TIMEOUT(dlg.IsIntakeStarted(), kWaitLimitMs);
    EXPECT_EQ(count("Restore"), 3);
    // Comparing the last restore with the first intake start covers the restores in between as
    // well.
    EXPECT_LT(calls->lastIndexOf("Restore"), calls->indexOf("Intake start 0"));

    // Stopped before any station answered: the end of the restore starts nothing.
    dlg.OnCommand(CmdStop);
    stations->restoresLeft = 2;
    dlg.OnCommand(CmdRun);
    // The call list is not emptied between runs: three restores from the first run and two from
    // this one make five.
    QTRY_COMPARE_WITH_TIMEOUT(count("Restore"), 5, kWaitLimitMs);
    deliver();
    EXPECT_FALSE(dlg.IsIntakeStarted());
    post(dlg, WM_KDS_STATION_CONNECTED, 1);
    deliver();
    // One start comes from the first run and one from this connection, so the end of the second
    // restore added none.
    EXPECT_EQ(count("Intake start 0"), 2);
}

// An idle message makes the window ask for a connection to that station. The monitor display and
// the intake have to wait for the connected message, which is never posted here, so neither may
// change.
TEST_F(RailviewDlg, IdleOnlyConnectsTheStationItsLinkReportsTheConnection)
{
    writeSettings("ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    dlg.OnCommand(CmdRun);
    post(dlg, WM_KDS_STATION_IDLE, 4);
    deliver();
    EXPECT_TRUE(calls->contains("Connect 4"));
    EXPECT_FALSE(calls->contains("monitor 4 connected"));
    EXPECT_FALSE(dlg.IsIntakeStarted());
}

TEST_F(RailviewDlg, StopPostsDisconnectedForEachActiveStationAndStopsTheIntake)
{
    writeSettings("ShowPass=\"0\"");
    // Station 3 is active but never answers in the first run. It must still be shown as
    // disconnected after Stop, which therefore goes by the active stations and not by those that
    // have connected.
    active = {0, 3};
    CRailviewDlg& dlg = open();
    runAndConnect(dlg, 0);
    dlg.OnCommand(CmdStop);
    // The disconnected messages are posted by Stop, so the monitor entries appear only after the
    // queue has been worked off.
    deliver();
    EXPECT_EQ(count("Stop"), 1);
    EXPECT_EQ(count("Intake stop 0"), 1);
    EXPECT_TRUE(calls->contains("monitor 0 disconnected"));
    EXPECT_TRUE(calls->contains("monitor 3 disconnected"));
    EXPECT_FALSE(dlg.IsRearmTimerActive());
    EXPECT_FALSE(dlg.IsIntakeStarted());
    EXPECT_EQ(dlg.Toolbar()->RunButtonCommand(), CmdRun);
    EXPECT_TRUE(dlg.Toolbar()->Action(CmdVxSetting)->isEnabled());

    // The next Run waits for a connection again.
    dlg.OnCommand(CmdRun);
    post(dlg, WM_KDS_STATION_CONNECTED, 3);
    deliver();
    // The count includes the start of the first run. A start flag left over from that run would
    // keep it at 1.
    EXPECT_EQ(count("Intake start 0"), 2);
}

TEST_F(RailviewDlg, AnIntakeThatFailsToStartIsReportedAndTriedAtTheNextConnection)
{
    writeSettings("ShowPass=\"0\" DsType=\"1\"");
    // The single entry makes the first attempt fail. The attempt at station 1's connection is past
    // the end of the list and succeeds.
    intakeResults = {false};
    CRailviewDlg& dlg = open();
    runAndConnect(dlg, 0);
    EXPECT_FALSE(dlg.IsIntakeStarted());
    EXPECT_FALSE(dlg.StatusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(LogText().contains("Order intake not started"));

    post(dlg, WM_KDS_STATION_CONNECTED, 1);
    deliver();
    // The failed attempt is counted too. Success at the second one also has to clear the message
    // that the first left in the status bar.
    EXPECT_EQ(count("Intake start 1"), 2);
    EXPECT_TRUE(dlg.IsIntakeStarted());
    EXPECT_TRUE(dlg.StatusBar()->currentMessage().isEmpty());
}

TEST_F(RailviewDlg, RunStopRunFiresTheFirstRedrawOnce)
{
    writeSettings("ShowPass=\"0\"");
    // One millisecond makes the redraw due almost at once, so the test need not sit out a real
    // delay.
    redrawMs = 1;
    CRailviewDlg& dlg = open();
    dlg.OnCommand(CmdRun);
    QTRY_COMPARE_WITH_TIMEOUT(stations->redraws, 1, kWaitLimitMs);
    dlg.OnCommand(CmdStop);
    dlg.OnCommand(CmdRun);
    // Twenty times the redraw delay, so that a second redraw wrongly set off by the second Run
    // would have happened by the check below.
    QTest::qWait(20);
    EXPECT_EQ(stations->redraws, 1);
    EXPECT_GT(stations->rearms, 0);
}

TEST_F(RailviewDlg, ClosingAnsweredNoChangesNothing)
{
    writeSettings("ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    dlg.OnCommand(CmdRun);
    // The answer has to be in place before close(), because the question is asked and answered
    // inside that call.
    prompts->Then(IPrompts::Answer::No);
    // A refused close makes close() return false, and the stations must go on running as if
    // nothing had been asked.
    EXPECT_FALSE(dlg.close());
    EXPECT_TRUE(dlg.IsRunning());
    EXPECT_FALSE(dlg.IsClosed());
    EXPECT_EQ(count("Stop"), 0);
    ASSERT_EQ(prompts->texts(), QStringList{"Are you sure to exit KDS application?"});
    EXPECT_EQ(prompts->asked().front().caption, "Confirm");
}

TEST_F(RailviewDlg, ClosingAnsweredYesStopsBeforeThePagesGoAndPostsNothing)
{
    writeSettings("ShowPass=\"0\"");
    // With two active stations a plain Stop would post two disconnected messages. That gives the
    // empty message list at the end its meaning.
    active = {0, 7};
    CRailviewDlg& dlg = open();
    runAndConnect(dlg, 0);
    // Created after the connection has been delivered, so the connected message is not recorded
    // and anything in the list stems from closing.
    MessageSpy spy(&dlg);
    prompts->Then(IPrompts::Answer::Yes);
    EXPECT_TRUE(dlg.close());
    // Gives a message that was posted by mistake the chance to reach the spy before the list is
    // checked.
    deliver();
    EXPECT_TRUE(dlg.IsClosed());
    const qsizetype stop = calls->indexOf("Stop");
    ASSERT_GE(stop, 0);
    // The stations stop while the monitor page still exists; the page is then closed, and deleted
    // last. In another order a station could still report to a page that is gone.
    EXPECT_LT(stop, calls->indexOf("monitor closed"));
    EXPECT_LT(calls->indexOf("monitor closed"), calls->indexOf("monitor deleted"));
    EXPECT_GE(calls->indexOf("setting deleted"), 0);
    EXPECT_GE(calls->indexOf("statistics deleted"), 0);
    EXPECT_EQ(count("Intake stop 0"), 1);
    EXPECT_TRUE(spy.messages.isEmpty());
    EXPECT_EQ(dlg.CurrentPage(), nullptr);
}

TEST_F(RailviewDlg, MessagesAfterClosingReachNothing)
{
    writeSettings("ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    dlg.OnCommand(CmdRun);
    dlg.CloseWithoutAsking();
    // The size of the call list is taken after closing, so any reaction to the two late messages
    // would make it grow. While running, the connected message would add at least a monitor entry.
    const qsizetype before = calls->size();
    post(dlg, WM_KDS_STATION_CONNECTED, 0);
    post(dlg, WM_KDS_STATION_RESET, 0);
    deliver();
    EXPECT_EQ(calls->size(), before);
}

// The same command is given twice with opposite answers, so the count of 1 at the end belongs to
// the confirmed one.
TEST_F(RailviewDlg, ClearOrdersAsksFirst)
{
    writeSettings("ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    prompts->Then(IPrompts::Answer::No);
    dlg.OnCommand(CmdClearOrders);
    EXPECT_EQ(count("ClearAllOrders"), 0);
    prompts->Then(IPrompts::Answer::Yes);
    dlg.OnCommand(CmdClearOrders);
    EXPECT_EQ(count("ClearAllOrders"), 1);
    EXPECT_EQ(prompts->texts().front(), "Are you sure to clear all order?");
}

TEST_F(RailviewDlg, ADatabaseFailureOfACommandIsLoggedAndShown)
{
    writeSettings("ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    // The exception is thrown while the command is carried out. It has to end inside OnCommand, as
    // an exception that left it would abort the test and, in the program, run into Qt's event
    // handling.
    stations->clearFails = [] { throw std::runtime_error("database is locked"); };
    prompts->Then(IPrompts::Answer::Yes);
    dlg.OnCommand(CmdClearOrders);
    EXPECT_EQ(prompts->texts().back(), "database is locked");
    EXPECT_TRUE(LogText().contains("database is locked"));
    EXPECT_FALSE(dlg.IsClosed());
}

TEST_F(RailviewDlg, CompressingTheDatabaseReportsTheRealResultAndOnlyWhileStopped)
{
    writeSettings("ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    struct Case {
        const char* name;
        bool result;
        const char* message;
    };
    const Case cases[] = {
        {"done", true, "Compress database done!"},
        {"failed", false, "Compress database failed!"},
    };
    // Two questions and two results go through the same prompts, so the text compared is the last
    // one, which is the result and not the question.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stations->compactResult = c.result;
        prompts->Then(IPrompts::Answer::Yes);
        dlg.OnCommand(CmdCompressDatabase);
        EXPECT_EQ(prompts->texts().back(), c.message);
    }
    EXPECT_EQ(count("Compact"), 2);

    dlg.OnCommand(CmdRun);
    dlg.OnCommand(CmdSysSetting);
    // The menu entries carry their command number as data, so the entry is found without depending
    // on its translated text.
    for (QAction* action : dlg.SysSettingMenu()->actions()) {
        if (action->data().toInt() == CmdCompressDatabase) {
            EXPECT_FALSE(action->isEnabled());
        }
    }
    dlg.SysSettingMenu()->close();
    // Sends the command past the disabled menu entry. The count stays at the two calls from the
    // loop, so the command itself also refuses to compress during a run.
    dlg.OnCommand(CmdCompressDatabase);
    EXPECT_EQ(count("Compact"), 2);
}

TEST_F(RailviewDlg, CommandsReachTheirDialogsAndTheLibrary)
{
    writeSettings("ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    dlg.OnCommand(CmdVxTesting);
    dlg.OnCommand(CmdBumpBarKey);
    dlg.OnCommand(CmdAbout);
    dlg.OnCommand(CmdChangePassword);
    dlg.OnCommand(CmdSystemSetting);
    const QStringList expected = {"TestConsole 10.0.0.7 8888", "ChangeBumpSetting", "About", "ChangePassword",
                                  "SystemSettings"};
    // The entries are looked up one by one without regard to order, and the streamed text names
    // the one that is missing.
    for (const QString& call : expected)
        EXPECT_TRUE(calls->contains(call)) << call.toStdString();
}

TEST_F(RailviewDlg, SystemSettingsAreAppliedOnlyOnceSaved)
{
    writeSettings("ShowPass=\"0\" MsgPath=\"old\"");
    CRailviewDlg& dlg = open();
    // Changes the settings it is handed, and returns true as if the user had confirmed the dialog.
    dialogs->editSettings = [](CSysSetting& settings) {
        settings.SetMsgPath(QStringLiteral("new"));
        return true;
    };
    const QByteArray before = readFile(QStringLiteral("zentabo.xml"));
    {
        // Writing fails until the end of this block. The same command after it can save, so the
        // two results differ in nothing but the write.
        WritesFail failing;
        dlg.OnCommand(CmdSystemSetting);
    }
    EXPECT_EQ(readFile(QStringLiteral("zentabo.xml")), before);
    // The stations still have the old path, so the new one is not passed on ahead of a successful
    // save.
    EXPECT_EQ(stations->messagePath, "old");
    EXPECT_EQ(prompts->texts().back(), "The system settings could not be saved; nothing was changed.");

    dlg.OnCommand(CmdSystemSetting);
    EXPECT_EQ(stations->messagePath, "new");
}

// These messages are handled without a Run before them. The reset of station 2 has two effects:
// the station is disconnected and the monitor shows it so.
TEST_F(RailviewDlg, MessagesOfAStationReachTheMonitorAndTheStations)
{
    writeSettings("ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    post(dlg, WM_KDS_STATION_RESET, 2, 0);
    post(dlg, WM_KDS_ORDER_COUNT_CHANGED, 2, 5);
    post(dlg, WM_KDS_RESET_PRINTER, 2, 0);
    post(dlg, WM_KDS_STATION_LIST_CHANGED, 0, 0);
    post(dlg, WM_KDS_USER_MODE_CHANGED, 500, 1); // no such station
    post(dlg, WM_KDS_REARM_SOCKETS, 0, 0);
    deliver();
    const QStringList expected = {"Disconnect 2", "monitor 2 disconnected", "monitor refresh 2", "ResetPrinter 2",
                                  "monitor reload"};
    for (const QString& call : expected)
        EXPECT_TRUE(calls->contains(call)) << call.toStdString();
    EXPECT_FALSE(calls->join(' ').contains("DbUser 500"));
    EXPECT_EQ(stations->rearms, 1);
}

// Nothing is sent after open(): the start has to come out of opening the window, and exactly once.
TEST_F(RailviewDlg, AutoRunRunsAtOnce)
{
    writeSettings("ShowPass=\"0\" AutoRun=\"1\"");
    CRailviewDlg& dlg = open();
    EXPECT_TRUE(dlg.IsRunning());
    EXPECT_EQ(dlg.Toolbar()->RunButtonCommand(), CmdStop);
    EXPECT_EQ(dlg.CurrentPage(), dlg.MonitorPage());
    EXPECT_EQ(count("Start"), 1);
}

// The settings ask for the tray, but allowTray denies it and no icon is made. A hidden window
// would then leave no icon to bring it back, so both ways of hiding must leave it visible.
TEST_F(RailviewDlg, WithoutATrayMinimisingNeverHidesTheWindow)
{
    writeSettings("ShowPass=\"0\" SwIcon=\"1\" MinSt=\"1\"");
    allowTray = false;
    CRailviewDlg& dlg = open();
    EXPECT_EQ(dlg.TrayIcon(), nullptr);
    dlg.showMinimized();
    // Leaves time for a hide that is carried out with a delay after minimising.
    QTest::qWait(150);
    EXPECT_TRUE(dlg.isVisible());
    dlg.OnCommand(CmdHideWindow);
    EXPECT_TRUE(dlg.isVisible());
}

// The single VX2 element in the settings accounts for the station count of 1 in config.xml.
// Without AutoRun the window opens on the setting page, in contrast to the automatic run, which
// shows the monitor.
TEST_F(RailviewDlg, InitialisationWritesConfigLogsAndEmptiesErrors)
{
    writeSettings("ShowPass=\"0\"", "<VX2 StnIp=\"10.0.0.2\"/>");
    writeFile(QStringLiteral("Errors/Failed_1.xml"), "x");
    CRailviewDlg& dlg = open();
    EXPECT_TRUE(readFile(QStringLiteral("config.xml")).contains("<stations>1</stations>"));
    EXPECT_TRUE(QDir(path(QStringLiteral("Errors"))).isEmpty());
    EXPECT_TRUE(LogText().contains("Mirvale KDS Opened"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Language/def.xml"))));
    EXPECT_EQ(dlg.windowTitle(), "Mirvale Kitchen Display System");
    EXPECT_EQ(dlg.CurrentPage(), dlg.SettingPage());
    EXPECT_TRUE(dlg.Toolbar()->Action(CmdVxSetting)->isChecked());
}
