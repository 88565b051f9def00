/*
 * Feeds single documents to the reader and checks what comes out on the other side: the result,
 * the station manager calls in their order, the records they carry and the log lines. The
 * recording station manager stands between both, as it keeps every call and also gives the answers
 * a test has set, which steer how far the reader goes. Two tables hold most of the cases, one for
 * call sequences and one for values and masks; the tests around them cover the database export,
 * text input and the element limits.
 */
#include "common/Log.h"
#include "common/XmlTree.h"
#include "orderdb/BackupDB.h"
#include "exchange/DBXML.h"
#include "LogText.h"
#include "RecordingStationManager.h"
#include "TempDirTest.h"

#include <QFile>

#include <functional>

namespace {

// A "Transaction" document of one order with the given attributes and body.
QByteArray Transaction(const QString& orderAttributes, const QString& body = QString())
{
    // Both texts go in as they stand and in one step, so a percent sign in the attributes is not
    // taken for a placeholder. The caller has to give well-formed XML, unless the test wants it
    // broken.
    return QStringLiteral("<Transaction><Order %1>%2</Order></Transaction>").arg(orderAttributes, body).toUtf8();
}

// IDs count from 0: Items(2) gives I0 and I1, and Items(0) gives an empty text, which makes an
// order without items.
QString Items(int count)
{
    QString items;
    for (int i = 0; i < count; ++i)
        items += QStringLiteral("<Item ID=\"I%1\" TransType=\"1\"/>").arg(i);
    return items;
}

class DBXMLReaderTest : public TempDirTest {
protected:
    // Uses the same file name each time, so a later document replaces the one before. The result
    // is 0 for a document that was handled and -1 for one that failed.
    int parse(const QByteArray& document)
    {
        writeFile(QStringLiteral("order.xml"), document);
        return reader.ParseXmlFile(path(QStringLiteral("order.xml")));
    }

    // Declared before the reader, which keeps a pointer to it, so that it is destroyed after the
    // reader.
    RecordingStationManager sink;
    CDBXML reader;

