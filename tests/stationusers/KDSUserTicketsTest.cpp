/*
 * Checks what reaches the ticket printer when a transaction changes an order, when a whole order
 * is printed and when an order is bumped. LoadPrinter configures the printer, the order calls fill
 * one or two users, and Printed reduces the printer's queue to item names. ResetPrinter separates
 * consecutive prints, since the queue otherwise keeps earlier lines.
 */
#include "BumpFixture.h"

#include "screen/TicketPrinter.h"
#include "screen/TicketTypes.h"

#include <gtest/gtest.h>

namespace {

constexpr int kItemSelectionOption = 182;

// A printer on port 1 printing each item's name on a line, on receipt; the
// filter tables let the items print.
class KDSUserTickets : public BumpFixture {
protected:
    // The settings are changed in memory and handed straight to the printer, so the station's file
    // keeps its own values.
    void LoadPrinter(int itemSelection, int printTime = 0)
    {
        CVXSetting settings = LoadStation(Station);
        settings.SetTicketPort(1);
        settings.SetTicketCopies(1);
        settings.SetTicketFormat(QStringLiteral("<ITEMS><CR>"));
        settings.SetTicketPrintTime(printTime);
        settings.SetStationOptionInt(kItemSelectionOption, itemSelection);
        printer.LoadSettings(&settings);
        for (const char* name : {"Item1", "Item2", "Item3"})
            db.ExecuteSql(QStringLiteral("insert into f_items(name, category, printable) values(?, '', 1)"),
                          {QString::fromLatin1(name)});
    }
    QStringList Printed() const
    {
        QStringList texts;
        for (const QString& line : printer.GetQueue()) {
            // Control characters queued as lines of their own are skipped, as are blank lines,
            // leaving just the names.
            if (line.size() == 1 && IsTicketControlChar(line[0]))
                continue;
            if (!line.trimmed().isEmpty())
                texts << line.trimmed();
        }
        return texts;
    }
    // Order A arrived with two items; the transaction then added a third
    // (with a condiment: the change copy prints only such items).
    void ModifyingTransaction()
    {
        AddOrderWithItems("A", {"1", "2"});
        // Clearing after the first two items leaves the change record with Item3 alone, as if A
        // had arrived in an earlier transaction.
        changes.Clear();
        AddItem("A", "3", "Item3", 1, {"No onion"});
        changes.SetPending(true);
    }

    CTicketPrinter printer;
};

} // namespace

TEST_F(KDSUserTickets, ModifyingTransactionFollowsTheItemSelection)
{
    struct Case {
        int selection;
        QStringList printed;
    };
    // Selection 2 prints nothing, 1 prints the changed items and 0 the whole order, including the
    // two items that were there before.
    const Case cases[] = {
        {2, {}},
        {1, {"Item3"}},
        {0, {"Item1", "Item2", "Item3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        LoadPrinter(c.selection);
        ModifyingTransaction();
        CKDSUser::PrintChangedOrders(&db, &printer, &changes, &user, nullptr);
        EXPECT_EQ(Printed(), c.printed);
        printer.ResetPrinter();
        // Order A must go as well as the queue, because the next case adds it again from the
        // start.
        Main().RemoveAll();
    }
}

TEST_F(KDSUserTickets, WholeOrderCarriesBothUsersItems)
{
    LoadPrinter(0);
    CKDSUser second;
    second.Attach(1, false, false, mode);
    second.SetStationNumber(Station);
    AddOrderWithItems("A", {"1"});
    // Both users now hold an order A, each with a different item, so the ticket has to join the
    // two.
    second.AddOrder(&db, Station, nullptr, 3, "A", QString());
    CItemXml item;
    item.OrderID = "A";
    item.ID = "2";
    item.Name = "Item2";
    item.Quantity = 1;
    second.AddItem(&db, Station, nullptr, &item, false);

    CKDSUser::PrintWholeOrder(&db, &printer, "A", &user, &second);
    EXPECT_EQ(Printed(), (QStringList{"Item1", "Item2"}));

    // Only the second user holds it: its items, under its header.
    printer.ResetPrinter();
    // Main is the first user's list; the second user's copy of A stays.
    Main().RemoveAll();
    CKDSUser::PrintWholeOrder(&db, &printer, "A", &user, &second);
    EXPECT_EQ(Printed(), QStringList{"Item2"});

    printer.ResetPrinter();
    CKDSUser::PrintWholeOrder(&db, &printer, "none", &user, &second);
    EXPECT_TRUE(Printed().isEmpty());
}

TEST_F(KDSUserTickets, BumpPrintsWhenThePrinterPrintsOnBump)
{
    // With print time 0 the bump leaves the queue empty; with 1 it prints. The bump takes A off,
    // so the next round can add it again.
    for (const int printTime : {0, 1}) {
        SCOPED_TRACE(printTime);
        LoadPrinter(0, printTime);
        AddOrderWithItems("A", {"1"});
        ASSERT_TRUE(user.TryBumpOrder(&device, &printer, &db, Station, "A"));
        EXPECT_EQ(Printed(), printTime == 1 ? QStringList{"Item1"} : QStringList{});
        printer.ResetPrinter();
    }
}
