/*
 * Turns one intake file into calls on m_sink: either a station message, or an order with its items
 * and condiments. ParseXmlFile() picks the kind by the root element; ParseTransaction() then reads
 * the order, opens a transaction, runs the order action and works through the items in document
 * order. The parsing methods fill order, item and condiment objects, and the Do_ methods hand
 * these to the sink. One item object serves a whole document, so it is reset after each item. A
 * result of Done lets ParseAndRemove() delete the file, while Failed has it copied to the error
 * folder first.
 */
#include "exchange/DBXML.h"

#include "common/Log.h"
#include "common/XmlTree.h"
#include "orders/CondimentXml.h"
#include "orders/DocumentValue.h"
#include "orders/InfoXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderXml.h"
#include "exchange/StationManager.h"

using namespace DocumentValue;

namespace {

const QString kOrderName = QStringLiteral("Order");
const QString kItemName = QStringLiteral("Item");
const QString kCondimentName = QStringLiteral("Condiment");

// Without a child of that name the result is "no value", so callers pass it straight to a Read
// method with no null check. It serves the Color child, whose BG and FG are attributes.
DocValue ChildAttribute(const CXmlElement& element, const QString& child, const QString& name)
{
    const CXmlElement* found = element.FindChild(child);
    return found ? found->AttributeValue(name) : std::nullopt;
}

// The values of a counted list held by a child element; none without it.
DocValueList ListOf(const CXmlElement& element, const QString& child)
{
    const CXmlElement* found = element.FindChild(child);
    return found ? ValuesOf(*found) : DocValueList();
}

// The children of that name in document order. More than the limit gives
// none, as the count would, and an "Error:" line naming their owner (owner()
// gives e.g. "order 17"), their count and the limit.
template <typename Owner>
std::vector<const CXmlElement*> ChildrenNamed(const CXmlElement& parent, const QString& name, const char* noun,
                                              Owner owner)
{
    std::vector<const CXmlElement*> children = parent.ChildrenNamed(name);
    // A count equal to the limit still passes. The list is taken whole or not at all, never cut
    // short.
    if (children.size() <= size_t(CDBXML::kMaxElements))
        return children;
    theLog.WriteError(QStringLiteral("%1 has %2 %3, more than the limit of %4; none of them is taken")
                          .arg(owner(), QString::number(children.size()), QLatin1String(noun),
                               QString::number(CDBXML::kMaxElements)));
    return {};
}

// Call it after ReadItem() and before the item is reset, since item.ID and item.OrderID name the
// owner in the limit message. That text is built only when the limit is exceeded.
std::vector<const CXmlElement*> CondimentsOf(const CXmlElement& element, const CItemXml& item)
{
    return ChildrenNamed(element, kCondimentName, "condiments",
                         [&] { return QStringLiteral("item %1 of order %2").arg(item.ID, item.OrderID); });
}

// The order values live on the first "Order", else on the root itself.
const CXmlElement& OrderElement(const CXmlElement& root)
{
    const CXmlElement* order = root.FindChild(kOrderName);
    return order ? *order : root;
}

// Step-by-step trace lines. They pass true as the second argument of Write(), which Basic() leaves
// at its default.
void Detail(const char* text)
{
    theLog.Write(QString::fromLatin1(text), true);
}

void Basic(const char* text)
{
    theLog.Write(QString::fromLatin1(text));
}

} // namespace

// Tries the file as station information first and as a transaction second. Exceptions are not
// caught here; ParseAndRemove() catches them and treats the file as failed.
int CDBXML::ParseXmlFile(const QString& path)
{
    theLog.Write(QStringLiteral("CDBXML::ParseXmlFile:enter filename=") + path);
    CXmlTree document;
    const bool read = document.Open(path);
    const CXmlElement* info = read ? document.Root(QStringLiteral("StationInfo")) : nullptr;
    // StationInfo without a StationID is not accepted here and goes on to the transaction check
    // below.
    if (info && ReadStationInfo(*info))
        return Done;
    Basic("After Parsed KDS info");
    // An unreadable or foreign file becomes an empty transaction and fails on
    // its order.
    const CXmlElement* transaction = read ? document.Root(QStringLiteral("Transaction")) : nullptr;
    if (transaction)
        return ParseTransaction(*transaction);
    // The empty element has no "Order" child, so OrderElement() returns the element itself, its
    // "ID" is missing and ParseTransaction() returns Failed before a transaction is opened. This
    // gives bad files the same error path as an order without an ID.
    const CXmlElement empty;
    return ParseTransaction(empty);
}

