/*
 * Drives the station monitor page through its list, its two detail tabs and its screen frame, with
 * in-memory stations in place of real devices. List rows come from a settings file that the
 * fixture writes, while cells, windows and counts come from the fake, so a row can exist with no
 * station behind it. A test normally adds its stations, sets their counts, selects a row and then
 * reads the page. Screen windows move between the page's frame and no parent at all, and the tests
 * follow that move together with the active flag of the cells.
 */
#include "app/pages/DlgBasicInfo.h"
#include "app/pages/DlgPeripheralStatus.h"
#include "app/pages/MonitorStations.h"
#include "app/pages/VxSpector.h"
#include "platform/WindowMessage.h"
#include "screen/DosScreenWidget.h"
#include "stations/DosScreen.h"

#include "RecordingWindow.h"
#include "ScriptedPrompts.h"
#include "TempDirTest.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Stations as the monitor reads them; a station with a screen owns its
// cells and window the way a station device does.
class FakeMonitorStations : public IMonitorStations {
public:
    // The widget is held by QPointer because it can be destroyed elsewhere, for instance as a
    // child of the page's frame; the pointer then reads null instead of dangling.
    struct Station {
        QString address;
        int port = 0;
        int orders = 0;
        int controller = 0;
        int printer = -1;
        std::unique_ptr<CDosScreen> cells;
        QPointer<DosScreenWidget> widget;
    };

    // Builds the window on the station's own cells and without a parent, so it belongs to the fake
    // until the page takes it. The returned reference stays good while other stations are added,
    // since map nodes don't move.
    Station& Add(int n, const QString& address, int port)
    {
        Station& station = m_stations[n];
        station.address = address;
        station.port = port;
        station.cells = std::make_unique<CDosScreen>();
        station.widget = new DosScreenWidget(*station.cells);
        return station;
    }
    // As Run does with an unconfigured station: the window goes first.
    void Delete(int n)
    {
        // The widget was built on the cells that the erase frees, so it can't be left until
        // afterwards. An unknown number gets an empty entry here, deletes null and is erased
        // again.
        delete m_stations[n].widget.data();
        m_stations.erase(n);
    }
    ~FakeMonitorStations() override
    {
        // QPointer owns nothing, so the windows have to be deleted by hand while their cells still
        // exist. One that is already gone reads as null, and deleting null does nothing.
        for (auto& [n, station] : m_stations)
            delete station.widget.data();
    }

    CDosScreen* GetScreen(int n) const override { return Find(n) ? Find(n)->cells.get() : nullptr; }
    DosScreenWidget* GetScreenWidget(int n) const override { return Find(n) ? Find(n)->widget.data() : nullptr; }
    QString GetIpAddress(int n) const override { return Find(n) ? Find(n)->address : QString(); }
    int GetPort(int n) const override { return Find(n) ? Find(n)->port : 0; }
    int GetOrderCount(int n) const override { return Find(n) ? Find(n)->orders : 0; }
    int GetControllerStatus(int n) const override { return Find(n) ? Find(n)->controller : 0; }
    // A missing station gives -1 rather than 0, because 0 is a real printer state that the page
    // shows as "Ready".
    int GetPrinterStatus(int n) const override { return Find(n) ? Find(n)->printer : -1; }

private:
    // Looks up without inserting, unlike operator[], so reading a missing station leaves the map
    // as it was. The pointer holds until that station is erased.
    const Station* Find(int n) const
    {
        auto found = m_stations.find(n);
        return found == m_stations.end() ? nullptr : &found->second;
    }

    std::map<int, Station> m_stations;
};

class VxSpectorTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Station 7 names no port and takes the default 8888; station 12 overrides it with 9100.
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><Default StnPort=\"8888\"/>"
                                 "<VX7 StnIp=\"192.168.0.17\"/><VX12 StnIp=\"192.168.0.22\" StnPort=\"9100\"/>"
                                 "</Setting>");
        page = std::make_unique<CVxSpector>(&window);
        page->SetStationManager(&stations);
        page->FillStationList();
        // Reset requests from the peripheral tab land in the recorder, where a test can count
        // them.
        page->Peripheral()->SetMessageWindow(&recorder);
    }
    void TearDown() override
    {
        // The page is a child of the window but owned here; destroying it first takes it off the
        // window's child list, so it isn't deleted twice, and the fake stations are still there
        // while it goes.
        page.reset();
        TempDirTest::TearDown();
    }

    // Finds the row by the station number stored in it, not by position, and gives null if there
    // is none. A list reload makes new rows, so fetch the item again afterwards.
    QListWidgetItem* Row(int station) const
    {
        QListWidget* list = page->StationList();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == station)
                return list->item(i);
        return nullptr;
    }
    // The station must have a row, as the result of Row is used directly; the same holds for
    // Click.
    int Image(int station) const { return Row(station)->data(CVxSpector::ImageRole).toInt(); }
    void Click(int station)
    {
        page->StationList()->setCurrentItem(Row(station));
        // Changing the current item from code emits no click signal, so the page's handler is
        // called directly.
        page->OnListClick();
    }

    QWidget window;
    FakeMonitorStations stations;
    RecordingWindow recorder;
    std::unique_ptr<CVxSpector> page;
};

