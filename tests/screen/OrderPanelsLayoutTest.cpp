/*
 * Checks which line each cell gets when Layout spreads orders over the panels, and which tag the
 * cell then carries: caption, items, closing lines, footer or continuation marker. Most tests fill
 * the list, run Layout and read cells by index, eleven to a panel; some also compare the drawn
 * screen with a stored one. The rest use the same layout to check touches, panel numbers, paging,
 * and that a page which shrinks leaves nothing old behind.
 */
#include "OrderPanelsFixture.h"

#include "ScreenSnapshot.h"

#include "orders/Condiment.h"

namespace {

class OrderPanelsLayoutTest : public OrderPanelsTest {};

const QString Nul = QStringLiteral("NUL");

} // namespace

TEST_F(OrderPanelsLayoutTest, EmptyListLeavesEveryCellBlankAndUntagged)
{
    // An order is laid out and deleted first, so the cells have tags and text that the empty
    // layout must clear.
    AddOrder("1", {"Soup", "Salad"});
    show.Layout(&list);
    ASSERT_FALSE(CellTag(0).isEmpty());
    list.DeleteOrder("1");

    EXPECT_EQ(show.Layout(&list), 1);
    for (int i = 0; i < show.GetTable().GetCellCount(); ++i) {
        EXPECT_TRUE(CellTag(i).isEmpty()) << i;
        EXPECT_TRUE(CellText(i).isEmpty()) << i;
    }
    EXPECT_TRUE(MatchesGoldenScreen("panels-empty", Drawn()));
}

TEST_F(OrderPanelsLayoutTest, OrderWithoutItemsHasCaptionClosingLinesAndFooter)
{
    ASSERT_GE(list.AddOrder("101", "Dine"), 0);
    list.SetDestination("101", "Patio");
    list.SetStatus("101", 0);
    show.Layout(&list);
    // The footer number -1 marks the panel in which an order ends; panels that run on count their
    // footers from 0.
    EXPECT_EQ(PanelKinds(0, 0), (QStringList{"CAP0", Nul, Nul, Nul, Nul, Nul, Nul, Nul, Nul, "FTR-1", Nul}));
    EXPECT_EQ(CellAttr(9), Footer);
    EXPECT_TRUE(MatchesGoldenScreen("panels-order-without-items", Drawn()));
}

TEST_F(OrderPanelsLayoutTest, LongOrderRunsOnUnderRepeatedCaptionAreas)
{
    AddLongOrder("7", 20);
    show.Layout(&list);
    // Twenty items fill 8 + 8 + 4 body lines, so the third panel has four items and four closing
    // lines.
    const QStringList items(8, QStringLiteral("item"));
    EXPECT_EQ(PanelKinds(0, 0), (QStringList{"CAP0"} + items + QStringList{"FTR0", "CON"}));
    EXPECT_EQ(PanelKinds(0, 1), (QStringList{"CPEX2"} + items + QStringList{"FTR1", "CON"}));
    EXPECT_EQ(PanelKinds(0, 2),
              (QStringList{"CPEX2", "item", "item", "item", "item", Nul, Nul, Nul, Nul, "FTR-1", Nul}));
    EXPECT_EQ(CellText(9), "");
    EXPECT_EQ(CellAttr(9), Footer);
    EXPECT_EQ(CellAttr(11), kCaptionFocus) << "the continued caption area keeps the caption colour";
    // Eleven cells to a panel put the second caption area at 11 and the ninth item at 12.
    EXPECT_EQ(CellText(12), " 1 Item 9");
    EXPECT_TRUE(MatchesGoldenScreen("panels-long-order-footers", Drawn()));
}

TEST_F(OrderPanelsLayoutTest, ContinuationMarkByMarkerLayout)
{
    struct Case {
        int layout;
        bool footers;
        const char* mark;
    };
    const Case cases[] = {
        {0, true, ""}, {1, true, ">>>"}, {2, true, " "}, {3, true, ">>>"},
        {0, false, ""}, {1, false, ">>>"}, {2, false, " "}, {3, false, ">>>"},
    };
    AddLongOrder("7", 20);
    for (const Case& c : cases) {
        show.Options().showFooter = c.footers;
        show.SetMarkerLayout(c.layout);
        show.Layout(&list);
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " footers " << c.footers);
        EXPECT_EQ(Kind(CellTag(10)), "CON");
        EXPECT_EQ(CellText(10), c.mark);
        EXPECT_EQ(CellAttr(10), c.layout == 2 ? Panels : Lines);
    }
    // Without footers and with the marker below, every line cell takes a body line.
    show.SetMarkerLayout(0);
    // The last case of the loop left the footers off, which this check and the next one rely on.
    show.Layout(&list);
    EXPECT_EQ(Kind(CellTag(9)), "item");
    // With the marker over the last line, that line is blank and tagged.
    show.SetMarkerLayout(3);
    show.Layout(&list);
    EXPECT_EQ(Kind(CellTag(9)), Nul);
}

