/*
 * Exercises the title line, the footer line and the main window that holds the footer, mostly by
 * what ends up on the screen behind a cell link. The title tests load settings into the title,
 * draw it, and compare a screen row or the texts that were sent. The plain footer tests need no
 * link: they set a rectangle and read back box positions, texts and touch commands. The main
 * window tests make one order current, call UpdateWaitingCounts so that the footer gets its
 * counts, and only then draw.
 */
#include "CellLinkTest.h"
#include "MainWindowTest.h"

#include "common/VXSetting.h"
#include "orders/ItemXml.h"
#include "orders/Orders.h"
#include "screen/KDSFooter.h"
#include "screen/KDSMainWindow.h"
#include "screen/KDSTitle.h"
#include "stations/KeyCommand.h"

#include <QDir>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

// Settings are read from a settings file in a temporary program folder.
class TitleTest : public CellLinkTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and the folder is switched before Load, so that the load
        // runs inside the fresh temporary folder. Station 7 is the number the title tests expect
        // in the label.
        CellLinkTest::SetUp();
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        settings.Load(7, SettingUserIndex::A, nullptr, true);
        // With type 0 the right box is the clock, which the clock test relies on. LongTextsAreCut
        // sets type 1 to get a fixed text there instead.
        settings.SetTitleRightType(0);
        title.SetRect(0, 0, 79, 1);
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time dir removes it. Some platforms refuse to delete the current folder.
    void TearDown() override { QDir::setCurrent(previous); }

    QString Row(int row) const { return link.Screen().RowText(row); }

    QTemporaryDir dir;
    QString previous;
    CVXSetting settings;
    CKDSTitle title;
};

TEST_F(TitleTest, StationLabelGetsTheStationNumberOnlyOnAStation)
{
    title.LoadSettings(settings);
    EXPECT_EQ(title.LeftBox().GetText(), QStringLiteral("Station #7"));

    CVXSetting defaults;
    defaults.Load(-1, SettingUserIndex::A, nullptr, true);
    title.LoadSettings(defaults);
    EXPECT_EQ(title.LeftBox().GetText(), QStringLiteral("Station #"));
}

TEST_F(TitleTest, LongTextsAreCut)
{
    // Each text is longer than its box takes: 25 letters are cut to 20 on the left, 70 to 60 in
    // the middle and 30 to 20 on the right.
    settings.SetTitleLeft(QString(25, u'L'));
    settings.SetTitleMiddle(QString(70, u'M'));
    settings.SetTitleRightType(1);
    settings.SetTitleRight(QString(30, u'R'));
    title.LoadSettings(settings);
    EXPECT_EQ(title.LeftBox().GetText(), QString(20, u'L'));
    EXPECT_EQ(title.MiddleBox().GetText(), QString(60, u'M'));
    EXPECT_EQ(title.RightBox().GetText(), QString(20, u'R'));
    EXPECT_FALSE(title.IsClock());
}

// The second draw has to blank what the longer title left on both sides of the shorter one.
// Columns 10 to 62 lie between the ten characters of "Station #7" and the clock at column 63, so
// any leftover letter would survive the trim.
TEST_F(TitleTest, ShorterMiddleTextLeavesNoRest)
{
    title.LoadSettings(settings);
    title.SetMiddleText(QStringLiteral("A much longer kitchen title"), 0x0F00);
    title.Draw(&link);
    title.SetMiddleText(QStringLiteral("Grill"), 0x0F00);
    title.Draw(&link);
    const QString row = Row(0);
    EXPECT_TRUE(row.startsWith(QStringLiteral("Station #7")));
    EXPECT_EQ(row.mid(10, 53).trimmed(), QStringLiteral("Grill"));
    // The five letters are centred from the rectangle's right column, 79, and not from a width of
    // 80: (79 - 5) / 2 gives column 37.
    EXPECT_EQ(title.MiddleBox().GetX(), (79 - 5) / 2);
}