TEST_F(VxSpectorTest, ListsEveryStationWithAnAddressDisconnectedUntilItsConnectMessage)
{
    ASSERT_EQ(page->StationList()->count(), 2);
    EXPECT_EQ(Row(7)->text(), "#  7: 192.168.0.17:8888");
    EXPECT_EQ(Row(12)->text(), "# 12: 192.168.0.22:9100");
    EXPECT_EQ(Image(7), CVxSpector::ImageDisconnected);

    page->MarkStationConnected(7);
    EXPECT_EQ(Image(7), CVxSpector::ImageConnected);
    EXPECT_EQ(Image(12), CVxSpector::ImageDisconnected);
    page->MarkStationDisconnected(7);
    EXPECT_EQ(Image(7), CVxSpector::ImageDisconnected);

    // A reloaded list starts every row disconnected again, with new rows.
    page->MarkStationConnected(7);
    // Both files yield two rows, so the count alone would not reveal a stale list; row 30 in place
    // of 12 does. Without a Default element, station 7 now states its port itself.
    writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><VX7 StnIp=\"192.168.0.17\" StnPort=\"8888\"/>"
                             "<VX30 StnIp=\"10.0.0.30\" StnPort=\"8000\"/></Setting>");
    page->ReloadStationList();
    ASSERT_EQ(page->StationList()->count(), 2);
    EXPECT_EQ(Image(7), CVxSpector::ImageDisconnected);
    EXPECT_EQ(Row(30)->text(), "# 30: 10.0.0.30:8000");
}

TEST_F(VxSpectorTest, SelectingAStationFillsBothTabsAndShowsItsScreen)
{
    auto& seven = stations.Add(7, "192.168.0.17", 8888);
    // Set before the click, because selecting the row is what copies the counts into the tabs.
    seven.orders = 4;
    seven.controller = 1;
    seven.printer = 0;
    Click(7);

    EXPECT_EQ(page->GetSelectedStation(), 7);
    CDlgBasicInfo* basic = page->BasicInfo();
    EXPECT_EQ(basic->GetStation(), 7);
    EXPECT_EQ(basic->GetIpAddress(), "192.168.0.17");
    EXPECT_EQ(basic->GetIpPort(), "8888");
    EXPECT_EQ(basic->GetReceived(), "4");
    EXPECT_EQ(basic->GetBumpOff(), "0");
    EXPECT_EQ(basic->GetNetworkStatus(), "");
    EXPECT_EQ(basic->GetStationVersion(), "");
    CDlgPeripheralStatus* peripheral = page->Peripheral();
    EXPECT_EQ(peripheral->GetKeyboard(), "Connected");
    EXPECT_EQ(peripheral->GetPrinter(), "Ready");
    EXPECT_EQ(peripheral->GetMonitor(), "");
    // A ready printer has nothing to reset; the busy state 255 enables the button in a later test.
    EXPECT_FALSE(peripheral->ResetButton()->isEnabled());

    ASSERT_EQ(page->AttachedScreen(), seven.widget.data());
    EXPECT_EQ(seven.widget->parentWidget(), page->ScreenFrame());
    EXPECT_TRUE(seven.cells->IsActive());

    // Counts change only for the selected station.
    seven.orders = 9;
    // A change at station 12 must not refresh the tabs, so they still show 4 although station 7
    // already has 9 orders.
    page->OnStationChanged(12);
    EXPECT_EQ(basic->GetReceived(), "4");
    page->OnStationChanged(7);
    EXPECT_EQ(basic->GetReceived(), "9");
}

