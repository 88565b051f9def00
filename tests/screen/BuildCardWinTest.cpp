/*
 * Draws the build card window onto a recording link and checks the frames a station would receive:
 * the framed list of names, the key help line and the command that shows the pictures. Files and
 * item name are added first, Open picks the kind of pictures, Draw then sends once for that
 * opening, and Close clears the lists. What is sent depends on the device type: a first model gets
 * plain file names and a help line, a kitchen node gets share paths and its exit keys.
 */
#include "screen/BuildCardWin.h"

#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "platform/NetInfo.h"
#include "stations/ControllerFrame.h"

#include "FakeClock.h"
#include "GoldenScreen.h"
#include "LogText.h"
#include "RecordingCellLink.h"
#include "RecordingLinkOwner.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QTest>

namespace {

using Address = CNetInfo::InterfaceAddress;
// The first three digits of the key settings in SetUp: "078000" gives 78.
constexpr int kNextCode = 78, kPrevCode = 80, kExitCode = 69;

// Joins the parts byte for byte. A part ends at its first zero byte, so none can hold one.
QByteArray Bytes(std::initializer_list<const char*> parts)
{
    QByteArray bytes;
    for (const char* part : parts)
        bytes += part;
    return bytes;
}

class BuildCardWinTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        link.SetDevice(&device);
        ASSERT_TRUE(link.IsReady());
        settings.SetPictureNextKey(QStringLiteral("078000"), SettingUserIndex::A);
        settings.SetPicturePrevKey(QStringLiteral("080000"), SettingUserIndex::A);
        settings.SetTrainingKey(QStringLiteral("069000"), SettingUserIndex::A, 0);
        settings.SetTrainingKey(QStringLiteral("081000"), SettingUserIndex::A, 1);
        settings.SetCardTimeout(SettingUserIndex::A, 30);
        settings.SetStatusBarColors(18, 231);
        CSysSetting system;
        // Only the last component of a folder setting becomes the share name, here "cards" and
        // "pics".
        system.SetTnodeFolders(QStringLiteral("cards"), QStringLiteral("D:\\shares\\pics"));
        // Saved because the window is never handed this object.
        ASSERT_TRUE(system.Save());
    }

    std::unique_ptr<CBuildCardWin> Window(int deviceType)
    {
        // Set before LoadSettings, through which the window learns its device type.
        settings.SetStationOptionInt(15, deviceType);
        auto window = std::make_unique<CBuildCardWin>();
        window->LoadSettings(settings, SettingUserIndex::A);
        return window;
    }

    QList<HostFrame> Shows() const { return link.FramesOf(ControllerCommand::ShowPicture); }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    // One fixed address, so the share paths come out the same on every machine.
    ScopedAddressSource addresses{[] {
        return std::vector<Address>{{QHostAddress(QStringLiteral("192.168.1.10")), true, false}};
    }};
    RecordingSocketDevice device;
    RecordingCellLink link;
    CVXSetting settings;
};

} // namespace

TEST_F(BuildCardWinTest, ItemCardsFrameTheNamesAndNameTheKeys)
{
    auto window = Window(CBuildCardWin::FirstModel);
    window->ClearFiles();
    for (int i = 0; i < 13; ++i)
        window->AddFile(QStringLiteral("card%1.bmp").arg(i));
    window->SetItemName(QStringLiteral("Burger"));
    window->Open(CBuildCardWin::ItemCards);
    window->Draw(&link);

    const CSimScreen screen = link.Screen();
    EXPECT_EQ(link.FramesOf(ControllerCommand::Box).size(), 1);
    EXPECT_EQ(screen.RowText(5).mid(23, 33).left(20), QStringLiteral("┌───────────Pictures"));
    // Twelve names fill the first column of the frame, from row 6 down.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(screen.RowText(6 + i).mid(24, 10), QStringLiteral("card%1.bmp").arg(i).leftJustified(10)) << i;
    // The thirteenth name starts a second column, 16 cells to the right of the first.
    EXPECT_EQ(screen.RowText(6).mid(40, 11), QStringLiteral("card12.bmp "));
    EXPECT_TRUE(CellsHaveColours(screen, 24, 6, 10, 1, 0xD7, 0x00));

    const QByteArray help = Bytes({"\x10", ": [n]   ", "\x11", ": [p]   EXIT: [e]"});
    EXPECT_EQ(window->BuildKeyHelpLine(), help);
    const QList<HostFrame> status = link.FramesOf(ControllerCommand::StatusLine);
    // The help line is centred in 80 columns: its 27 bytes start at column (80 - 27) / 2 = 26. The
    // two colours, the length and the text follow.
    ASSERT_EQ(status.size(), 1);
    // In the status bar's colours: the Parts' 255 on 241 is black on black.
    EXPECT_EQ(status[0].payload, Bytes({}) + char((80 - help.size()) / 2) + char(18) + char(231) + char(help.size()) + help);

    // Not a kitchen node: the names as stored.
    ASSERT_EQ(Shows().size(), 1);
    EXPECT_TRUE(Shows()[0].payload.endsWith("card11.bmp\rcard12.bmp"));

    // Once per opening.
    link.ClearFrames();
    window->Draw(&link);
    EXPECT_TRUE(link.Frames().isEmpty());
    window->Close();
    EXPECT_TRUE(window->GetFiles().isEmpty());
    EXPECT_EQ(window->GetItemName(), QString());
}

