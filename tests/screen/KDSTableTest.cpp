/*
 * Lays out a table of panels, fills its cells and compares what a draw sends with stored screens.
 * SetLayout() makes the cells from the rectangle; each panel has its text lines followed by one
 * marker cell, and the indices run through panel after panel. Grid, numbers and cells keep their
 * own dirty state, so a draw sends only what changed and a refused one is repeated later. The last
 * tests cover the two shortcuts, clearing separators and blanking cells, which must not skip a
 * cell that needs the work.
 */
#include "screen/KDSTable.h"

#include "orders/ElementID.h"

#include "CellLinkTest.h"
#include "WaitLimit.h"

#include <QTest>

#include <functional>
#include <string>

namespace {

// The edges are the frame lines themselves: text lies in rows 2 to 23, between the lines at 1 and
// 24.
constexpr KDSRect screenRect{0, 1, 79, 24};
constexpr int Lines = 0x0007, Panels = 0x0F00, Numbers = 0x0E01, Screen = 0x0900;

class KDSTableTest : public CellLinkTest {
protected:
    void Lay(int rows, int columns, bool secondRowDown = false) { Lay(table, rows, columns, secondRowDown); }
    static void Lay(CKDSTable& table, int rows, int columns, bool secondRowDown = false)
    {
        table.SetShowLines(true);
        table.SetShowNumbers(true);
        table.SetLineAttr(Lines);
        table.SetDefaultPanelAttr(Panels);
        table.SetNumberAttr(Numbers);
        table.SetDefaultScreenAttr(Screen);
        table.SetSecondRowDown(secondRowDown);
        table.SetRect(screenRect);
        table.SetLayout(rows, columns);
        // Comes after the layout, which makes the cells, so that the first draw sends them too.
        table.SetDirty(1);
    }

    void FillPanels() { FillPanels(table); }
    // The first line of each panel names it; panels are numbered from 1.
    static void FillPanels(CKDSTable& table)
    {
        for (int r = 0; r < table.GetRowCount(); ++r) {
            for (int c = 0; c < table.GetColumnCount(); ++c) {
                // Counts along the rows: in a table of 2 by 4, row 1 column 0 is panel 4 and is
                // shown as 5.
                const int panel = r * table.GetColumnCount() + c;
                // Attribute 0 leaves the cell in the panel's default colour; the cell set below
                // the loop has a colour of its own.
                table.SetCellText(table.GetFirstCellIndex(r, c), QStringLiteral("Order %1").arg(panel + 1), 0);
                table.SetPanelNumber(panel, panel + 1);
            }
        }
        table.SetCellText(1, QStringLiteral("2 Soup"), 0x0C0F);
    }

    CKDSTable table;
};

// Without a condiment number the tag stands for the item line itself.
QString itemTag(const QString& order, const QString& item)
{
    CElementID id;
    id.SetOrderID(order);
    id.SetItemID(item);
    id.MarkOrderElement();
    return id.GetText();
}

QString condimentTag(const QString& order, const QString& item, const QString& number)
{
    CElementID id;
    id.SetOrderID(order);
    id.SetItemID(item);
    id.SetCondimentNo(number);
    id.MarkOrderElement();
    return id.GetText();
}

// All a draw or a blanking looks at in one cell.
std::string CellState(const CKDSTextBox& cell)
{
    QString runs;
    for (int i = 0; i < CKDSTextBox::kRunCount; ++i)
        runs += QStringLiteral("%1:%2 ").arg(cell.GetRun(i).GetStart()).arg(cell.GetRun(i).GetAttribute());
    return QStringLiteral("'%1' attr %2 tag '%3' marker %4 separator %5 left %6 right %7 picture '%8' align %9 "
                          "runs %10%11 dirty %12")
        .arg(cell.GetText())
        .arg(cell.GetAttribute(), 0, 16)
        .arg(cell.GetTag())
        .arg(cell.IsMarker())
        .arg(cell.IsSeparator())
        .arg(cell.IsLeftAligned())
        .arg(cell.IsRightAligned())
        .arg(cell.GetPicturePath())
        .arg(cell.GetPictureAlign())
        .arg(cell.IsColorRunMode())
        .arg(runs)
        .arg(cell.IsDirty())
        .toStdString();
}

} // namespace

