/*
 * Gives window tests an order window with colours, a footer and six single-item orders, twice as
 * many as its three panels. SetUp does not give the window a rectangle or a format, so a test
 * calls Place before it draws.
 */
#pragma once

#include "CellLinkTest.h"

#include "orders/ItemXml.h"
#include "orders/Orders.h"
#include "screen/KDSMainWindow.h"

// An order window of one row of three panels, its footer on row 12.
class MainWindowTest : public CellLinkTest {
protected:
    void SetUp() override
    {
        CellLinkTest::SetUp();
        CKDSTable& table = window.GetTable();
        table.SetShowLines(true);
        table.SetDefaultPanelAttr(0x0F00);
        table.SetDefaultScreenAttr(0x0900);
        window.GetOrdersShow().SetTableLineAttr(0x0007);
        window.GetFooter().ApplyLayout(0, 0x0E01, 0x0E02, 0x0E03);
        for (int n = 1; n <= 6; ++n)
            AddOrder(QString::number(n));
    }

    // Picks the footer mode first, then the rectangle and the three-panel format. A failed
    // assertion here leaves only this helper, and the calling test runs on.
    void Place(bool border)
    {
        border ? window.UseBorderFooter() : window.UseLineFooter();
        window.SetRect(0, 1, 79, 12);
        ASSERT_TRUE(window.SetFormat(3));
    }

    // The order goes in before its item, which names it through OrderID. Both calls report failure
    // with a negative result.
    void AddOrder(const QString& id)
    {
        ASSERT_GE(list.AddOrder(id, QStringLiteral("Dine")), 0);
        CItemXml item;
        item.OrderID = id;
        item.ID = QStringLiteral("1");
        item.Name = QStringLiteral("Soup");
        item.Quantity = 1;
        ASSERT_GE(list.AddItem(&item), 0);
    }

    COrders list;
    CKDSMainWindow window;
};
