/*
 * Checks what a whole order turns into, from the settings to the bytes at the printer port. The
 * output tests load the fixture's station with a small tweak, queue an order with PrintOrder, and
 * compare either the queue or the payload that Flush sends through a recording link. The filter
 * tests need no link: they give PrintOrder an order database and compare the queued texts, to show
 * which items stay on the ticket.
 */
#include "TicketTestSupport.h"

#include "orderdb/BackupDB.h"

namespace {

QByteArray Blanks(int n)
{
    return QByteArray(n, ' ');
}

// Sends the whole queue in large portions.
void FlushAll(CTicketPrinter& printer, RecordingCellLink& link)
{
    // With the large budget, passes may follow each other without the clock moving. The limit of
    // 100 passes turns a queue that never empties into a failed test instead of an endless loop.
    printer.SetLargeBudget(true);
    for (int pass = 0; pass < 100 && !printer.GetQueue().isEmpty(); ++pass)
        printer.Flush(&link);
}

// The fixture's ticket for the sample order, with the given line end.
QByteArray SampleTicket(const QByteArray& end)
{
    // The 00 needs an array with an explicit length, because a string literal would end at it. In
    // the centred text E counts 1, "Station 0" 9, the 00 2 and F 1, with nothing for the escapes;
    // (40 - 13) / 2 leaves 13 blanks on each side.
    const QByteArray nul(1, '\0');
    // Centre: bold code, "Station 0", the bold-off code with its leading 00
    // (which counts as a wide character): 13 columns.
    return Blanks(13) + "\x1b" "EStation 0" + nul + "\x1b" "F" + Blanks(13) + end
           + "Order 17" + Blanks(27) + "12:00" + end
           + "2 Burger" + Blanks(32) + end
           + "  No onion" + Blanks(30) + end
           + "1 Fries" + Blanks(33) + end
           + nul + nul + Blanks(37) + end;
}

class TicketOutput : public TicketFixtureTest {
protected:
    void SetUp() override
    {
        TicketFixtureTest::SetUp();
        // A link that never connected would record no frames, which some tests expect as a result,
        // so that case must fail here.
        ASSERT_TRUE(link.IsReady());
    }

