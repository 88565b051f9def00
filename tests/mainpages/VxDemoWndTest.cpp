/*
 * Exercises the display designer page: its station list and splitter, the reset to default
 * settings, the settings sheet, and the popup that edits element colours. Fixtures write a small
 * settings file into a temporary folder, and the tests act on the page and then look at the file,
 * the list texts, the posted messages or the preview's screen. Dialogs and prompts are replaced by
 * scripted ones. The second fixture adds the real user modes and a still clock, so mouse clicks
 * can be aimed at known cells.
 */
#include "app/LibraryCalls.h"
#include "app/pages/DemoPreview.h"
#include "app/pages/ElementAttributes.h"
#include "platform/WindowMessage.h"
#include "app/pages/VxDemoWnd.h"
#include "common/VXSetting.h"
#include "screen/DosScreenWidget.h"
#include "stations/DosScreen.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7Socket.h"
#include "stationusers/UserModes.h"
#include "widgets/ButtonST.h"

#include "FakeClock.h"
#include "RecordingUserMode.h"
#include "RecordingWindow.h"
#include "ScriptedPrompts.h"
#include "TempDirTest.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QSplitter>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

class VxDemoWndTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Written before the page is built, because the list test reads the entries straight after
        // construction. Station 5 has a colour of its own, and station 7 has an address that is no
        // IP address.
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><Default StnPort=\"8888\"/>"
                                 "<VX5 StnIp=\"192.168.0.15\"><AttrDefScr>1234</AttrDefScr></VX5>"
                                 "<VX123 StnIp=\"10.0.0.5\"/><VX7 StnIp=\"x\"/></Setting>");
        page = std::make_unique<CVxDemoWnd>(nullptr);
    }
    void TearDown() override
    {
        page.reset();
        TempDirTest::TearDown();
    }

    std::unique_ptr<CVxDemoWnd> page;
};

TEST_F(VxDemoWndTest, ListsDefaultThenEveryStation)
{
    QListWidget* list = page->StationList();
    // The Default entry and 200 stations numbered from 0, so station n stands in row n + 1:
    // station 5 is item 6, and Default, selected as -1, is item 0.
    ASSERT_EQ(list->count(), 201);
    EXPECT_EQ(list->item(0)->text(), "Default");
    EXPECT_EQ(list->item(6)->text(), "VX#5:  192.168.0.15:8888");
    EXPECT_EQ(list->item(13)->text(), "VX#12:");
    // Station 7 is in the file, but its address "x" is not usable, so it is listed like a station
    // that has none.
    EXPECT_EQ(list->item(8)->text(), "VX#7:");
    EXPECT_EQ(page->GetSelectedStation(), -1);
}