// Only StationID is required. A missing Info or User becomes an empty string, and the message is
// still shown.
bool CDBXML::ReadStationInfo(const CXmlElement& element)
{
    const DocValue station = element.Value(QStringLiteral("StationID"));
    if (!station)
        return false;
    CInfoXml info;
    info.SetStation(*station);
    info.SetText(element.Value(QStringLiteral("Info")).value_or(QString()));
    info.SetUser(element.Value(QStringLiteral("User")).value_or(QString()));
    ShowStationInfo(info);
    return true;
}

// Every return after starttransaction() first closes the transaction, through endtransaction() on
// the early exits or EndDocument() after the item loop. A new exit has to do the same.
int CDBXML::ParseTransaction(const CXmlElement& transaction)
{
    COrderXml order;
    CItemXml item;
    QStringList delayNames;
    std::vector<int> delays;

    const CXmlElement& orderElement = OrderElement(transaction);
    // The ID is checked before starttransaction(), which needs it, so this failure leaves nothing
    // to close.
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
    const std::vector<const CXmlElement*> items =
        ChildrenNamed(orderElement, kItemName, "items", [&] { return QStringLiteral("order ") + order.ID; });
    // Set before Do_OrderAction() so that the sink can see it with the order. It is false for a
    // delete, for an order without items and for one whose items exceeded the limit, as that list
    // comes back empty.
    order.ItemsFollow = order.TransType != COrderXml::Delete && !items.empty();
    starttransaction(order.ID);
    Basic("After starttransaction(), call Do_OrderAction");
    // Only a negative result stops the document; zero and positive results go on to the items.
    if (Do_OrderAction(order) < 0) {
        endtransaction();
        return Failed;
    }
    Basic("After do_orderaction()");
    // A delete is complete with the order action, so any items in the document are left unread.
    if (order.TransType == COrderXml::Delete) {
        endtransaction();
        return Done;
    }

    theLog.WriteValue(QStringLiteral("After ParseXml_GetItemsCount()"), long(items.size()));
    if (items.empty()) {
        endtransaction();
        return Done;
    }

    bool filterChanged = false;
    for (const CXmlElement* element : items) {
        Detail("Start item parse");
        ReadItem(*element, order, item, delayNames, delays);
        // ReadItem() must have run, as TransType picks the branch. Both branches return the result
        // of the item action and leave the item reset for the next round.
        const int result = item.TransType == CItemXml::Void ? VoidItem(*element, order, item)
                                                            : ItemWithCondiments(*element, order, item);
        // A new item or category name reached the filter tables.
        if (result == 2)
            filterChanged = true;
    }
    // The filter export waits until all items are done, so several new names in one order cause a
    // single export.
    EndDocument(order.ID, filterChanged);
    return Done;
}

// Fills the item from its element, then looks up the delay of its category, which is why
// GetItemInfo() has to come first.
void CDBXML::ReadItem(const CXmlElement& element, const COrderXml& order, CItemXml& item,
                      const QStringList& delayNames, const std::vector<int>& delays)
{
    Detail("Get item's order ID");
    item.OrderID = order.ID;
    // An item without "ID" still goes on, without name, category and stations.
    GetItemInfo(element, item);
    Detail("After get item information");

    // -1 stands for "no delay" and remains when the category is not listed or its entry is
    // negative. With names {Grill, Bar} and delays {5, -1}, a Grill item gets 5.0 and a Bar item
    // keeps -1.0. If a name is listed twice, indexOf() finds the first.
    item.CategoryDelay = -1.0f;
    const qsizetype pair = delayNames.indexOf(item.Category);
    if (pair >= 0 && delays[size_t(pair)] >= 0)
        item.CategoryDelay = float(delays[size_t(pair)]);
}

