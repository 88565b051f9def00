#pragma once

#include "orderdb/SqlStatement.h"

#include <QString>
#include <QStringList>

#include <vector>

class COrderXml;

// One header column of an order's row with its value in the form the row
// keeps: flags 'T'/'F', the icon as number text, the messages joined one
// line after another. The order database's setters write these very values,
// so a row stored whole holds what they would have written.
struct OrderColumnValue {
    const char* column; // one of the orders table's own names
    SqlValue value;

    static OrderColumnValue Destination(const QString& text) { return {"dest", text}; }
    static OrderColumnValue Server(const QString& text) { return {"svrname", text}; }
    static OrderColumnValue Table(const QString& text) { return {"tbl", text}; }
    static OrderColumnValue UserText(const QString& text) { return {"usrstr", text}; }
    static OrderColumnValue Terminal(const QString& text) { return {"terminal", text}; }
    static OrderColumnValue Status(int status) { return {"status", status}; }
    static OrderColumnValue Messages(const QStringList& lines);
    static OrderColumnValue Parked(bool parked) { return {"f0", Flag(parked)}; }
    static OrderColumnValue IconIndex(int icon) { return {"f1", QString::number(icon)}; }
    static OrderColumnValue StatusChanged(bool changed) { return {"f2", Flag(changed)}; }

    // Every line followed by one LF.
    static QString JoinLines(const QStringList& lines);
    static QString Flag(bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); }

    bool operator==(const OrderColumnValue& other) const;
};

// The header columns a new order's row is stored with in one statement.
// What is not listed keeps the new row's defaults.
class OrderHeaderRow {
public:
    // What a new order's header setters write on its row: the order is on
    // its list, so each writes its value, but for the unpark of an order
    // sent unparked (nothing moves) and the mark of a changed status (a
    // first status changes nothing).
    static OrderHeaderRow OfNewOrder(const COrderXml& order);

    // The first value of a column counts.
    void Add(OrderColumnValue value);
    const std::vector<OrderColumnValue>& Columns() const { return m_columns; }
    bool IsEmpty() const { return m_columns.empty(); }
    // The column's value, null when it is not listed.
    const SqlValue* Find(const char* column) const;
    // True when the row holds this very value; the column is then taken
    // out, so that a later change of it is written.
    bool Take(const OrderColumnValue& value);
    void Clear() { m_columns.clear(); }

private:
    std::vector<OrderColumnValue> m_columns;
};
