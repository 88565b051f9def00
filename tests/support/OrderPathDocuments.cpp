#include "OrderPathDocuments.h"

#include "OrderPathScript.h"

#include <iterator>

namespace {

struct Dish {
    const char* name;
    const char* category;
};
// The last two are on no filter: the intake learns them.
constexpr Dish kDishes[] = {{"Steak", "Grill"},  {"Burger", "Grill"}, {"Fries", "Sides"}, {"Salad", "Sides"},
                            {"Cola", "Drinks"},  {"Tea", "Drinks"},   {"Cake", "Dessert"}, {"Wine", "Bar"},
                            {"Soup", "Kitchen"}, {"Bread", ""}};
constexpr int kOrderIds = 9;
constexpr int kItemIds = 4;

// IDs outside the small pool: long ones, ones with letters and signs, one
// that is no number at all; each may come again later in the day.
const char* const kOtherOrderIds[] = {"4000000000017", "A12", "12B", "-3", "T 7", "0", "00042"};
// Condiment IDs beyond 1-3: of two digits and more (an order line's key
// keeps two), zero, negative, with letters, empty.
const char* const kOtherCondimentIds[] = {"4",  "9",   "10", "12", "99", "100", "112",
                                          "0",  "-1",  "007", "A", "x7", "",    "123456789012"};
// Text where a number goes, and numbers out of range.
const char* const kOddNumbers[] = {"", "x", "-1", "99999", "1234567890", " 2", "2.5"};

template <typename T, size_t N>
const T& PickOf(CByteChoices& choices, const T (&values)[N])
{
    return values[choices.Pick(int(N))];
}

QString Closed(const QString& tag, const QString& attributes, const QString& children)
{
    return children.isEmpty() ? QStringLiteral("<%1%2/>").arg(tag, attributes)
                              : QStringLiteral("<%1%2>%3</%1>").arg(tag, attributes, children);
}

} // namespace

QByteArray COrderPathDocuments::Write()
{
    if (m_choices.Pick(20) == 0)
        return StationInfo();
    const QString orderId = PickOrder();
    // Mostly new orders and changes; deletes, prompts and strangers less.
    static constexpr int kTransTypes[] = {1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 2, 2, 5, 4, 7};
    const int transType = PickOf(m_choices, kTransTypes);
    QString attributes;
    QString children;
    Value(attributes, children, "ID", orderId);
    // A TransType the reader reads as none, now and then.
    Value(attributes, children, "TransType",
          m_choices.Chance(3) ? QString::fromLatin1(PickOf(m_choices, kOddNumbers)) : QString::number(transType));
    attributes += Header(transType == 1);
    // The delays draw before the messages, as the days of a seed always had
    // them: two draws in one expression would come in the compiler's order.
    const QString delays = Delays();
    children += Messages() + delays;
    if (transType == 2) {
        m_known.erase(orderId);
    } else {
        const int items = transType == 1 ? m_choices.Pick(4) : m_choices.Pick(3);
        for (int i = 0; i < items; ++i)
            children += Item(orderId, transType == 1);
    }
    // Without an Order element the reader takes the order's values, and its
    // items, from the Transaction itself.
    if (m_choices.Chance(4))
        return Closed(QStringLiteral("Transaction"), attributes, children).toUtf8();
    return (QStringLiteral("<Transaction>") + Closed(QStringLiteral("Order"), attributes, children)
            + QStringLiteral("</Transaction>"))
        .toUtf8();
}

void COrderPathDocuments::Value(QString& attributes, QString& children, const char* name, const QString& value)
{
    if (m_choices.Chance(10))
        children += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value.toHtmlEscaped());
    else
        attributes += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value.toHtmlEscaped());
}

QByteArray COrderPathDocuments::StationInfo()
{
    QString attributes;
    QString children;
    const bool odd = m_choices.Chance(15);
    Value(attributes, children, "StationID",
          odd ? QString::fromLatin1(PickOf(m_choices, kOddNumbers))
              : QString::number(m_choices.Pick(m_plan.Stations() + 2) - 1));
    if (!m_choices.Chance(10))
        Value(attributes, children, "Info", QStringLiteral("Info %1").arg(m_choices.Pick(100)));
    if (!m_choices.Chance(10))
        Value(attributes, children, "User", QString::number(m_choices.Pick(3)));
    return Closed(QStringLiteral("StationInfo"), attributes, children).toUtf8();
}

QString COrderPathDocuments::PickOrder()
{
    // Mostly an order known to be open, when there is one.
    if (!m_known.empty() && m_choices.Chance(60)) {
        auto it = m_known.begin();
        std::advance(it, m_choices.Pick(int(m_known.size())));
        return it->first;
    }
    return NewOrderId();
}

