/*
 * Checks the XML files written when an order changes status, is bumped or is recalled: their
 * names, the order and text of their elements, their exact bytes and the cases in which nothing is
 * written. The fixture holds one order, a writer and a "notify" folder inside the temporary
 * directory, and a fake clock fixes the times that go into names and contents. Tests that need a
 * full order call BuildOrder first, then write files and read them back through Load and the small
 * helpers. Loops empty the folder on each round, so that a single listing shows what one round
 * wrote.
 */
#include "FakeClock.h"
#include "LogText.h"
#include "tests/orders/OrderBuilders.h"
#include "TempDirTest.h"

#include "exchange/XMLNotification.h"

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>

#include "common/XML.h"

namespace {

const QString address = QStringLiteral("10.0.0.5");

class XMLNotificationTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: "notify" is created relative to the current directory
        // and has to be the same place that path() names below.
        TempDirTest::SetUp();
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("notify")));
        folder = path(QStringLiteral("notify"));
    }

    // Order 1001 received at 11:50, restored at 11:55; item "A" (two
    // premodifiers, folded from 3, one condiment without lines) and item "B"
    // (marked removed, no premodifier, a condiment with one line).
    void BuildOrder()
    {
        // The clock moves three times, as the order takes its times from it: 11:50 for receipt,
        // 11:55 for the restore, and at the end 12:00:09, the moment at which the tests write
        // their files.
        clock.set(QDateTime(QDate(2026, 12, 13), QTime(11, 50)));
        order.SetID(QStringLiteral("1001"));
        order.SetReceivedTime(clock.now());
        clock.set(QDateTime(QDate(2026, 12, 13), QTime(11, 55)));
        order.SetRestoredTimeNow();
        // The blanks are deliberate: the file has to carry the terminal name untrimmed.
        order.SetPosTerminal(QStringLiteral(" T-7 "));
        order.SetStatus(2);
        order.SetOrderType(QStringLiteral("Dine"));
        order.GetCaption().SetServerName(QStringLiteral("Ann"));
        order.GetCaption().SetDestination(QStringLiteral("Patio"));
        order.GetCaption().SetGuestTable(QStringLiteral("12"));
        order.SetMessages({QStringLiteral("a"), QStringLiteral("b")});
        CItem* a = build::AddItem(order, QStringLiteral("A"), QStringLiteral("Burger"), 2, QStringLiteral("Grill"));
        a->SetPremodifiers({QStringLiteral("well done"), QStringLiteral("no onion")});
        // The high byte is the background and the low byte the foreground, so 0x0307 is written as
        // BG 3 and FG 7, and 0x0102 on the condiment as BG 1 and FG 2.
        a->SetAttr(0x0307);
        // Differs from the item's own quantity of 2, so a test can tell which of the two was
        // written.
        a->SetMergedQty(3);
        build::AddCondiment(*a, QStringLiteral("01"), QStringLiteral("Cheese"));
        a->GetCondimentAt(0)->SetAttr(0x0102);
        CItem* b = build::AddItem(order, QStringLiteral("B"), QStringLiteral("Fries"), 1, QStringLiteral("Sides"));
        b->SetRemoved(true);
        build::AddCondiment(*b, QStringLiteral("02"), QStringLiteral("Salt"));
        b->GetCondimentAt(0)->SetPremodifiers({QStringLiteral("extra")});
        clock.set(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 9)));
    }

    static QDomElement Load(const QString& file)
    {
        QFile input(file);
        EXPECT_TRUE(input.open(QIODevice::ReadOnly)) << file.toStdString();
        // Static, so that the document is still there when the caller uses the returned element.
        // Each call refills the same document, so finish with one file's elements before loading
        // the next.
        static QDomDocument document;
        document.setContent(input.readAll());
        return document.documentElement();
    }
    static QStringList ChildNames(const QDomElement& element)
    {
        // Takes direct child elements only, in document order and with repeats, so comparing the
        // list checks presence, order and number at once.
        QStringList names;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            names << child.tagName();
        return names;
    }
    static QString Text(const QDomElement& element, const QString& name)
    {
        // A missing child gives an empty string, just like an empty one; tests use ChildNames
        // where the difference matters.
        return element.firstChildElement(name).text();
    }
    QStringList Files() const { return QDir(folder).entryList(QDir::Files); }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    COrder order;
    CXMLNotification writer;
    QString folder;
};

} // namespace

