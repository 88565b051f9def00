#pragma once

#include "exchange/StationManager.h"

#include <mutex>

class CBackupDB;

// The smallest real sink of the order intakes: every order document becomes
// one database transaction that stores its order, items and condiments for
// station 0, user 0, the way the station manager stores an added order.
// Both intakes call it from their own threads; a document's calls run under
// one lock from its begin to its end.
class StoringStationManager : public IStationManager {
public:
    explicit StoringStationManager(CBackupDB& database) : m_database(database) {}

    void BeginTransaction(const QString& orderId) override;
    int DoOrderAction(COrderXml* order) override;
    int DoItemAction(COrderXml* order, CItemXml* item) override;
    int DoCondimentAction(CCondimentXml* condiment) override;
    void EndTransaction() override;

    void RemoveOrderIfEmpty(const QString&) override {}
    void UpdatePreparationTimes(const QString&, CBackupDB*) override {}
    void RefreshStations() override {}
    int ReleaseHeldOrders() override { return 0; }
    void ShowStationInfo(const CInfoXml&) override {}
    CBackupDB* GetBackupDB() override { return &m_database; }
    void WriteStatusFile(const QString&, int, int) override {}

private:
    CBackupDB& m_database;
    std::mutex m_transaction;
};