QString COrderPathDocuments::NewOrderId()
{
    if (m_choices.Chance(8))
        return QString::fromLatin1(PickOf(m_choices, kOtherOrderIds));
    return QString::number(1 + m_choices.Pick(kOrderIds));
}

QString COrderPathDocuments::Header(bool full)
{
    QString text;
    const auto maybe = [&](const char* name, const QString& value) {
        if (full ? m_choices.Chance(70) : m_choices.Chance(25))
            text += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
    };
    static const char* const kOrderTypes[] = {"Dine In", "To Go", "RUSH", "RUSH", "Rush", ""};
    maybe("OrderType", QString::fromLatin1(PickOf(m_choices, kOrderTypes)));
    maybe("ServerName", QStringLiteral("Server %1").arg(m_choices.Pick(3)));
    maybe("GuestTable", QStringLiteral("T%1").arg(m_choices.Pick(20)));
    maybe("Destination", m_choices.Chance(80) ? QStringLiteral("Patio") : QString());
    maybe("PosTerminal", QString::number(m_choices.Pick(3)));
    maybe("UserInfo", QStringLiteral("Guest %1").arg(m_choices.Pick(5)));
    if (m_choices.Chance(15))
        text += QStringLiteral(" OrderStatus=\"%1\"")
                    .arg(m_choices.Chance(20) ? QString::fromLatin1(PickOf(m_choices, kOddNumbers))
                                              : QString::number(m_choices.Pick(5)));
    static const char* const kParked[] = {"1", "1", "0", "YES", "no", "maybe"};
    if (m_choices.Chance(8))
        text += QStringLiteral(" Parked=\"%1\"").arg(QLatin1String(PickOf(m_choices, kParked)));
    if (m_choices.Chance(8))
        text += QStringLiteral(" IconIndex=\"%1\"")
                    .arg(m_choices.Chance(25) ? QString::fromLatin1(PickOf(m_choices, kOddNumbers))
                                              : QString::number(m_choices.Pick(4)));
    return text;
}

QString COrderPathDocuments::Messages()
{
    if (!m_choices.Chance(12))
        return {};
    // Up to three lines; now and then a count that says more or fewer
    // than the lines given, or an empty line.
    const int lines = 1 + m_choices.Pick(3);
    const int count = m_choices.Chance(15) ? m_choices.Pick(5) : lines;
    QString attributes = QStringLiteral(" Count=\"%1\"").arg(count);
    QString children;
    for (int i = 0; i < lines; ++i) {
        const QString line = m_choices.Chance(10) ? QString() : QStringLiteral("Allergy %1").arg(m_choices.Pick(3));
        Value(attributes, children, qPrintable(QStringLiteral("S%1").arg(i)), line);
    }
    return Closed(QStringLiteral("OrderMessages"), attributes, children);
}

QString COrderPathDocuments::Delays()
{
    if (!m_choices.Chance(15))
        return {};
    QString text;
    for (int n = 1 + (m_choices.Chance(20) ? m_choices.Pick(3) : 0); n > 0; --n) {
        const QString category = COrderPathKitchen::Categories()[size_t(m_choices.Pick(4))];
        if (m_choices.Chance(15))
            text += QStringLiteral("<Category Name=\"%1\"/>").arg(category);
        else
            text += QStringLiteral("<Category Name=\"%1\" Delay=\"%2\"/>")
                        .arg(category, m_choices.Chance(15) ? QString::fromLatin1(PickOf(m_choices, kOddNumbers))
                                                            : QString::number(m_choices.Pick(4)));
    }
    return QStringLiteral("<CatDelay>") + text + QStringLiteral("</CatDelay>");
}

int COrderPathDocuments::ItemTransType(bool newOrder)
{
    // A new order's items are mostly new, but not always.
    if (newOrder && !m_choices.Chance(8))
        return 1;
    static constexpr int kItemTypes[] = {1, 1, 2, 3, 3, 4, 5, 9, -1};
    return PickOf(m_choices, kItemTypes);
}

QString COrderPathDocuments::Item(const QString& orderId, bool newOrder)
{
    std::set<QString>& items = m_known[orderId];
    QString itemId = QString::number(1 + m_choices.Pick(kItemIds));
    // In a change, mostly an item already sent.
    if (!newOrder && !items.empty() && m_choices.Chance(50)) {
        auto it = items.begin();
        std::advance(it, m_choices.Pick(int(items.size())));
        itemId = *it;
    } else if (m_choices.Chance(5)) {
        itemId = m_choices.Chance(50) ? QStringLiteral("I%1").arg(m_choices.Pick(3)) : QStringLiteral("900000000001");
    }
    const int transType = ItemTransType(newOrder);
    QString attributes;
    QString children;
    // An item without an ID still goes on, without name, category or stations.
    if (!m_choices.Chance(4))
        Value(attributes, children, "ID", itemId);
    Value(attributes, children, "TransType", transType < 0 ? QStringLiteral("x") : QString::number(transType));
    attributes += ItemValues(transType);
    if (transType == 1)
        items.insert(itemId);
    if (transType == 2)
        items.erase(itemId);
    if (m_choices.Chance(10))
        children += Colour();
    if (m_choices.Chance(10))
        children += PreModifiers("Pre");
    // Mostly none, one or two condiments; now and then a long list.
    int condiments = m_choices.Pick(3) == 0 ? 1 + m_choices.Pick(2) : 0;
    if (m_choices.Chance(4))
        condiments = 3 + m_choices.Pick(10);
    for (int c = condiments; c > 0; --c)
        children += Condiment(newOrder);
    return Closed(QStringLiteral("Item"), attributes, children);
}

