#pragma once

#include "orders/Item.h"
#include "orders/Order.h"

#include <memory>

// Copies for the notices that leave the station: they stay valid after the
// list's lock is released and the listed order has moved on.
inline std::unique_ptr<COrder> CopyOrder(const COrder& order)
{
    auto copy = std::make_unique<COrder>();
    copy->Copy(&order);
    return copy;
}

inline std::unique_ptr<CItem> CopyItem(const CItem& item)
{
    auto copy = std::make_unique<CItem>();
    copy->CopyFrom(&item);
    // The receiver marks the items folded into the line as well.
    for (int i = 0; i < item.GetMergedIDCount(); ++i)
        copy->AddMergedID(item.GetMergedIDAt(i));
    return copy;
}
