/*
 * Constructors, destructors and moves are defined here because unique_ptr needs complete types to
 * delete, and the header only declares them forward.
 */
#include "orderdb/RestoreSnapshot.h"

#include "orderdb/ElementColumns.h"
#include "orders/Condiment.h"
#include "orders/Item.h"
#include "orders/Order.h"

RestoreSnapshot::RestoreSnapshot() = default;
RestoreSnapshot::~RestoreSnapshot() = default;

OrderElements::OrderElements() = default;
OrderElements::~OrderElements() = default;
OrderElements::OrderElements(OrderElements&&) noexcept = default;
OrderElements& OrderElements::operator=(OrderElements&&) noexcept = default;
