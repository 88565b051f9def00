#include "app/pages/DlgBasicInfo.h"
#include "app/pages/MonitorStations.h"
#include "app/pages/VxSpector.h"
#include "screen/DosScreenView.h"
#include "screen/DosScreenWidget.h"
#include "stations/DosScreen.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stationusers/UserModes.h"
#include "tools/vxsim/VxSimulator.h"

#include "AnsweringProbe.h"
#include "PacedClock.h"
#include "StationFixture.h"
#include "StationWindow.h"
#include "WaitLimit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

constexpr int kSummaryKeyOption = 159; // KeySum1
const QByteArray kEnterDown("\x5A", 1);
const QByteArray kEnterUp("\xF0\x5A", 2);

bool until(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kWaitLimitMs);
}

// The monitor page on a running station manager whose station 0 is a
// controller simulator on loopback, with the program's user modes and
// screen windows.
class VxSpectorSimulator : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        InstallUserModes();
        InstallDosScreenViews();
        ASSERT_TRUE(sim.Listen());
        WriteStation(0, QStringLiteral("127.0.0.1"), sim.Port());
        CVXSetting setting = LoadStation(0);
        ASSERT_TRUE(setting.SetUserOptionText(kSummaryKeyOption, SettingUserIndex::A, QStringLiteral("013000")));
        ASSERT_TRUE(setting.Save());

        manager = std::make_unique<CVX7KDS>(path(QStringLiteral("backup.db")));
        manager->SetProbe(&probe);
        window = std::make_unique<StationWindow>(*manager);
        manager->SetNotifyWindow(window.get());
        stations = std::make_unique<KdsMonitorStations>(*manager);
        page = std::make_unique<CVxSpector>(&top);
        page->SetStationManager(stations.get());
        (new QVBoxLayout(&top))->addWidget(page.get());
        top.resize(1000, 700);
        top.show();
        Run();
        ASSERT_TRUE(until([&] { return manager->IsStationConnected(0) && sim.HasHost(); }));
    }
    void TearDown() override
    {
        page.reset();
        stations.reset();
        manager.reset();
        window.reset();
        SetScreenViewFactory({});
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

    void Run()
    {
        manager->Stop();
        manager->Start(false, flags);
        page->FillStationList();
    }
    void Click(int station)
    {
        QListWidget* list = page->StationList();
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toInt() == station)
                list->setCurrentItem(list->item(i));
        }
        page->OnListClick();
    }
    // The shown window's pixels; null without one.
    QImage Shown() const
    {
        DosScreenWidget* screen = page->AttachedScreen();
        return screen ? screen->grab().toImage() : QImage();
    }
    // Whether the simulator's screen and the station's copy both hold the
    // text, and the copy's window has taken the changed cells to repaint.
    bool BothShow(const QString& text)
    {
        CDosScreen* cells = manager->GetStationScreen(0);
        return sim.Screen().Dump().contains(text) && cells && CopyText(*cells).contains(text)
            && cells->GetDirtyCells().isEmpty();
    }
    static QString CopyText(const CDosScreen& cells)
    {
        int columns = 0, rows = 0;
        QString text;
        for (const CCellChar& cell : cells.Snapshot(columns, rows))
            text += cell.character < 0x80 ? QChar(cell.character) : QChar(u'?');
        return text;
    }

    PacedClock paced;
    ScopedClock usePaced{paced};
    CVxSimulator sim;
    // The program's probe may connect to the simulator's port, which takes
    // it for its new host and drops the station's link.
    AnsweringProbe probe;
    std::unique_ptr<CVX7KDS> manager;
    std::unique_ptr<StationWindow> window;
    std::unique_ptr<KdsMonitorStations> stations;
    QWidget top;
    std::unique_ptr<CVxSpector> page;
    CVX7KDS::ReloadFlags flags{};
};

} // namespace

TEST_F(VxSpectorSimulator, TheSelectedStationsLiveScreenFollowsAKeyOnTheController)
{
    Click(0);
    ASSERT_NE(page->AttachedScreen(), nullptr);
    EXPECT_EQ(page->AttachedScreen()->parentWidget(), page->ScreenFrame());
    EXPECT_TRUE(manager->GetStationScreen(0)->IsActive());
    EXPECT_EQ(page->BasicInfo()->GetIpPort(), QString::number(sim.Port()));
    ASSERT_TRUE(until([&] { return BothShow(QStringLiteral("Station #0")); }))
        << sim.Screen().Dump().toStdString();
    ASSERT_TRUE(until([&] { return !page->AttachedScreen()->size().isEmpty(); }));
    const QImage before = Shown();
    ASSERT_FALSE(before.isNull());

    // Enter is the summary key: the summary window opens on the controller
    // and in the monitor alike.
    ASSERT_TRUE(sim.SendKeyBytes(kEnterDown));
    ASSERT_TRUE(sim.SendKeyBytes(kEnterUp));
    ASSERT_TRUE(until([&] { return BothShow(QStringLiteral("Summary")); }))
        << sim.Screen().Dump().toStdString();
    EXPECT_TRUE(until([&] { return Shown() != before; }));
}

TEST_F(VxSpectorSimulator, AStationDeletedWhileShownLeavesTheFrameBlank)
{
    Click(0);
    ASSERT_NE(page->AttachedScreen(), nullptr);
    // Drawing goes on while the station goes: its repaint requests are queued.
    ASSERT_TRUE(sim.SendKeyBytes(kEnterDown));
    ASSERT_TRUE(sim.SendKeyBytes(kEnterUp));

    WriteStation(0, QString(), 0);
    Run();
    EXPECT_EQ(manager->GetStation(0), nullptr);
    EXPECT_EQ(page->AttachedScreen(), nullptr);
    EXPECT_TRUE(page->ScreenFrame()->findChildren<DosScreenWidget*>().isEmpty());
    // The stopped status thread posted its last repaint requests: they reach
    // nothing that is gone.
    QCoreApplication::sendPostedEvents();
    page->ScreenFrame()->repaint();
    page->OnStationChanged(0);
    EXPECT_EQ(page->BasicInfo()->GetIpAddress(), QString());
    EXPECT_EQ(page->StationList()->count(), 0);
}

TEST_F(VxSpectorSimulator, AfterRunReplacesTheStationItsRowShowsTheNewScreen)
{
    Click(0);
    QPointer<DosScreenWidget> old = page->AttachedScreen();
    ASSERT_FALSE(old.isNull());

    // The device type changes: Run makes a new station object, after the
    // page has let go of the old one as the main window has it do.
    WriteStation(0, QStringLiteral("127.0.0.1"), sim.Port(), 0, DeviceKitchenTNode);
    page->ReleaseStationScreen();
    EXPECT_EQ(page->GetSelectedStation(), -1);
    Run();
    ASSERT_TRUE(until([&] { return manager->IsStationConnected(0) && sim.HasHost(); }));
    EXPECT_EQ(manager->GetStation(0)->GetDeviceType(), DeviceKitchenTNode);
    EXPECT_TRUE(old.isNull());

    Click(0);
    ASSERT_NE(page->AttachedScreen(), nullptr);
    EXPECT_EQ(page->AttachedScreen(), stations->GetScreenWidget(0));
    EXPECT_TRUE(until([&] { return BothShow(QStringLiteral("Station #0")); })) << sim.Screen().Dump().toStdString();
}
