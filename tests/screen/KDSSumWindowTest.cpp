/*
 * Fills a temporary order database and checks how a summary window adds up, sorts, pages and draws
 * its items. Settings and rectangle come first, then LoadItems() queries the database for the
 * given orders, and the view is laid out from the entries found. Paging works by entry, although
 * an entry may take several lines when its condiments are listed. Loading and paging on one thread
 * and drawing on another share the same window, which the last test runs together.
 */
#include "screen/KDSSumWindow.h"

#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"

#include "CellLinkTest.h"

#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

constexpr int Station = 1, User = 0;
constexpr SettingUserIndex Slot = SettingUserIndex::A;
constexpr int kSortByName = 0, kSortByQuantity = 1, Descending = 0, Ascending = 1;

// A summary over the items of a real order database in a temporary folder.
class KDSSumWindowTest : public CellLinkTest {
protected:
    void SetUp() override
    {
        CellLinkTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(db.Open(folder.filePath(QStringLiteral("backup.db"))));
        settings.SetSummaryWindowMode(CKDSSumWindow::FullScreen, Slot);
        settings.SetSummaryColumns(1, Slot);
        settings.SetSummaryPanelCount(Slot, 1);
        settings.SetSummaryWindowAttr(0x0207, Slot);
        settings.SetSummaryTextAttr(0x0F00, Slot);
        // Contents 0 lists items alone; the tests that need condiment lines set it to 1.
        settings.SetSummaryContents(0, Slot);
        settings.SetSummarySortBy(Slot, kSortByQuantity);
        settings.SetSummarySortOrder(Slot, Descending);
        window.SetDatabase(&db);
    }
    // Closes the database while its folder still exists; the folder is removed later, when the
    // fixture is destroyed.
    void TearDown() override { db.Close(); }

