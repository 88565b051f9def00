/*
 * Turns an XML file into calls on m_sink. A file that yields station information is shown and goes
 * no further; otherwise it is read as a transaction, the order first and then its items with their
 * condiments. One COrderXml and one CItemXml serve the whole document: the order must be filled
 * before the items, which take its ID, and the item is reset before the next is read. The order,
 * item and condiment actions run between starttransaction and endtransaction, while refreshing
 * stations and releasing held orders follow the end.
 */
#include "orders/exchange/DBXML.h"

#include "common/Log.h"
#include "common/XML.h"
#include "orders/CondimentXml.h"
#include "orders/DocumentValue.h"
#include "orders/InfoXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderXml.h"
#include "orders/exchange/StationManager.h"

using namespace DocumentValue;

namespace {

const QString OrderName = QStringLiteral("Order");
const QString ItemName = QStringLiteral("Item");
const QString CondimentName = QStringLiteral("Condiment");

// A value of the element as the cursor looks it up: attribute, else child text.
DocValue ValueOf(const QDomElement& element, const QString& name)
{
    // Presence decides, not content: an empty ID attribute beside a child ID holding 5 gives an
    // empty value, not 5.
    if (element.hasAttribute(name))
        return element.attribute(name);
    const QDomElement child = CXML::FindChild(element, name);
    // Absent stays distinct from empty, so the ID checks below reject a missing ID but accept an
    // empty one.
    if (child.isNull())
        return std::nullopt;
    return child.text();
}

DocValue ChildAttribute(const QDomElement& element, const QString& child, const QString& name)
{
    // Reads an attribute of the child only, with no fallback to its text, so BG and FG can be
    // missing independently.
    const QDomElement found = CXML::FindChild(element, child);
    if (found.isNull() || !found.hasAttribute(name))
        return std::nullopt;
    return found.attribute(name);
}

// The values of a counted list held by a child element; none without it.
DocValueList ListOf(const QDomElement& element, const QString& child)
{
    const QDomElement found = CXML::FindChild(element, child);
    return found.isNull() ? DocValueList() : ValuesOf(found);
}

// The children of that name in document order, read in one walk. More than
// the limit gives none, as the count would.
std::vector<QDomElement> ChildrenNamed(const QDomElement& parent, const QString& name)
{
    std::vector<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(name); !child.isNull();
         child = child.nextSiblingElement(name)) {
        // Tested before adding, so exactly MaxElements children are accepted and one more discards
        // them all. For items, ParseTransaction then ends as if the order had none.
        if (int(children.size()) == CDBXML::MaxElements)
            return {};
        children.push_back(child);
    }
    return children;
}

// The order values live on the first "Order", else on the root itself.
QDomElement OrderElement(CXML& xml)
{
    xml.GoToRoot();
    const QDomElement root = xml.GetCursor();
    const QDomElement order = CXML::FindChild(root, OrderName);
    return order.isNull() ? root : order;
}

void Detail(const char* text)
{
    theLog.Write(QString::fromLatin1(text), true);
}

void Basic(const char* text)
{
    theLog.Write(QString::fromLatin1(text));
}

} // namespace

int CDBXML::ParseXmlFile(const QString& path)
{
    theLog.Write(QStringLiteral("CDBXML::ParseXmlFile:enter filename=") + path);
    CXML xml;
    // Station information without a StationID also falls through, and the same file is opened
    // again as a transaction.
    if (xml.Open(path, QStringLiteral("StationInfo"), false) && ReadStationInfo(xml))
        return Done;
    Basic("After Parsed KDS info");
    // An unreadable file becomes an empty transaction and fails on its order.
    if (!xml.Open(path, QStringLiteral("Transaction"), true))
        return Failed;
    return ParseTransaction(xml);
}

bool CDBXML::ReadStationInfo(CXML& xml)
{
    xml.GoToRoot();
    QString station;
    // Only StationID is required; the results for Info and User are ignored.
    if (!xml.GetValue(QStringLiteral("StationID"), station))
        return false;
    QString text;
    QString user;
    xml.GetValue(QStringLiteral("Info"), text);
    xml.GetValue(QStringLiteral("User"), user);
    CInfoXml info;
    info.SetStation(station);
    info.SetText(text);
    info.SetUser(user);
    ShowStationInfo(info);
    return true;
}