TEST_F(TitleTest, ClockIsResentWhenTheMinuteChanges)
{
    title.LoadSettings(settings);
    ASSERT_TRUE(title.IsClock());
    title.Draw(&link);
    EXPECT_TRUE(TakeTexts().contains(QStringLiteral("63,0:2026-12-13 12:00")));

    // After 59 seconds the minute is still 12:00 and nothing may be sent. One more second makes it
    // 12:01, and then the clock's text alone goes out.
    clock.advance(59s);
    title.Draw(&link);
    EXPECT_TRUE(TakeTexts().isEmpty());

    clock.advance(1s);
    title.Draw(&link);
    EXPECT_EQ(TakeTexts(), QStringList{QStringLiteral("63,0:2026-12-13 12:01")});
    // The clock's 16 characters fill columns 63 to 78, which leaves the last column blank.
    EXPECT_EQ(Row(0).right(17), QStringLiteral("2026-12-13 12:01 "));
}

TEST(Footer, LayoutsPlaceTheFourBoxes)
{
    // The columns a to d belong to the left count, right count, user info and system info, in that
    // order. With widths of 6, 21 and 42 they don't overlap: in layout 0 the user info takes
    // columns 7 to 27 and the system info 31 to 72.
    const struct {
        int layout;
        int a, b, c, d;
    } cases[] = {
        {0, 0, 73, 7, 31},
        {1, 0, 7, 14, 37},
        {2, 66, 73, 44, 1},
    };
    for (const auto& c : cases) {
        CKDSFooter footer;
        footer.SetRect(0, 24, 79, 24);
        footer.ApplyLayout(c.layout, 1, 2, 3);
        EXPECT_EQ(footer.LeftCountBox().GetX(), c.a) << c.layout;
        EXPECT_EQ(footer.RightCountBox().GetX(), c.b) << c.layout;
        EXPECT_EQ(footer.UserInfoBox().GetX(), c.c) << c.layout;
        EXPECT_EQ(footer.SystemInfoBox().GetX(), c.d) << c.layout;
        EXPECT_EQ(footer.UserInfoBox().GetWidth(), 21);
        EXPECT_EQ(footer.SystemInfoBox().GetWidth(), 42);
        EXPECT_EQ(footer.LeftCountBox().GetWidth(), 6);
        EXPECT_TRUE(footer.RightCountBox().IsRightAligned());
    }
    // A footer two rows high moves the system info to the start of its lower row.
    CKDSFooter twoRows;
    twoRows.SetRect(0, 23, 79, 24);
    EXPECT_EQ(twoRows.SystemInfoBox().GetX(), 0);
    EXPECT_EQ(twoRows.SystemInfoBox().GetY(), 24);
}

TEST(Footer, CountsAndTouches)
{
    CKDSFooter footer;
    footer.SetRect(0, 24, 79, 24);
    footer.SetLeftCount(3);
    footer.SetRightCount(12);
    EXPECT_EQ(footer.LeftCountBox().GetText(), QStringLiteral("3 <-"));
    EXPECT_EQ(footer.RightCountBox().GetText(), QStringLiteral("-> 12"));
    footer.SetLeftCount(0);
    EXPECT_TRUE(footer.LeftCountBox().GetText().isEmpty());

    // The left count is six columns wide, so column 5 still pages up and column 6 does nothing.
    // Rows 23 and 25 lie just outside the one-row footer.
    const struct {
        int column, row, expected;
    } touches[] = {
        {0, 24, CmdPageUp}, {5, 24, CmdPageUp}, {73, 24, CmdPageDown}, {78, 24, CmdPageDown},
        {6, 24, NoCommand}, {40, 24, NoCommand}, {0, 23, NoCommand}, {0, 25, NoCommand},
    };
    for (const auto& t : touches)
        EXPECT_EQ(footer.HitTest(t.column, t.row), t.expected) << t.column << "," << t.row;

    // A disabled footer drops the text it is given.
    footer.SetEnabled(false);
    footer.SetUserInfo(QStringLiteral("ignored"));
    EXPECT_TRUE(footer.UserInfoBox().GetText().isEmpty());
}