    void SetUp() override
    {
        TempDirTest::SetUp();
        reader.SetSink(&sink);
    }
};

// The calls that close an order whose items were read. An order that stops earlier, by deletion,
// failure or lack of items, gets only EndTransaction.
const QStringList kFullOrderEnd = {QStringLiteral("RemoveOrderIfEmpty"), QStringLiteral("EndTransaction"),
                                  QStringLiteral("UpdatePreparationTimes"), QStringLiteral("RefreshStations"),
                                  QStringLiteral("ReleaseHeldOrders")};

// One row of the sequence table. orderResult is what the station manager answers to DoOrderAction,
// which decides whether items are read; expectedResult is what the reader returns. The expected
// calls are names without arguments, in order.
struct SequenceCase {
    const char* name;
    QByteArray document;
    int orderResult;
    int expectedResult;
    QStringList expectedCalls;
};

TEST_F(DBXMLReaderTest, DocumentsGiveTheirCallSequenceAndResult)
{
    const QStringList begin = {QStringLiteral("BeginTransaction"), QStringLiteral("DoOrderAction")};
    const QString item = QStringLiteral("DoItemAction");
    const QString condiment = QStringLiteral("DoCondimentAction");
    const QString end = QStringLiteral("EndTransaction");
    // The answers 1 and 0 both let the items be read, while -1 makes the reader fail but still
    // close with EndTransaction. Documents turned down before the transaction begins expect no
    // calls at all. For an added item each condiment is a call of its own; a voided item makes one
    // call that carries them.
    const std::vector<SequenceCase> cases = {
        {"add with two items, the second with two condiments",
         Transaction(QStringLiteral("ID=\"O1\" TransType=\"1\""),
                     QStringLiteral("<Item ID=\"I1\" TransType=\"1\"/>"
                                    "<Item ID=\"I2\" TransType=\"1\"><Condiment ID=\"C1\" TransType=\"1\"/>"
                                    "<Condiment ID=\"C2\" TransType=\"1\"/></Item>")),
         1, 0, begin + QStringList{item, item, condiment, condiment} + kFullOrderEnd},
        {"void item carries its condiments",
         Transaction(QStringLiteral("ID=\"O1\" TransType=\"3\""),
                     QStringLiteral("<Item ID=\"I1\" TransType=\"2\"><Condiment ID=\"C1\"/><Condiment ID=\"C2\"/></Item>")),
         1, 0, begin + QStringList{item} + kFullOrderEnd},
        {"delete stops after the order action",
         Transaction(QStringLiteral("ID=\"O1\" TransType=\"2\""), Items(2)), 1, 0, begin + QStringList{end}},
        {"order without items", Transaction(QStringLiteral("ID=\"O1\" TransType=\"1\"")), 1, 0,
         begin + QStringList{end}},
        {"failed order action ends the transaction", Transaction(QStringLiteral("ID=\"O1\" TransType=\"1\""), Items(1)),
         -1, -1, begin + QStringList{end}},
        {"no TransType still reads the items", Transaction(QStringLiteral("ID=\"O1\""), Items(1)), 0, 0,
         begin + QStringList{item} + kFullOrderEnd},
        {"order values on the root without an Order element",
         "<Transaction ID=\"O1\" TransType=\"1\"><Item ID=\"I1\" TransType=\"1\"/></Transaction>", 1, 0,
         begin + QStringList{item} + kFullOrderEnd},
        {"empty order ID is still an ID", Transaction(QStringLiteral("ID=\"\" TransType=\"1\""), Items(1)), 1, 0,
         begin + QStringList{item} + kFullOrderEnd},
        {"missing order ID", Transaction(QStringLiteral("TransType=\"1\""), Items(1)), 1, -1, {}},
        {"malformed XML", "<Transaction><Order ID=\"O1\"><Item", 1, -1, {}},
        {"foreign root", "<Menu ID=\"O1\"/>", 1, -1, {}},
        {"StationInfo", "<StationInfo StationID=\"2\" Info=\"Fryer down\" User=\"1\"/>", 1, 0,
         {QStringLiteral("ShowStationInfo")}},
        {"StationInfo without StationID", "<StationInfo Info=\"Fryer down\"/>", 1, -1, {}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one sink, so the calls of the row before must go first, or they would be
        // counted again.
        sink.clear();
        // Set for each row, so that the -1 of the failing order does not reach the rows after it.
        sink.setOrderResult(c.orderResult);
        EXPECT_EQ(parse(c.document), c.expectedResult);
        EXPECT_EQ(sink.callNames(), c.expectedCalls);
    }
}

TEST_F(DBXMLReaderTest, RecordsCarryTheirOrderItemAndCondimentIds)
{
    // The second condiment and the second item have no ID. Neither stops the document, but each
    // goes on with less than it was given.
    ASSERT_EQ(parse(Transaction(QStringLiteral("ID=\"O7\" TransType=\"1\""),
                                QStringLiteral("<Item ID=\"I1\" TransType=\"1\" KDSStation=\"4\">"
                                               "<Condiment ID=\"C1\" TransType=\"1\"/><Condiment/></Item>"
                                               "<Item TransType=\"1\" Name=\"Lost\"/>"))),
              0);
    const QStringList calls = sink.calls();
    // The first six calls only; the closing ones are covered by the sequence table. The item
    // reports condiments=0 although it has two, because those of an added item follow as separate
    // calls.
    EXPECT_EQ(calls.mid(0, 6),
              (QStringList{QStringLiteral("BeginTransaction(O7)"), QStringLiteral("DoOrderAction(O7, trans=1)"),
                           QStringLiteral("DoItemAction(O7, I1, trans=1, condiments=0)"),
                           QStringLiteral("DoCondimentAction(O7, I1, C1, trans=1)"),
                           // A condiment without ID still goes on, with its reset values.
                           QStringLiteral("DoCondimentAction(O7, I1, , trans=-1)"),
                           // An item without ID goes on without name, category and stations.
                           QStringLiteral("DoItemAction(O7, , trans=1, condiments=0)")}));
    const auto condiments = sink.condiments();
    ASSERT_EQ(condiments.size(), 2u);
    // The station is written on the item alone and is handed down to its condiments, including the
    // one that has no ID.
    EXPECT_EQ(condiments[0].Station, 4);
    EXPECT_EQ(condiments[1].Station, 4);
    const auto items = sink.items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].OrderID, QStringLiteral("O7"));
    // The document does give the name "Lost", but without an item ID it is not read, so neither
    // the value nor its mask bit is set.
    EXPECT_TRUE(items[1].Name.isEmpty());
    EXPECT_FALSE(items[1].HasName());
}