// Fails only on an order without an ID or a negative order action. Item and condiment results
// never change the return value.
int CDBXML::ParseTransaction(CXML& xml)
{
    COrderXml order;
    CItemXml item;
    QStringList delayNames;
    std::vector<int> delays;

    const QDomElement orderElement = OrderElement(xml);
    // Checked before the transaction starts, so this return has nothing to end.
    if (!ParseXml_GetOrderInfo(orderElement, order)) {
        Basic("ParseXml_GetOrderInfo error");
        return Failed;
    }
    const bool useDelays = GetCategoryDelays(orderElement, delayNames, delays) > 0;
    if (!useDelays) {
        delayNames.clear();
        delays.clear();
    }

    Basic("After get order info");
    // Every path from here must reach endtransaction: the early returns call it themselves, the
    // full path gets there through EndDocument.
    starttransaction(order.ID);
    Basic("After starttransaction(), call Do_OrderAction");
    if (Do_OrderAction(order) < 0) {
        endtransaction();
        return Failed;
    }
    Basic("After do_orderaction()");
    // A delete ignores any items in the document and skips the closing steps of EndDocument,
    // station refresh included.
    if (order.TransType == COrderXml::Delete) {
        endtransaction();
        return Done;
    }

    const std::vector<QDomElement> items = ChildrenNamed(orderElement, ItemName);
    theLog.WriteValue(QStringLiteral("After ParseXml_GetItemsCount()"), long(items.size()));
    if (items.empty()) {
        endtransaction();
        return Done;
    }

    // Stays set once an item returns 2, so the filter file is exported once per document, however
    // many items add names.
    bool filterChanged = false;
    for (const QDomElement& element : items) {
        Detail("Start item parse");
        ReadItem(element, order, item, delayNames, delays);
        // A void sends its condiments inside the item in one action; other types send the item
        // first, then each condiment on its own.
        const int result = item.TransType == CItemXml::Void ? VoidItem(element, order, item)
                                                            : ItemWithCondiments(element, order, item);
        // A new item or category name reached the filter tables.
        if (result == 2)
            filterChanged = true;
    }
    EndDocument(order.ID, filterChanged);
    return Done;
}

void CDBXML::ReadItem(const QDomElement& element, const COrderXml& order, CItemXml& item,
                      const QStringList& delayNames, const std::vector<int>& delays)
{
    Detail("Get item's order ID");
    item.OrderID = order.ID;
    // An item without "ID" still goes on, without name, category and stations.
    GetItemInfo(element, item);
    Detail("After get item information");

    // -1 means no delay. The first matching name wins: with Grill, Fry and delays 5, -1, a Grill
    // item gets 5.0 and a Fry item keeps -1.
    item.CategoryDelay = -1.0f;
    const qsizetype pair = delayNames.indexOf(item.Category);
    if (pair >= 0 && delays[size_t(pair)] >= 0)
        item.CategoryDelay = float(delays[size_t(pair)]);
}

int CDBXML::VoidItem(const QDomElement& element, COrderXml& order, CItemXml& item)
{
    // The condiments travel inside the voided item; no condiment action.
    Detail("transtype=2");
    const std::vector<QDomElement> condiments = ChildrenNamed(element, CondimentName);
    Detail("After get condiment count");
    // Only the item action is needed here, but the item must still be reset for the next element.
    if (condiments.empty()) {
        const int result = Do_ItemAction(order, item);
        item.Reset();
        return result;
    }

    Detail("Go to item tag");
    Detail("start to get condiment loop");
    CCondimentXml condiment;
    for (const QDomElement& child : condiments) {
        Detail("Go to condiment tag");
        Detail("Start to get condiment info");
        FillCondiment(child, item, condiment);
        Detail("After get condiment info");
        item.AddCondiment(condiment);
        Detail("Condiment info has been saved, reset variables");
        // Needed because a condiment without an ID leaves GetCondimentInfo before any field is
        // written; it would otherwise repeat the previous condiment's values.
        condiment.Reset();
        Detail("Preparing next condiment");
    }
    Detail("Do item action");
    // Must follow the loop, so that the action sees the item with all its condiments.
    const int result = Do_ItemAction(order, item);
    Basic("After item action");
    NextItem(item);
    return result;
}

