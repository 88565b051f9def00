/*
 * Lists the header columns of a new order with their values. Add keeps one value per column, Find
 * looks a column up by name, and Take strikes out a pair that matches exactly.
 */
#include "orderdb/OrderHeaderRow.h"

#include "orders/OrderXml.h"

#include <algorithm>
#include <cstring>

OrderColumnValue OrderColumnValue::Messages(const QStringList& lines)
{
    return {"ordmsg", JoinLines(lines)};
}

QString OrderColumnValue::JoinLines(const QStringList& lines)
{
    // Each line ends with a newline, the last one too: "a" and "b" give "a\nb\n", and no lines
    // give an empty text.
    QString text;
    for (const QString& line : lines)
        text += line + u'\n';
    return text;
}

bool OrderColumnValue::operator==(const OrderColumnValue& other) const
{
    // Compares the names' characters, since equal literals may have different addresses.
    return std::strcmp(column, other.column) == 0 && value == other.value;
}

OrderHeaderRow OrderHeaderRow::OfNewOrder(const COrderXml& order)
{
    OrderHeaderRow row;
    row.Add(OrderColumnValue::Destination(order.Destination));
    row.Add(OrderColumnValue::Server(order.ServerName));
    row.Add(OrderColumnValue::Table(order.GuestTable));
    row.Add(OrderColumnValue::UserText(order.UserInfo));
    row.Add(OrderColumnValue::Terminal(order.PosTerminal));
    row.Add(OrderColumnValue::Status(order.OrderStatus));
    row.Add(OrderColumnValue::Messages(order.OrderMessages));
    if (order.Parked)
        row.Add(OrderColumnValue::Parked(true));
    row.Add(OrderColumnValue::IconIndex(order.IconIndex));
    return row;
}

void OrderHeaderRow::Add(OrderColumnValue value)
{
    // The first value of a column wins; a later one is dropped.
    if (!Find(value.column))
        m_columns.push_back(std::move(value));
}

const SqlValue* OrderHeaderRow::Find(const char* column) const
{
    // The result points into the list, so do not hold it across Add or Take.
    for (const OrderColumnValue& listed : m_columns) {
        if (std::strcmp(listed.column, column) == 0)
            return &listed.value;
    }
    return nullptr;
}

bool OrderHeaderRow::Take(const OrderColumnValue& value)
{
    // A listed column with another value does not match and stays.
    const auto found = std::find(m_columns.begin(), m_columns.end(), value);
    if (found == m_columns.end())
        return false;
    m_columns.erase(found);
    return true;
}