TEST_F(DBXMLReaderTest, VoidedItemHandsItsCondimentsInsideOneItemAction)
{
    ASSERT_EQ(parse(Transaction(QStringLiteral("ID=\"O1\" TransType=\"3\""),
                                QStringLiteral("<Item ID=\"I1\" TransType=\"2\" KDSStation=\"5\">"
                                               "<Condiment ID=\"C1\" Name=\"No salt\" TransType=\"2\" Action=\"4\"/>"
                                               "<Condiment ID=\"C2\"/></Item>"))),
              0);
    const auto items = sink.items();
    ASSERT_EQ(items.size(), 1u);
    // Fatal, since the checks below index into the list.
    ASSERT_EQ(items[0].Condiments.size(), 2u);
    EXPECT_EQ(items[0].Condiments[0].ID, QStringLiteral("C1"));
    EXPECT_EQ(items[0].Condiments[0].Name, QStringLiteral("No salt"));
    EXPECT_EQ(items[0].Condiments[0].Action, 4);
    // The item and order IDs are not written on the condiment; the reader fills them in from the
    // elements around it.
    EXPECT_EQ(items[0].Condiments[0].ItemID, QStringLiteral("I1"));
    EXPECT_EQ(items[0].Condiments[0].OrderID, QStringLiteral("O1"));
    // The condiments must not be sent a second time as calls of their own.
    EXPECT_TRUE(sink.condiments().empty());
}

TEST_F(DBXMLReaderTest, NewNameFromTheRoutingRewritesFilterXml)
{
    CBackupDB db;
    ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
    // The orders below name no category, so "Grill" can reach Filter.xml only from the database.
    ASSERT_TRUE(db.AddCategory(QStringLiteral("Grill"), 0, 0));
    sink.setDatabase(&db);
    const QByteArray order = Transaction(QStringLiteral("ID=\"O1\" TransType=\"1\""), Items(2));

    // One queued answer for each of the two items. An answer of 1 is an ordinary success and leads
    // to no export.
    sink.queueItemResult(1);
    sink.queueItemResult(1);
    ASSERT_EQ(parse(order), 0);
    EXPECT_FALSE(QFile::exists(QStringLiteral("Filter.xml")));

    sink.queueItemResult(1);
    // An answer of 2 reports a new name, and one such item in the order is enough to have
    // Filter.xml written.
    sink.queueItemResult(2);
    ASSERT_EQ(parse(order), 0);
    EXPECT_TRUE(readFile(QStringLiteral("Filter.xml")).contains("Name=\"Grill\""));
    EXPECT_EQ(sink.lastDatabase(), &db);
}

TEST_F(DBXMLReaderTest, StationInfoFillsTheInfoRecord)
{
    // The station is given but blank, which is not the same as missing: the record goes out with
    // station -1, while a document without StationID fails. The text keeps its outer blanks.
    ASSERT_EQ(parse("<StationInfo><StationID> </StationID><Info> Fryer down </Info><User>1</User></StationInfo>"), 0);
    const auto infos = sink.infos();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].Station, -1);
    EXPECT_EQ(infos[0].Text, QStringLiteral(" Fryer down "));
    EXPECT_EQ(infos[0].User, 1);
}

TEST_F(DBXMLReaderTest, TransactionFromTextAsTheTcpIntakeHandsIt)
{
    CXmlTree document;
    // Parsed from text, so no file is involved and the transaction element is given to the reader
    // directly.
    ASSERT_TRUE(document.OpenString(QString::fromUtf8(Transaction(QStringLiteral("ID=\"T1\" TransType=\"1\""), Items(1)))));
    const CXmlElement* transaction = document.Root(QStringLiteral("Transaction"));
    ASSERT_NE(transaction, nullptr);
    EXPECT_EQ(reader.ParseTransaction(*transaction), 0);
    // Begin, order action and item action make three calls, and the full order end adds five.
    EXPECT_EQ(sink.callNames().size(), 8);
    // This line belongs to the file entry point, so its absence shows that the shared part of the
    // reader works without it.
    EXPECT_FALSE(LogText().contains(QStringLiteral("ParseXmlFile:enter")));
}