TEST_F(KDSTableTest, GeometryOfOneRowOfFourColumns)
{
    Lay(1, 4);
    EXPECT_EQ(table.GetColumnWidth(0), 19);
    EXPECT_EQ(table.GetColumnWidth(2), 19);
    // The lines stand at columns 0, 20, 40, 60 and 79, so the last panel is one narrower than the
    // others.
    EXPECT_EQ(table.GetColumnWidth(3), 18);
    EXPECT_EQ(table.GetRowHeight(0), 22);
    // 22 text lines and a marker make 23 cells a panel, times 4 is 92. Panel 2 therefore starts at
    // 46.
    EXPECT_EQ(table.GetCellCount(), 92);
    EXPECT_EQ(table.GetPanelRect(0, 1), (KDSRect{21, 2, 40, 24}));
    EXPECT_EQ(table.GetFirstCellIndex(0, 2), 46);
    EXPECT_TRUE(table.IsCellMarker(22));
    // An index outside the table counts as a marker, so a walk that stops at markers also stops at
    // either end.
    EXPECT_TRUE(table.IsCellMarker(92));
    EXPECT_TRUE(table.IsCellMarker(-1));
    EXPECT_FALSE(table.IsCellMarker(23));
    const CKDSTextBox* marker = table.GetCell(22);
    // The marker sits on the bottom line, starting 4 cells before the panel's right line at column
    // 20.
    EXPECT_EQ(marker->GetX(), 1 + 19 - 4);
    EXPECT_EQ(marker->GetY(), 24);
}

TEST_F(KDSTableTest, SecondRowDownMovesTheSecondRowOneLine)
{
    int x = 0, y = 0;
    Lay(2, 4);
    ASSERT_TRUE(table.GetCellOrigin(1, 0, x, y));
    // The middle line is at row 12, so the second row's text starts at 13.
    EXPECT_EQ(y, 13);
    Lay(2, 4, true);
    EXPECT_EQ(table.GetRowHeight(0), 10);
    EXPECT_EQ(table.GetRowHeight(1), 10);
    ASSERT_TRUE(table.GetCellOrigin(1, 0, x, y));
    // One line lower, the second row has text in rows 14 to 23, which makes it as high as the
    // first.
    EXPECT_EQ(y, 14);
    // There are only two rows, so row 2 has no origin and the call says so.
    EXPECT_FALSE(table.GetCellOrigin(2, 0, x, y));
}

TEST_F(KDSTableTest, OneRowOfFourColumnsMatchesItsScreen)
{
    Lay(1, 4);
    FillPanels();
    table.Draw(&link);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("table-1x4"), link.Dump()));
    const CSimScreen screen = link.Screen();
    EXPECT_TRUE(CellsHaveColours(screen, 0, 1, 9, 1, 0x00, 0x07));   // frame
    // The number is centred on the top line: 1 + 19 / 2 = 10.
    EXPECT_TRUE(CellsHaveColours(screen, 10, 1, 1, 1, 0x0E, 0x01));  // panel number
    EXPECT_TRUE(CellsHaveColours(screen, 1, 2, 19, 1, 0x0F, 0x00));  // panel colour
    EXPECT_TRUE(CellsHaveColours(screen, 1, 3, 19, 1, 0x0C, 0x0F));  // own colour

    // A second pass has nothing to send.
    link.ClearFrames();
    table.Draw(&link);
    // A successful draw leaves nothing dirty, so the same table costs no traffic the second time.
    EXPECT_TRUE(link.Frames().isEmpty());
}

TEST_F(KDSTableTest, TwoRowsWithTheSecondRowDownMatchItsScreen)
{
    Lay(2, 4, true);
    table.SetBorderType(CKDSTable::BorderDouble);
    FillPanels();
    table.Draw(&link);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("table-2x4-second-row-down"), link.Dump()));
}

TEST_F(KDSTableTest, CustomAndHiddenLines)
{
    Lay(2, 2);
    table.SetBorderType(CKDSTable::BorderCustom);
    EXPECT_TRUE(table.SetCustomChar('*'));
    table.Draw(&link);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("table-2x2-custom"), link.Dump()));

    table.SetShowLines(false);
    // Hiding the lines is itself a change to draw: the old ones have to be painted over.
    EXPECT_TRUE(table.IsGridDirty());
    table.Draw(&link);
    const CSimScreen screen = link.Screen();
    EXPECT_EQ(screen.RowText(1).trimmed(), QString());
    // Where the lines were, blanks in the screen colour take their place. The lines reach columns
    // 0 to 79, hence 80 cells, and the divider of two columns is at 40.
    EXPECT_TRUE(CellsHaveColours(screen, 0, 1, 80, 1, 0x09, 0x00));
    EXPECT_TRUE(CellsHaveColours(screen, 40, 1, 1, 24, 0x09, 0x00));

    table.SetBorderType(CKDSTable::BorderSingle);
    // A custom character is refused unless the border type is custom.
    EXPECT_FALSE(table.SetCustomChar('#'));
}

