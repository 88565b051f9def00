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

// Holds two order lists' locks at once. They are taken together, so a
// thread that locks them one by one in the other order cannot deadlock
// with this one. The two may be the same list.
class COrdersPairLock {
public:
    COrdersPairLock(const COrders& first, const COrders& second) : m_lock(first.m_lock, second.m_lock) {}
    COrdersPairLock(const COrdersPairLock&) = delete;
    COrdersPairLock& operator=(const COrdersPairLock&) = delete;

private:
    std::scoped_lock<std::recursive_mutex, std::recursive_mutex> m_lock;
};
