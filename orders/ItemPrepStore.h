#pragma once

#include <QString>

// The preparation data of items that the order model reads and writes in the
// order database. The model declares it so it need not know the database;
// CBackupDB implements it.
class IItemPrepStore {
public:
    virtual ~IItemPrepStore() = default;

    // The longest preparation time of the order's live items of a category
    // (quantity above 0), with that item's ID; 0 and an empty ID when none.
    virtual float GetLongestPrepTime(const QString& orderId, const QString& category, QString& itemId,
                                     const QString& excludedItemId) = 0;
    // Preparation data of an item on every station and user.
    virtual bool SetItemStarted(const QString& orderID, const QString& itemID, bool started) = 0;
    virtual bool SetItemStartSeconds(const QString& orderID, const QString& itemID, long seconds) = 0;
    // Negative when the item has no start time.
    virtual long GetItemStartSeconds(const QString& orderID, const QString& itemID) = 0;
    virtual bool IsItemWithoutQty(const QString& orderID, const QString& itemID) = 0;
    // True when the item is the newest row of this order on this station and user.
    virtual bool IsLastInsertedItem(int station, int user, const QString& orderID, const QString& itemID) = 0;
};
