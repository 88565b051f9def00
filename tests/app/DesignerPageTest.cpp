// The station setting page inside the program: the real colour picker of
// the settings library, and a saved station sheet reaching the main window.
#include "AppTestSupport.h"
#include "ColourPickerSteps.h"
#include "FakeClock.h"
#include "ModalDriver.h"

#include "app/KdsStationControl.h"
#include "app/ProgramPages.h"
#include "app/ZentaboLibraryCalls.h"
#include "app/pages/DemoPreview.h"
#include "app/pages/ElementAttributes.h"
#include "app/pages/VxDemoWnd.h"
#include "screen/DosScreenWidget.h"
#include "stations/DosScreen.h"
#include "stations/UserModeFactory.h"
#include "stationusers/UserModes.h"
#include "widgets/ButtonST.h"

#include <QTest>

#include <functional>

namespace {

// The page with the real user modes and a still clock, station 5 selected.
class DesignerPageTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        InstallUserModes();
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><Default StnPort=\"8888\"/>"
                                 "<VX5 StnIp=\"192.168.0.15\"/></Setting>");
        page = std::make_unique<CVxDemoWnd>(nullptr);
        page->SetLibrary(&library);
        page->resize(1000, 700);
        page->show();
        page->SelectStation(5);
    }
    void TearDown() override
    {
        page.reset();
        SetUserModeFactory({});
        TempDirTest::TearDown();
    }

    CAttrView* rightClick(int column, int row)
    {
        DosScreenWidget* screen = page->Preview().Widget();
        QTest::mouseRelease(screen, Qt::RightButton, Qt::NoModifier, screen->CellRect(column, row).center());
        return page->AttributePopup();
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    ZentaboLibraryCalls library;
    ModalDriver driver;
    std::unique_ptr<CVxDemoWnd> page;
};

TEST_F(DesignerPageTest, AColourPickedInTheLibrarysPickerIsSavedAndShown)
{
    const CDosScreen& cells = page->Preview().Device().GetDosScreen();
    ASSERT_EQ(QString(QChar(cells.GetChar(41, 2))) + QChar(cells.GetChar(42, 2)), "No");
    std::array<int, 3> opened{};
    ASSERT_TRUE(CElementAttributes::Read(5, ElementNormalOrder, SettingUserIndex::A, opened));
    const QByteArray before = readFile("zentabo.xml");

    // Cancelled picker, then OK: the file stays as it was, byte for byte.
    CAttrView* popup = rightClick(43, 2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCaption(), "Normal Order");
    driver.ThenClick("2");
    QTest::mouseClick(popup->AttributeButton(0), Qt::LeftButton);
    QTest::mouseClick(popup->OkButton(), Qt::LeftButton);
    EXPECT_EQ(readFile("zentabo.xml"), before);

    // The picker starts on the background: swatch 5 becomes it.
    rightClick(43, 2);
    driver.Then(PickAndConfirm(5));
    QTest::mouseClick(popup->AttributeButton(0), Qt::LeftButton);
    QTest::mouseClick(popup->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(driver.Finished());
    const int expected = (5 << 8) | (opened[0] & 0xFF);
    std::array<int, 3> saved{};
    ASSERT_TRUE(CElementAttributes::Read(5, ElementNormalOrder, SettingUserIndex::A, saved));
    EXPECT_EQ(saved[0], expected);
    EXPECT_TRUE(readFile("zentabo.xml").contains("AttrCapNor"));
    EXPECT_EQ(cells.GetAttr(43, 2), expected) << "the preview shows the new colour";
}

// The settings sheet, answered from a script: it rewrites the file and
// says it saved, from a one-user station.
class SavingSheet : public RecordingLibraryCalls {
public:
    SavingSheet() : RecordingLibraryCalls(NewCallList()) {}
    int ChangeKsNormalSetting(int, int* oldUserMode, int* oldSplitScreen) override
    {
        *oldUserMode = 0;
        *oldSplitScreen = 0;
        write();
        return 1;
    }
    std::function<void()> write;
};

// The real program pages (their manager's database in the temporary
// folder) in a main window of recording parts.
class DesignerInTheProgramTest : public RailviewWindowTest {
protected:
    void SetUp() override
    {
        RailviewWindowTest::SetUp();
        manager = std::make_unique<KdsStationControl>(path(QStringLiteral("backup.db")));
    }
    void TearDown() override
    {
        window.reset();
        manager.reset();
        RailviewWindowTest::TearDown();
    }

    std::unique_ptr<KdsStationControl> manager;
    SavingSheet sheet;
};

TEST_F(DesignerInTheProgramTest, AStationSavedWithANewAddressAndUserModeReachesTheMainWindow)
{
    writeSettings("ShowPass=\"0\"", "<VX5 StnIp=\"10.0.0.5\"/>");
    realPages = std::make_unique<ProgramPageFactory>(manager->Manager(), sheet);
    CRailviewDlg& dlg = open();
    auto* page = dynamic_cast<CVxDemoWnd*>(dlg.SettingPage()->Widget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(readFile(QStringLiteral("config.xml")).contains("10.0.0.5"));

    page->SelectStation(5);
    sheet.write = [&] {
        writeSettings("ShowPass=\"0\"", "<VX5 StnIp=\"10.0.0.25\"><UserMode>1</UserMode></VX5>");
    };
    page->OnChangeSetting();

    EXPECT_TRUE(calls->contains("DbUser 5 1"));
    const QByteArray config = readFile(QStringLiteral("config.xml"));
    EXPECT_TRUE(config.contains("10.0.0.25"));
    EXPECT_FALSE(config.contains("10.0.0.5\""));
}

} // namespace