    RecordingCellLink link;
    CTicketPrinter printer;
};

TEST_F(TicketOutput, EpsonTicketBytes)
{
    Load(printer);
    // The temporary order is freed at the end of this statement, so the flush can draw only on
    // text already in the queue.
    printer.PrintOrder(SampleOrder().get(), nullptr);
    FlushAll(printer, link);
    EXPECT_EQ(Printed(link), SampleTicket("\r\n"));
    EXPECT_TRUE(printer.GetQueue().isEmpty());
}

// Type 4 differs from the default in three places: the start mark sends ten bytes, the end mark
// four, and lines end in a bare line feed.
TEST_F(TicketOutput, Rq320TicketBytesCarryItsTicketMode)
{
    Load(printer, [](CVXSetting& s) { s.SetTicketPrinterType(4); });
    printer.PrintOrder(SampleOrder().get(), nullptr);
    FlushAll(printer, link);
    const QByteArray start("\x1D\xF9\x20\x31\x1D\xF9\x38\x30\x1C\x26", 10);
    const QByteArray end("\x1D\xF9\x1F\x31", 4);
    EXPECT_EQ(Printed(link), start + SampleTicket("\n") + end);
}

// With zero copies the two marks are still queued. They send nothing for type 0 and 10 + 4 = 14
// bytes for type 4.
TEST_F(TicketOutput, NoCopiesSendOnlyTheMarks)
{
    struct Case {
        int type;
        QByteArray bytes;
    };
    for (const Case& c : std::vector<Case>{{0, {}}, {4, QByteArray("\x1D\xF9\x20\x31\x1D\xF9\x38\x30\x1C\x26\x1D\xF9\x1F\x31", 14)}}) {
        SCOPED_TRACE(c.type);
        // Printed gathers every frame the link holds, so frames of the previous case must go
        // first.
        link.ClearFrames();
        Load(printer, [&](CVXSetting& s) {
            s.SetTicketPrinterType(c.type);
            s.SetTicketCopies(0);
        });
        printer.PrintOrder(SampleOrder().get(), nullptr);
        EXPECT_EQ(printer.GetQueue().size(), 2);
        FlushAll(printer, link);
        EXPECT_EQ(Printed(link), c.bytes);
        EXPECT_TRUE(printer.GetQueue().isEmpty());
    }
}

TEST_F(TicketOutput, CopiesRepeatTheTicketBetweenOneMarkPair)
{
    Load(printer, [](CVXSetting& s) { s.SetTicketCopies(2); });
    printer.PrintOrder(SampleOrder().get(), nullptr);
    FlushAll(printer, link);
    EXPECT_EQ(Printed(link), SampleTicket("\r\n") + SampleTicket("\r\n"));
}

// A template line with <ITEMS> runs through all items before the next template line starts, hence
// both plain names come before both dashed ones. The last, empty text is the blank line made by
// the line end that parsing appends.
TEST_F(TicketOutput, EachItemLineRendersWithItsOwnTokens)
{
    Load(printer, [](CVXSetting& s) { s.SetTicketFormat(QStringLiteral("<ITEMS><CR>-<ITEMS>-<CR>")); });
    printer.PrintOrder(SampleOrder().get(), nullptr);
    // No condiment line in the template: the condiment prints nothing.
    EXPECT_EQ(PrintedTexts(printer), (QStringList{"Burger", "Fries", "-Burger-", "-Fries-", ""}));
}

// Port 0 stops the ticket before it is queued, marks included, so the flush has nothing to send.
TEST_F(TicketOutput, NoPortPrintsNothing)
{
    Load(printer, [](CVXSetting& s) { s.SetTicketPort(0); });
    printer.PrintOrder(SampleOrder().get(), nullptr);
    EXPECT_TRUE(printer.GetQueue().isEmpty());
    EXPECT_EQ(printer.Flush(&link), 0);
}

// With option 100 on, a line with red text becomes two queue entries. The red pass ends in a
// carriage return without a line feed, so the paper stays put and the second pass prints the rest
// over it, with blanks where CD stands. The five entries are the start mark, the red pass, the
// rest of that line, the x line and the end mark.
TEST_F(TicketOutput, RedSpansPrintOnAPassOfTheirOwn)
{
    Load(printer, [](CVXSetting& s) {
        s.SetTicketFormat(QStringLiteral("AB<RED>CD</RED>EF<CR><RED></RED>x"));
        s.SetStationOptionBool(100, true);
    });
    printer.PrintOrder(SampleOrder().get(), nullptr);
    const QString red = QStringLiteral("\x1b\x1c");
    const QString redOff = QStringLiteral("\x1b\x1d");
    const QStringList queue = printer.GetQueue();
    ASSERT_EQ(queue.size(), 5);
    EXPECT_EQ(queue[1], red + "  CD\r");
    EXPECT_EQ(queue[2], redOff + "AB  EF" + QString(34, ' ') + "\r\n");
    // An empty span leaves blanks of the codes' width and no overlay line.
    EXPECT_EQ(queue[3], redOff + "x" + QString(39, ' ') + "\r\n");
}

TEST_F(TicketOutput, WithoutOverlayRedStaysInTheLine)
{
    Load(printer, [](CVXSetting& s) {
        s.SetTicketFormat(QStringLiteral("AB<RED>CD</RED>EF"));
        s.SetStationOptionBool(100, false);
    });
    printer.PrintOrder(SampleOrder().get(), nullptr);
    // The colour codes take no columns, so six letters and 34 blanks fill the 40. The literal is
    // split because C and E are hex digits and would otherwise join the escape before them.
    EXPECT_EQ(printer.GetQueue().value(1), "AB\x1b\x1c" "CD\x1b\x1d" "EF" + QString(34, ' ') + "\r\n");
}

// The item filter, on an order database in the temporary folder.
class TicketFilter : public TicketFixtureTest {
protected:
    void SetUp() override
    {
        TicketFixtureTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        for (const char* name : {"Burger", "Cake", "Tea"})
            ASSERT_TRUE(db.AddFilterItem(QString::fromLatin1(name), QStringLiteral("Kitchen")));
        // The category comes first here and the item name second, the reverse of AddFilterItem
        // above.
        ASSERT_TRUE(db.SetItemPrintable(QStringLiteral("Kitchen"), QStringLiteral("Cake"), false));
    }