// Collects all condiments into the item before the single item action, so the sink receives them
// together with the void.
int CDBXML::VoidItem(const CXmlElement& element, COrderXml& order, CItemXml& item)
{
    // The condiments travel inside the voided item; no condiment action.
    Detail("transtype=2");
    const std::vector<const CXmlElement*> condiments = CondimentsOf(element, item);
    Detail("After get condiment count");
    if (condiments.empty()) {
        const int result = Do_ItemAction(order, item);
        item.Reset();
        return result;
    }

    Detail("Go to item tag");
    Detail("start to get condiment loop");
    CCondimentXml condiment;
    for (const CXmlElement* child : condiments) {
        Detail("Go to condiment tag");
        Detail("Start to get condiment info");
        FillCondiment(*child, item, condiment);
        Detail("After get condiment info");
        // Has to come before Reset(), which prepares the same condiment object for the next child.
        item.AddCondiment(condiment);
        Detail("Condiment info has been saved, reset variables");
        condiment.Reset();
        Detail("Preparing next condiment");
    }
    Detail("Do item action");
    const int result = Do_ItemAction(order, item);
    Basic("After item action");
    NextItem(item);
    return result;
}

// Here the item action runs first and each condiment follows with an action of its own, the
// reverse of VoidItem(). The returned result is that of the item action alone.
int CDBXML::ItemWithCondiments(const CXmlElement& element, COrderXml& order, CItemXml& item)
{
    Basic("transtype!=2");
    const int result = Do_ItemAction(order, item);
    Basic("After item action");
    const std::vector<const CXmlElement*> condiments = CondimentsOf(element, item);
    theLog.WriteValue(QStringLiteral("condiment count="), long(condiments.size()));
    if (condiments.empty()) {
        item.Reset();
        return result;
    }

    Detail("Go to item tag");
    Detail("Get condiment");
    CCondimentXml condiment;
    for (const CXmlElement* child : condiments) {
        Detail("Get condiment info");
        FillCondiment(*child, item, condiment);
        Detail("Prepare to do condiment action");
        Do_CondimentAction(condiment);
        Detail("After condiment action");
        condiment.Reset();
        Detail("Next condiment");
    }
    NextItem(item);
    return result;
}

void CDBXML::NextItem(CItemXml& item)
{
    Detail("Clear itemxml variable");
    item.Reset();
    Detail("Next item");
}

// Links a condiment to its item by copying the item's ID, order ID and primary station, so the
// item must not be reset yet. These are set even when the condiment has no "ID", because the
// result of GetCondimentInfo() is not used.
void CDBXML::FillCondiment(const CXmlElement& element, const CItemXml& item, CCondimentXml& condiment)
{
    GetCondimentInfo(element, condiment);
    condiment.ItemID = item.ID;
    condiment.OrderID = item.OrderID;
    condiment.Station = item.PrimaryStation;
}

// The order of steps matters: the check for an empty order runs inside the transaction, the filter
// file is exported after the transaction has ended, and held orders are released last.
void CDBXML::EndDocument(const QString& orderId, bool filterChanged)
{
    Basic("prepare to end parsing");
    m_sink->RemoveOrderIfEmpty(orderId);
    Detail("prepare to end parsing 1");
    Detail("prepare to end parsing 2");
    m_sink->EndTransactionAndRefresh(orderId, m_sink->GetBackupDB());
    Detail("prepare to end parsing 3");
    if (filterChanged)
        ExportFilterFile();
    Basic("parsing end.");
    m_sink->ReleaseHeldOrders();
}

