// What the cook sees after the controller's screen was drawn again from
// scratch: a controller reset, a reconnect, a restart with the orders
// restored from the database.
#include "ModeFixture.h"

#include "stations/VX7Socket.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Station 2 on a link to a simulated controller, driven pass by pass.
class PanelNumbers : public ModeFixture {
protected:
    // Status passes that find the user's once-a-second draw due.
    void kPasses(CVX7100& station, int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(std::chrono::milliseconds(1001));
            station.OnIdle(link);
        }
    }

    static CKDSUser& User(CVX7100& station)
    {
        return dynamic_cast<CSingleUserMode&>(*station.GetUserMode()).GetUser();
    }

    // The panels of the first row whose number the controller does not
    // show on the border above them, as "panel:number".
    QStringList MissingNumbers(CVX7100& station)
    {
        const CKDSTable& table = User(station).GetView().GetOrderWindow().GetTable();
        const CSimScreen screen = link.Screen();
        QStringList missing;
        for (int column = 0; column < table.GetColumnCount(); ++column) {
            const int number = table.GetPanelNumber(column);
            int x = 0, y = 0;
            if (number < 0 || !table.GetCellOrigin(0, column, x, y))
                continue;
            const QString text = QString::number(number);
            const int at = x + table.GetColumnWidth(column) / 2;
            for (int i = 0; i < text.size(); ++i) {
                if (screen.Cell(at + i, y - 1).ch != char32_t(text[i].unicode())) {
                    missing << QStringLiteral("%1:%2").arg(column).arg(number);
                    break;
                }
            }
        }
        return missing;
    }

    static int NumberedPanels(CVX7100& station)
    {
        const CKDSTable& table = User(station).GetView().GetOrderWindow().GetTable();
        int count = 0;
        for (int panel = 0; panel < CKDSTable::kMaxPanels; ++panel)
            count += table.GetPanelNumber(panel) >= 0 ? 1 : 0;
        return count;
    }
};

} // namespace

// The grid's lines run through the panel numbers; with the default bump by
// panel number the cook has nothing to bump by when a redrawn grid leaves
// them out.
TEST_F(PanelNumbers, ComeBackWithinTwoPassesWheneverTheGridIsDrawnAgain)
{
    Start(0);
    ASSERT_TRUE(link.IsReady());
    device.OnConnect(link);
    for (const char* id : {"101", "102", "103"}) {
        AddOrder(QString::fromLatin1(id));
        AddItem(QString::fromLatin1(id), QStringLiteral("1"), QStringLiteral("Burger"));
    }
    kPasses(device, 2);
    ASSERT_EQ(NumberedPanels(device), 3);
    ASSERT_EQ(MissingNumbers(device), QStringList()) << link.Dump().toStdString();

    {
        SCOPED_TRACE("controller reset");
        device.OnControllerReset(0); // as the link hands on the controller's event
        kPasses(device, 2);
        EXPECT_EQ(MissingNumbers(device), QStringList()) << link.Dump().toStdString();
    }
    {
        SCOPED_TRACE("reconnect");
        ASSERT_TRUE(link.Reconnect());
        device.OnConnect(link);
        kPasses(device, 2);
        EXPECT_EQ(MissingNumbers(device), QStringList()) << link.Dump().toStdString();
    }
    {
        SCOPED_TRACE("restart with the orders restored");
        CVX7100 restarted;
        SetUpRestarted(restarted);
        restarted.LoadOrdersFromDatabase();
        ASSERT_EQ(restarted.GetOrderCount(), 3);
        ASSERT_TRUE(link.Reconnect());
        restarted.OnConnect(link);
        kPasses(restarted, 1);
        // The program redraws every station once, shortly after its first run.
        restarted.RedrawAll();
        kPasses(restarted, 2);
        EXPECT_EQ(MissingNumbers(restarted), QStringList()) << link.Dump().toStdString();
        restarted.SetManager(nullptr);
    }
}

namespace {

using ResetBanner = ModeFixture;

} // namespace

// The banner goes over the status line, so it takes the status bar's colours.
TEST_F(ResetBanner, IsDrawnOnceInTheStatusBarColours)
{
    struct Case {
        const char* name;
        int userMode;
    };
    const Case cases[] = {{"one user", 0}, {"two users", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.userMode, [](CVXSetting& setting) { setting.SetStatusBarColors(0x12, 0xE0); });
        Draw();
        mode().OnControllerReset(0);
        Draw();
        const CSimScreen screen = link.Screen();
        EXPECT_TRUE(screen.StatusText().startsWith(CVX7Socket::BannerText())) << screen.StatusText().toStdString();
        for (const int column : {0, CVX7Socket::kBannerColumns - 1}) {
            const SimCell cell = screen.Cell(column, CSimScreen::kStatusRow);
            EXPECT_EQ(cell.background, 0x12) << column;
            EXPECT_EQ(cell.foreground, 0xE0) << column;
        }
        link.ClearFrames();
        Draw();
        EXPECT_TRUE(link.FramesOf(ControllerCommand::StatusLine).isEmpty()) << "drawn once";
    }
}