TEST_F(DBXMLReaderTest, LogLinesOfAFailedAndACompletedDocument)
{
    // The result is ignored here, as only the log matters. Reading stops while looking for the
    // order, so the line that follows a successful look must be absent.
    parse("not xml at all");
    QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("After Parsed KDS info")));
    EXPECT_TRUE(log.contains(QStringLiteral("ParseXml_GetOrderInfo error")));
    EXPECT_FALSE(log.contains(QStringLiteral("After get order info")));

    parse(Transaction(QStringLiteral("ID=\"O1\" TransType=\"1\""),
                      QStringLiteral("<Item ID=\"I1\" TransType=\"1\"><Condiment ID=\"C1\"/></Item>")));
    // The log still holds the lines of the first document, which is why the check for an absent
    // line had to be made before this one ran.
    log = LogText();
    for (const char* line : {"CDBXML::ParseXmlFile:enter filename=", "After starttransaction(), call Do_OrderAction",
                             "After do_orderaction()", "After ParseXml_GetItemsCount():1", "transtype!=2",
                             "After item action", "condiment count=:1", "prepare to end parsing", "parsing end."})
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;
}

// ---- Values and masks -------------------------------------------------------

struct FieldCase {
    const char* name;
    QByteArray document;
    // Called with the sink after the document was parsed with result 0; it looks at the records
    // that the sink kept.
    std::function<void(const RecordingStationManager&)> check;
};

// Records a failure if there is not exactly one order, but still returns an empty record for none,
// so that the caller's checks fail without reading past the list. A fatal assertion is not
// possible in a function that returns a value.
COrderXml OnlyOrder(const RecordingStationManager& sink)
{
    const auto orders = sink.orders();
    EXPECT_EQ(orders.size(), 1u);
    return orders.empty() ? COrderXml() : orders.back();
}

// Guards against an empty list in the same way, but allows further items after the first.
CItemXml FirstItem(const RecordingStationManager& sink)
{
    const auto items = sink.items();
    EXPECT_FALSE(items.empty());
    return items.empty() ? CItemXml() : items.front();
}

// The order body is put before the item, which is where the delay table of the category cases
// goes. The attributes must not repeat ID or TransType, as a doubled attribute is not well-formed
// XML.
QByteArray WithItem(const QString& itemAttributes, const QString& itemBody = QString(),
                    const QString& orderBody = QString())
{
    return Transaction(QStringLiteral("ID=\"O1\" TransType=\"1\""),
                       orderBody + QStringLiteral("<Item ID=\"I1\" TransType=\"1\" %1>%2</Item>").arg(itemAttributes, itemBody));
}

