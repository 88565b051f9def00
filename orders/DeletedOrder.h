#pragma once

class COrder;

// One entry of a recall history: a removed order with the list position it
// had. The entry owns the order until Reset hands it back.
class CDeletedOrder {
public:
    CDeletedOrder() = default;
    ~CDeletedOrder();
    CDeletedOrder(const CDeletedOrder&) = delete;
    CDeletedOrder& operator=(const CDeletedOrder&) = delete;

    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    COrder* GetOrder() const { return m_order; }
    // Does not delete an order stored before.
    void SetOrder(COrder* order) { m_order = order; }
    // Forgets the order without deleting it.
    void Reset()
    {
        m_position = -1;
        m_order = nullptr;
    }

private:
    int m_position = -1;
    COrder* m_order = nullptr;
};
