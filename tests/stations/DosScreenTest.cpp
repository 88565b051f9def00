/*
 * Exercises CDosScreen, which keeps its character cells in one linear store that each mode cuts
 * into rows by its own column count. A column and row can therefore mean another cell after a mode
 * change, while the linear index PutText takes does not. A wide character occupies two cells
 * marked as halves, and overwriting the second turns the first into a whole cell. The last test
 * connects the screen to a station, where drawing on the link must reach both the link and this
 * copy.
 */
#include "stations/DosScreen.h"

#include "stations/VX7100.h"
#include "stations/VX7Socket.h"

#include "FakeClock.h"
#include "RecordingCellLink.h"

#include <gtest/gtest.h>

namespace {

constexpr quint16 Attr = 0x0102;

// Takes the half before the attribute, unlike CCellChar, so that the attribute can default to
// Attr.
CCellChar Cell(quint16 character, int half, quint16 attribute = Attr)
{
    return CCellChar{character, attribute, half};
}

} // namespace

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup;
// otherwise a failure would show cells as raw bytes.
void PrintTo(const CCellChar& cell, std::ostream* out)
{
    *out << "{" << cell.character << ", 0x" << std::hex << cell.attribute << std::dec << ", half " << cell.half << "}";
}

TEST(DosScreen, ModesNumberTheSameCellsByTheirColumns)
{
    CDosScreen screen;
    EXPECT_EQ(screen.GetColumns(), 80);
    EXPECT_EQ(screen.GetRows(), 25);
    EXPECT_EQ(screen.GetCell(0, 0), Cell(u' ', 0, CDosScreen::InitialAttribute));
    ASSERT_TRUE(screen.SetMode(6));
    EXPECT_EQ(screen.GetColumns(), 169);
    EXPECT_EQ(screen.GetRows(), 51);
    // The last cell of this mode: 50 * 169 + 168 = 8618.
    screen.PutText(8618, QStringLiteral("Q"), Attr);
    EXPECT_EQ(screen.GetChar(168, 50), 'Q');
    // Leaving a mode clears what it showed.
    ASSERT_TRUE(screen.SetMode(1));
    EXPECT_EQ(screen.GetCell(39, 24), Cell(u' ', 0, CDosScreen::kClearedAttribute));
    // A refused mode leaves the current one in place, hence still 40 columns below.
    EXPECT_FALSE(screen.SetMode(0));
    EXPECT_FALSE(screen.SetMode(7));
    EXPECT_EQ(screen.GetColumns(), 40);
    // The row below the last is kept, not shown.
    EXPECT_TRUE(screen.IsInside(39, 25));
    EXPECT_FALSE(screen.IsInside(40, 0));
    EXPECT_FALSE(screen.IsInside(0, 26));
}

// A larger mode finds the cells a smaller one never reached as they were
// left: written text, the last clearing of every cell, or new.
TEST(DosScreen, CellsPastTheSizeKeepTextAndTheLastClearing)
{
    CDosScreen screen;
    ASSERT_TRUE(screen.SetMode(1));
    // Mode 1 shows 40 * 25 = 1000 cells, so index 3000 lies beyond what leaving it clears. In mode
    // 6 the same index is column 127 of row 17, as 17 * 169 + 127 = 3000.
    screen.PutText(3000, QStringLiteral("far"), Attr);
    ASSERT_TRUE(screen.SetMode(6));
    EXPECT_EQ(screen.GetCell(3000 % 169, 3000 / 169), Cell('f', 0));
    EXPECT_EQ(screen.GetCell(2 + 3000 % 169, 3000 / 169), Cell('r', 0));
    EXPECT_EQ(screen.GetCell(168, 50), Cell(u' ', 0, CDosScreen::InitialAttribute));

    constexpr quint16 cleared = 0x0304;
    // Leaving mode 6 already clears the text, which that mode showed. ClearAll then has to set its
    // own attribute even on cells mode 1 does not reach.
    ASSERT_TRUE(screen.SetMode(1));
    screen.ClearAll(cleared);
    ASSERT_TRUE(screen.SetMode(6));
    EXPECT_EQ(screen.GetCell(3000 % 169, 3000 / 169), Cell(u' ', 0, cleared));
    EXPECT_EQ(screen.GetCell(168, 50), Cell(u' ', 0, cleared));
}