int CDBXML::ItemWithCondiments(const QDomElement& element, COrderXml& order, CItemXml& item)
{
    Basic("transtype!=2");
    // Runs before the condiments are read, and a negative result does not stop them from being
    // sent. FillCondiment later reads the item as this action leaves it.
    const int result = Do_ItemAction(order, item);
    Basic("After item action");
    const std::vector<QDomElement> condiments = ChildrenNamed(element, CondimentName);
    theLog.WriteValue(QStringLiteral("condiment count="), long(condiments.size()));
    if (condiments.empty()) {
        item.Reset();
        return result;
    }

    Detail("Go to item tag");
    Detail("Get condiment");
    CCondimentXml condiment;
    for (const QDomElement& child : condiments) {
        Detail("Get condiment info");
        FillCondiment(child, item, condiment);
        Detail("Prepare to do condiment action");
        Do_CondimentAction(condiment);
        Detail("After condiment action");
        condiment.Reset();
        Detail("Next condiment");
    }
    // Not earlier: each FillCondiment call in the loop needs the item's ID, order ID and primary
    // station.
    NextItem(item);
    return result;
}

void CDBXML::NextItem(CItemXml& item)
{
    Detail("Clear itemxml variable");
    item.Reset();
    Detail("Next item");
}

void CDBXML::FillCondiment(const QDomElement& element, const CItemXml& item, CCondimentXml& condiment)
{
    // The result is ignored, so a condiment without an ID still gets its links to item, order and
    // station and goes on.
    GetCondimentInfo(element, condiment);
    condiment.ItemID = item.ID;
    condiment.OrderID = item.OrderID;
    condiment.Station = item.PrimaryStation;
}

void CDBXML::EndDocument(const QString& orderId, bool filterChanged)
{
    Basic("prepare to end parsing");
    // Comes before endtransaction, so the removal falls within the same transaction as the item
    // actions.
    m_sink->RemoveOrderIfEmpty(orderId);
    Detail("prepare to end parsing 1");
    Detail("prepare to end parsing 2");
    endtransaction();
    m_sink->UpdatePreparationTimes(orderId, m_sink->GetBackupDB());
    m_sink->RefreshStations();
    Detail("prepare to end parsing 3");
    if (filterChanged)
        ExportFilterFile();
    Basic("parsing end.");
    // Last of all, after the stations are refreshed and any filter export is done.
    m_sink->ReleaseHeldOrders();
}

bool CDBXML::ParseXml_GetOrderInfo(const QDomElement& element, COrderXml& order)
{
    // A missing ID leaves the order untouched. Other absent values are handed to their readers as
    // no value and do not fail the order.
    const DocValue id = ValueOf(element, QStringLiteral("ID"));
    if (!id)
        return false;
    order.ID = *id;
    order.ReadPosTerminal(ValueOf(element, QStringLiteral("PosTerminal")));
    order.ReadOrderStatus(ValueOf(element, QStringLiteral("OrderStatus")));
    order.ReadOrderType(ValueOf(element, QStringLiteral("OrderType")));
    order.ReadTransType(ValueOf(element, QStringLiteral("TransType")));
    order.ReadDestination(ValueOf(element, QStringLiteral("Destination")));
    order.ReadGuestTable(ValueOf(element, QStringLiteral("GuestTable")));
    order.ReadUserInfo(ValueOf(element, QStringLiteral("UserInfo")));
    order.ReadServerName(ValueOf(element, QStringLiteral("ServerName")));
    order.ReadParked(ValueOf(element, QStringLiteral("Parked")));
    order.ReadIconIndex(ValueOf(element, QStringLiteral("IconIndex")));
    order.ReadOrderMessages(ListOf(element, QStringLiteral("OrderMessages")));
    return true;
}

