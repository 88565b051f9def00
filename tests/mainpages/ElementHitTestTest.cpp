/*
 * Asks which screen element and which user lie under a cell of the designer's preview, and checks
 * the answer against a table of cells. The preview is loaded with a station's settings and draws
 * the demo orders through the real user modes, so the tables depend on where those modes place
 * their text. Each row therefore names the text expected at its cell, which is checked before the
 * hit itself. The last test needs no preview: it feeds character runs straight to the word
 * functions.
 */
#include "app/pages/DemoPreview.h"
#include "app/pages/ElementAttributes.h"
#include "app/pages/ElementHitTest.h"
#include "stations/DosScreen.h"
#include "stations/UserModeFactory.h"
#include "stationusers/UserModes.h"

#include "FakeClock.h"
#include "TempDirTest.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The designer's preview with the real user modes: the Default settings
// with table lines (one user), station 5 with two users side by side,
// station 7 with two users one above the other.
class ElementHitTestTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Must come before the preview is built, and the file must be written before a test calls
        // Load, so that the preview draws with the real modes and these settings.
        InstallUserModes();
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\"><Default StnPort=\"8888\" EnSwTbLn=\"1\"/>"
                                 "<VX5 StnIp=\"10.0.0.5\" UserMode=\"1\" SpltScr=\"1\"/>"
                                 "<VX7 StnIp=\"10.0.0.7\" UserMode=\"1\" SpltScr=\"0\"/></Setting>");
        preview = std::make_unique<CDemoPreview>(&parent);
    }
    void TearDown() override
    {
        // The preview goes before the factory is emptied and the folder removed, as its station
        // still holds a user mode made by that factory.
        preview.reset();
        SetUserModeFactory({});
        TempDirTest::TearDown();
    }

    // What the preview shows from a cell on, non-printable characters as "#".
    QString shown(int column, int row, int length) const
    {
        QString text;
        for (int k = 0; k < length; ++k) {
            const int c = preview->Device().GetDosScreen().GetChar(column + k, row);
            text += c >= 0x20 && c <= 0x7E ? QChar(c) : QChar(u'#');
        }
        return text;
    }

    // One cell to click, the text that must start there, and the element type and zero-based user
    // the hit must report.
    struct Case {
        const char* name;
        int column;
        int row;
        const char* shows;
        int type;
        int user;
    };

    void expectHits(const std::vector<Case>& cases)
    {
        const CElementHitTest hitTest(preview->Device());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QString text = shown(c.column, c.row, int(strlen(c.shows)));
            // If the layout has moved, the row fails with the text really found instead of a
            // puzzling wrong type, and the remaining rows still run.
            if (text != QLatin1String(c.shows)) {
                ADD_FAILURE() << "the preview shows \"" << text.toStdString() << "\" there";
                continue;
            }
            const CElementHitTest::Hit hit = hitTest.HitTestUsers(c.column, c.row);
            EXPECT_EQ(hit.type, c.type);
            EXPECT_EQ(hit.user, c.user);
        }
    }

    // The title's clock and the timers stay put.
    FakeClock clock;
    // Declared after the clock it installs, so it is destroyed first and never refers to a clock
    // that is gone.
    ScopedClock scopedClock{clock};
    QWidget parent;
    std::unique_ptr<CDemoPreview> preview;
};

TEST_F(ElementHitTestTest, EveryElementOfTheOneUserPreview)
{
    preview->Load(-1);
    // Rows that expect "#" point at line-drawing characters, which shown() replaces. The same text
    // can give different types: "Paid" is looked up both after a blank and directly after a line
    // of its colour, and a blank is ElementNone inside a panel but ElementScreenDefault between
    // panels.
    expectHits({
        {"title line", 30, 0, "Mirvale", ElementScreenTitle, 0},
        {"focused caption", 1, 2, "Focused", ElementOrderFocus, 0},
        {"caption of another order", 41, 2, "Normal", ElementNormalOrder, 0},
        {"four-digit order number", 21, 13, "1004", ElementNormalOrder, 0},
        {"order type", 10, 13, "RUSH", ElementOrderType, 0},
        {"paid", 21, 11, "Paid", ElementOrderStatus, 0},
        {"paid right after a line of its colour", 21, 22, "Paid", ElementOrderStatus, 0},
        {"unpaid", 61, 11, "Unpaid", ElementOrderStatus, 0},
        {"timer", 35, 11, "00:00", ElementOrderTimer, 0},
        {"panel line", 4, 7, "Panel", ElementPanelAttribute, 0},
        {"blank inside a panel", 5, 5, " ", ElementNone, 0},
        {"single-digit panel number", 10, 1, "0", ElementPanelNumber, 0},
        {"border character", 20, 14, "#", ElementTableLine, 0},
        {"frame corner", 0, 1, "#", ElementTableLine, 0},
        {"blank between panels", 20, 5, " ", ElementScreenDefault, 0},
        {"previous orders", 2, 24, "  ", ElementPreviousOrders, 0},
        {"POS information", 7, 24, "POS", ElementPosInformation, 0},
        {"system information", 31, 24, "System", ElementSystemInformation, 0},
        {"waiting orders", 78, 24, "2", ElementWaitingOrders, 0},
    });
}