TEST_F(MainWindowTest, CountsTheOrdersBeforeAndAfterThePage)
{
    Place(false);
    list.SetCurrentID(QStringLiteral("4"));
    window.UpdateWaitingCounts(&list);
    EXPECT_EQ(window.GetFooter().LeftCountBox().GetText(), QStringLiteral("3 <-"));

    list.SetCurrentID(QStringLiteral("1"));
    window.UpdateWaitingCounts(&list);
    EXPECT_TRUE(window.GetFooter().LeftCountBox().GetText().isEmpty());
    EXPECT_FALSE(window.GetFooter().RightCountBox().GetText().isEmpty());

    // The emptied count leaves its six columns blank, yet a touch there still pages up: the touch
    // area doesn't depend on the text.
    window.Draw(nullptr, &link);
    EXPECT_TRUE(link.Screen().RowText(12).startsWith(QStringLiteral("      ")));
    EXPECT_EQ(window.HitTest(75, 12, nullptr, nullptr), CmdPageDown);
    EXPECT_EQ(window.HitTest(2, 12, nullptr, nullptr), CmdPageUp);
    EXPECT_EQ(window.HitTest(2, 13, nullptr, nullptr), NoCommand);
}

// The window draws under the panels' lock and sends after it: a send
// that failed leaves the panels to be drawn again once the link is back.
TEST_F(MainWindowTest, AFailedDrawIsDrawnAgainOnceTheLinkIsBack)
{
    Place(false);
    list.SetCurrentID(QStringLiteral("1"));
    window.UpdateWaitingCounts(&list);
    // While the link refuses writes, Draw must leave the grid dirty, since that mark is what makes
    // the second, identical Draw paint it again.
    link.RefuseWrites(21);
    window.Draw(&list, &link);
    EXPECT_TRUE(window.GetTable().IsGridDirty());
    EXPECT_FALSE(link.Screen().RowText(3).contains(QStringLiteral("Soup")));

    ASSERT_TRUE(link.Reconnect());
    window.Draw(&list, &link);
    EXPECT_FALSE(window.GetTable().IsGridDirty());
    EXPECT_TRUE(link.Screen().RowText(3).contains(QStringLiteral("Soup")));
}

TEST_F(MainWindowTest, OnlyPaidOrdersCountWhenItemsShowOncePaid)
{
    Place(false);
    window.GetOrdersShow().Options().itemShowingMode = ShowWhenPaid;
    // Every order is first set back to status 0, so that just 2, 5 and 6 count. With 5 current,
    // only order 2 lies before it.
    for (const char* id : {"1", "2", "3", "4", "5", "6"})
        list.SetStatus(QString::fromLatin1(id), 0);
    list.SetStatus(QStringLiteral("2"), 1);
    list.SetStatus(QStringLiteral("5"), 1);
    list.SetStatus(QStringLiteral("6"), 1);
    list.SetCurrentID(QStringLiteral("5"));
    window.UpdateWaitingCounts(&list);
    EXPECT_EQ(window.GetFooter().LeftCountBox().GetText(), QStringLiteral("1 <-"));
}

TEST_F(MainWindowTest, BorderFooterLeavesTheTableLineWhereItIsEmpty)
{
    Place(true);
    EXPECT_EQ(window.GetFooterMode(), CKDSMainWindow::OverTableLine);
    EXPECT_EQ(window.GetOrdersRect().bottom, 12);
    list.SetCurrentID(QStringLiteral("4"));
    window.UpdateWaitingCounts(&list);
    window.Draw(nullptr, &link);
    const QString withCount = link.Screen().RowText(12);
    EXPECT_TRUE(withCount.startsWith(QStringLiteral("3 <-")));

    list.SetCurrentID(QStringLiteral("1"));
    window.UpdateWaitingCounts(&list);
    // Emptying the count has to mark the grid dirty, because the footer shares row 12 with the
    // table's bottom line and the grid must draw that line again.
    EXPECT_TRUE(window.GetTable().IsGridDirty());
    // Drops the texts sent so far, so that the search for the old count sees only what the next
    // Draw sends.
    TakeTexts();
    window.Draw(nullptr, &link);
    const QStringList texts = TakeTexts();
    EXPECT_FALSE(texts.filter(QStringLiteral(":3 <-")).size());
    // The grid's bottom line is back where the count was.
    EXPECT_NE(link.Screen().RowText(12).left(4), withCount.left(4));
    // Blanks would differ from the old count too; this tells a restored line from one that was
    // merely wiped.
    EXPECT_NE(link.Screen().RowText(12).left(4), QStringLiteral("    "));
}

} // namespace