// Returns false with the order untouched when "ID" is missing. Other values may be absent; the
// Read methods are handed "no value" and deal with it.
bool CDBXML::ParseXml_GetOrderInfo(const CXmlElement& element, COrderXml& order)
{
    const DocValue id = element.Value(QStringLiteral("ID"));
    if (!id)
        return false;
    order.ID = *id;
    order.ReadPosTerminal(element.Value(QStringLiteral("PosTerminal")));
    order.ReadOrderStatus(element.Value(QStringLiteral("OrderStatus")));
    order.ReadOrderType(element.Value(QStringLiteral("OrderType")));
    order.ReadTransType(element.Value(QStringLiteral("TransType")));
    order.ReadDestination(element.Value(QStringLiteral("Destination")));
    order.ReadGuestTable(element.Value(QStringLiteral("GuestTable")));
    order.ReadUserInfo(element.Value(QStringLiteral("UserInfo")));
    order.ReadServerName(element.Value(QStringLiteral("ServerName")));
    order.ReadParked(element.Value(QStringLiteral("Parked")));
    order.ReadIconIndex(element.Value(QStringLiteral("IconIndex")));
    order.ReadOrderMessages(ListOf(element, QStringLiteral("OrderMessages")));
    return true;
}

// Colour, quantity, modifiers and TransType are read before the ID check, so an item without "ID"
// still has the TransType that ParseTransaction() branches on.
bool CDBXML::GetItemInfo(const CXmlElement& element, CItemXml& item)
{
    item.ReadColor(ChildAttribute(element, QStringLiteral("Color"), QStringLiteral("BG")),
                   ChildAttribute(element, QStringLiteral("Color"), QStringLiteral("FG")));
    item.ReadQuantity(element.Value(QStringLiteral("Quantity")));
    item.ReadPreModifiers(ListOf(element, QStringLiteral("PreModifier")));
    item.ReadTransType(element.Value(QStringLiteral("TransType")));
    const DocValue id = element.Value(QStringLiteral("ID"));
    if (!id)
        return false;
    item.ID = *id;
    item.ReadName(element.Value(QStringLiteral("Name")));
    item.ReadCategory(element.Value(QStringLiteral("Category")));
    item.ReadKDSStation(element.Value(QStringLiteral("KDSStation")));
    return true;
}

// Unlike GetItemInfo(), this checks the ID before anything else, so a condiment without one gets
// no other value from the document.
bool CDBXML::GetCondimentInfo(const CXmlElement& element, CCondimentXml& condiment)
{
    const DocValue id = element.Value(QStringLiteral("ID"));
    if (!id)
        return false;
    condiment.ID = *id;
    condiment.ReadAction(element.Value(QStringLiteral("Action")));
    condiment.ReadColor(ChildAttribute(element, QStringLiteral("Color"), QStringLiteral("BG")),
                        ChildAttribute(element, QStringLiteral("Color"), QStringLiteral("FG")));
    condiment.ReadTransType(element.Value(QStringLiteral("TransType")));
    condiment.ReadName(element.Value(QStringLiteral("Name")));
    condiment.ReadPreModifiers(ListOf(element, QStringLiteral("PreModifier")));
    return true;
}

// Appends to names and delays in step, so that one index serves both lists; the caller passes them
// in empty. Returns the number of names, or 0 without a "CatDelay" element.
int CDBXML::GetCategoryDelays(const CXmlElement& order, QStringList& names, std::vector<int>& delays)
{
    const CXmlElement* list = order.FindChild(QStringLiteral("CatDelay"));
    if (!list)
        return 0;
    for (const CXmlElement* category : list->ChildrenNamed(QStringLiteral("Category"))) {
        names << category->Value(QStringLiteral("Name")).value_or(QString());
        // Whole minutes in 16 bits; a negative value gives no delay.
        const int delay = ShortNumber(category->Value(QStringLiteral("Delay")).value_or(QStringLiteral("-1")), -1);
        // Each entry is stored even without a usable delay, since skipping it would shift the
        // later delays against their names. A Delay of 5 is stored as 5, one of -3 as -1.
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
    return m_sink->DoOrderAction(&order);
}

// A result of 2 reports a new item or category name and leads to the filter export in
// EndDocument().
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
    m_sink->EndTransaction();
}

void CDBXML::ShowStationInfo(const CInfoXml& info)
{
    m_sink->ShowStationInfo(info);
}
