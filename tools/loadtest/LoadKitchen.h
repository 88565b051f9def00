#pragma once

#include "LoadLedger.h"
#include "LoadStation.h"
#include "tools/kitchensim/SimKitchen.h"

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

// The simulated kitchen in a temporary folder, the routing written
// beforehand (each category goes to its list of stations), and the orders
// in flight with the stations still to show them.
class CLoadKitchen {
public:
    struct Category {
        QString name;
        std::vector<int> stations;
    };

    CLoadKitchen(QString program, int stations, std::vector<Category> routing);

    // The order window's panel format of every station (before Start); 0
    // keeps the program's default.
    void SetPanelFormat(int format) { m_panelFormat = format; }
    void SetScreenSize(int size) { m_screenSize = size; }
    // Every station keeps statistics, and that many orders served at every
    // station today are stored before the program starts (before Start).
    void KeepStatistics(int servedOrders) { m_servedOrders = servedOrders; }
    // Sets up the folder and the controllers and starts the program;
    // false, with a line saying why, when any of it failed.
    bool Start();
    // Until every controller has its host; false at the deadline.
    bool WaitAllConnected(int timeoutMs);
    void Stop() { m_kitchen.Stop(); }
    // The folder stays after the run.
    void Keep() { m_folder.setAutoRemove(false); }

    qint64 Pid() const { return m_kitchen.Pid(); }
    bool IsRunning() const { return m_kitchen.IsRunning(); }
    quint16 IntakePort() const { return m_intakePort; }
    QString FolderPath() const { return m_folder.path(); }
    int StationCount() const { return m_kitchen.StationCount(); }
    const std::vector<int>& StationsOf(const QString& category) const;
    CLoadLedger& Ledger() { return m_ledger; }

    // Records the order as sent and has its stations watch for it.
    void Sent(const QByteArray& id, const QString& category);
    // Gives up orders older than limitMs; returns their ids.
    std::vector<QByteArray> GiveUp(qint64 limitMs);
    // Ids shown on all their stations since the last call.
    std::vector<QByteArray> TakeCompleted();

private:
    // Starts the program once, until every station is connected, so that
    // the database file is of the program's own version; leaves the
    // settings as they were.
    bool MakeProgramDatabase(CRailviewFolder::Settings settings);
    // Until no controller has a host; false at the deadline.
    bool WaitAllDisconnected(int timeoutMs);
    bool WriteRouting();
    void OnShown(int station, const QByteArray& id);

    QString m_program;
    QTemporaryDir m_folder;
    CSimKitchen m_kitchen;
    std::vector<Category> m_routing;
    std::vector<std::unique_ptr<CLoadStation>> m_stations;
    CLoadLedger m_ledger;
    std::vector<QByteArray> m_completed;
    quint16 m_intakePort = 0;
    int m_panelFormat = 0;
    int m_screenSize = -1;
    int m_servedOrders = -1; // -1: no statistics
};