// Drags the splitter's handle by dx with the mouse, as a user does.
void dragSplitter(QSplitter& splitter, int dx)
{
    // Handle 0 of a QSplitter is always hidden; handle 1 is the one between the list and the
    // preview.
    QSplitterHandle* handle = splitter.handle(1);
    const QPoint from = handle->rect().center();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        // The global position is worked out when the event is sent, from where the handle is at
        // that moment, since the handle itself moves during the drag.
        QMouseEvent event(type, at, handle->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move event names no button as its cause; the left button appears only among those held,
    // and without it the handle would not take this as a drag.
    send(QEvent::MouseMove, from + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
}

TEST_F(VxDemoWndTest, SplitterMovesTheListWithinItsRange)
{
    page->resize(1000, 700);
    page->show();
    QSplitter* splitter = page->findChild<QSplitter*>("1003");
    ASSERT_NE(splitter, nullptr);
    QListWidget* list = page->StationList();
    ASSERT_EQ(list->width(), CVxDemoWnd::kSplitterStart);
    struct Case {
        const char* name;
        int dx;
        int width;
    };
    // The drags build on one another: each starts from the width the last one left, so the order
    // matters. The two of 400 pixels go past the limits and must stop at the start width plus or
    // minus the range.
    const Case cases[] = {
        {"wider, within the range", 60, CVxDemoWnd::kSplitterStart + 60},
        {"back to the start", -60, CVxDemoWnd::kSplitterStart},
        {"far right stops at the range", 400, CVxDemoWnd::kSplitterStart + CVxDemoWnd::kSplitterRange},
        {"far left stops at the range", -400, CVxDemoWnd::kSplitterStart - CVxDemoWnd::kSplitterRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dragSplitter(*splitter, c.dx);
        EXPECT_EQ(list->width(), c.width);
        // The preview's side begins directly right of the handle, so it must follow the list
        // without gap or overlap.
        EXPECT_EQ(page->Preview().Widget()->parentWidget()->x(), c.width + splitter->handleWidth());
    }
    // The list is at its narrowest here; the 200 extra pixels must all go to the preview's side.
    page->resize(1200, 700);
    EXPECT_EQ(list->width(), CVxDemoWnd::kSplitterStart - CVxDemoWnd::kSplitterRange) << "growing the page keeps the list";
}

TEST_F(VxDemoWndTest, SelectedStationAddressForTheTestConsole)
{
    struct Case {
        int station;
        bool found;
        const char* address;
    };
    // Default has no address, 12 is not in the file and 7 has no valid one. Stations 5 and 123
    // give no port themselves, so 8888 comes from the Default entry.
    const std::vector<Case> cases = {
        {-1, false, ""},
        {5, true, "192.168.0.15"},
        {123, true, "10.0.0.5"},
        {12, false, ""},
        {7, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        page->SelectStation(c.station);
        QString address;
        int port = 0;
        // Address and port are compared only where one is found; a refusal makes no promise about
        // what they hold.
        ASSERT_EQ(page->GetSelectedStationAddress(address, port), c.found);
        if (c.found) {
            EXPECT_EQ(address, c.address);
            EXPECT_EQ(port, 8888);
        }
    }
}

TEST_F(VxDemoWndTest, UseDefaultSettingResetsAStationOnlyAfterYes)
{
    ScriptedPrompts prompts;
    ScopedPrompts scoped(prompts);
    const QByteArray before = readFile("zentabo.xml");

    page->SelectStation(-1);
    page->OnUseDefaultSetting();
    // On the Default entry there is nothing to reset, so no question may be asked. No answer has
    // been scripted yet either.
    EXPECT_TRUE(prompts.asked().isEmpty());

    page->SelectStation(5);
    prompts.Then(IPrompts::Answer::No);
    page->OnUseDefaultSetting();
    // Compared byte for byte, so even a rewrite with the same settings would be noticed.
    EXPECT_EQ(readFile("zentabo.xml"), before);

    prompts.Then(IPrompts::Answer::Yes);
    page->OnUseDefaultSetting();
    const QByteArray after = readFile("zentabo.xml");
    // The reset drops the station's own colour but keeps its address, without which the display
    // could no longer be reached.
    EXPECT_FALSE(after.contains("AttrDefScr"));
    EXPECT_TRUE(after.contains("192.168.0.15"));
}

// The settings sheet: rewrites the file as given and answers with result.
class SheetLibrary : public LibraryCalls {
public:
    // A negative picked value acts as cancel: the start value goes back unchanged.
    int AttributeDlg(int attr, int) override { return picked < 0 ? attr : picked; }
    int ChangeBumpSetting() override { return 0; }
    // Reports 0 for both old values whatever the file says, so a file holding UserMode 1 counts as
    // a changed mode.
    int ChangeKsNormalSetting(int station, int* oldUserMode, int* oldSplitScreen) override
    {
        stations.push_back(station);
        *oldUserMode = 0;
        *oldSplitScreen = 0;
        // The file is rewritten before the sheet returns, so the page finds the new settings when
        // it acts on the result. With no function set, the file stays as it is.
        if (write)
            write();
        return result;
    }
    std::function<void()> write;
    int result = 1;
    int picked = -1;
    std::vector<int> stations;
};

TEST_F(VxDemoWndTest, ASavedSheetTellsTheMainWindowWhatChanged)
{
    SheetLibrary library;
    RecordingWindow window;
    page->SetLibrary(&library);
    page->SetMessageWindow(&window);
    page->SelectStation(5);
    // Two differences from the fixture's file: a new address, which changes the list text, and
    // UserMode 1 against the old mode 0 that the sheet reports.
    const QByteArray changed = "<Setting Version=\"1.0.0.2\"><Default StnPort=\"8888\"/>"
                               "<VX5 StnIp=\"192.168.0.25\"><UserMode>1</UserMode></VX5></Setting>";
    library.write = [&] { writeFile("zentabo.xml", changed); };

    // Not saved: nothing at all.
    library.result = 0;
    // The sheet rewrites the file in this round too; the result 0 alone must keep the page from
    // sending messages or refreshing the list.
    page->OnChangeSetting();
    EXPECT_TRUE(window.Messages().isEmpty());
    EXPECT_EQ(page->StationList()->item(6)->text(), "VX#5:  192.168.0.15:8888");

    library.result = 1;
    page->OnChangeSetting();
    // The order counts: first the station list, then the user mode with station 5. The file held
    // mode 1 even before this second call, so comparing the file before and after would miss the
    // change; the old mode from the sheet reveals it.
    const QList<RecordingWindow::Message> expected = {{WM_KDS_STATION_LIST_CHANGED, 0, 0},
                                                      {WM_KDS_USER_MODE_CHANGED, 5, 1}};
    EXPECT_EQ(window.Messages(), expected);
    EXPECT_EQ(page->StationList()->item(6)->text(), "VX#5:  192.168.0.25:8888");
    // Two entries, as the sheet was also opened in the round that was not saved.
    EXPECT_EQ(library.stations, (std::vector<int>{5, 5}));

    // The Default entry changes no station.
    window.Clear();
    // The sheet still answers 1 and writes the file here, so the silence comes from the selection
    // and not from a refused sheet.
    page->SelectStation(-1);
    page->OnChangeSetting();
    EXPECT_TRUE(window.Messages().isEmpty());
}

TEST(DemoPreview, FillsAPrivateScreenOnlyStationWithTheDemoOrders)
{
    // Made before the preview, so the station inside it gets a recording user mode whose calls can
    // be read back as text.
    RecordingUserModes modes;
    QWidget parent;
    CDemoPreview preview(&parent);
    preview.Load(-1);

    CVX7100& device = preview.Device();
    EXPECT_EQ(device.GetStationNumber(), -1);
    ASSERT_NE(device.GetSocket(), nullptr);
    // The station draws into its own copy of the screen and has no connection, so loading the
    // preview sends nothing to a real display.
    EXPECT_EQ(device.GetSocket()->GetOutputMode(), OutputCopy);
    EXPECT_FALSE(device.GetSocket()->IsConnected());
    ASSERT_NE(modes.Last(), nullptr);
    QStringList orders;
    QStringList focusedItems;
    for (const QString& call : modes.Last()->Calls()) {
        if (call.startsWith("AddOrder("))
            orders << call;
        // Takes the second argument of the call: "AddItem(Focused,4,..." gives "4".
        if (call.startsWith("AddItem(Focused,"))
            focusedItems << call.section(',', 1, 1);
    }
    const QStringList expected = {"AddOrder(Focused,)", "AddOrder(Normal,)", "AddOrder(1003,RUSH)", "AddOrder(1004,)",
                                  "AddOrder(1005,)",    "AddOrder(1006,)",   "AddOrder(1007,)",     "AddOrder(1008,)"};
    EXPECT_EQ(orders, expected);
    // The 4 stands twice on purpose: two items are added under the same id, and both must arrive
    // in this order.
    const QStringList ids = {"1", "2", "3", "4", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
    EXPECT_EQ(focusedItems, ids);
    EXPECT_TRUE(modes.Last()->Heard("ShowInfoMessage(0,POS Information)"));
    EXPECT_TRUE(modes.Last()->Heard("SetFooterMessage(0,System Information)"));
}


TEST_F(VxDemoWndTest, APickedColourIsSavedUnderTheStationAndAnUnchangedOkWritesNothing)
{
    SheetLibrary picker;
    page->SetLibrary(&picker);
    page->SelectStation(5);
    page->ShowAttributePopup(QPoint(10, 10), SettingUserIndex::A, ElementOrderType);
    CAttrView* popup = page->AttributePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCaption(), "Order Type");
    EXPECT_TRUE(popup->isVisible());

    const QByteArray before = readFile("zentabo.xml");
    // Nothing was picked, so OK must leave the file untouched to the byte.
    popup->OnOK();
    EXPECT_EQ(readFile("zentabo.xml"), before);

    // Opened again for a second round; the popup pointer taken above stays in use, so the page
    // must reuse the same object.
    page->ShowAttributePopup(QPoint(10, 10), SettingUserIndex::A, ElementOrderType);
    picker.picked = 0x4455;
    popup->PickAttr(0);
    popup->OnOK();
    std::array<int, 3> saved{};
    // Read from the settings file and not from the popup, which proves that the save went to
    // station 5 and user A.
    ASSERT_TRUE(CElementAttributes::Read(5, ElementOrderType, SettingUserIndex::A, saved));
    EXPECT_EQ(saved[0], 0x4455);
    EXPECT_FALSE(popup->isVisible());

    // Nothing opens for no element.
    page->ShowAttributePopup(QPoint(10, 10), SettingUserIndex::A, 0);
    EXPECT_FALSE(popup->isVisible());
}

// The page with the real user modes and a still clock: what it previews
// is what a station shows.
class VxDemoWndPreviewTest : public VxDemoWndTest {
protected:
    void SetUp() override
    {
        // Before the base builds the page, so that its preview is made with the real modes. The
        // file written below then replaces the base's, and takes effect when a test selects a
        // station.
        InstallUserModes();
        VxDemoWndTest::SetUp();
        // Station 9 shows two users side by side.
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><Default StnPort=\"8888\"/>"
                                 "<VX5 StnIp=\"192.168.0.15\"/>"
                                 "<VX9 StnIp=\"10.0.0.9\"><UserMode>1</UserMode><SpltScr>1</SpltScr></VX9></Setting>");
        page->SetLibrary(&picker);
        page->resize(1000, 700);
        // Qt reports a child widget as visible only when its window is shown, and the tests ask
        // whether the popup is visible.
        page->show();
    }
    void TearDown() override
    {
        // The page and its preview go first; only then is the factory that made their user modes
        // emptied.
        VxDemoWndTest::TearDown();
        SetUserModeFactory({});
    }

    // A right-button release over the cell, as the mouse makes it.
    void rightClick(int column, int row)
    {
        DosScreenWidget* screen = page->Preview().Widget();
        // Only the release is sent, aimed at the middle of the cell, so rounding at the cell's
        // edges cannot hit a neighbour.
        QTest::mouseRelease(screen, Qt::RightButton, Qt::NoModifier, screen->CellRect(column, row).center());
    }
    int shownAttribute(int column, int row) { return page->Preview().Device().GetDosScreen().GetAttr(column, row); }
    QString shownText(int column, int row, int length)
    {
        QString text;
        for (int k = 0; k < length; ++k)
            text += QChar(page->Preview().Device().GetDosScreen().GetChar(column + k, row));
        return text;
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    SheetLibrary picker;
};

TEST_F(VxDemoWndPreviewTest, ARightClickOnUserBsHalfEditsUserBsColour)
{
    page->SelectStation(9);
    // Makes sure of the layout before clicking: with "Normal" starting at column 51, the click on
    // column 53 lands on its "r", in user B's half.
    ASSERT_EQ(shownText(51, 3, 6), "Normal");

    // A blank of a panel is no element: nothing opens.
    rightClick(45, 6);
    // Null and not merely hidden: the popup is not created until an element is first hit.
    EXPECT_EQ(page->AttributePopup(), nullptr);

    rightClick(53, 3);
    CAttrView* popup = page->AttributePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetCaption(), "Normal Order");
    EXPECT_EQ(popup->GetUser(), SettingUserIndex::B);
    std::array<int, 3> userA{};
    // User A's colour is kept for comparison, as saving for B must not touch it.
    ASSERT_TRUE(CElementAttributes::Read(9, ElementNormalOrder, SettingUserIndex::A, userA));

    picker.picked = 0x4455;
    // Real mouse clicks on the buttons, so the path from click to picker to saved file is covered
    // as well.
    QTest::mouseClick(popup->AttributeButton(0), Qt::LeftButton);
    QTest::mouseClick(popup->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    std::array<int, 3> saved{};
    ASSERT_TRUE(CElementAttributes::Read(9, ElementNormalOrder, SettingUserIndex::B, saved));
    EXPECT_EQ(saved[0], 0x4455);
    std::array<int, 3> userAAfter{};
    ASSERT_TRUE(CElementAttributes::Read(9, ElementNormalOrder, SettingUserIndex::A, userAAfter));
    EXPECT_EQ(userAAfter, userA);
    // Shows that the colour was stored in user B's own section and not in the station's common
    // part.
    EXPECT_TRUE(readFile("zentabo.xml").contains("<UserB"));
    EXPECT_EQ(shownAttribute(51, 3), 0x4455) << "the preview shows the new colour";
}

TEST_F(VxDemoWndPreviewTest, TheTimerPopupSavesTheChangedAlertsAsTheirOptions)
{
    page->SelectStation(5);
    // The timer reads zero because the clock stands still; the click below on column 36 hits its
    // second digit.
    ASSERT_EQ(shownText(35, 11, 5), "00:00");
    rightClick(36, 11);
    CAttrView* popup = page->AttributePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCaption(), "Order Timer");
    EXPECT_TRUE(popup->AttributeButton(2)->isVisible());

    std::array<int, 3> before{};
    ASSERT_TRUE(CElementAttributes::Read(5, ElementOrderTimer, SettingUserIndex::A, before));
    // The first and third alerts get different words and the second is left alone, so a mixed-up
    // index or a save of all three with one value would show.
    picker.picked = 0x1203;
    popup->PickAttr(0);
    picker.picked = 0x3412;
    popup->PickAttr(2);
    popup->OnOK();

    CVXSetting setting;
    setting.Load(5, SettingUserIndex::A, nullptr, true);
    // The three alerts are options 93, 95 and 97, in steps of two; the untouched middle one must
    // still read as it did before the popup opened.
    EXPECT_EQ(setting.GetUserOptionInt(93, SettingUserIndex::A, 0), 0x1203);
    EXPECT_EQ(setting.GetUserOptionInt(95, SettingUserIndex::A, 0), before[1]);
    EXPECT_EQ(setting.GetUserOptionInt(97, SettingUserIndex::A, 0), 0x3412);
    const QByteArray file = readFile("zentabo.xml");
    EXPECT_TRUE(file.contains("AttrAlt1"));
    EXPECT_TRUE(file.contains("AttrAlt3"));
}

} // namespace