TEST_F(XMLNotificationTest, StatusFileHasFourElementsInOrder)
{
    // Negative numbers give "Parked" without a look at the list, even an empty one; others are an
    // index from zero, so 1 is "Cooking".
    EXPECT_EQ(CXMLNotification::GetStatusText(-2, {"New", "Cooking"}), "Parked");
    EXPECT_EQ(CXMLNotification::GetStatusText(1, {"New", "Cooking"}), "Cooking");
    EXPECT_EQ(writer.WriteStatusFile(address, folder, "1001", 3, CXMLNotification::GetStatusText(-1, {})), 1);
    // The name is made of the order ID and the station number.
    EXPECT_EQ(Files(), QStringList{"Status1001_3.xml"});
    const QDomElement root = Load(folder + "/Status1001_3.xml");
    EXPECT_EQ(root.tagName(), "Transaction");
    EXPECT_EQ(ChildNames(root), QStringList{"Order"});
    const QDomElement orderElement = root.firstChildElement();
    EXPECT_EQ(ChildNames(orderElement), (QStringList{"IPAddr", "ID", "KitchenStation", "KitchenStatus"}));
    EXPECT_EQ(Text(orderElement, "IPAddr"), address);
    EXPECT_EQ(Text(orderElement, "ID"), "1001");
    EXPECT_EQ(Text(orderElement, "KitchenStation"), "3");
    EXPECT_EQ(Text(orderElement, "KitchenStatus"), "Parked");
}

TEST_F(XMLNotificationTest, BumpAndRecallFilesForEveryType)
{
    BuildOrder();
    const QStringList header{"ID",         "PosTerminal", "TransType",  "OrderStatus",   "OrderType",
                             "ServerName", "Destination", "GuestTable", "Received_Time"};
    for (int type = 1; type <= 8; ++type) {
        SCOPED_TRACE(type);
        // Odd types concern one item and even types the whole order; 1 to 4 are bumps, 5 to 8
        // recalls. Type 6, for example, is the recall of a whole order.
        const bool forItem = type % 2 == 1, bump = type <= 4;
        QDir(folder).removeRecursively();
        QDir().mkdir(folder);
        // The item is passed for even types too, which have to ignore it: their file name has no
        // item ID, and both items are listed.
        ASSERT_EQ(writer.WriteBumpNotification(address, folder, &order, order.GetItemAt(0), type), 1);
        // The name holds the time of writing, the order ID, the item ID for item types only, the
        // type and the address.
        const QString expectedName = forItem ? QStringLiteral("2026_12_13_12_00_09_1001_A_%1_10.0.0.5.xml").arg(type)
                                             : QStringLiteral("2026_12_13_12_00_09_1001_%1_10.0.0.5.xml").arg(type);
        ASSERT_EQ(Files(), QStringList{expectedName});

        const QDomElement orderElement = Load(folder + "/" + expectedName).firstChildElement("Order");
        QStringList expected = header;
        // Only one of the two times is written: the bump time for bumps, the restore time for
        // recalls.
        expected << (bump ? "Bumpoff_Time" : "Restored_Time") << "OrderMessages" << "Item";
        if (!forItem)
            expected << "Item";
        expected << "BumpType" << "IPAddr";
        EXPECT_EQ(ChildNames(orderElement), expected);
        EXPECT_EQ(Text(orderElement, "BumpType"), QString::number(type));
        EXPECT_EQ(Text(orderElement, "IPAddr"), address);
        EXPECT_EQ(Text(orderElement, "PosTerminal"), " T-7 ");
        EXPECT_EQ(Text(orderElement, "TransType"), "1");
        EXPECT_EQ(Text(orderElement, "OrderStatus"), "2");
        EXPECT_EQ(Text(orderElement, "Received_Time"), "2026-12-13 11:50:00");
        // The bump time is the clock's present time, whereas the restore time was stored in the
        // order at 11:55.
        if (bump)
            EXPECT_EQ(Text(orderElement, "Bumpoff_Time"), "2026-12-13 12:00:09");
        else
            EXPECT_EQ(Text(orderElement, "Restored_Time"), "2026-12-13 11:55:00");
        const QDomElement messages = orderElement.firstChildElement("OrderMessages");
        EXPECT_EQ(ChildNames(messages), (QStringList{"Count", "S0", "S1"}));
        EXPECT_EQ(Text(messages, "Count"), "2");
        EXPECT_EQ(Text(messages, "S1"), "b");
        // The item bumped stands for three folded items; the whole order
        // gives current quantities.
        EXPECT_EQ(Text(orderElement.firstChildElement("Item"), "Quantity"), forItem ? "3" : "2");
    }
}