TEST_F(BuildCardWinTest, KitchenNodeGetsSharePathsAndItsExitKeys)
{
    auto window = Window(CBuildCardWin::KitchenNode);
    EXPECT_EQ(window->GetPcAddress(), QStringLiteral("192.168.1.10"));
    window->AddFile(QStringLiteral("a.bmp"));
    window->AddFile(QStringLiteral("b.bmp"));
    window->Open(CBuildCardWin::ItemCards);
    window->Draw(&link);

    // Every path ends with a carriage return. The exit keys follow as the full setting strings,
    // each led in by a line feed.
    const QByteArray list = Bytes({"\\\\192.168.1.10\\cards\\a.bmp\r", "\\\\192.168.1.10\\cards\\b.bmp\r",
                                   "\n069000\r", "\n081000"});
    CVxSimulator& sim = link.Simulator();
    // Waited for, as the simulator may not have taken in the frame when Draw returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.Shown().shown; }, kWaitLimitMs));
    EXPECT_EQ(sim.Shown().value, 30);
    // Previous comes before next here, unlike in the help line.
    EXPECT_EQ(sim.Shown().keys, (std::array<int, 3>{kPrevCode, kNextCode, kExitCode}));
    EXPECT_EQ(sim.Shown().path, list);
    // The names are framed; the node's own viewer names the keys.
    EXPECT_EQ(link.FramesOf(ControllerCommand::Box).size(), 1);
    EXPECT_TRUE(link.FramesOf(ControllerCommand::StatusLine).isEmpty());

    // Station pictures: one path, the picture folder's share; no frame, no help line.
    link.ClearFrames();
    // Close drops the two files. Station pictures need none, since the folder's path is sent in
    // their place.
    window->Close();
    window->Open(CBuildCardWin::StationPictures);
    window->Draw(&link);
    ASSERT_EQ(Shows().size(), 1);
    // The list starts after the first five bytes of the payload.
    EXPECT_EQ(Shows()[0].payload.mid(5), Bytes({"\\\\192.168.1.10\\pics\\\r", "\n069000\r", "\n081000"}));
    EXPECT_EQ(link.Frames().size(), 1);
}

TEST_F(BuildCardWinTest, ALongListStopsAtTheLastWholeEntryAndAnEmptyOneSendsNothing)
{
    auto window = Window(CBuildCardWin::FirstModel);
    window->Open(CBuildCardWin::ItemCards);
    window->Draw(&link);
    // With no files added, drawing still sends no picture command.
    EXPECT_TRUE(Shows().isEmpty());

    // 100 names of 30 bytes with their ends: 68 fit.
    for (int i = 0; i < 100; ++i)
        window->AddFile(QStringLiteral("%1").arg(i, 29, 10, QLatin1Char('0')));
    const QByteArray list = window->BuildPictureList();
    // Each name has 29 characters and a separator, but the last has no separator: 68 * 30 - 1 =
    // 2039. One more entry would make 2069.
    EXPECT_EQ(list.size(), 68 * 30 - 1);
    // The names count from 0, so the 68th is number 67.
    EXPECT_TRUE(list.endsWith(QStringLiteral("%1").arg(67, 29, 10, QLatin1Char('0')).toLatin1()));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Picture list cut to 68 of 100 entries")));
    // Opening again keeps the files added since the first opening.
    window->Open(CBuildCardWin::ItemCards);
    window->Draw(&link);
    ASSERT_EQ(Shows().size(), 1);
    EXPECT_EQ(Shows()[0].payload.mid(5), list);
}

TEST_F(BuildCardWinTest, HideFrameIsCommandSixtyFive)
{
    // 0x41 is 65.
    EXPECT_EQ(BuildHidePictureFrame(), QByteArray("\x02\x01\x41\x03", 4));
}

TEST(ShareName, IsTheLastComponentOfTheFolderSetting)
{
    // Both kinds of slash separate components, a slash at the end is ignored, and an empty setting
    // gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"cards", "cards"}, {"D:\\shares\\cards", "cards"}, {"/srv/shares/cards/", "cards"}, {"", ""}};
    for (const auto& [setting, share] : cases)
        EXPECT_EQ(ShareNameOf(QString::fromLatin1(setting)), QString::fromLatin1(share)) << setting;
}
