/*
 * Drives the folder and TCP order intakes, first alone with a recording sink in place of the
 * station manager, then behind the main window. The stand-alone tests set the sink and a folder or
 * port before Start and stop the intake when done. The window tests write the settings file first
 * and then open the window; those that need an intake also send the run command and post the
 * message of a connected station. Results are read from Start's answer, the sink's orders, the
 * window's state and the log.
 */
#include "AppTestSupport.h"
#include "LogText.h"
#include "RecordingNotifier.h"
#include "WaitLimit.h"

#include "app/KdsOrderIntakes.h"
#include "app/KdsStationControl.h"
#include "app/MainCommands.h"
#include "platform/WindowMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using KdsOrderIntakesTest = TempDirTest;

TEST_F(KdsOrderIntakesTest, TheFolderIntakeKeepsOutOfTheProgramFolder)
{
    QDir().mkpath(path(QStringLiteral("program/inner")));
    QDir().mkpath(path(QStringLiteral("orders")));
    KdsOrderIntakes intakes(path(QStringLiteral("program")));
    RecordingStationManager sink;
    intakes.SetSink(&sink);
    struct Case {
        QString folder;
        bool starts;
    };
    // The second path names the program folder by way of "..", so comparing the bare strings would
    // let it through; it has to be refused like the first.
    const Case cases[] = {
        {path(QStringLiteral("program")), false},        // the program folder
        {path(QStringLiteral("program/../program")), false},
        {path(), false},                                 // holds the program folder
        {QStringLiteral("/"), false},
        {path(QStringLiteral("program/inner")), true},   // inside it is fine
        {path(QStringLiteral("orders")), true},
        {QString(), true},                               // no folder: idle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        intakes.SetFolder(c.folder);
        EXPECT_EQ(intakes.Start(IOrderIntakes::Folder), c.starts);
        // Stop follows a refused Start too, since all cases share one object and each must begin
        // with the intake stopped.
        intakes.Stop(IOrderIntakes::Folder);
    }
    EXPECT_TRUE(LogText().contains("may not be the program's folder"));
}

TEST_F(KdsOrderIntakesTest, ThePortInUseFailsTheTcpIntake)
{
    QTcpServer taken;
    // Port 0 lets the system choose a free port, and the open server keeps it occupied while the
    // intake tries to listen on the same one.
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    KdsOrderIntakes intakes(path());
    RecordingStationManager sink;
    intakes.SetSink(&sink);
    intakes.SetPort(taken.serverPort());
    EXPECT_FALSE(intakes.Start(IOrderIntakes::Tcp));
    intakes.Stop(IOrderIntakes::Tcp);
}

// A killed program left a received order on disk: the next start stores it.
TEST_F(KdsOrderIntakesTest, TheTcpIntakeStoresWhatAKilledProgramHadReceived)
{
    QDir().mkpath(path(QStringLiteral("TcpMessages")));
    // Written before Start, because the intake has to find the message on disk: no client connects
    // in this test.
    writeFile(QStringLiteral("TcpMessages/000000000001.msg"),
              "<Transaction><Order ID=\"left\" TransType=\"1\"/></Transaction>");
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    // The probe only finds a free port number. It must close before Start, or the intake would
    // meet an occupied port as in the test above.
    probe.close();
    KdsOrderIntakes intakes(path());
    RecordingStationManager sink;
    intakes.SetSink(&sink);
    intakes.SetPort(port);
    ASSERT_TRUE(intakes.Start(IOrderIntakes::Tcp));
    // qWaitFor keeps the event loop running while it polls, so the order may also arrive after
    // Start has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.orders().size() == 1; }, kWaitLimitMs));
    EXPECT_EQ(sink.orders().front().ID, QStringLiteral("left"));
    // The message file has to go once its order is delivered; left in the folder, it would be
    // picked up again at the next start.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(path(QStringLiteral("TcpMessages"))).isEmpty(); }, kWaitLimitMs));
    intakes.Stop(IOrderIntakes::Tcp);
}

// Bad input of the real intakes and settings: the window comes up, and
// each has its log line.
using BadInput = RailviewWindowTest;

TEST_F(BadInput, TheWindowComesUpAndEachProblemIsLogged)
{
    // Lives until the end of the test, so the port is still occupied when the first case starts
    // its intake.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    struct Case {
        const char* name;
        QByteArray settings;
        int kind;
        const char* logged;
    };
    const Case cases[] = {
        {"port in use", "ShowPass=\"0\" DsType=\"1\" DsTcpPort=\"" + QByteArray::number(taken.serverPort()) + "\"", 1,
         "Order intake not started"},
        {"missing folder", "ShowPass=\"0\" DsType=\"0\" DBPath=\"/no/such/folder\"", 0, "/no/such/folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settings);
        CRailviewDlg& dlg = open(std::make_unique<KdsOrderIntakes>(path()));
        EXPECT_TRUE(dlg.isVisible());
        dlg.OnCommand(CmdRun);
        // No real controller answers here, so the posted message reports a connected station in
        // its place. sendPostedEvents has the queue handled at once instead of at some later turn
        // of the event loop.
        PostWindowMessage(QPointer<QObject>(&dlg), WM_KDS_STATION_CONNECTED, 0, 0);
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY_WITH_TIMEOUT(LogText().contains(QLatin1String(c.logged)), kWaitLimitMs);
        dlg.OnCommand(CmdStop);
        // Dropping the window lets the next case open a new one, which reads the settings written
        // for that case.
        window.reset();
    }
}

TEST_F(BadInput, ASettingsFileThatDoesNotParseGivesTheDefaults)
{
    RecordingNotifier notifier;
    ScopedNotifier installedNotifier(notifier);
    // The text ends inside the System tag, so neither that element nor the root is complete.
    writeFile(QStringLiteral("zentabo.xml"), "<Setting><System ShowPass=\"0\"");
    CRailviewDlg& dlg = open();
    EXPECT_TRUE(dlg.isVisible());
    // The file names no port, so 6666 can only come from the defaults.
    EXPECT_EQ(dlg.Settings().GetDsTcpPort(), 6666);
    EXPECT_TRUE(LogText().contains("not readable"));
}

// The program's own station manager takes the orders: the TCP intake
// listens once the first station has answered.
using RealParts = RailviewWindowTest;

TEST_F(RealParts, TheStationManagerStartsTheTcpIntakeAtTheFirstConnection)
{
    // The probe lives only inside the lambda: its destructor frees the port before the intake
    // needs it. A failed listen gives 0, which the check below turns into a test failure.
    const int port = [] {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? int(probe.serverPort()) : 0;
    }();
    ASSERT_GT(port, 0);
    writeSettings("ShowPass=\"0\" DsType=\"1\" DsTcpPort=\"" + QByteArray::number(port) + "\"");
    realStations = std::make_unique<KdsStationControl>(path(QStringLiteral("backup.db")));
    CRailviewDlg& dlg = open(std::make_unique<KdsOrderIntakes>(path()));
    dlg.OnCommand(CmdRun);
    PostWindowMessage(QPointer<QObject>(&dlg), WM_KDS_STATION_CONNECTED, 0, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(dlg.IsIntakeStarted());
    EXPECT_EQ(dlg.RunningIntake(), IOrderIntakes::Tcp);
    // A real client connecting shows that the port is listening, which goes further than the
    // window's own word that the intake has started.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(client.waitForConnected(kWaitLimitMs));
    EXPECT_FALSE(LogText().contains(QLatin1String("Order intake not started")));
    dlg.OnCommand(CmdStop);
}
