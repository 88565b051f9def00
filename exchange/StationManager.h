#pragma once

#include <QString>

class CBackupDB;
class CCondimentXml;
class CInfoXml;
class CItemXml;
class COrderXml;

// The station manager as the order intakes drive it: one transaction per
// order document, called on the intake's own thread. The station manager
// (CVX7KDS) implements it; the intakes hold a pointer that is never null
// while they run.
class IStationManager {
public:
    virtual ~IStationManager() = default;

    // Opens the database savepoint of the document and tells every station.
    virtual void BeginTransaction(const QString& orderId) = 0;
    // 0 for a null record or nothing done, 1 held or done, the number of
    // stations for an add, -1 when an add finds no active station.
    virtual int DoOrderAction(COrderXml* order) = 0;
    // 0 when either is null or nothing done; 2 when routing stored a new
    // item or category name (the filter file is then exported again), else 1.
    virtual int DoItemAction(COrderXml* order, CItemXml* item) = 0;
    // 0 for a null record or nothing done, else 1.
    virtual int DoCondimentAction(CCondimentXml* condiment) = 0;
    // Releases the savepoint and tells every station.
    virtual void EndTransaction() = 0;
    virtual void RemoveOrderIfEmpty(const QString& orderId) = 0;
    virtual void UpdatePreparationTimes(const QString& orderId, CBackupDB* database) = 0;
    virtual void RefreshStations() = 0;
    // The end of a document whose items went to the stations: the three
    // steps above in their order. A manager may lay each station out once
    // instead of at the end and again after the preparation times.
    virtual void EndTransactionAndRefresh(const QString& orderId, CBackupDB* database)
    {
        EndTransaction();
        UpdatePreparationTimes(orderId, database);
        RefreshStations();
    }
    // The intake ignores the result.
    virtual int ReleaseHeldOrders() = 0;
    // Station -1 means every active station.
    virtual void ShowStationInfo(const CInfoXml& info) = 0;
    // The one order database connection of the program.
    virtual CBackupDB* GetBackupDB() = 0;
    // A negative status is written as "Parked".
    virtual void WriteStatusFile(const QString& orderId, int station, int status) = 0;
};
