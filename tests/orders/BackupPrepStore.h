#pragma once

#include "orderdb/BackupDB.h"
#include "orders/OrderPrepStore.h"

// The preparation lookups over the real item and filter tables, with the
// statements the order database runs for them.
class BackupPrepStore : public COrderPrepStore {
public:
    explicit BackupPrepStore(CBackupDB& db) : m_db(db) {}

    float GetLongestPrepTime(const QString& orderID, const QString& category, QString& itemID,
                             const QString& excludedItemID = QString()) override;
    bool IsItemWithoutQty(const QString& orderID, const QString& itemID) override;
    long GetItemStartSeconds(const QString& orderID, const QString& itemID) override;
    void SetItemStarted(const QString& orderID, const QString& itemID, bool started) override;
    void SetItemStartSeconds(const QString& orderID, const QString& itemID, long seconds) override;
    bool IsLastInsertedItem(const QString& orderID, const QString& itemID) override;

    // Test setup: a filter row and a live item row.
    void AddFilterItem(const QString& name, const QString& category, double prepTime);
    void AddItemRow(const QString& orderID, const QString& itemID, const QString& name,
                    const QString& category, int qty);
    void SetItemQty(const QString& orderID, const QString& itemID, int qty);
    int CountWrites() const { return m_writes; }

private:
    CBackupDB& m_db;
    int m_writes = 0;
};
