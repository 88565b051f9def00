/*
 * Checks that a DOS text screen painted by a Qt widget matches its cells, and that clicks, keys
 * and repaint requests go where they should. The fixture pairs one cell grid with a widget whose
 * parent records what reaches it, so a test writes cells or sends events and then reads the image
 * or the parent. The last two tests start from a station instead: its drawing goes to a recording
 * link, and the station's own grid must end up with the same rows. The view factory is installed
 * just before a station is made and cleared right after, so the last test finds none.
 */
#include "screen/DosScreenView.h"
#include "screen/DosScreenWidget.h"

#include "common/VX256Attr.h"
#include "platform/WindowMessage.h"
#include "stations/DosScreen.h"
#include "stations/VX7100.h"

#include "FakeClock.h"
#include "RecordingCellLink.h"
#include "RecordingUserMode.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Background index 0x10, foreground index 0xE0.
constexpr quint16 Attr = 0x10E0;

// A parent window that keeps the cell clicks and the keys that reach it.
class ClickParent : public QWidget {
public:
    QList<QPoint> clicks;
    int keys = 0;

protected:
    bool event(QEvent* event) override
    {
        // The type test has to come before the cast, because a static_cast checks nothing. A
        // window message is consumed here even when it is not a cell click.
        if (event->type() == CWindowMessage::Type()) {
            const auto* message = static_cast<CWindowMessage*>(event);
            if (message->Message() == WM_KDS_SCREEN_CELL_CLICKED)
                clicks << QPoint(int(message->WParam()), int(message->LParam()));
            return true;
        }
        // A press and a release count separately, so one key click that got through would add 2.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            ++keys;
        return QWidget::event(event);
    }
};

class DosScreenWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 805 pixels over the 80 columns of mode 3 make 10 each with 5 left over, while 250 over
        // 25 rows is exactly 10.
        widget.resize(805, 250);
        cells.SetMode(3);
    }

    QImage Grab() { return widget.grab().toImage(); }

    CDosScreen cells;
    ClickParent parent;
    // The parent owns the widget and deletes it in its destructor. Members are destroyed in
    // reverse order, so the cells, declared first, outlive the widget that refers to them.
    DosScreenWidget& widget = *new DosScreenWidget(cells, &parent);
};

// The grid's row as a controller shows it: the frame characters as lines, a
// wide character once.
QString ModelRowText(const CDosScreen& screen, int row)
{
    static const QMap<int, QChar> frame{{128, u'└'}, {129, u'┌'}, {130, u'┘'}, {131, u'┐'}, {132, u'─'}, {133, u'│'}};
    QString text;
    for (int column = 0; column < screen.GetColumns(); ++column) {
        const CCellChar cell = screen.GetCell(column, row);
        // The byte of a second half was already joined to the first half's; adding it again would
        // put a stray character in the row.
        if (cell.half == CCellChar::SecondHalf)
            continue;
        // The first cell holds the high byte and the next one the low byte: 0x4E and 0x2D give
        // U+4E2D.
        if (cell.half == CCellChar::FirstHalf)
            text += QChar(cell.character << 8 | screen.GetCell(column + 1, row).character);
        else if (frame.contains(cell.character))
            text += frame[cell.character];
        else
            text += QChar(cell.character);
    }
    return text;
}

} // namespace

TEST_F(DosScreenWidgetTest, NarrowColumnsFirstThenOnePixelWider)
{
    EXPECT_EQ(widget.GetCellWidth(), 10);
    EXPECT_EQ(widget.GetCellHeight(), 10);
    EXPECT_EQ(widget.CellRect(74, 0), QRect(740, 0, 10, 10));
    // The 5 spare pixels go to the last five columns: 75 columns of 10 end at 750, and column 79
    // starts at 750 + 4 * 11 = 794.
    EXPECT_EQ(widget.CellRect(75, 0), QRect(750, 0, 11, 10));
    EXPECT_EQ(widget.CellRect(79, 24), QRect(794, 240, 11, 10));

    // A new mode lays the same window out again.
    cells.SetMode(1);
    // With 40 columns, 805 / 40 is 20 with 5 left over, so columns 35 to 39 are 21 wide.
    EXPECT_EQ(widget.CellRect(0, 0), QRect(0, 0, 20, 10));
    EXPECT_EQ(widget.CellRect(35, 0).width(), 21);
}

