/*
 * Draws a text box through a simulated link and checks three things: the texts sent, written as
 * "column,row:text", the colours the cells end up with, and the dirty flag. Each test places a
 * box, sets its text or mode, draws it, then reads back the result. TakeTexts hands over what was
 * sent since its last call, so a test that leaves texts untaken would find them in its next
 * comparison.
 */
#include "screen/KDSTable.h"
#include "screen/KDSTextBox.h"

#include "CellLinkTest.h"

namespace {

class KDSTextBoxTest : public CellLinkTest {
protected:
    // Width counts cells, or rows for a vertical box. The tests also pass -1 for a box as wide as
    // its text and 0 for one without a width of its own.
    void Place(CKDSTextBox& box, int column, int row, int width)
    {
        box.SetX(column);
        box.SetY(row);
        box.SetWidth(width);
    }

    CKDSTextBox box;
};

QString fill(int count, char character)
{
    return QString(count, QChar(character));
}

} // namespace

TEST_F(KDSTextBoxTest, LinesAreFittedByLayout)
{
    enum Layout { Left, Right, Vertical };
    struct Case {
        const char* name;
        QString text;
        int width;
        Layout layout;
        int codePageType;
        QStringList sent;
    };
    // Each of these ideographs takes two cells, so the pair followed by x needs 5. A width of 4
    // holds just the pair, and the x is dropped.
    const QString wide = QStringLiteral("\u4E00\u6C34");
    // The vertical case centres 3 letters in 6 rows: (6 - 3) / 2 = 1 blank row above, on row 3,
    // and 2 below, on rows 7 and 8. Blank rows are sent as well, each cell as a text of its own.
    const Case cases[] = {
        {"left", QStringLiteral("ABC"), 5, Left, CodePage437, {QStringLiteral("2,3:ABC  ")}},
        {"right", QStringLiteral("ABC"), 5, Right, CodePage437, {QStringLiteral("2,3:  ABC")}},
        {"vertical", QStringLiteral("ABC"), 6, Vertical, CodePage437,
         {QStringLiteral("2,3: "), QStringLiteral("2,4:A"), QStringLiteral("2,5:B"), QStringLiteral("2,6:C"),
          QStringLiteral("2,7: "), QStringLiteral("2,8: ")}},
        {"cut", QStringLiteral("Chicken"), 4, Left, CodePage437, {QStringLiteral("2,3:Chic")}},
        {"right cut keeps the end", QStringLiteral("Chicken"), 4, Right, CodePage437, {QStringLiteral("2,3:cken")}},
        {"no width", QStringLiteral(" x "), -1, Left, CodePage437, {QStringLiteral("2,3: x ")}},
        {"wide pair", wide + u'x', 4, Left, CodePageUnicode, {QStringLiteral("2,3:") + wide}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device belongs to the fixture and outlives a turn of the loop, so every case sets
        // its own code page before drawing.
        device.codePageType = c.codePageType;
        CKDSTextBox line;
        Place(line, 2, 3, c.width);
        if (c.layout == Right)
            line.SetRightAligned();
        else if (c.layout == Vertical)
            line.SetVertical();
        line.SetText(c.text, 0x0102);
        // The vertical case also returns 1 although it sends six texts, so the result is not a
        // count of texts.
        EXPECT_EQ(line.Draw(&link, 0, nullptr), 1);
        EXPECT_EQ(TakeTexts(), c.sent);
        EXPECT_FALSE(line.IsDirty());

        // Nothing changed, nothing sent.
        EXPECT_EQ(line.Draw(&link, 0, nullptr), 0);
        line.SetText(c.text, 0x0102);
        line.SetAttribute(0x0102);
        EXPECT_FALSE(line.IsDirty());
        EXPECT_TRUE(TakeTexts().isEmpty());
    }
}

TEST_F(KDSTextBoxTest, DrawnTextKeepsItsAttribute)
{
    Place(box, 0, 2, 6);
    box.SetText(QStringLiteral("Tea"), 0x0C0F);
    box.Draw(&link, 0, nullptr);
    // The high byte of 0x0C0F is the background and the low byte the foreground. All 6 cells are
    // checked, so the padding after "Tea" must carry the attribute too.
    EXPECT_TRUE(CellsHaveColours(link.Screen(), 0, 2, 6, 1, 0x0C, 0x0F));

    // A cell without its own attribute takes the table's panel colour.
    CKDSTable table;
    table.SetDefaultPanelAttr(0x0304);
    // The text is the same as before, so the new colours can come only from the attribute going to
    // 0 and from the table passed to Draw.
    box.SetText(QStringLiteral("Tea"), 0);
    box.Draw(&link, 0, &table);
    EXPECT_TRUE(CellsHaveColours(link.Screen(), 0, 2, 6, 1, 0x03, 0x04));
}

TEST_F(KDSTextBoxTest, ColourRunsDrawEachPartAndAnAttributeEndsThem)
{
    Place(box, 10, 4, 12);
    // Starts and attributes pair up by index, and a start of -1 marks an unused run. Run 0 holds
    // characters 0 to 2 and run 1 the rest of the 12 cells, so "Burger" begins at column 10 + 3 =
    // 13 and is padded to 9 cells.
    box.SetColorRuns({0, 3, -1, -1}, {0x0102, 0x0304, 0, 0});
    box.SetText(QStringLiteral("2x Burger"), 0);
    EXPECT_TRUE(box.IsColorRunMode());
    box.Draw(&link, 0, nullptr);
    EXPECT_EQ(TakeTexts(), (QStringList{QStringLiteral("10,4:2x "), QStringLiteral("13,4:Burger   ")}));
    const CSimScreen screen = link.Screen();
    EXPECT_TRUE(CellsHaveColours(screen, 10, 4, 3, 1, 0x01, 0x02));
    EXPECT_TRUE(CellsHaveColours(screen, 13, 4, 9, 1, 0x03, 0x04));

    // A new text marks the runs whose part changed; every run is drawn.
    box.ReplaceText(QStringLiteral("3x Burger"));
    EXPECT_TRUE(box.GetRun(0).GetChanged());
    EXPECT_FALSE(box.GetRun(1).GetChanged());
    box.Draw(&link, 0, nullptr);
    EXPECT_EQ(TakeTexts().size(), 2);

    // One attribute for the whole box ends the runs: their starts go back to -1, and the next draw
    // sends the 12 cells as one text. ReplaceText above changed the text and kept them.
    box.SetAttribute(0x0506);
    EXPECT_FALSE(box.IsColorRunMode());
    EXPECT_EQ(box.GetRun(0).GetStart(), -1);
    box.Draw(&link, 0, nullptr);
    EXPECT_EQ(TakeTexts(), QStringList{QStringLiteral("10,4:3x Burger   ")});
}

TEST_F(KDSTextBoxTest, EmptyMarkersAndSeparators)
{
    CKDSTextBox marker;
    Place(marker, 0, 5, 0);
    marker.SetMarker();
    // The marker has neither text nor width, and the character given to Draw fills a line of 128
    // cells.
    EXPECT_EQ(marker.Draw(&link, '-', nullptr), 1);
    EXPECT_EQ(TakeTexts(), QStringList{QStringLiteral("0,5:") + fill(128, '-')});
    EXPECT_FALSE(marker.IsDirty());

    CKDSTextBox right;
    Place(right, 0, 6, 3);
    right.SetMarker();
    right.SetRightAligned();
    // Right alignment changes the outcome for an empty marker: nothing is sent, the result is 0
    // and the box stays dirty.
    EXPECT_EQ(right.Draw(&link, '-', nullptr), 0);
    EXPECT_TRUE(TakeTexts().isEmpty());
    EXPECT_TRUE(right.IsDirty());

    CKDSTable table;
    table.SetDefaultPanelAttr(0x0001);
    CKDSTextBox separator;
    Place(separator, 20, 7, 9);
    separator.SetSeparator(true);
    separator.SetText(QStringLiteral(" 7 "), 0);
    EXPECT_EQ(separator.Draw(&link, '-', &table), 1);
    // The line goes out before the text, or it would overwrite it. The blanks around 7 are trimmed
    // before centring: 20 + (9 - 1) / 2 = 24.
    EXPECT_EQ(TakeTexts(), (QStringList{QStringLiteral("20,7:") + fill(9, '-'), QStringLiteral("24,7:7")}));

    // Without a table a separator is a plain line.
    CKDSTextBox lone;
    Place(lone, 0, 8, 5);
    lone.SetSeparator(true);
    lone.SetText(QStringLiteral("ab"), 0x0001);
    lone.Draw(&link, '-', nullptr);
    EXPECT_EQ(TakeTexts(), QStringList{QStringLiteral("0,8:ab   ")});
}

TEST_F(KDSTextBoxTest, PicturePlacementByAlignment)
{
    Place(box, 10, 2, 8);
    struct Case {
        int align;
        int cellWidth;
        int column;
    };
    // A picture 20 pixels wide covers two cells of 16 (or 10) pixels.
    const Case cases[] = {{0, 16, 10}, {1, 16, 13}, {2, 16, 16}, {2, 0, 16}, {2, 10, 16}};
    for (const Case& c : cases) {
        box.SetPictureAlign(c.align);
        int column = 0, row = 0;
        EXPECT_TRUE(box.GetPicturePos(20, 16, c.cellWidth, 16, &column, &row));
        EXPECT_EQ(column, c.column) << "align " << c.align << " cell width " << c.cellWidth;
        EXPECT_EQ(row, 2);
    }
    EXPECT_FALSE(box.GetPicturePos(20, 16, 16, 16, nullptr, nullptr));
}

TEST_F(KDSTextBoxTest, AFailedDrawStaysDirtyUntilTheLinkIsBack)
{
    Place(box, 0, 0, 4);
    box.SetText(QStringLiteral("Fish"), 0x0001);
    link.RefuseWrites(21);
    // Draw returns 1 even though the link refuses the write. The failure shows only in the dirty
    // flag and in the link no longer being usable.
    EXPECT_EQ(box.Draw(&link, 0, nullptr), 1);
    EXPECT_TRUE(box.IsDirty());
    EXPECT_FALSE(link.IsUsable());

    ASSERT_TRUE(link.Reconnect());
    // Drops whatever was recorded up to the reconnect, so that the next comparison sees the box's
    // own draw alone.
    TakeTexts();
    box.Draw(&link, 0, nullptr);
    EXPECT_EQ(TakeTexts(), QStringList{QStringLiteral("0,0:Fish")});
    EXPECT_FALSE(box.IsDirty());
}

TEST_F(KDSTextBoxTest, SettersMarkDirtyOnlyOnAChange)
{
    Place(box, 1, 1, 4);
    box.SetText(QStringLiteral("a"), 1);
    box.SetTag(QStringLiteral("t"));
    box.SetPicturePath(QStringLiteral("p.bmp"));
    box.SetSeparator(false);
    box.SetLeftAligned();
    // Everything above sets the starting values. From this clean state, setting the same values
    // again must leave the flag alone.
    box.SetDirty(0);
    box.SetX(1);
    box.SetTag(QStringLiteral("t"));
    box.SetPicturePath(QStringLiteral("p.bmp"));
    box.SetSeparator(false);
    box.SetLeftAligned();
    // This length was not set before, yet the change does not make the box dirty.
    box.SetPrefixLength(3);
    box.ClearSpecialModes();
    EXPECT_FALSE(box.IsDirty());

    box.SetVertical();
    EXPECT_TRUE(box.IsDirty());
    EXPECT_TRUE(box.IsVertical());
    box.SetDirty(0);
    box.SetMarker();
    EXPECT_TRUE(box.IsDirty());
    EXPECT_TRUE(box.IsVertical()); // the layout survives the flag
    box.ClearSpecialModes();
    EXPECT_FALSE(box.IsMarker());
    // Right and bottom lie one past the box: 1 + 4 = 5 and 1 + 1 = 2.
    EXPECT_EQ(box.GetRect(), (KDSRect{1, 1, 5, 2}));
}