    // Sets station option 182, which decides whether items without condiments stay. The template
    // gives items and condiments a line each, so every kept entry shows up as one text.
    void LoadWith(int itemSelection)
    {
        Load(printer, [&](CVXSetting& s) {
            s.SetTicketFormat(QStringLiteral("<ITEMS><CR><T1><CONDIMENTS>"));
            s.SetStationOptionInt(182, itemSelection);
        });
    }

    // Burger with "Cheese" and the premodifier "Well done", Cake with
    // "Birthday", Tea, and Soup, which is in no filter table.
    std::unique_ptr<COrder> Order()
    {
        auto order = std::make_unique<COrder>();
        order->SetID(QStringLiteral("5"));
        CItem* burger = AddItem(*order, QStringLiteral("1"), QStringLiteral("Burger"), 1, QStringLiteral("Kitchen"));
        burger->SetPremodifiers({QStringLiteral("Well done")});
        burger->AddCondimentNumbered(QStringLiteral("1"), Condiment(QStringLiteral("Cheese")));
        AddItem(*order, QStringLiteral("2"), QStringLiteral("Cake"), 1, QStringLiteral("Kitchen"))
            ->SetPremodifiers({QStringLiteral("Birthday")});
        AddItem(*order, QStringLiteral("3"), QStringLiteral("Tea"), 1, QStringLiteral("Kitchen"));
        AddItem(*order, QStringLiteral("4"), QStringLiteral("Soup"), 1, QStringLiteral("Kitchen"));
        return order;
    }

    CBackupDB db;
    CTicketPrinter printer;
};

// Cake is marked unprintable and takes "Birthday" with it; Soup goes because the database does not
// know it. A premodifier prints ahead of its item.
TEST_F(TicketFilter, UnprintableItemsLeaveWithTheirPremodifiers)
{
    LoadWith(0);
    auto order = Order();
    printer.PrintOrder(order.get(), &db);
    EXPECT_EQ(PrintedTexts(printer), (QStringList{"Well done", "Burger", "Cheese", "Tea"}));
    // The filter must leave the caller's order alone, so all four items are still in it.
    EXPECT_EQ(order->GetItemCount(), 4);
}

// Selection 1 works on top of the printable check: Tea is printable but has no condiment, so only
// Burger remains.
TEST_F(TicketFilter, ItemSelectionOneKeepsOnlyItemsWithCondiments)
{
    LoadWith(1);
    printer.PrintOrder(Order().get(), &db);
    EXPECT_EQ(PrintedTexts(printer), (QStringList{"Well done", "Burger", "Cheese"}));
    EXPECT_TRUE(printer.PrintsModifiedOrders());
}

// Unlike a ticket with zero copies, a fully filtered order does not even queue the two marks.
TEST_F(TicketFilter, NothingPrintableMeansNoTicket)
{
    LoadWith(0);
    auto order = std::make_unique<COrder>();
    AddItem(*order, QStringLiteral("1"), QStringLiteral("Cake"), 1, QStringLiteral("Kitchen"));
    AddItem(*order, QStringLiteral("2"), QStringLiteral("Soup"), 1, QStringLiteral("Kitchen"));
    printer.PrintOrder(order.get(), &db);
    EXPECT_TRUE(printer.GetQueue().isEmpty());
}

// A null database switches off both checks, even with selection 1: Tea and Soup stay without
// condiments, and so does Cake.
TEST_F(TicketFilter, WithoutADatabaseEveryLineStays)
{
    LoadWith(1);
    printer.PrintOrder(Order().get(), nullptr);
    EXPECT_EQ(PrintedTexts(printer),
              (QStringList{"Well done", "Burger", "Cheese", "Birthday", "Cake", "Tea", "Soup"}));
}

} // namespace