TEST_F(OrderPanelsLayoutTest, ContinuousFormatNumbersSeparatorsOverLeftOutOrders)
{
    show.Options().itemShowingMode = ShowWhenPaid;
    AddOrder("A", {"Soup"});
    AddOrder("B", {"Toast"});
    AddOrder("C", {"Cake", "Tea"});
    list.SetStatus("A", 1);
    list.SetStatus("B", 0);
    list.SetStatus("C", 1);
    Place(23, kTenLineRow);
    show.Layout(&list);
    EXPECT_EQ(Kind(CellTag(0)), "SEP");
    EXPECT_EQ(CellText(0), "0");
    EXPECT_EQ(Kind(CellTag(4)), "SEP");
    // The separator shows the order's place in the whole list, 2 for C, although B was left out
    // and C is only the second order drawn.
    EXPECT_EQ(CellText(4), "2");
    EXPECT_EQ(show.GetTable().FindCellByTag(OrderLineTag("B", LineCaption, 0)), -1);
    EXPECT_TRUE(MatchesGoldenScreen("panels-continuous-when-paid", Drawn()));
}

TEST_F(OrderPanelsLayoutTest, ItemLines)
{
    show.Options().voidMessage = "QTY Modified";
    AddOrder("5", {"Burger", "Panel", "Fries", "Shake"});
    // Three ordered and two removed: method 0 shows the 1 that is left, with a message line if
    // voidAddMessage is set, while method 1 keeps the 3 and adds a VOID line, whose quantity reads
    // (2) or -2 depending on the style.
    Item("5", "1")->SetQty(3);
    Item("5", "1")->AddRemovedQty(2);
    AddCondiment("5", "3", "1", "Salt");
    AddCondiment("5", "3", "2", "Ketchup");
    Item("5", "3")->GetCondimentAt(0)->SetRemoved(true);
    Item("5", "4")->SetDone(true);
    // The bumped Panel line shows neither mark nor quantity, unlike Fries, which is bumped further
    // down and shows both.
    Item("5", "2")->SetBumped(true);
    list.SetSelectedOrderID("none");

    struct Case {
        int voidMethod;
        int style;
        bool message;
        QStringList lines;
    };
    const Case cases[] = {
        {0, 0, false, {" 1 Burger", "   Panel", " 1 Fries", "     Ketchup", "* 1 Shake"}},
        {0, 0, true, {" 1 Burger", "     QTY Modified", "   Panel", " 1 Fries", "     Ketchup", "* 1 Shake"}},
        {1, 0, false, {" 3 Burger", " (2) VOID Burger", "   Panel", " 1 Fries", "     Ketchup", "* 1 Shake"}},
        {1, 1, false, {" 3 Burger", " -2 VOID Burger", "   Panel", " 1 Fries", "     Ketchup", "* 1 Shake"}},
    };
    for (const Case& c : cases) {
        show.Options().voidMethod = c.voidMethod;
        show.Options().voidQtyStyle = c.style;
        show.Options().voidAddMessage = c.message;
        show.Layout(&list);
        QStringList lines;
        for (int i = 1; i <= c.lines.size(); ++i)
            lines << CellText(i);
        EXPECT_EQ(lines, c.lines) << "void method " << c.voidMethod << " style " << c.style;
        EXPECT_EQ(Kind(CellTag(c.lines.size() + 1)), Nul) << "the removed condiment took no cell";
    }
    // Marks of bumped lines, with the character set and without.
    show.Options().bumpedChar = "";
    show.Options().voidMethod = 0;
    Item("5", "3")->SetBumped(true);
    show.Layout(&list);
    // An empty bumpedChar falls back to #; turning markBumped off drops the mark altogether.
    EXPECT_EQ(CellText(3), "# 1 Fries");
    show.Options().markBumped = false;
    show.Options().finishedChar = "+";
    show.Layout(&list);
    EXPECT_EQ(CellText(3), " 1 Fries");
    EXPECT_EQ(CellText(5), "+ 1 Shake");
}

