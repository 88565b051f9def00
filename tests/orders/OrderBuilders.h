#pragma once

#include "orders/ItemXml.h"
#include "orders/Order.h"

#include <QDateTime>

// Small builders for orders in tests.
namespace build {

// An item record as the intake hands it to a list.
inline CItemXml ItemRecord(const QString& orderID, const QString& id, const QString& name, int qty = 1)
{
    CItemXml record;
    record.OrderID = orderID;
    record.ID = id;
    record.Name = name;
    record.Quantity = qty;
    return record;
}

inline QDateTime Noon()
{
    return QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0));
}

// Adds a numbered item as the intake would; returns it.
inline CItem* AddItem(COrder& order, const QString& id, const QString& name, int qty = 1,
                      const QString& category = QString(), float prepTime = 0, bool addon = false)
{
    auto item = std::make_unique<CItem>();
    item->SetName(name);
    item->SetQty(qty);
    item->SetCategory(category);
    item->SetPrepTimeAndFactor(prepTime, 1);
    const int index = order.GetItems().AddNumbered(order.GetElementID(), id, addon, std::move(item));
    return order.GetItemAt(index);
}

inline void AddCondiment(CItem& item, const QString& number, const QString& name)
{
    auto condiment = std::make_unique<CCondiment>();
    condiment->SetName(name);
    item.AddCondimentNumbered(number, std::move(condiment));
}

} // namespace build