TEST(DosScreen, WideCharactersTakeTwoCellsAndLoseAHalfWhenCut)
{
    CDosScreen screen;
    screen.PutString(0, 0, Attr, QStringLiteral("A\u4E2D"));
    EXPECT_EQ(screen.GetCell(0, 0), Cell(u'A', CCellChar::Whole));
    // The two halves hold the high and the low byte of U+4E2D.
    EXPECT_EQ(screen.GetCell(1, 0), Cell(0x4E, CCellChar::FirstHalf));
    EXPECT_EQ(screen.GetCell(2, 0), Cell(0x2D, CCellChar::SecondHalf));

    EXPECT_EQ(screen.PutChar(2, 0, 'x', 0x0304), 1);
    // The first half keeps its 4E as a character of its own.
    EXPECT_EQ(screen.GetCell(1, 0), Cell(0x4E, CCellChar::Whole));
    EXPECT_EQ(screen.GetCell(2, 0), Cell(u'x', CCellChar::Whole, 0x0304));
    EXPECT_EQ(screen.PutChar(80, 0, 'x', Attr), 0);

    // Text over a first half frees the second; text runs on into the next row.
    screen.PutString(10, 0, Attr, QStringLiteral("\u4E2D"));
    // The wide character lies in columns 10 and 11, so this text replaces its second half.
    screen.PutString(11, 0, 0x0505, QStringLiteral("ab"));
    EXPECT_EQ(screen.GetCell(10, 0).half, CCellChar::Whole);
    screen.PutString(79, 0, Attr, QStringLiteral("yz"));
    EXPECT_EQ(screen.GetChar(0, 1), 'z');
}

TEST(DosScreen, BytesAreDecodedAsUtf8WhereTheyFormASequence)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int first;
        int second;
    };
    // B3 alone is no UTF-8 sequence and stands for itself, 179. C4 B3 is one, 4 * 64 + 0x33 =
    // 0x133, and takes one cell. E9 would need continuation bytes, so before an x it is kept as
    // E9.
    const Case cases[] = {
        {"box byte", QByteArray("\xB3", 1), 179, u' '},
        {"UTF-8 pair", QByteArray("\xC4\xB3", 2), 0x0133, u' '},
        {"Latin byte then ASCII", QByteArray("\xE9x", 2), 0xE9, u'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDosScreen screen;
        EXPECT_EQ(screen.PutBytes(5, 2, c.bytes, Attr), 1);
        EXPECT_EQ(screen.GetChar(5, 2), c.first);
        EXPECT_EQ(screen.GetChar(6, 2), c.second);
        EXPECT_EQ(screen.GetAttr(5, 2), Attr);
    }
    // Nothing is written past the last cell of the mode.
    CDosScreen screen;
    screen.PutBytes(78, 24, "abcd", Attr);
    EXPECT_EQ(screen.GetChar(79, 24), 'b');
    EXPECT_EQ(screen.GetChar(0, 25), u' ');
    // IsInside accepts row 25, but PutBytes writes nothing there.
    screen.PutBytes(0, 25, "q", Attr);
    EXPECT_EQ(screen.GetChar(0, 25), u' ');
}

