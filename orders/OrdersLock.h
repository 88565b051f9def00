#pragma once

#include "orders/Orders.h"

// Holds an order list's lock for a compound step.
class COrdersLock {
public:
    explicit COrdersLock(const COrders& orders) : m_orders(orders) { m_orders.Lock(); }
    ~COrdersLock() { m_orders.Unlock(); }
    COrdersLock(const COrdersLock&) = delete;
    COrdersLock& operator=(const COrdersLock&) = delete;

private:
    const COrders& m_orders;
};
