#pragma once

#include <QString>

// The stored item rows that preparation pacing reads and writes: the order
// database implements it; a display copy or order without one paces nothing.
class COrderPrepStore {
public:
    virtual ~COrderPrepStore() = default;

    // The largest filter preparation time among the order's stored items of
    // the category that still have a quantity, with that item's ID; 0 and ""
    // when there is none.
    virtual float GetLongestPrepTime(const QString& orderID, const QString& category,
                                     QString& itemID, const QString& excludedItemID = QString()) = 0;
    // True when the item has no row or no quantity left.
    virtual bool IsItemWithoutQty(const QString& orderID, const QString& itemID) = 0;
    // -1 when the item's start was never recorded.
    virtual long GetItemStartSeconds(const QString& orderID, const QString& itemID) = 0;
    virtual void SetItemStarted(const QString& orderID, const QString& itemID, bool started) = 0;
    virtual void SetItemStartSeconds(const QString& orderID, const QString& itemID, long seconds) = 0;
    // True for the item inserted last.
    virtual bool IsLastInsertedItem(const QString& orderID, const QString& itemID) = 0;
};
