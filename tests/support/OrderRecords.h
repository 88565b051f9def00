/*
 * Builds order, item and condiment records for tests, each default-constructed and then given only
 * the fields set here. The records are linked by ID: a condiment copies its order, item and
 * station from the item passed in, so that item has to be filled in first.
 */
#pragma once

#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderXml.h"

// Records as the intake hands them over.
namespace records {

inline COrderXml Order(const QString& id, int transType = COrderXml::Add)
{
    COrderXml order;
    order.ID = id;
    order.TransType = transType;
    order.OrderType = QStringLiteral("Dine In");
    return order;
}

// kdsStation -1: the item names no station of its own.
inline CItemXml Item(const QString& orderId, const QString& id, const QString& name, const QString& category,
                     int kdsStation = -1, int transType = CItemXml::Add)
{
    CItemXml item;
    item.OrderID = orderId;
    item.ID = id;
    item.Name = name;
    item.Category = category;
    item.Quantity = 1;
    item.PrimaryStation = kdsStation;
    item.TransType = transType;
    return item;
}

// The station is copied as it stands, -1 included, so changing item.PrimaryStation after this call
// leaves the condiment on the old one.
inline CCondimentXml Condiment(const CItemXml& item, const QString& id, int transType = CCondimentXml::Add)
{
    CCondimentXml condiment;
    condiment.OrderID = item.OrderID;
    condiment.ItemID = item.ID;
    condiment.ID = id;
    condiment.Name = QStringLiteral("No onion");
    condiment.TransType = transType;
    condiment.Station = item.PrimaryStation;
    return condiment;
}

} // namespace records