TEST(DosScreen, FillsAndFrames)
{
    CDosScreen screen;
    // Only columns 78 and 79 of rows 23 and 24 are left of this 5 by 5 area.
    screen.FillRect(78, 23, 5, 5, '#', Attr);
    EXPECT_EQ(screen.GetCell(79, 24), Cell(u'#', 0));
    EXPECT_EQ(screen.GetChar(0, 24), u' '); // cut at the row's end, not wrapped
    // Character 0 changes the attribute and keeps the '#' that is there.
    screen.FillRect(78, 23, 1, 1, 0, 0x0909);
    EXPECT_EQ(screen.GetCell(78, 23), Cell(u'#', 0, 0x0909));

    EXPECT_EQ(screen.DrawFrame(2, 2, 3, 3, Attr), 1);
    EXPECT_EQ(screen.GetChar(2, 2), 129);
    EXPECT_EQ(screen.GetChar(3, 2), 132);
    EXPECT_EQ(screen.GetChar(4, 2), 131);
    EXPECT_EQ(screen.GetChar(2, 3), 133);
    // The inside of a frame is left as it was.
    EXPECT_EQ(screen.GetChar(3, 3), u' ');
    EXPECT_EQ(screen.GetChar(2, 4), 128);
    EXPECT_EQ(screen.GetChar(4, 4), 130);

    // One column wide keeps the right corners; two rows high has no sides.
    screen.DrawFrame(10, 10, 1, 3, Attr);
    EXPECT_EQ(screen.GetChar(10, 10), 131);
    EXPECT_EQ(screen.GetChar(10, 12), 130);
    screen.DrawFrame(20, 10, 3, 2, Attr);
    EXPECT_EQ(screen.GetChar(21, 10), 132);
    EXPECT_EQ(screen.GetChar(20, 11), 128);
    EXPECT_EQ(screen.DrawFrame(80, 0, 2, 2, Attr), 0);
    EXPECT_EQ(screen.DrawFrame(0, 25, 2, 2, Attr), 0);
}

TEST(DosScreen, RunsAroundACellShareItsAttribute)
{
    CDosScreen screen;
    screen.SetMode(6);
    screen.ClearAll(Attr);
    EXPECT_EQ(screen.GetDefaultAttribute(), Attr);
    int offset = -1;
    int attribute = -1;
    QString characters;
    // Every cell has Attr, yet the run ends with its row at 169 cells. The offset is the place of
    // the asked cell within the run.
    EXPECT_EQ(screen.GetRunAt(100, 3, offset, attribute, characters), 169);
    EXPECT_EQ(offset, 100);
    EXPECT_EQ(attribute, Attr);
    EXPECT_EQ(characters, QString(169, u' '));

    screen.PutString(10, 4, 0x0707, QStringLiteral("Burger"));
    EXPECT_EQ(screen.GetRunAt(12, 4, offset, attribute, characters), 6);
    EXPECT_EQ(characters, QStringLiteral("Burger"));
    // Column 12 is two cells into the run that begins at 10.
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(screen.GetRunAt(169, 4, offset, attribute, characters), -1);
    EXPECT_EQ(screen.GetRunAt(0, 51, offset, attribute, characters), -1);
}

TEST(DosScreen, IsTheStationsCopyInOutputModeBoth)
{
    FakeClock clock;
    ScopedClock scopedClock(clock);
    // The device takes ownership of the link, so the test reaches it through GetSocket; the cast
    // further down relies on this being a RecordingCellLink.
    CVX7100 device(std::make_unique<RecordingCellLink>());
    device.SetOutputBoth();
    CVX7Socket& link = *device.GetSocket();
    ASSERT_TRUE(link.SetScreenMode(3));
    // The copy has to follow the link's mode, or the two would place the same text in different
    // cells.
    EXPECT_EQ(device.GetDosScreen().GetColumns(), 106);
    EXPECT_TRUE(link.DrawText(2, 1, "Hi", Attr));
    EXPECT_TRUE(link.DrawBox(0, 5, 4, 3, Attr));
    EXPECT_EQ(device.GetDosScreen().GetChar(2, 1), 'H');
    // The right corner of a box 4 wide from column 0 is at 0 + 4 - 1 = 3.
    EXPECT_EQ(device.GetDosScreen().GetChar(3, 5), 131);
    auto* cells = static_cast<RecordingCellLink*>(&link);
    EXPECT_TRUE(cells->Screen().RowText(1).startsWith(QStringLiteral("  Hi")));
}