TEST_F(ElementHitTestTest, TwoUsersAnswerForTheirOwnHalf)
{
    preview->Load(5);
    // Stops here if the settings did not give the two-user mode, since the whole table below would
    // then fail for that one reason.
    ASSERT_EQ(preview->Device().GetUserModeKind(), 1);
    // The halves meet at column 40: the label at column 0 is user 0 and the one at column 40 is
    // user 1. The title in row 0 spans both and is given to user 0.
    expectHits({
        {"title line belongs to the first user", 30, 0, "Mirvale", ElementScreenTitle, 0},
        {"label of user A", 0, 1, "Screen 1", ElementUserLabel, 0},
        {"label of user B", 40, 1, "Screen 2", ElementUserLabel, 1},
        {"caption in user A", 1, 3, "Focused", ElementOrderFocus, 0},
        {"caption in user B", 51, 3, "Normal", ElementNormalOrder, 1},
        {"order type in user B", 66, 3, "RUSH", ElementOrderType, 1},
        {"footer of user A", 7, 24, "POS", ElementPosInformation, 0},
        {"footer of user B", 57, 24, "System", ElementSystemInformation, 1},
        // A blank of user A's panel is no element of A; user B is asked next
        // and the cell is not in its half.
        {"blank in user A's panel", 5, 5, " ", -1, 1},
    });
}

TEST_F(ElementHitTestTest, StackedUsersAnswerForTheirOwnRows)
{
    preview->Load(7);
    // Here the row decides, not the column: the upper user's footer is in row 12 and the lower
    // user's panels begin in row 13, so "POS" at column 8, row 12 is user 0 and the panel number
    // one row below is user 1.
    expectHits({
        {"label of the upper user", 0, 3, "S", ElementUserLabel, 0},
        {"label of the lower user", 0, 14, "S", ElementUserLabel, 1},
        {"footer of the upper user", 8, 12, "POS", ElementPosInformation, 0},
        {"panel number of the lower user", 11, 13, "0", ElementPanelNumber, 1},
        {"caption in the lower user", 22, 14, "Normal", ElementNormalOrder, 1},
        {"order type in the lower user", 51, 14, "RUSH", ElementOrderType, 1},
        {"footer of the lower user", 31, 24, "System", ElementSystemInformation, 1},
    });
}

// The offset counts from 0 within the run. In "ab Paid cd" offset 4 is the "a" of "Paid", so the
// word must grow to both sides of the click, up to the blanks around it.
TEST(ElementHitTestWords, PanelWordsAndTheClickedCharacter)
{
    struct Case {
        const char* name;
        QString run;
        int offset;
        const char* word;
        int type;
    };
    // The vertical box-drawing line; it ends a word just as a blank does. In "00:05", border,
    // "Paid", offset 7 is the "a" after the border, and the timer must not be joined to the word.
    const QChar border(u'\u2502');
    const std::vector<Case> cases = {
        {"word in the middle of a run", "ab Paid cd", 4, "Paid", ElementOrderStatus},
        {"cut at the blank after the click", "FIRE 00:10", 1, "FIRE", ElementOrderType},
        {"clicked blank", "Paid  00:10", 5, "", ElementNone},
        {"border character stripped", QString("Unpaid") + border, 2, "Unpaid", ElementOrderStatus},
        {"border before the word parts it from the timer", QString("00:05") + border + "Paid", 7, "Paid",
         ElementOrderStatus},
        {"three digits", "x 100", 3, "100", ElementNormalOrder},
        {"two digits", " 12 ", 2, "12", ElementPanelNumber},
        {"clicked border beside digits", QString("7") + border, 1, "7", ElementTableLine},
        {"other text", "Ben", 0, "Ben", ElementNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString word = CElementHitTest::PanelWord(c.run, c.offset);
        EXPECT_EQ(word, QString::fromUtf8(c.word));
        // The clicked character is passed besides the word because it can overrule it: a click on
        // the border after "7" still yields the word "7", but the type is the table line and not a
        // panel number.
        EXPECT_EQ(CElementHitTest::ClassifyPanelWord(word, c.run.at(c.offset)), c.type);
    }
}

} // namespace
