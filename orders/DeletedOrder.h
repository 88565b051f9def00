#pragma once

#include "orders/Order.h"

#include <memory>

// One entry of a recall history: a removed order with the list position it
// had. The entry owns the order until Reset hands it back.
class CDeletedOrder {
public:
    CDeletedOrder() = default;
    CDeletedOrder(const CDeletedOrder&) = delete;
    CDeletedOrder& operator=(const CDeletedOrder&) = delete;

    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    COrder* GetOrder() const { return m_order.get(); }
    // Deletes an order stored before.
    void SetOrder(std::unique_ptr<COrder> order) { m_order = std::move(order); }
    // Hands the order back and forgets the position.
    [[nodiscard]] std::unique_ptr<COrder> Reset()
    {
        m_position = -1;
        return std::move(m_order);
    }

private:
    int m_position = -1;
    std::unique_ptr<COrder> m_order;
};