TEST_F(KDSTableTest, PanelNumbersLeaveNoStrayDigits)
{
    Lay(1, 4);
    table.SetPanelNumber(0, 12);
    // -2 shows as ">>" at the left end of the panel's top line instead of a centred number.
    table.SetPanelNumber(1, -2);
    table.Draw(&link);
    const QString line(1, QChar(0x2500));
    EXPECT_EQ(link.Screen().RowText(1).left(30),
              QStringLiteral("┌") + line.repeated(9) + QStringLiteral("12") + line.repeated(8) + QStringLiteral("┬>>")
                  + line.repeated(7));

    // The new number is one digit shorter and the other one stands elsewhere, so the line has to
    // be restored under the old characters.
    table.SetPanelNumber(0, 7);
    table.SetPanelNumber(1, 3);
    EXPECT_TRUE(table.IsNumbersDirty());
    table.Draw(&link);
    EXPECT_FALSE(table.IsNumbersDirty());
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("table-numbers-12-then-7"), link.Dump()));
}

TEST_F(KDSTableTest, SummaryPanelsAreLeftToTheSummaryWindow)
{
    Lay(1, 4);
    table.SetSummaryPanelCount(2);
    FillPanels();
    // The summary covers the last two panels, which leaves 2 * 23 = 46 cells in use; passing false
    // counts the covered ones as well.
    EXPECT_EQ(table.GetCellCount(), 46);
    EXPECT_EQ(table.GetCellCount(false), 92);
    EXPECT_EQ(table.GetSummaryRect(), (KDSRect{41, 1, 79, 24}));
    table.Draw(&link);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("table-1x4-summary-2"), link.Dump()));

    int index = -1;
    EXPECT_NE(table.CellAtPoint(25, 2, &index), nullptr);
    // Column 25 is in panel 1 and row 2 is its first line, so the index is 23.
    EXPECT_EQ(index, 23);
    EXPECT_EQ(table.CellAtPoint(45, 2, &index), nullptr);
    // A miss also resets the index, so a caller cannot go on with an old one.
    EXPECT_EQ(index, -1);
    int row = -1, column = -1;
    // The panel test ignores the summary: the point has no usable cell but still lies in column 2.
    EXPECT_TRUE(table.HitTestPanel(45, 2, &row, &column));
    EXPECT_EQ(column, 2);
}

TEST_F(KDSTableTest, TouchesAnswerTheLineAndACondimentItsItem)
{
    Lay(1, 4);
    const QString item = itemTag(QStringLiteral("1001"), QStringLiteral("7"));
    table.SetCellTag(1, item);
    table.SetCellTag(2, condimentTag(QStringLiteral("1001"), QStringLiteral("7"), QStringLiteral("1")));
    table.SetCellTag(3, condimentTag(QStringLiteral("1001"), QStringLiteral("7"), QStringLiteral("2")));
    // The first line is a condiment whose item is not above it, as when an order continues from
    // another panel.
    table.SetCellTag(0, condimentTag(QStringLiteral("1000"), QStringLiteral("3"), QStringLiteral("1")));
    // In the first panel the cell index is the row minus 2, so row 3 is the item line.
    EXPECT_EQ(table.ElementAtPoint(5, 3), item);
    // Starts at cell 3 and goes up past the other condiment to the item in cell 1.
    EXPECT_EQ(table.ElementAtPoint(5, 5), item);
    EXPECT_EQ(table.ElementAtPoint(5, 4), item);
    EXPECT_EQ(table.ElementAtPoint(5, 2), QString()); // no item above
    EXPECT_EQ(table.ElementAtPoint(5, 10), QString()); // no tag
    // (16, 24) is where the first panel's marker starts.
    EXPECT_EQ(table.ElementAtPoint(16, 24), QString()); // the marker
    EXPECT_EQ(table.FindCellByTag(item), 1);
}

TEST_F(KDSTableTest, VerticalMarkersWithTheirEnds)
{
    Lay(2, 3);
    table.SetMarkerLayout(2);
    // The second call replaces the first, and nothing of the earlier marker layout may be left on
    // the screen.
    table.SetMarkerLayout(1);
    FillPanels();
    // The first index plus the number of text lines is the panel's marker cell.
    table.SetCellText(table.GetFirstCellIndex(0, 1) + table.GetRowHeight(0), QStringLiteral(">>>"), 0);
    table.Draw(&link);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("table-2x3-markers-right"), link.Dump()));
}

