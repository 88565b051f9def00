/*
 * Checks what the controller shows when a text is longer than its panel line: the line is cut to
 * its 19 cells and the last one becomes a > mark. Each case puts one order into an emptied list,
 * lays it out and draws it, then reads the cells back from the simulated screen, so the result is
 * what arrived there and not the text the table holds.
 */
#include "OrderPanelsFixture.h"

namespace {

class OrderPanelsCutLineTest : public OrderPanelsTest {
protected:
    // The cells of one line as the controller shows them, a wide character once.
    QString Shown(int cell)
    {
        show.Draw(&link);
        const CSimScreen screen = link.Screen();
        const CKDSTextBox* box = show.GetTable().GetCell(cell);
        QString text;
        for (int x = box->GetX(); x < box->GetX() + box->GetWidth(); ++x) {
            const SimCell c = screen.Cell(x, box->GetY());
            if (!c.secondHalf)
                text.append(QString::fromUcs4(&c.ch, 1));
        }
        return text;
    }
};

enum class Line { Item, Condiment, Message };

// Two cells each.
QString Wide(int count)
{
    return QString(count, QChar(0x725B));
}

} // namespace

TEST_F(OrderPanelsCutLineTest, LineCutByItsCellEndsInMark)
{
    struct Case {
        const char* name;
        Line line;
        QString text;
        QString shown; // the line's 19 cells
        bool done = false;
    };
    // The quantity takes 3 cells, so 16 letters just fit. Nine wide characters would need 3 + 18 =
    // 21: seven of them fill the line up to 17 cells, an eighth would take the place of the mark,
    // so a blank closes the gap.
    const Case cases[] = {
        {"item fits exactly", Line::Item, "Grilled chickens", " 1 Grilled chickens"},
        {"item one cell longer", Line::Item, "Grilled chickens2", " 1 Grilled chicken>"},
        {"finished mark pushes a fitting item over", Line::Item, "Grilled chickens", "* 1 Grilled chicke>", true},
        {"condiment fits exactly", Line::Condiment, "Well done, dry", "     Well done, dry"},
        {"condiment cut", Line::Condiment, "ALLERGY: peanuts and tree nuts", "     ALLERGY: pean>"},
        {"blanks past the edge cut nothing", Line::Condiment, "Well done, dry   ", "     Well done, dry"},
        {"message fits exactly", Line::Message, "Birthday, 2 candles", "Birthday, 2 candles"},
        {"message cut", Line::Message, "Birthday, 2 candles please", "Birthday, 2 candle>"},
        {"wide item fits exactly", Line::Item, Wide(8), " 1 " + Wide(8)},
        {"wide item cut leaves no half character", Line::Item, Wide(9), " 1 " + Wide(7) + " >"},
        {"wide message centred by its cells", Line::Message, Wide(9), Wide(9) + " "},
        {"wide message cut", Line::Message, Wide(10), Wide(9) + ">"},
    };
    // The expected strings are written for this width.
    ASSERT_EQ(show.GetTable().GetCellWidth(1), 19);
    // A Unicode station, where wide characters reach the screen.
    device.codePageType = CodePageUnicode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.RemoveAll();
        // The text lands in the first cell under the caption, except for a condiment, which
        // follows its item into cell 2.
        int cell = 1;
        if (c.line == Line::Message) {
            AddOrder("M", {});
            list.SetOrderMessages("M", {c.text});
        } else if (c.line == Line::Condiment) {
            AddOrder("M", {"Steak"});
            AddCondiment("M", "1", "1", c.text);
            cell = 2;
        } else {
            AddOrder("M", {});
            AddItem("M", "1", c.text);
            Item("M", "1")->SetDone(c.done);
        }
        show.Layout(&list);
        EXPECT_EQ(Shown(cell), c.shown);
        EXPECT_EQ(Kind(CellTag(cell + 1)), "NUL") << "the line took one cell";
    }
}