TEST_F(XMLNotificationTest, ItemsAndCondimentsOfAWholeOrder)
{
    BuildOrder();
    ASSERT_EQ(writer.WriteBumpNotification(address, folder, &order, nullptr, CXMLNotification::OrderBumped), 1);
    // value(0) gives an empty name if no file was written, so the test fails in Load instead of
    // reading past the end of the list.
    const QString file = folder + "/" + Files().value(0);
    const QDomElement a = Load(file).firstChildElement("Order").firstChildElement("Item");
    const QDomElement b = a.nextSiblingElement("Item");
    EXPECT_EQ(ChildNames(a),
              (QStringList{"ID", "TransType", "Name", "Category", "Quantity", "PreModifier", "Color", "Condiment"}));
    EXPECT_EQ(Text(a, "ID"), "A");
    EXPECT_EQ(Text(a, "TransType"), "1");
    EXPECT_EQ(Text(a, "Category"), "Grill");
    EXPECT_EQ(ChildNames(a.firstChildElement("PreModifier")), (QStringList{"Count", "S0", "S1"}));
    EXPECT_EQ(Text(a.firstChildElement("PreModifier"), "S0"), "well done");
    EXPECT_EQ(a.firstChildElement("Color").attribute("BG"), "3");
    EXPECT_EQ(a.firstChildElement("Color").attribute("FG"), "7");
    const QDomElement cheese = a.firstChildElement("Condiment");
    // A condiment without lines has no PreModifier element at all, unlike an item, which gets one
    // with a Count of 0.
    EXPECT_EQ(ChildNames(cheese), (QStringList{"ID", "TransType", "Name", "Color", "Action"}));
    EXPECT_EQ(Text(cheese, "ID"), "01");
    EXPECT_EQ(Text(cheese, "Action"), "1");

    // The removed item: "2", a premodifier block with Count 0; its condiment
    // keeps "1" and carries its line.
    EXPECT_EQ(Text(b, "TransType"), "2");
    EXPECT_EQ(ChildNames(b.firstChildElement("PreModifier")), QStringList{"Count"});
    EXPECT_EQ(Text(b.firstChildElement("PreModifier"), "Count"), "0");
    const QDomElement salt = b.firstChildElement("Condiment");
    EXPECT_EQ(Text(salt, "TransType"), "1");
    EXPECT_EQ(ChildNames(salt), (QStringList{"ID", "TransType", "Name", "Color", "Action", "PreModifier"}));
    EXPECT_EQ(Text(salt.firstChildElement("PreModifier"), "S0"), "extra");

    // Readers take the colour attributes in this order.
    QFile raw(file);
    // Read as bytes, because a parsed document does not tell in which order the attributes stood.
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.contains(R"(<Color BG="3" FG="7"/>)")) << bytes.constData();
    EXPECT_TRUE(bytes.contains(R"(<Color BG="1" FG="2"/>)"));
}