QString COrderPathDocuments::ItemValues(int transType)
{
    QString text;
    const Dish& dish = PickOf(m_choices, kDishes);
    if (transType == 1 || m_choices.Chance(40))
        text += QStringLiteral(" Name=\"%1\" Category=\"%2\"").arg(QLatin1String(dish.name), QLatin1String(dish.category));
    if (transType == 1 || m_choices.Chance(40)) {
        static const char* const kQuantities[] = {"1", "2", "3", "1", "2", "3", "0", "-2", "x", "120"};
        text += QStringLiteral(" Quantity=\"%1\"").arg(QLatin1String(PickOf(m_choices, kQuantities)));
    }
    if (m_choices.Chance(12)) {
        // One station, or a primary and a secondary, or none at all.
        const int stations = m_plan.Stations() + 1;
        const int chosen = m_choices.Pick(4);
        const QString route = chosen == 0   ? QStringLiteral("%1:%2").arg(m_choices.Pick(stations)).arg(m_choices.Pick(stations))
                              : chosen == 1 ? QString::fromLatin1(PickOf(m_choices, kOddNumbers))
                                            : QString::number(m_choices.Pick(stations));
        text += QStringLiteral(" KDSStation=\"%1\"").arg(route);
    }
    return text;
}

QString COrderPathDocuments::Condiment(bool newOrder)
{
    QString attributes;
    QString children;
    if (!m_choices.Chance(5))
        Value(attributes, children, "ID", CondimentId());
    // Any TransType the POS may send: the known ones and some no condiment has.
    static constexpr int kCondimentTypes[] = {1, 2, 3, 0, 4, 5, 9};
    const int transType = newOrder && !m_choices.Chance(10) ? 1
                          : m_choices.Chance(75)             ? 1 + m_choices.Pick(3)
                                                             : PickOf(m_choices, kCondimentTypes);
    Value(attributes, children, "TransType", QString::number(transType));
    if (!m_choices.Chance(5))
        Value(attributes, children, "Name", QStringLiteral("No onion %1").arg(m_choices.Pick(3)));
    if (m_choices.Chance(15))
        Value(attributes, children, "Action",
              m_choices.Chance(20) ? QString::fromLatin1(PickOf(m_choices, kOddNumbers))
                                   : QString::number(m_choices.Pick(3)));
    if (m_choices.Chance(10))
        children += Colour();
    if (m_choices.Chance(10))
        children += PreModifiers("Extra");
    return Closed(QStringLiteral("Condiment"), attributes, children);
}

QString COrderPathDocuments::CondimentId()
{
    if (m_choices.Chance(15))
        return QString::fromLatin1(PickOf(m_choices, kOtherCondimentIds));
    return QString::number(1 + m_choices.Pick(3));
}

QString COrderPathDocuments::PreModifiers(const char* prefix)
{
    // A counted list like the order messages: up to three lines, sometimes
    // a count that does not match.
    const int lines = 1 + m_choices.Pick(3);
    const int count = m_choices.Chance(15) ? m_choices.Pick(5) : lines;
    QString attributes = QStringLiteral(" Count=\"%1\"").arg(count);
    QString children;
    for (int i = 0; i < lines; ++i)
        Value(attributes, children, qPrintable(QStringLiteral("S%1").arg(i)),
              QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(m_choices.Pick(4)));
    return Closed(QStringLiteral("PreModifier"), attributes, children);
}

QString COrderPathDocuments::Colour()
{
    // Both halves mostly; one alone or an empty one gives no colour.
    const QString background = QString::number(m_choices.Pick(216));
    const QString foreground = QString::number(m_choices.Pick(216));
    switch (m_choices.Pick(8)) {
    case 0: return QStringLiteral("<Color BG=\"%1\"/>").arg(background);
    case 1: return QStringLiteral("<Color BG=\"\" FG=\"%1\"/>").arg(foreground);
    default: return QStringLiteral("<Color BG=\"%1\" FG=\"%2\"/>").arg(background, foreground);
    }
}