TEST_F(OrderPanelsLayoutTest, TouchesAnswerOrdersAndItems)
{
    AddOrder("9", {"Fries"});
    AddCondiment("9", "1", "1", "Salt");
    show.Layout(&list);
    const CKDSTable& table = show.GetTable();
    auto touch = [&](int cell, QString* element) {
        QString order;
        const CKDSTextBox* box = table.GetCell(cell);
        const int answer = show.HitTest(box->GetX() + 2, box->GetY(), &order, element);
        EXPECT_EQ(order, "9") << cell;
        return answer;
    };
    QString element;
    // Cell 2 holds the condiment, and a touch there answers with the item it belongs to.
    EXPECT_EQ(touch(2, &element), COrdersShow::kHitItem);
    EXPECT_EQ(element, list.GetItemElementID("9", "1"));
    EXPECT_EQ(touch(0, &element), COrdersShow::kHitOrder);
    // The touch before had filled element, so HitTest has to clear it when only an order is hit.
    EXPECT_TRUE(element.isEmpty());
    EXPECT_EQ(touch(9, &element), COrdersShow::kHitOrder);
    EXPECT_EQ(show.HitTest(79, 30, nullptr, nullptr), -1);
    EXPECT_EQ(show.HitTest(25, 3, nullptr, nullptr), -1) << "an untagged cell";
}

TEST_F(OrderPanelsLayoutTest, PanelNumbersFollowTheOrdersThatStartInThem)
{
    AddOrder("1", {"Soup"});
    AddOrder("2", {"Tea"});
    AddOrder("3", {"Cake"});
    show.Layout(&list);
    const CKDSTable& table = show.GetTable();
    // A panel's number is the place, from 0, of the order that starts in it; the fourth panel has
    // no order and gives -1.
    EXPECT_EQ(QList<int>({table.GetPanelNumber(0), table.GetPanelNumber(1), table.GetPanelNumber(2),
                          table.GetPanelNumber(3)}),
              QList<int>({0, 1, 2, -1}));

    list.RemoveAll();
    AddLongOrder("L", 12);
    show.SetMarkerLayout(0);
    show.Layout(&list);
    // Twelve items run on into panel 1, where no order starts; the marker layout decides whether
    // it counts as continued or as having no number.
    EXPECT_EQ(table.GetPanelNumber(1), CKDSTable::kContinuedNumber);
    show.SetMarkerLayout(1);
    show.Layout(&list);
    EXPECT_EQ(table.GetPanelNumber(1), CKDSTable::kNoNumber);
}

TEST_F(OrderPanelsLayoutTest, PreviousPageStartCountsPanelsBack)
{
    // 8 body lines fit a panel with its caption and footer.
    AddLongOrder("P1", 3);  // 1 panel
    AddLongOrder("P2", 10); // 2 panels
    AddLongOrder("P3", 20); // 3 panels
    AddLongOrder("P4", 1);  // 1 panel
    AddLongOrder("P5", 1);
    EXPECT_EQ(show.CountPanels(list.FindOrder("P3")), 3);
    // Walking back from P5, P4 and P3 make 1 + 3 = 4 panels, a full page. From P4, P3 gives only
    // 3, so P2 is taken too although that makes 5. From P2 only P1 is left, and before P1 there is
    // nothing, hence the empty ID.
    EXPECT_EQ(show.FindPreviousPageStart(&list, "P5"), "P3");
    EXPECT_EQ(show.FindPreviousPageStart(&list, "P4"), "P2");
    EXPECT_EQ(show.FindPreviousPageStart(&list, "P2"), "P1");
    EXPECT_EQ(show.FindPreviousPageStart(&list, "P1"), "");
    Place(23, kTenLineRow);
    EXPECT_EQ(show.FindPreviousPageStart(&list, "P5"), "") << "continuous formats have no pages";
}

TEST_F(OrderPanelsLayoutTest, PageThatDoesNotFitNamesTheLastOrder)
{
    for (int n = 1; n <= 5; ++n)
        AddLongOrder(QString::number(n), 2);
    EXPECT_FALSE(show.LayoutFrom(&list, -1, QString()));
    // The page is full once the fourth order closes it.
    EXPECT_EQ(show.GetLastOrderId(), "4");
    EXPECT_TRUE(show.IsOrderOnPage("4"));
    EXPECT_FALSE(show.IsOrderOnPage("5"));
    EXPECT_TRUE(show.LayoutFrom(&list, -1, "3"));
    EXPECT_TRUE(show.IsOrderOnPage("5"));
    // False also stands for a start order that the list does not hold, not only for a page that is
    // too small.
    EXPECT_FALSE(show.LayoutFrom(&list, -1, "missing"));
}