TEST_F(XMLNotificationTest, OrderTransTypeAndRefusals)
{
    COrder empty;
    empty.SetID(QStringLiteral("9"));
    // Writes a whole-order recall into an emptied folder, so the first file listed is the one just
    // written, and returns the order's TransType.
    const auto transTypeOf = [&](const COrder& source) {
        QDir(folder).removeRecursively();
        QDir().mkdir(folder);
        EXPECT_EQ(writer.WriteBumpNotification(address, folder, &source, nullptr, CXMLNotification::OrderRecalled), 1);
        return Text(Load(folder + "/" + Files().value(0)).firstChildElement("Order"), "TransType");
    };
    // An order without items gives 3. Once marked deleted it gives 2, although it is still empty,
    // so deletion takes precedence. The filled order in the bump test gives 1.
    EXPECT_EQ(transTypeOf(empty), "3");
    empty.SetDeleted(true);
    EXPECT_EQ(transTypeOf(empty), "2");

    QDir(folder).removeRecursively();
    QDir().mkdir(folder);
    BuildOrder();
    // Each call lacks one thing: a folder, a type within 1 to 8 (9 and 0 lie just outside), the
    // item that type 1 needs, or the order. A refusal returns 0 and leaves no file behind.
    EXPECT_EQ(writer.WriteBumpNotification(address, QString(), &order, nullptr, 2), 0);
    EXPECT_EQ(writer.WriteBumpNotification(address, folder, &order, nullptr, 9), 0);
    EXPECT_EQ(writer.WriteBumpNotification(address, folder, &order, nullptr, 0), 0);
    EXPECT_EQ(writer.WriteBumpNotification(address, folder, &order, nullptr, 1), 0);
    EXPECT_EQ(writer.WriteBumpNotification(address, folder, nullptr, nullptr, 2), 0);
    EXPECT_EQ(writer.WriteStatusFile(address, QString(), "1001", 3, "New"), 0);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(XMLNotificationTest, MissingFolderFailsWithAnErrorLine)
{
    BuildOrder();
    const QString missing = path(QStringLiteral("gone"));
    EXPECT_EQ(writer.WriteBumpNotification(address, missing, &order, nullptr, 2), 0);
    EXPECT_EQ(writer.WriteStatusFile(address, missing, "1001", 3, "New"), 0);
    // The writer reports the failure and does not create the folder itself.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:")));
}

TEST_F(XMLNotificationTest, FileNamesFromOrderIdsStayInTheirFolder)
{
    struct Case {
        const char* orderID;
        const char* status;
        const char* notification;
    };
    // Percent signs have to survive: if the name were filled in by repeated arg() calls, the %1 in
    // "x%1y" could be taken for a placeholder. In "../x" the first dot and the slash each become
    // an underscore, which gives "_._x". An empty ID leaves its place empty, hence the two
    // underscores in a row in the notification's name.
    const std::vector<Case> cases = {
        {"1001", "Status1001_3.xml", "2026_12_13_12_00_09_1001_2_10.0.0.5.xml"},
        {"A%2B", "StatusA%2B_3.xml", "2026_12_13_12_00_09_A%2B_2_10.0.0.5.xml"},
        {"x%1y", "Statusx%1y_3.xml", "2026_12_13_12_00_09_x%1y_2_10.0.0.5.xml"},
        {"../x", "Status_._x_3.xml", "2026_12_13_12_00_09__._x_2_10.0.0.5.xml"},
        {"", "Status_3.xml", "2026_12_13_12_00_09__2_10.0.0.5.xml"},
    };
    clock.set(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 9)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orderID);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        order.SetID(QString::fromUtf8(c.orderID));
        EXPECT_EQ(writer.WriteStatusFile(address, folder, order.GetID(), 3, "New"), 1);
        EXPECT_EQ(writer.WriteBumpNotification(address, folder, &order, nullptr, 2), 1);
        // The listing is sorted by name, and the notification's leading digit comes before the "S"
        // of the status file.
        EXPECT_EQ(Files(), (QStringList{c.notification, c.status}));
        // The parent folder has to stay free of files, which a name that climbed out of "notify"
        // could have put there.
        EXPECT_EQ(QDir(path()).entryList(QDir::Files), QStringList{});
        // The contents keep the raw IDs.
        EXPECT_EQ(Text(Load(folder + "/" + c.status).firstChildElement("Order"), "ID"), c.orderID);
        EXPECT_EQ(Text(Load(folder + "/" + c.notification).firstChildElement("Order"), "ID"), c.orderID);
    }
}