TEST_F(KDSTableTest, AFailedGridStaysDirtyUntilTheLinkIsBack)
{
    Lay(1, 4);
    FillPanels();
    link.RefuseWrites(21);
    table.Draw(&link);
    EXPECT_TRUE(table.IsGridDirty());
    EXPECT_TRUE(table.IsNumbersDirty());
    // A refused draw may not clear any of the three flags, or the missing part would never be sent
    // again.
    EXPECT_TRUE(table.GetCell(0)->IsDirty());

    ASSERT_TRUE(link.Reconnect());
    table.Draw(&link);
    EXPECT_FALSE(table.IsGridDirty());
    EXPECT_FALSE(table.GetCell(0)->IsDirty());
    // The repeated draw ends in the same screen as a table drawn without trouble.
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("table-1x4"), link.Dump()));
}

TEST_F(KDSTableTest, TheSimulatorShowsTheSameScreen)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("icon.bmp"));
    QImage icon(20, 10, QImage::Format_RGB888);
    icon.fill(Qt::red);
    // The file has to exist before the draw that shows it.
    ASSERT_TRUE(icon.save(picture, "BMP"));
    Lay(1, 4);
    FillPanels();
    table.GetCell(1)->SetText(QStringLiteral("Fries"), 0);
    table.GetCell(1)->SetPicturePath(picture);
    table.Draw(&link);
    EXPECT_EQ(link.Screen().Pictures().size(), 1);
    // The simulator takes in the frames in its own time, so the comparison is repeated until it
    // holds or the limit runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.Simulator().Screen().Dump() == link.Dump(); }, kWaitLimitMs))
        << link.Simulator().Screen().Dump().toStdString();
}

TEST_F(KDSTableTest, SeparatorsAreClearedOnTheVisibleCellsAndForgottenWithTheCells)
{
    Lay(1, 4);
    table.SetSummaryPanelCount(2);
    // With two panels covered this is 46 + 3 = 49, a text line behind the summary.
    const int hidden = table.GetCellCount() + 3;
    // Index 7 comes twice, as a cell marked again must still be cleared properly.
    for (int index : {2, 7, 7, 30, hidden})
        table.SetCellSeparator(index);
    table.ClearSeparators();
    for (int index : {2, 7, 30})
        EXPECT_FALSE(table.GetCell(index)->IsSeparator()) << index;
    // Behind the summary the mark stays, as the full walk left it.
    EXPECT_TRUE(table.GetCell(hidden)->IsSeparator());

    // Once the summary is gone the cell is visible and cleared.
    table.SetSummaryPanelCount(0);
    // The earlier clear must have kept the hidden cell in its record, or this one would not find
    // it.
    table.ClearSeparators();
    EXPECT_FALSE(table.GetCell(hidden)->IsSeparator());

    // A new layout makes new cells; a clear after it touches none of them.
    table.SetCellSeparator(5);
    Lay(2, 4);
    // Set on the cell directly, past the table's own setter, so the table has no record of it. If
    // the mark on the old cell 5 had survived the layout, the clear would remove this one.
    table.GetCell(5)->SetSeparator(true);
    table.ClearSeparators();
    EXPECT_TRUE(table.GetCell(5)->IsSeparator());
}

TEST_F(KDSTableTest, BlankingFromACellLeavesMarkersInTheLineColourWithTheirModes)
{
    Lay(1, 4);
    FillPanels();
    // Panel 1 starts at 23, so the whole first panel lies before the blanking and keeps its text.
    const int first = table.GetFirstCellIndex(0, 1);
    table.BlankCellsFrom(first);
    EXPECT_EQ(table.GetCell(1)->GetText(), QStringLiteral("2 Soup"));
    for (int i = 0; i < table.GetCellCount(); ++i) {
        const CKDSTextBox& cell = *table.GetCell(i);
        if (i < first)
            continue;
        EXPECT_TRUE(cell.GetText().isEmpty()) << i;
        // A marker takes the line colour because it stands on the bottom line; the other cells
        // return to the panel colour.
        EXPECT_EQ(cell.GetAttribute(), cell.IsMarker() ? Lines : Panels) << i;
        EXPECT_EQ(cell.IsMarker(), table.IsCellMarker(i)) << i;
    }
}