    void AddItem(const QString& order, const QString& name, int quantity, const QStringList& condiments = {})
    {
        // The running number gives each item its own ID, so that condiments stay with the right
        // item even when two items share an order.
        const QString itemID = QStringLiteral("I%1").arg(++items);
        db.ExecuteSql(QStringLiteral("insert into items(station, user, orderid, itemid, qty, category, name, attr, "
                                     "marked) values(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {Station, User, order, itemID, quantity, QStringLiteral("Grill"), name, 0, 0});
        for (const QString& condiment : condiments)
            db.ExecuteSql(QStringLiteral("insert into condiments(station, user, orderid, itemid, name) "
                                         "values(?, ?, ?, ?, ?)"),
                          {Station, User, order, itemID, condiment});
    }

    // Items "Item 01" .. with quantities count, count - 1, ... 1.
    void AddCountdown(int count)
    {
        // With a count of 12, "Item 01" has quantity 12 and "Item 12" has 1. Sorting by falling
        // quantity therefore gives the names in order, and the leading zero keeps them all at 7
        // characters.
        for (int n = 1; n <= count; ++n)
            AddItem(QStringLiteral("A"), QStringLiteral("Item %1").arg(n, 2, 10, QChar(u'0')), count + 1 - n);
    }

    // A full-screen summary of six lines: the header and five entries.
    void PlaceSmall()
    {
        window.SetRect(0, 0, 30, 7);
        window.LoadSettings(settings, Slot);
    }

    // Both orders are always asked for; an order without items adds nothing. The final true means
    // the summary is visible.
    void Load() { window.LoadItems(Station, User, {QStringLiteral("A"), QStringLiteral("B")}, true); }

    QString Cell(int index) const { return window.GetView().cells.value(index); }
    QStringList Names() const
    {
        QStringList names;
        for (const CSumItem& entry : window.GetEntries())
            names << entry.Name;
        return names;
    }
    // The page's entry names, header and condiment lines left out.
    QStringList PageNames() const
    {
        QStringList names;
        for (const QString& cell : window.GetView().cells) {
            // The header starts with "Name" and marker and blank cells have no such text, so they
            // drop out here.
            if (cell.startsWith(QStringLiteral("Item")))
                names << cell.left(7);
        }
        return names;
    }
    QString Counts() const
    {
        const PopupView view = window.GetView();
        return view.above.text + u'|' + view.below.text;
    }

    QTemporaryDir folder;
    CBackupDB db;
    CVXSetting settings;
    CKDSSumWindow window;
    int items = 0;
};

} // namespace

TEST_F(KDSSumWindowTest, PopUpTakesHalfTheWidthWithTitleAndCountsOnTheBorders)
{
    settings.SetSummaryWindowMode(CKDSSumWindow::PopUp, Slot);
    window.SetRect(0, 0, 80, 24);
    window.LoadSettings(settings, Slot);
    const PopupView view = window.GetView();
    // Half of 80 columns is 40, centred from 20 to 60.
    EXPECT_EQ(view.table, (KDSRect{20, 1, 60, 23}));
    // The title takes 7 cells, so it starts at 20 + (40 - 7) / 2 = 36.
    EXPECT_EQ(view.title.x, 36);
    EXPECT_EQ(view.title.y, 1);
    // The counts begin 4 cells before the right edge: 60 - 4 = 56, one on the top line and one on
    // the bottom.
    EXPECT_EQ(view.above.x, 56);
    EXPECT_EQ(view.above.y, 1);
    EXPECT_EQ(view.below.x, 56);
    EXPECT_EQ(view.below.y, 23);
}

TEST_F(KDSSumWindowTest, LineFormats)
{
    struct Case {
        const char* name;
        bool side;
        int quantity;
        QStringList condiments;
        QStringList lines;
    };
    // A pop-up line fills its 20 cells: "Burger" is 6, these blanks 11, and the quantity 3,
    // right-aligned. A fourth digit takes one of the blanks instead of being cut.
    const QString blanks11(11, u' ');
    // The side form has no header, puts the quantity first and does not pad. Its condiments are
    // indented by 4, which leaves 16 of the 20 cells, so "Extra cheese on top" is cut after "on ".
    const Case cases[] = {
        {"pop-up", false, 12, {}, {"Name" + QString(13, u' ') + "Qty", "Burger" + blanks11 + " 12"}},
        {"pop-up, four digits", false, 1000, {}, {"Name" + QString(13, u' ') + "Qty", "Burger" + QString(10, u' ') + "1000"}},
        {"pop-up condiments", false, 2, {"Rare", "No onion"},
         {"Name" + QString(13, u' ') + "Qty", "Burger" + blanks11 + "  2", "  No onion" + QString(10, u' '),
          "  Rare" + QString(14, u' ')}},
        {"side", true, 12, {}, {"12 Burger"}},
        {"side condiments", true, 3, {"Rare", "Extra cheese on top"}, {" 3 Burger", "    Extra cheese on ", "    Rare"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so no side mode or page is carried over from the one
        // before.
        CKDSSumWindow summary;
        summary.SetDatabase(&db);
        summary.SetSideMode(c.side);
        settings.SetSummaryContents(1, Slot);
        summary.SetRect(0, 0, 21, 10); // cells 20 wide
        summary.LoadSettings(settings, Slot);
        // The database is shared between the cases, so the previous rows have to go or their
        // quantities would join this summary.
        db.ExecuteSql(QStringLiteral("delete from items"), {});
        db.ExecuteSql(QStringLiteral("delete from condiments"), {});
        AddItem(QStringLiteral("A"), QStringLiteral("Burger"), c.quantity, c.condiments);
        summary.LoadItems(Station, User, {QStringLiteral("A")}, true);
        const PopupView view = summary.GetView();
        ASSERT_EQ(view.cellWidths.value(0), 20);
        // Strictly greater, because the cell after the expected lines is read below to show that
        // no extra line follows.
        ASSERT_GT(view.cells.size(), c.lines.size());
        // Condiments come in name order.
        EXPECT_EQ(view.cells.mid(0, c.lines.size()), c.lines);
        EXPECT_EQ(view.cells[c.lines.size()], QString());
    }
}

TEST_F(KDSSumWindowTest, PagingRepeatsTheLastEntryAndDrawingKeepsThePage)
{
    AddCountdown(12);
    PlaceSmall();
    Load();
    // Five of the 12 entries fit under the header, so 7 follow. A count of zero is left blank
    // here, not written as 0.
    EXPECT_EQ(PageNames(), (QStringList{"Item 01", "Item 02", "Item 03", "Item 04", "Item 05"}));
    EXPECT_EQ(Counts(), QStringLiteral("|  7"));

    window.PageDown();
    // The next page starts at the last entry of this one, index 4, so the reader keeps one line of
    // context. That leaves 4 above and 12 - 9 = 3 below.
    EXPECT_EQ(PageNames(), (QStringList{"Item 05", "Item 06", "Item 07", "Item 08", "Item 09"}));
    EXPECT_EQ(Counts(), QStringLiteral(" 4|  3"));
    window.Draw(&link);
    EXPECT_EQ(window.GetFirst(), 4) << "a drawing pass keeps the page";
    window.PageDown();
    EXPECT_EQ(PageNames(), (QStringList{"Item 09", "Item 10", "Item 11", "Item 12"}));
    EXPECT_EQ(Counts(), QStringLiteral(" 8|"));
    window.PageDown();
    EXPECT_EQ(window.GetFirst(), 8) << "nothing follows";

    // Back by the page's entries minus one, not below 0.
    window.PageUp();
    // The last page shows 4 entries, so it goes back 3: 8 - 3 = 5. The full page there goes back
    // 4, to 1, and the next step would be -3 and stops at 0.
    EXPECT_EQ(window.GetFirst(), 5);
    window.PageUp();
    EXPECT_EQ(window.GetFirst(), 1);
    window.PageUp();
    EXPECT_EQ(window.GetFirst(), 0);
    EXPECT_EQ(Counts(), QStringLiteral("|  7"));
}

TEST_F(KDSSumWindowTest, EntryWhoseCondimentsDoNotFitStartsTheNextPage)
{
    settings.SetSummaryContents(1, Slot);
    AddItem(QStringLiteral("A"), QStringLiteral("Steak"), 5);
    AddItem(QStringLiteral("A"), QStringLiteral("Burger"), 4, {"Bacon", "Cheese", "Onion", "Pickles"});
    AddItem(QStringLiteral("A"), QStringLiteral("Tea"), 1);
    PlaceSmall();
    Load();
    // Header, Steak, Burger and three condiments fill the six lines, so "Pickles" does not fit.
    EXPECT_EQ(Cell(5).trimmed(), QStringLiteral("Onion")) << "the last line of the page";
    // Burger counts as the last entry although it is incomplete, and this makes the next page
    // begin with it.
    EXPECT_EQ(window.GetLast(), 1);
    window.PageDown();
    EXPECT_EQ(window.GetFirst(), 1);
    EXPECT_TRUE(Cell(1).startsWith(QStringLiteral("Burger")));
    EXPECT_EQ(Cell(5).trimmed(), QStringLiteral("Pickles"));
    EXPECT_TRUE(Cell(6).isEmpty()) << "the marker";
    // Steak is above and Tea below; Burger, shown whole this time, is counted in neither.
    EXPECT_EQ(Counts(), QStringLiteral(" 1|  1"));
}

TEST_F(KDSSumWindowTest, SortsByTheUsersChoice)
{
    // The items are spread over two orders and added in an order that is sorted neither by name
    // nor by quantity.
    AddItem(QStringLiteral("A"), QStringLiteral("Fries"), 4);
    AddItem(QStringLiteral("B"), QStringLiteral("Burger"), 1);
    AddItem(QStringLiteral("A"), QStringLiteral("Soup"), 2);
    struct Case {
        int sortBy, sortOrder;
        QStringList names;
    };
    const Case cases[] = {
        {kSortByQuantity, Ascending, {"Burger", "Soup", "Fries"}},
        {kSortByQuantity, Descending, {"Fries", "Soup", "Burger"}},
        {kSortByName, Ascending, {"Burger", "Fries", "Soup"}},
        {kSortByName, Descending, {"Soup", "Fries", "Burger"}},
        {7, Ascending, {"Fries", "Soup", "Burger"}}, // the query's order
    };
    PlaceSmall();
    for (const Case& c : cases) {
        settings.SetSummarySortBy(Slot, c.sortBy);
        settings.SetSummarySortOrder(Slot, c.sortOrder);
        // The sort settings are read here, so this has to come before the load that uses them.
        window.LoadSettings(settings, Slot);
        Load();
        EXPECT_EQ(Names(), c.names) << c.sortBy << ' ' << c.sortOrder;
    }
}

TEST_F(KDSSumWindowTest, SortOrderChangeResortsTheSideSummaryAtOnce)
{
    AddItem(QStringLiteral("A"), QStringLiteral("Fries"), 4);
    AddItem(QStringLiteral("B"), QStringLiteral("Burger"), 1);
    window.SetSideMode(true);
    PlaceSmall();
    Load();
    // A side summary has no header, so its first cell is already an entry.
    ASSERT_EQ(Cell(0), QStringLiteral(" 4 Fries"));
    settings.SetSummarySortOrder(Slot, Ascending);
    // No load follows: reading the settings has to reorder the entries already held and rebuild
    // the cells.
    window.LoadSettings(settings, Slot);
    EXPECT_EQ(Names(), (QStringList{"Burger", "Fries"}));
    EXPECT_EQ(Cell(0), QStringLiteral(" 1 Burger"));
}

TEST_F(KDSSumWindowTest, TouchesAnswerPagingAndClose)
{
    AddCountdown(12);
    PlaceSmall();
    Load();
    // Moves to the second page, which has entries above and below, so that both paging zones have
    // something to page to.
    window.PageDown();
    struct Case {
        int column, row, expected;
    };
    // The paging zones start at column 30 - 4 = 26, where the counts stand, on the top and bottom
    // lines. Anywhere else in the window closes it, and points outside give -1.
    const Case cases[] = {
        {26, 7, CKDSSumWindow::kHitPageDown}, {28, 7, CKDSSumWindow::kHitPageDown},
        {26, 0, CKDSSumWindow::kHitPageUp},   {5, 3, CKDSSumWindow::kHitClose},
        {25, 7, CKDSSumWindow::kHitClose},    {31, 3, -1},
        {5, 8, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window.HitTest(c.column, c.row), c.expected) << c.column << ',' << c.row;
}

TEST_F(KDSSumWindowTest, DrawsTheSummaryWithItsCounts)
{
    AddCountdown(12);
    PlaceSmall();
    Load();
    window.Draw(&link);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("summary-first-page"), link.Dump()));
    // The title's 7 cells start at (30 - 7) / 2 = 11, in the two bytes of the window attribute.
    EXPECT_TRUE(CellsHaveColours(link.Screen(), 11, 0, 7, 1, 0x02, 0x07)); // the title
}

TEST_F(KDSSumWindowTest, WithoutADatabaseTheCellsAreBlank)
{
    window.SetDatabase(nullptr);
    // The rows do reach the database, so the blank cells below come from the window having no
    // database, not from an empty table.
    AddCountdown(3);
    PlaceSmall();
    Load();
    const QStringList cells = window.GetView().cells;
    // Even the header is missing, which is why the loop starts at 0.
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i], QString()) << i;
    EXPECT_EQ(Counts(), QStringLiteral("|"));

    // Hidden, it neither queries nor draws.
    window.SetDatabase(&db);
    // The database is back, but the final false marks the summary as hidden, so the same order
    // yields no entries.
    window.LoadItems(Station, User, {QStringLiteral("A")}, false);
    EXPECT_TRUE(window.GetEntries().empty());
    window.Draw(&link);
    EXPECT_TRUE(link.Frames().isEmpty());
}

TEST_F(KDSSumWindowTest, LoadingAndPagingWhileTheStatusThreadDraws)
{
    AddCountdown(12);
    PlaceSmall();
    Load();
    // Atomic because one thread writes it while the other reads it in its loop.
    std::atomic<bool> done{false};
    std::thread status([&] {
        while (!done)
            window.Draw(&link);
    });
    // Each pass replaces the entries and moves the page while a draw may be under way.
    for (int pass = 0; pass < 50; ++pass) {
        Load();
        window.PageDown();
        window.PageDown();
        window.PageUp();
    }
    done = true;
    // The thread uses locals and the fixture by reference, so it has to end before they are read
    // or go away.
    status.join();
    EXPECT_EQ(window.GetEntries().size(), 12u);
}