bool CDBXML::GetItemInfo(const QDomElement& element, CItemXml& item)
{
    // These values are read before the ID check, so an item without an ID still has the TransType
    // that chooses between VoidItem and ItemWithCondiments.
    item.ReadColor(ChildAttribute(element, QStringLiteral("Color"), QStringLiteral("BG")),
                   ChildAttribute(element, QStringLiteral("Color"), QStringLiteral("FG")));
    item.ReadQuantity(ValueOf(element, QStringLiteral("Quantity")));
    item.ReadPreModifiers(ListOf(element, QStringLiteral("PreModifier")));
    item.ReadTransType(ValueOf(element, QStringLiteral("TransType")));
    const DocValue id = ValueOf(element, QStringLiteral("ID"));
    if (!id)
        return false;
    item.ID = *id;
    item.ReadName(ValueOf(element, QStringLiteral("Name")));
    item.ReadCategory(ValueOf(element, QStringLiteral("Category")));
    item.ReadKDSStation(ValueOf(element, QStringLiteral("KDSStation")));
    return true;
}

bool CDBXML::GetCondimentInfo(const QDomElement& element, CCondimentXml& condiment)
{
    // Unlike for an item, the ID comes first here, so without it no colour, action or type is
    // read.
    const DocValue id = ValueOf(element, QStringLiteral("ID"));
    if (!id)
        return false;
    condiment.ID = *id;
    condiment.ReadAction(ValueOf(element, QStringLiteral("Action")));
    condiment.ReadColor(ChildAttribute(element, QStringLiteral("Color"), QStringLiteral("BG")),
                        ChildAttribute(element, QStringLiteral("Color"), QStringLiteral("FG")));
    condiment.ReadTransType(ValueOf(element, QStringLiteral("TransType")));
    condiment.ReadName(ValueOf(element, QStringLiteral("Name")));
    condiment.ReadPreModifiers(ListOf(element, QStringLiteral("PreModifier")));
    return true;
}

// Fills names and delays in step: ReadItem finds a position in one and uses it in the other, so
// each category must add to both.
int CDBXML::GetCategoryDelays(const QDomElement& order, QStringList& names, std::vector<int>& delays)
{
    const QDomElement list = CXML::FindChild(order, QStringLiteral("CatDelay"));
    if (list.isNull())
        return 0;
    for (QDomElement category = list.firstChildElement(QStringLiteral("Category")); !category.isNull();
         category = category.nextSiblingElement(QStringLiteral("Category"))) {
        // A missing name is stored as an empty one to keep the lists aligned; an item with an
        // empty category would match it.
        names << ValueOf(category, QStringLiteral("Name")).value_or(QString());
        // Whole minutes in 16 bits; a negative value gives no delay.
        const int delay = ShortNumber(ValueOf(category, QStringLiteral("Delay")).value_or(QStringLiteral("-1")), -1);
        // -5 is stored as -1 and ignored by ReadItem, while 0 stays 0 and counts as a delay.
        delays.push_back(delay < 0 ? -1 : (delay & 0xFFFF));
    }
    return int(names.size());
}

void CDBXML::starttransaction(const QString& orderId)
{
    m_sink->BeginTransaction(orderId);
}

int CDBXML::Do_OrderAction(COrderXml& order)
{
    // The sink gets the caller's own order object, so any change it makes is seen by the later
    // item actions.
    return m_sink->DoOrderAction(&order);
}

int CDBXML::Do_ItemAction(COrderXml& order, CItemXml& item)
{
    return m_sink->DoItemAction(&order, &item);
}

int CDBXML::Do_CondimentAction(CCondimentXml& condiment)
{
    return m_sink->DoCondimentAction(&condiment);
}

void CDBXML::endtransaction()
{
    // Called after a failed order action too, and passes the sink no sign of success or failure.
    m_sink->EndTransaction();
}

void CDBXML::ShowStationInfo(const CInfoXml& info)
{
    m_sink->ShowStationInfo(info);
}