TEST_F(OrderPanelsLayoutTest, ShortOrderAfterLongOneLeavesNoOldTag)
{
    struct Case {
        int layout;
        bool footers;
        int captionLines;
    };
    const Case cases[] = {{0, true, 0}, {0, false, 0}, {3, false, 0}, {2, false, 1}, {1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " footers " << c.footers);
        list.RemoveAll();
        show.SetMarkerLayout(c.layout);
        show.Options().showFooter = c.footers;
        show.Options().captionLineMode = c.captionLines;
        // A panel takes at most nine of the thirty items, so tags of LONG reach all four panels
        // before the short order replaces it.
        AddLongOrder("LONG", 30);
        show.Layout(&list);
        list.DeleteOrder("LONG");
        AddOrder("S", {"Fries"});
        AddCondiment("S", "1", "1", "Salt");
        AddCondiment("S", "1", "2", "Pepper");
        Item("S", "1")->GetCondimentAt(1)->SetRemoved(true);
        if (c.captionLines == 1) {
            // Both caption lines empty: the caption still takes its cell.
            for (int f = 0; f < COrdersShow::TextFieldCount; ++f)
                show.CaptionSetting(f).SetShown(false);
        }
        show.Layout(&list);
        for (int i = 0; i < show.GetTable().GetCellCount(); ++i) {
            CElementID id;
            id.SetText(CellTag(i));
            EXPECT_NE(id.GetOrderID(), "LONG") << "cell " << i;
        }
        EXPECT_EQ(CellText(0).trimmed().isEmpty(), c.captionLines == 1);
        // show is shared by all passes, so the caption fields hidden above are put back for the
        // next one.
        UseCaptionFields();
    }
}

TEST_F(OrderPanelsLayoutTest, ShrunkPageOnTheControllerIsThePageDrawnAfresh)
{
    // A page that shrinks while the panels' colour changes, drawn as its
    // cells change, against the same page drawn whole: its cells
    // invalidated, and its table rebuilt and laid out again, each on a
    // controller of its own.
    struct Controller {
        RecordingSocketDevice device;
        RecordingCellLink link;
        QString Snapshot() const { return ScreenSnapshot(link.Screen()); }
    };
    auto connect = [](Controller& controller) {
        controller.link.SetDevice(&controller.device);
        return controller.link.IsReady();
    };
    for (const int format : {3, 23}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        Controller changed, invalidated, rebuilt;
        ASSERT_TRUE(connect(changed) && connect(invalidated) && connect(rebuilt));
        list.RemoveAll();
        // The pass before left 0x0E00 here; both passes must start from the same colour.
        show.GetTable().SetDefaultPanelAttr(Panels);
        Place(format, kTenLineRow);
        AddLongOrder("1", 20);
        AddOrder("2", {"Soup", "Salad"});
        AddCondiment("2", "1", "1", "Salt");
        AddOrder("3", {"Tea"});
        show.Layout(&list);
        // The full page goes to this controller first, so the second Draw has to change an older
        // screen, not fill an empty one.
        show.Draw(&changed.link);
        list.DeleteOrder("1");
        ASSERT_TRUE(list.RemoveItem("2", "2", false));
        show.GetTable().SetDefaultPanelAttr(0x0E00);
        // The clock moves before the shrunk page is laid out and then stands still, so the time
        // shown is the same on all three screens.
        clock.advance(std::chrono::seconds(75));
        show.Layout(&list);
        show.Draw(&changed.link);

        // The next controller has received nothing yet; without the invalidation Draw would send
        // it only what changed and leave gaps.
        show.InvalidateCells();
        show.Draw(&invalidated.link);
        EXPECT_EQ(invalidated.Snapshot(), changed.Snapshot());

        // Setting the same format again rebuilds the table, so the orders have to be laid out
        // again before drawing.
        ASSERT_TRUE(show.SetFormat(format));
        show.Layout(&list);
        show.Draw(&rebuilt.link);
        EXPECT_EQ(rebuilt.Snapshot(), changed.Snapshot());
    }
}