TEST_F(DBXMLReaderTest, ValuesAndMasksOfTheDocument)
{
    // Builds an order without items. The attributes are added after ID and TransType and so must
    // not repeat them.
    const auto order = [](const char* attributes, const char* body = "") {
        return Transaction(QStringLiteral("ID=\"O1\" TransType=\"3\" ") + QString::fromLatin1(attributes),
                           QString::fromLatin1(body));
    };
    // The mask bit is expected for both values: a "NO" counts as given, and only a missing
    // attribute leaves the bit unset. Yes is taken in either case and with blanks around it, and
    // so is 1, but "true" is not.
    const auto parked = [](bool expected) {
        // The expected value is captured by copy, because the check runs long after this call has
        // returned.
        return [expected](const RecordingStationManager& s) {
            EXPECT_EQ(OnlyOrder(s).Parked, expected);
            EXPECT_TRUE(OnlyOrder(s).HasParked());
        };
    };
    // A station text is split at the colon, and -1 stands for a part without a usable number:
    // "3:7" gives 3 and 7, ":7" gives -1 and 7. Ten digits are too many for the first part, but
    // the second is still read.
    const auto station = [](int primary, int secondary) {
        return [primary, secondary](const RecordingStationManager& s) {
            EXPECT_EQ(FirstItem(s).PrimaryStation, primary);
            EXPECT_EQ(FirstItem(s).SecondaryStation, secondary);
        };
    };
    // Count sets how many numbered texts are looked at, starting with S0. A count of 3 covers S0
    // to S2, so S3 is dropped, a missing S1 leaves no blank entry, and without a count nothing is
    // read.
    const auto messages = [](QStringList expected) {
        return [expected](const RecordingStationManager& s) { EXPECT_EQ(OnlyOrder(s).OrderMessages, expected); };
    };
    const auto delay = [](float expected) {
        return [expected](const RecordingStationManager& s) { EXPECT_FLOAT_EQ(FirstItem(s).CategoryDelay, expected); };
    };
    // Each entry serves one case. "Grill" comes twice and the first delay, 5, counts; "Fry" has no
    // delay and "Cold" a negative one, and both end as -1. "Big" keeps the low 16 bits: 70000 -
    // 65536 = 4464.
    const QString catDelay = QStringLiteral("<CatDelay><Category Name=\"Grill\" Delay=\"5\"/><Category Name=\"Fry\"/>"
                                            "<Category Name=\"Big\" Delay=\"70000\"/><Category Name=\"Grill\" Delay=\"9\"/>"
                                            "<Category Name=\"Cold\" Delay=\"-3\"/></CatDelay>");

    const std::vector<FieldCase> cases = {
        {"Parked yes with blanks", order("Parked=\" yes \""), parked(true)},
        {"Parked YES", order("Parked=\"YES\""), parked(true)},
        {"Parked 1", order("Parked=\"1\""), parked(true)},
        {"Parked NO", order("Parked=\"NO\""), parked(false)},
        {"Parked 0", order("Parked=\"0\""), parked(false)},
        {"Parked true", order("Parked=\"true\""), parked(false)},
        {"no Parked", order(""), [](const RecordingStationManager& s) { EXPECT_FALSE(OnlyOrder(s).HasParked()); }},
        {"OrderStatus abc", order("OrderStatus=\"abc\""),
         [](const RecordingStationManager& s) {
             // Text that is not a number reads as 0 and still counts as given.
             EXPECT_EQ(OnlyOrder(s).OrderStatus, 0);
             EXPECT_TRUE(OnlyOrder(s).HasOrderStatus());
         }},
        {"OrderStatus -1", order("OrderStatus=\"-1\""),
         [](const RecordingStationManager& s) {
             // Here -1 is also the value for "not given", so an order that states it looks the
             // same as one that leaves it out.
             EXPECT_EQ(OnlyOrder(s).OrderStatus, -1);
             EXPECT_FALSE(OnlyOrder(s).HasOrderStatus());
         }},
        {"header texts as child elements", order("", "<ServerName>Ann</ServerName><GuestTable></GuestTable>"),
         [](const RecordingStationManager& s) {
             const COrderXml o = OnlyOrder(s);
             EXPECT_EQ(o.ServerName, QStringLiteral("Ann"));
             // The whole mask is compared, so no other bit may be set. The empty GuestTable
             // element has its bit as well: being there is enough, even without text.
             EXPECT_EQ(o.OrderFieldMask, quint32(COrderXml::ServerNameField | COrderXml::GuestTableField));
         }},
        {"IconIndex not a number", order("IconIndex=\" x \""),
         [](const RecordingStationManager& s) {
             EXPECT_EQ(OnlyOrder(s).IconIndex, 0);
             EXPECT_TRUE(OnlyOrder(s).HasIconIndex());
         }},
        {"messages with a gap", order("", "<OrderMessages Count=\"3\" S0=\"a\" S2=\"c\"/>"), messages({"a", "c"})},
        {"messages beyond the count", order("", "<OrderMessages Count=\"3\"><S1>b</S1><S2>c</S2><S3>d</S3></OrderMessages>"),
         messages({"b", "c"})},
        {"messages without a count", order("", "<OrderMessages S0=\"a\"/>"), messages({})},
        {"Quantity -5", WithItem(QStringLiteral("Quantity=\"-5\"")),
         [](const RecordingStationManager& s) {
             // A quantity below zero is not kept as it is but falls back to -1, and so counts as
             // not given.
             EXPECT_EQ(FirstItem(s).Quantity, -1);
             EXPECT_FALSE(FirstItem(s).HasQuantity());
         }},
        {"Quantity 2x", WithItem(QStringLiteral("Quantity=\"2x\"")),
         [](const RecordingStationManager& s) {
             // Reading stops at the first character that is not a digit, so "2x" is 2.
             EXPECT_EQ(FirstItem(s).Quantity, 2);
             EXPECT_TRUE(FirstItem(s).HasQuantity());
         }},
        {"Color BG 300 FG 5", WithItem(QString(), QStringLiteral("<Color BG=\"300\" FG=\"5\"/>")),
         [](const RecordingStationManager& s) {
             // Each part keeps its low byte, with the background above the foreground: 300 is
             // 0x12C, which leaves 0x2C, and with 5 below it the colour is 0x2C05.
             EXPECT_EQ(FirstItem(s).Color, 0x2C05);
             EXPECT_TRUE(FirstItem(s).HasColor());
         }},
        {"Color BG 3 without FG", WithItem(QString(), QStringLiteral("<Color BG=\"3\"/>")),
         [](const RecordingStationManager& s) {
             // A colour needs both parts; with one missing, the other is dropped too.
             EXPECT_EQ(FirstItem(s).Color, 0);
             EXPECT_FALSE(FirstItem(s).HasColor());
         }},
        {"KDSStation 3:7", WithItem(QStringLiteral("KDSStation=\"3:7\"")), station(3, 7)},
        {"KDSStation 3", WithItem(QStringLiteral("KDSStation=\"3\"")), station(3, -1)},
        {"KDSStation :7", WithItem(QStringLiteral("KDSStation=\":7\"")), station(-1, 7)},
        {"KDSStation ten digits", WithItem(QStringLiteral("KDSStation=\"1234567890:1\"")), station(-1, 1)},
        {"no KDSStation", WithItem(QString()), station(-1, -1)},
        {"item values as child elements, trimmed",
         WithItem(QString(), QStringLiteral("<Name> Fries </Name><Category> Fry </Category>"
                                            "<PreModifier Count=\"1\" S0=\"Large\"/>")),
         [](const RecordingStationManager& s) {
             const CItemXml item = FirstItem(s);
             // Name and category of an item lose their outer blanks, unlike the name of a
             // condiment further down, which keeps them.
             EXPECT_EQ(item.Name, QStringLiteral("Fries"));
             EXPECT_EQ(item.Category, QStringLiteral("Fry"));
             EXPECT_EQ(item.PreModifiers, QStringList{QStringLiteral("Large")});
             EXPECT_EQ(item.ItemFieldMask, quint32(CItemXml::NameField | CItemXml::CategoryField |
                                                   CItemXml::PreModifierField));
         }},
        {"category delay, first pair wins", WithItem(QStringLiteral("Category=\"Grill\""), {}, catDelay), delay(5.0f)},
        {"category delay missing", WithItem(QStringLiteral("Category=\"Fry\""), {}, catDelay), delay(-1.0f)},
        {"category delay keeps 16 bits", WithItem(QStringLiteral("Category=\"Big\""), {}, catDelay),
         delay(float(70000 & 0xFFFF))},
        {"negative category delay", WithItem(QStringLiteral("Category=\"Cold\""), {}, catDelay), delay(-1.0f)},
        {"category names compare exactly", WithItem(QStringLiteral("Category=\"grill\""), {}, catDelay), delay(-1.0f)},
        {"condiment colour 0 still counts as given",
         WithItem(QString(), QStringLiteral("<Condiment ID=\"C1\" Name=\" salt \" Action=\"2\"/>")),
         [](const RecordingStationManager& s) {
             const auto condiments = s.condiments();
             ASSERT_EQ(condiments.size(), 1u);
             EXPECT_EQ(condiments[0].Name, QStringLiteral(" salt "));
             EXPECT_EQ(condiments[0].Action, 2);
             // The document gives no colour, yet the bit is set, so for condiments this bit does
             // not prove that a colour was sent.
             EXPECT_EQ(condiments[0].CondimentFieldMask, quint32(CCondimentXml::ColorField |
                                                                 CCondimentXml::ActionField | CCondimentXml::NameField));
         }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        // Fatal, because the check would otherwise judge records of a document that was not read.
        // The trace above names the row that failed.
        ASSERT_EQ(parse(c.document), 0);
        c.check(sink);
    }
}

TEST_F(DBXMLReaderTest, TenThousandItemsAreReadAndOneMoreGivesNone)
{
    // Three synced log lines an item would make this test slow, not different.
    theLog.SetLevel(CLog::Off);
    // Exactly at the limit everything is still taken. As the IDs count from 0, the last of 10000
    // items is I9999.
    ASSERT_EQ(parse(Transaction(QStringLiteral("ID=\"O1\" TransType=\"1\""), Items(CDBXML::kMaxElements))), 0);
    EXPECT_EQ(sink.items().size(), size_t(CDBXML::kMaxElements));
    EXPECT_EQ(sink.items().back().ID, QStringLiteral("I9999"));

    // Dropped so that the list of calls below holds the second document alone.
    sink.clear();
    // The refusal is logged; the order itself still goes on, without items.
    theLog.SetLevel(CLog::Basic);
    ASSERT_EQ(parse(Transaction(QStringLiteral("ID=\"O1\" TransType=\"1\""), Items(CDBXML::kMaxElements + 1))), 0);
    // Going over the limit by one loses all items and not just the extra one. The order then runs
    // like one without items, so the longer closing sequence is left out as well.
    EXPECT_EQ(sink.callNames(),
              (QStringList{QStringLiteral("BeginTransaction"), QStringLiteral("DoOrderAction"),
                           QStringLiteral("EndTransaction")}));
    EXPECT_TRUE(LogText().contains(
        QStringLiteral("Error:order O1 has 10001 items, more than the limit of 10000; none of them is taken")))
        << LogText().right(2000).toStdString();
}

// An item of too many condiments is taken without them, and says so, as an
// added item and as a voided one, which carries its condiments.
TEST_F(DBXMLReaderTest, AnItemOfTooManyCondimentsIsTakenWithoutThemAndLogged)
{
    const QString refusal = QStringLiteral(
        "Error:item I7 of order O2 has 10001 condiments, more than the limit of 10000; none of them is taken");
    QString condiments;
    // The loop includes the limit itself and so makes 10001 condiments, C0 to C10000, one more
    // than is allowed.
    for (int i = 0; i <= CDBXML::kMaxElements; ++i)
        condiments += QStringLiteral("<Condiment ID=\"C%1\" TransType=\"1\"/>").arg(i);
    // An added and a voided item hand on their condiments in different ways, so the limit has to
    // hold in both.
    for (const char* transType : {"1", "2"}) {
        SCOPED_TRACE(transType);
        sink.clear();
        // The log is not emptied between the two rounds, so the second has to be measured against
        // the count that the first left behind.
        const qsizetype logged = LogText().count(refusal);
        const QString item =
            QStringLiteral("<Item ID=\"I7\" TransType=\"%1\">%2</Item>").arg(QLatin1String(transType), condiments);
        ASSERT_EQ(parse(Transaction(QStringLiteral("ID=\"O2\" TransType=\"3\""), item)), 0);
        // The item itself goes on and the order closes in full; only the DoCondimentAction calls
        // are absent.
        EXPECT_EQ(sink.callNames(), QStringList({QStringLiteral("BeginTransaction"), QStringLiteral("DoOrderAction"),
                                                 QStringLiteral("DoItemAction")})
                                        + kFullOrderEnd);
        ASSERT_EQ(sink.items().size(), size_t(1));
        // For the voided item this is the check that counts, since its condiments would travel in
        // this list and not as calls.
        EXPECT_TRUE(sink.items().front().Condiments.empty());
        // One line for each refused item, not one for each of its condiments.
        EXPECT_EQ(LogText().count(refusal), logged + 1);
    }
}

} // namespace
