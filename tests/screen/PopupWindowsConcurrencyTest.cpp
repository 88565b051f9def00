/*
 * Runs four pop-up windows with one thread drawing without pause while the test thread lays them
 * out, fills and pages them. Each test prepares its data, passes a draw and a step to
 * WhileDrawing, and inspects the window only after the drawing thread has been joined. The final
 * checks therefore see the result of the last step, and a race shows up as a wrong view, a crash
 * or a sanitizer report.
 */
#include "screen/KDSParkedOrderWindow.h"
#include "screen/KDSSumWindow.h"
#include "screen/KdsHelpWin.h"
#include "screen/KdsSortWin.h"

#include "common/VXSetting.h"
#include "orders/Orders.h"
#include "stations/KDSKeyEvent.h"

#include "CellLinkTest.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Repeating the step gives the two threads many chances to overlap, since a single round could
// finish before the first draw.
constexpr int kRounds = 50;
constexpr SettingUserIndex Slot = SettingUserIndex::A;

// The pop-ups are laid out, filled and paged on the user-interface thread
// while the status thread draws them. Each layout rebuilds the cells a draw
// sends, so the window's lock must cover a whole fill and a whole draw; the
// thread-sanitizer build reports any field reached outside it.
class PopupWindowsConcurrency : public CellLinkTest {
protected:
    // Runs the step kRounds times on this thread while another one draws.
    void WhileDrawing(const std::function<void(CVX7Socket*)>& draw, const std::function<void()>& step)
    {
        // Both threads use this flag without a lock, so it has to be atomic: a plain bool would
        // itself be a data race.
        std::atomic<bool> done{false};
        std::thread status([&] {
            while (!done)
                draw(&link);
        });
        for (int round = 0; round < kRounds; ++round)
            step();
        done = true;
        // Joining before the return keeps the captured references valid for the thread's whole
        // life, and lets the caller read the window afterwards without a competing draw.
        status.join();
    }

    // Read by the steps on the test thread. Tests that change it do so before the drawing thread
    // starts.
    CVXSetting settings;
};

} // namespace

TEST_F(PopupWindowsConcurrency, ParkedWindowPagedAndSelected)
{
    COrders parked;
    for (int n = 1; n <= 25; ++n)
        ASSERT_GE(parked.AddOrder(QString::number(n), QStringLiteral("Dine")), 0);
    CKDSParkedOrderWindow window;
    window.SetKeyNames(QStringLiteral("8"), QStringLiteral("2"));
    WhileDrawing([&](CVX7Socket* link) { window.Draw(link); },
                 [&] {
                     // The order matches a real use: geometry and settings first, then the list,
                     // then paging. Paging on both sides of the typed number and the refresh
                     // changes the cells several times in one round.
                     window.SetRect(0, 1, 80, 24);
                     window.ApplySettings(settings, Slot);
                     window.Show(1, 0, &parked, true);
                     window.PageDown();
                     window.SetInputText(QStringLiteral("13"));
                     window.PageDown();
                     window.Refresh();
                     window.PageUp();
                 });

    const PopupView view = window.GetView();
    EXPECT_EQ(window.GetFirstIndex(), 10);
    EXPECT_EQ(view.cells.value(0).section(u' ', 0, 1), QStringLiteral("[0]: 11"));
    // Ten orders lie above the page and five below, which leaves 25 - 10 - 5 = 10 on it, numbers
    // 11 to 20. The counts are padded to three characters.
    EXPECT_EQ(view.above.text + u'|' + view.below.text, QStringLiteral(" 10|  5"));
    EXPECT_TRUE(view.cells.value(int(view.cells.size()) / 2).contains(QStringLiteral("13")));
}

TEST_F(PopupWindowsConcurrency, SummaryLaidOutAndLoaded)
{
    // Set before the threads start, so that each LoadSettings in the step lays the window out as a
    // pop-up.
    settings.SetSummaryWindowMode(CKDSSumWindow::PopUp, Slot);
    CKDSSumWindow window;
    // No database: every load is an empty list, and the layout is what changes.
    WhileDrawing([&](CVX7Socket* link) { window.Draw(link); },
                 [&] {
                     window.SetRect(0, 0, 80, 24);
                     window.LoadSettings(settings, Slot);
                     window.LoadItems(1, 0, {QStringLiteral("A")}, true);
                     window.PageDown();
                 });

    const PopupView view = window.GetView();
    // Rectangles hold left, top, right and bottom edges. The table leaves 20 columns free on
    // either side of the 80, and the title starts four columns left of the middle at 40.
    EXPECT_EQ(view.table, (KDSRect{20, 1, 60, 23}));
    EXPECT_EQ(view.title.x, 36);
    // An empty list has nothing above or below the page, so both counts are blank and not zero.
    EXPECT_EQ(view.above.text + u'|' + view.below.text, QStringLiteral("|"));
}

TEST_F(PopupWindowsConcurrency, HelpLaidOutAndShown)
{
    // The window is given the address of this map. Declared first, the map is destroyed last and
    // outlives the window.
    CKDSKeyEvent map;
    map.BuildKeyMap(settings, Slot);
    CKdsHelpWin window;
    window.SetKeyMap(&map);
    WhileDrawing([&](CVX7Socket* link) { window.Draw(link); },
                 [&] {
                     window.SetRect(0, 0, 80, 24);
                     window.LoadSettings(settings, Slot);
                     window.Show(0, true);
                 });

    const QStringList captions = window.GetCaptions();
    // Stops here on an empty list, because captions[0] below would be out of range.
    ASSERT_FALSE(captions.isEmpty());
    const PopupView view = window.GetView();
    EXPECT_EQ(view.table, (KDSRect{8, 1, 72, 23}));
    EXPECT_TRUE(view.cells.value(1).startsWith(captions[0])) << view.cells.value(1).toStdString();
}

TEST_F(PopupWindowsConcurrency, SortWindowLaidOutAndShown)
{
    CKdsSortWin window;
    WhileDrawing([&](CVX7Socket* link) { window.Draw(link); },
                 [&] {
                     window.SetRect(0, 0, 80, 24);
                     window.ApplySettings(settings, Slot);
                     window.SetVisible(true);
                 });

    const PopupView view = window.GetView();
    EXPECT_EQ(view.table, (KDSRect{25, 5, 55, 19}));
    // Only the leading cells are compared with the choices, so further cells in the view do not
    // matter here.
    EXPECT_EQ(view.cells.mid(0, CKdsSortWin::kChoiceCount), CKdsSortWin::BuildChoices());
}