// A layout skips the cells its last blanking left blank. A change to such a
// cell by any setter, or new panel colours, has the next blanking visit it:
// the table ends as one whose blanking visits every cell.
TEST_F(KDSTableTest, ACellChangedSinceItsBlankingIsBlankedAsAWalkOfEveryCellBlanksIt)
{
    struct Change {
        const char* name;
        std::function<void(CKDSTable&, CKDSTextBox&)> apply;
    };
    const CKDSTextBox::Runs starts{0, 2, -1, -1}, colours{0x0102, 0x0304, 0, 0};
    // Each entry changes one cell or one setting of the table. The first changes nothing and
    // covers the plain case in which the cells may be skipped.
    const Change changes[] = {
        {"nothing", [](CKDSTable&, CKDSTextBox&) {}},
        {"text", [](CKDSTable&, CKDSTextBox& c) { c.SetText(QStringLiteral("Fries"), c.GetAttribute()); }},
        {"text and colour", [](CKDSTable&, CKDSTextBox& c) { c.SetText(QStringLiteral("Fries"), 0x0C0F); }},
        {"text replaced", [](CKDSTable&, CKDSTextBox& c) { c.ReplaceText(QStringLiteral("Tea")); }},
        {"tag", [](CKDSTable&, CKDSTextBox& c) { c.SetTag(itemTag(QStringLiteral("7"), QStringLiteral("1"))); }},
        {"attribute", [](CKDSTable&, CKDSTextBox& c) { c.SetAttribute(0x0A0B); }},
        {"colour runs", [&](CKDSTable&, CKDSTextBox& c) { c.SetColorRuns(starts, colours); }},
        {"separator", [](CKDSTable&, CKDSTextBox& c) { c.SetSeparator(true); }},
        {"marker", [](CKDSTable&, CKDSTextBox& c) { c.SetMarker(); }},
        {"modes cleared", [](CKDSTable&, CKDSTextBox& c) { c.ClearSpecialModes(); }},
        {"right aligned", [](CKDSTable&, CKDSTextBox& c) { c.SetRightAligned(); }},
        {"prefix", [](CKDSTable&, CKDSTextBox& c) { c.SetPrefixAttribute(0x0E00); c.SetPrefixLength(2); }},
        {"picture", [](CKDSTable&, CKDSTextBox& c) { c.SetPicturePath(QStringLiteral("card.bmp")); }},
        {"picture aligned", [](CKDSTable&, CKDSTextBox& c) { c.SetPictureAlign(CKDSTextBox::PictureLeft); }},
        {"cleared", [](CKDSTable&, CKDSTextBox& c) { c.Clear(); }},
        {"panel colour", [](CKDSTable& t, CKDSTextBox&) { t.SetDefaultPanelAttr(0x0200); }},
        {"lines hidden", [](CKDSTable& t, CKDSTextBox&) { t.SetShowLines(false); }},
        {"marker colour", [](CKDSTable& t, CKDSTextBox&) { t.SetMarkerAttribute(0x0500); }},
    };
    const auto blankFrom = [](CKDSTable& t, int first, bool everyCell) {
        // The switch is static and so holds for all tables; it is set back at once, or the
        // skipping table and later tests would visit every cell too.
        CKDSTable::SetBlankEveryCell(everyCell);
        t.BlankCellsFrom(first);
        CKDSTable::SetBlankEveryCell(false);
    };
    // A line cell and a marker, both after the first panel.
    CKDSTable probe;
    Lay(probe, 1, 4);
    const int first = probe.GetFirstCellIndex(0, 1);
    int marker = first;
    // Starting at 23, this stops at 45, the marker of panel 1. It cannot run past the table, since
    // an index outside it counts as a marker.
    while (!probe.IsCellMarker(marker))
        ++marker;
    for (const Change& change : changes) {
        for (const int changed : {first + 1, marker}) {
            SCOPED_TRACE(std::string(change.name) + (changed == marker ? " at a marker" : " at a line"));
            CKDSTable skipping, visiting;
            for (CKDSTable* t : {&skipping, &visiting}) {
                Lay(*t, 1, 4);
                FillPanels(*t);
            }
            // The first blanking leaves the cells blank, which is what lets the second one skip
            // them.
            blankFrom(skipping, first, false);
            blankFrom(visiting, first, true);
            for (CKDSTable* t : {&skipping, &visiting}) {
                // With the dirty marks gone, those compared at the end come from the change and
                // the second blanking alone.
                for (int i = 0; i < t->GetCellCount(); ++i)
                    t->GetCell(i)->SetDirty(0);
                change.apply(*t, *t->GetCell(changed));
            }
            blankFrom(skipping, first, false);
            blankFrom(visiting, first, true);
            // Looks at the whole table, because a change of colour affects more cells than the one
            // picked, and the first panel must be the same in both.
            for (int i = 0; i < skipping.GetCellCount(); ++i)
                ASSERT_EQ(CellState(*skipping.GetCell(i)), CellState(*visiting.GetCell(i))) << "cell " << i;
        }
    }
}
