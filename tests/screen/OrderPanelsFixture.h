/*
 * Gives the panel tests a common starting point and short ways to add orders and read cells. SetUp
 * first lets the base class prepare the link, then sets colours, options and caption fields on the
 * panels and lays out the default grid. A test then fills list, calls Layout to turn it into
 * tagged cells, and reads them by index or draws them to the link.
 */
#pragma once

#include "CellLinkTest.h"

#include "orders/CondimentXml.h"
#include "orders/ElementID.h"
#include "orders/Item.h"
#include "orders/ItemXml.h"
#include "orders/Orders.h"
#include "screen/OrdersShow.h"

#include <QStringList>

#include <initializer_list>

// One user's order list and its panels on a recording link: one row of
// four panels of ten lines each unless a test lays them out otherwise.
class OrderPanelsTest : public CellLinkTest {
protected:
    // The values differ from each other, so the colour of a cell tells which part of the display
    // painted it.
    static constexpr int Lines = 0x0007, Panels = 0x0F00, Numbers = 0x0E01, Screen = 0x0900;
    static constexpr int kCaptionNormal = 0x0C0F, kCaptionFocus = 0x050F, Footer = 0x0A0F;
    // The ten line cells of a panel are the caption at index 0, eight body lines and the footer at
    // 9; index 10 is the marker, so the second panel starts at 11.
    static constexpr KDSRect kTenLineRow{0, 1, 79, 12};

    void SetUp() override
    {
        CellLinkTest::SetUp();
        CKDSTable& table = show.GetTable();
        table.SetShowLines(true);
        table.SetShowNumbers(true);
        table.SetDefaultPanelAttr(Panels);
        table.SetNumberAttr(Numbers);
        table.SetDefaultScreenAttr(Screen);
        show.SetTableLineAttr(Lines);
        COrderPanelOptions& o = show.Options();
        o.captionNormalAttr = kCaptionNormal;
        o.captionFocusAttr = kCaptionFocus;
        o.footerAttr = Footer;
        o.defaultItemAttr = 0x000F;
        o.defaultCondimentAttr = 0x0006;
        o.addOnAttr = 0x001D;
        o.removedAttr = 0xEE6A;
        o.showFooter = true;
        UseCaptionFields();
        Place(3, kTenLineRow);
    }

    // Order ID left, order type centre, destination right; timer right
    // and status left on the footer.
    void UseCaptionFields()
    {
        struct Field {
            int index;
            bool shown;
            int line;
            int position;
        };
        static constexpr Field fields[] = {
            {COrdersShow::FieldOrderID, true, 0, 0},     {COrdersShow::FieldOrderType, true, 0, 1},
            {COrdersShow::FieldTimer, true, 2, 2},       {COrdersShow::FieldDestination, true, 0, 2},
            {COrdersShow::FieldGuestTable, false, 0, 0}, {COrdersShow::FieldUserInfo, false, 0, 0},
            {COrdersShow::FieldServerName, false, 0, 0}, {COrdersShow::FieldOrderStatus, true, 2, 0},
            {COrdersShow::FieldPosTerminal, false, 0, 0}, {COrdersShow::FieldOrderIcon, false, 0, 0},
        };
        // Shown, line and position are written for each field of the table, hidden ones too, so a
        // second call undoes what a test changed.
        for (const Field& f : fields) {
            show.CaptionSetting(f.index).SetShown(f.shown);
            show.CaptionSetting(f.index).SetLine(f.line);
            show.CaptionSetting(f.index).SetPosition(f.position);
        }
    }

    void Place(int format, const KDSRect& rect)
    {
        show.SetRect(rect);
        // A failed ASSERT ends only this helper; the test that called it runs on.
        ASSERT_TRUE(show.SetFormat(format));
    }

    // An order with numbered items "1", "2", ... named as given.
    void AddOrder(const QString& id, std::initializer_list<const char*> items, const QString& type = "Dine")
    {
        ASSERT_GE(list.AddOrder(id, type), 0);
        int n = 0;
        for (const char* name : items)
            AddItem(id, QString::number(++n), QString::fromUtf8(name));
    }

    void AddItem(const QString& order, const QString& itemID, const QString& name, int qty = 1)
    {
        CItemXml item;
        item.OrderID = order;
        item.ID = itemID;
        item.Name = name;
        item.Quantity = qty;
        ASSERT_GE(list.AddItem(&item), 0);
    }

    void AddCondiment(const QString& order, const QString& itemID, const QString& id, const QString& name)
    {
        CCondimentXml condiment;
        condiment.OrderID = order;
        condiment.ItemID = itemID;
        condiment.ID = id;
        condiment.Name = name;
        condiment.Action = 1;
        ASSERT_EQ(list.AddCondiment(&condiment), 1);
    }

    void AddLongOrder(const QString& id, int items)
    {
        ASSERT_GE(list.AddOrder(id, "Dine"), 0);
        // The name repeats the item number, so a test can tell which item heads a continued panel.
        for (int n = 1; n <= items; ++n)
            AddItem(id, QString::number(n), QStringLiteral("Item %1").arg(n));
    }

    // Tests use the pointer unchecked, so the item must have been added before.
    CItem* Item(const QString& order, const QString& itemID) { return list.FindItem(order, itemID); }

    QString CellText(int cell) const { return show.GetTable().GetCell(cell)->GetText(); }
    QString CellTag(int cell) const { return show.GetTable().GetCellTag(cell); }
    int CellAttr(int cell) const { return show.GetTable().GetCell(cell)->GetAttribute(); }

    // Token and number of a display-line tag, "item" for an element.
    static QString Kind(const QString& tag)
    {
        CElementID id;
        id.SetText(tag);
        // An untagged cell gives an empty string, unlike a closing line, whose tag has the token
        // NUL.
        if (tag.isEmpty())
            return {};
        if (id.IsOrderElement())
            return id.HasCondimentNo() ? QStringLiteral("condiment") : QStringLiteral("item");
        // The token comes with its number, such as CAP0 for a caption or FTR-1 for a footer.
        return id.GetLineToken();
    }

    // Line kinds of the cells of one panel, its marker last.
    QStringList PanelKinds(int row, int column) const
    {
        const CKDSTable& table = show.GetTable();
        const int first = table.GetFirstCellIndex(row, column);
        QStringList kinds;
        // The <= is needed because the marker cell follows the last line, so a row of ten lines
        // gives eleven kinds.
        for (int i = first; i <= first + table.GetRowHeight(row); ++i)
            kinds << Kind(CellTag(i));
        return kinds;
    }

    QString Drawn()
    {
        show.Draw(&link);
        return link.Dump();
    }

    COrders list;
    COrdersShow show;
};