TEST_F(XMLNotificationTest, FilesHaveTheBytesTheCursorSaves)
{
    BuildOrder();
    // Set after BuildOrder, which would replace it, to bring in characters that XML has to escape.
    order.SetMessages({QStringLiteral("<a & \"b\">")});
    ASSERT_EQ(writer.WriteBumpNotification(address, folder, &order, nullptr, 2), 1);
    ASSERT_EQ(writer.WriteStatusFile(address, folder, "1001", 3, "New & <hot>"), 1);

    // Builds the same notification step by step with the cursor. BumpType is added before IPAddr
    // because the elements are compared in that order, and the time element that does not belong
    // in a bump is removed at the end.
    CXML bump;
    bump.CreateNew(QStringLiteral("Transaction"));
    order.WriteXml(bump);
    CXMLNotification::AddBumpType(bump, 2);
    CXMLNotification::AddIPAddr(bump, address);
    CXMLNotification::RemoveTimeElement(bump, true);
    ASSERT_TRUE(bump.Save(path("bump.xml")));
    // The cursor writes attributes in the order of the DOM's hash; the
    // notification keeps them in name order.
    const QString saved = QString::fromUtf8(readFile("bump.xml"))
                              .replace(QRegularExpression(QStringLiteral("<Color FG=\"(\\d+)\" BG=\"(\\d+)\"/>")),
                                       QStringLiteral("<Color BG=\"\\2\" FG=\"\\1\"/>"));
    // The name contains the time, so it can be worked out again only because the fake clock has
    // not moved since the file was written.
    const QString bumpName = CXMLNotification::MakeFileName(address, "1001", QString(), 2);
    EXPECT_EQ(QString::fromUtf8(readFile("notify/" + bumpName)), saved);
    // The file starts directly with the root element, with no XML declaration and no white space
    // between the tags.
    EXPECT_TRUE(saved.startsWith(QStringLiteral("<Transaction><Order><ID>1001</ID>"))) << saved.toStdString();

    CXML status;
    status.CreateNew(QStringLiteral("Transaction"));
    // The four text elements that follow have to land inside Order, as they do in the status file.
    status.CreateChild(QStringLiteral("Order"), true);
    status.AddTextChild(QStringLiteral("IPAddr"), address);
    status.AddTextChild(QStringLiteral("ID"), QStringLiteral("1001"));
    status.AddTextChild(QStringLiteral("KitchenStation"), QStringLiteral("3"));
    status.AddTextChild(QStringLiteral("KitchenStatus"), QStringLiteral("New & <hot>"));
    ASSERT_TRUE(status.Save(path("status.xml")));
    // This file has no attributes, so the bytes can be compared without any rearranging.
    EXPECT_EQ(readFile("notify/Status1001_3.xml"), readFile("status.xml"));
}

TEST_F(XMLNotificationTest, IdsCannotLeaveTheFolder)
{
    order.SetID(QStringLiteral("../x"));
    // The item ID goes into the file name as well for item types, so it needs the same treatment
    // as the order ID.
    build::AddItem(order, QStringLiteral("../../etc"), QStringLiteral("Soup"));
    EXPECT_EQ(writer.WriteStatusFile(address, folder, "../x", 3, "New"), 1);
    EXPECT_EQ(writer.WriteBumpNotification(address, folder, &order, order.GetItemAt(0), 1), 1);
    EXPECT_EQ(writer.WriteBumpNotification(address, folder, &order, nullptr, 2), 1);
    const QStringList files = Files();
    // One file for each of the three calls: none was refused because of its ID, and no two share a
    // name.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{});
    for (const QString& name : files) {
        EXPECT_FALSE(name.contains("..")) << name.toStdString();
        // The contents keep the raw IDs.
        EXPECT_EQ(Text(Load(folder + "/" + name).firstChildElement("Order"), "ID"), "../x");
    }
}