TEST_F(VxSpectorTest, AnotherStationTakesTheFrameAndTheOldScreenGoesBack)
{
    auto& seven = stations.Add(7, "192.168.0.17", 8888);
    auto& twelve = stations.Add(12, "192.168.0.22", 9100);
    Click(7);
    Click(12);
    EXPECT_EQ(page->AttachedScreen(), twelve.widget.data());
    // Without a parent the window is the fake's alone again, so destroying the page would not take
    // it along.
    EXPECT_EQ(seven.widget->parentWidget(), nullptr);
    EXPECT_FALSE(seven.cells->IsActive());
    EXPECT_TRUE(twelve.cells->IsActive());

    // The selected row again, or no row: nothing changes.
    Click(12);
    // This removes the selection but leaves row 12 the current item.
    page->StationList()->clearSelection();
    page->OnListClick();
    EXPECT_EQ(page->AttachedScreen(), twelve.widget.data());
    EXPECT_EQ(page->GetSelectedStation(), 12);
}

TEST_F(VxSpectorTest, ADeletedStationLeavesTheFrameBlank)
{
    stations.Add(7, "192.168.0.17", 8888);
    Click(7);
    stations.Delete(7);
    // Nobody told the page about the deletion; its reference to the window has to turn null by
    // itself.
    EXPECT_EQ(page->AttachedScreen(), nullptr);
    // Its counts read as a missing station's; the list reload survives it.
    page->OnStationChanged(7);
    // The address is read from the station, not from the row, which still carries 192.168.0.17.
    EXPECT_EQ(page->BasicInfo()->GetIpAddress(), "");
    EXPECT_EQ(page->Peripheral()->GetPrinter(), "Unknown");
    page->ReloadStationList();
    EXPECT_EQ(page->GetSelectedStation(), -1);
}

TEST_F(VxSpectorTest, TheListChangeAndRunDetachTheShownScreen)
{
    const struct {
        const char* name;
        void (CVxSpector::*release)();
    } cases[] = {
        {"list changed", &CVxSpector::ReloadStationList},
        {"run", &CVxSpector::ReleaseStationScreen},
    };
    auto& seven = stations.Add(7, "192.168.0.17", 8888);
    // Both cases use the same station and window, so the second also shows that a screen once
    // given back can be attached again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(7);
        ASSERT_EQ(page->AttachedScreen(), seven.widget.data());
        (page.get()->*c.release)();
        EXPECT_EQ(page->AttachedScreen(), nullptr);
        EXPECT_EQ(seven.widget->parentWidget(), nullptr);
        EXPECT_FALSE(seven.cells->IsActive());
        EXPECT_EQ(page->GetSelectedStation(), -1);
        EXPECT_TRUE(page->StationList()->selectedItems().isEmpty());
        // Selecting it again shows it again.
        Click(7);
        EXPECT_EQ(page->AttachedScreen(), seven.widget.data());
        // Leaves the page with no selection, so the next case starts from a fresh click.
        page->ReleaseStationScreen();
    }
}

TEST_F(VxSpectorTest, WithoutStationManagerSelectingShowsNoScreen)
{
    // The fake does have station 7, but the page can no longer reach it; the number shown comes
    // from the list row.
    page->SetStationManager(nullptr);
    stations.Add(7, "192.168.0.17", 8888);
    Click(7);
    EXPECT_EQ(page->AttachedScreen(), nullptr);
    EXPECT_EQ(page->BasicInfo()->GetStation(), 7);
}

TEST_F(VxSpectorTest, ABusyPrinterCanBeResetAfterYes)
{
    auto& seven = stations.Add(7, "192.168.0.17", 8888);
    seven.printer = 255;
    Click(7);
    CDlgPeripheralStatus* peripheral = page->Peripheral();
    EXPECT_EQ(peripheral->GetPrinter(), "Busy");
    ASSERT_TRUE(peripheral->ResetButton()->isEnabled());

    ScriptedPrompts prompts;
    ScopedPrompts scoped(prompts);
    // Answers are used up in order: the first click gets No and posts nothing, the second gets
    // Yes.
    prompts.Then(IPrompts::Answer::No);
    prompts.Then(IPrompts::Answer::Yes);
    peripheral->ResetButton()->click();
    EXPECT_EQ(recorder.Count(WM_KDS_RESET_PRINTER), 0);
    peripheral->ResetButton()->click();
    // Two clicks, one message, carrying station number 7.
    const QList<RecordingWindow::Message> expected = {{WM_KDS_RESET_PRINTER, 7, 0}};
    EXPECT_EQ(recorder.Messages(), expected);
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked().first().text, "Do you want to reset the ticket printer?");
    EXPECT_EQ(prompts.asked().first().caption, "Question");
}

} // namespace
