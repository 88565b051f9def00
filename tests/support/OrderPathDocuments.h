#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <set>

class CByteChoices;
struct KitchenPlan;

// Writes the documents of a generated day: every element and attribute the
// order reader takes, as an attribute or as a child element, now and then
// with a value it must refuse or read around (no ID, an unknown TransType,
// a count that is not one, letters where a number goes). Order IDs come
// mostly from a small pool, sometimes long or with letters, and are used
// again; a change mostly names an order and an item already sent.
// Condiment IDs are mostly 1-3, now and then any text the reader takes.
class COrderPathDocuments {
public:
    COrderPathDocuments(CByteChoices& choices, const KitchenPlan& plan) : m_choices(choices), m_plan(plan) {}

    QByteArray Write();

private:
    QByteArray StationInfo();
    QString PickOrder();
    QString NewOrderId();
    QString Header(bool full);
    QString Messages();
    QString Delays();
    QString Item(const QString& orderId, bool newOrder);
    int ItemTransType(bool newOrder);
    QString ItemValues(int transType);
    QString Condiment(bool newOrder);
    QString CondimentId();
    QString PreModifiers(const char* prefix);
    QString Colour();
    // name="value" mostly as an attribute on the tag, now and then as a
    // child element with the value as its text: the reader takes either.
    void Value(QString& attributes, QString& children, const char* name, const QString& value);

    CByteChoices& m_choices;
    const KitchenPlan& m_plan;
    // The orders sent and not deleted, with their items' IDs.
    std::map<QString, std::set<QString>> m_known;
};