TEST_F(DosScreenWidgetTest, LineCharactersAreLinesAndAWideCharacterIsPaintedOnce)
{
    cells.ClearAll(0xD700);
    cells.PutBytes(2, 1, QByteArray("\xB3"), Attr);
    cells.PutString(10, 3, Attr, QString::fromUtf8("A中"));
    const QColor foreground = CVX256Attr::GetForeRGB(Attr);
    const QColor background = CVX256Attr::GetBackRGB(Attr);

    const QImage image = Grab();
    const QRect bar = widget.CellRect(2, 1);
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        // The centre must be solid from the top to the bottom of the cell, so that bars in stacked
        // cells join. The background at the left edge tells a line from a filled cell.
        EXPECT_EQ(image.pixelColor(bar.center().x(), y), foreground) << y;
        EXPECT_EQ(image.pixelColor(bar.left(), y), background) << y;
    }

    // The ideograph's ink is centred on the border of its two cells, and is
    // not the ink of its two bytes drawn as characters.
    const QRect wide = widget.CellRect(11, 3).united(widget.CellRect(12, 3));
    // Both bounds start at the wrong end, so cells without ink leave left greater than right and
    // the assertion below stops the test.
    int left = wide.right(), right = wide.left();
    for (int y = wide.top(); y <= wide.bottom(); ++y) {
        for (int x = wide.left(); x <= wide.right(); ++x) {
            if (image.pixelColor(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_LE(left, right) << "nothing painted";
    EXPECT_NEAR((left + right) / 2.0, widget.CellRect(12, 3).left(), 2.5);
    // "N" and "-" are 0x4E and 0x2D, the same two bytes as the ideograph, written to the same
    // cells as separate characters. The index is column plus 80 per row, here 251.
    cells.PutText(11 + 3 * 80, QStringLiteral("N-"), Attr);
    EXPECT_NE(Grab().copy(wide), image.copy(wide));
}

TEST_F(DosScreenWidgetTest, RightClickOnACellIsReportedToTheParent)
{
    const QPoint onCell = widget.CellRect(5, 2).center();
    QTest::mouseRelease(&widget, Qt::RightButton, {}, onCell);
    EXPECT_TRUE(parent.clicks.isEmpty()); // clicks are off at first

    widget.SetClickEnabled(true);
    QTest::mouseRelease(&widget, Qt::RightButton, {}, onCell);
    EXPECT_EQ(parent.clicks, QList<QPoint>{QPoint(5, 2)});
    EXPECT_EQ(widget.GetClickPos(), onCell);

    // Below the last row, or with the left button: nothing.
    QTest::mouseRelease(&widget, Qt::RightButton, {}, QPoint(30, 260));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, widget.CellRect(7, 7).center());
    EXPECT_EQ(parent.clicks.size(), 1);
    EXPECT_EQ(widget.GetClickPos(), onCell);

    // Keys stop at the copy.
    QTest::keyClick(&widget, Qt::Key_A);
    EXPECT_EQ(parent.keys, 0);
}

TEST_F(DosScreenWidgetTest, WritesFromAnotherThreadAskForARepaint)
{
    // Emptied first, so that dirty cells found later can only come from the writer thread.
    cells.TakeDirtyCells();
    std::thread writer([this] { cells.PutBytes(0, 0, QByteArray("Hi"), Attr); });
    writer.join();
    // The write is finished after the join, but this thread has not run its events yet, so the
    // cells are still waiting.
    EXPECT_FALSE(cells.GetDirtyCells().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(cells.GetDirtyCells().isEmpty()); // the window took them
}

TEST(DosScreenView, EveryStationOwnsAWindowThatShowsItsDrawing)
{
    FakeClock clock;
    ScopedClock scopedClock(clock);
    RecordingUserModes modes;
    InstallDosScreenViews();
    auto device = std::make_unique<CVX7100>(std::make_unique<RecordingCellLink>());
    SetScreenViewFactory({});

    // A QPointer turns null when its widget is destroyed, which lets the test see the deletions
    // below without touching a dead object.
    QPointer<DosScreenWidget> widget = ScreenWidgetOf(device->GetScreenView());
    ASSERT_TRUE(widget);
    auto& link = static_cast<RecordingCellLink&>(*device->GetSocket());
    ASSERT_TRUE(link.IsReady());
    device->SetOutputBoth();
    device->SetUserMode(0);
    // The hook has to be in place before OnIdle(), which runs the drawing pass.
    modes.Last()->duringDraw = [&] {
        link.SetScreenMode(2);
        link.DrawString(2, 1, QStringLiteral("Burger x2 ±"), Attr);
        link.DrawBox(0, 3, 20, 5, Attr);
        link.FillRect(30, 10, 5, 2, '#', Attr);
    };
    device->OnIdle(link);

    const CSimScreen screen = link.Screen();
    for (int row = 0; row < screen.Rows(); ++row)
        EXPECT_EQ(ModelRowText(device->GetDosScreen(), row), screen.RowText(row)) << row;
    // The drawing pass asked the window for its repaint.
    QCoreApplication::sendPostedEvents(widget);
    EXPECT_TRUE(device->GetDosScreen().GetDirtyCells().isEmpty());

    // A window deleted with the screen it was placed in is made again.
    {
        QWidget monitor;
        // As a child of monitor, the widget is deleted by Qt when the block ends.
        widget->setParent(&monitor);
    }
    EXPECT_FALSE(widget);
    widget = ScreenWidgetOf(device->GetScreenView());
    ASSERT_TRUE(widget);
    device.reset();
    EXPECT_FALSE(widget);
}

TEST(DosScreenView, NoWindowWithoutTheMaker)
{
    CVX7100 device;
    // A station made without a factory has a null view, and ScreenWidgetOf() has to accept that
    // null.
    EXPECT_EQ(device.GetScreenView(), nullptr);
    EXPECT_EQ(ScreenWidgetOf(device.GetScreenView()), nullptr);
}
