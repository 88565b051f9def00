/*
 * Adapts the station manager to the interface the main window drives, by passing calls straight to
 * the one manager object it holds. Start becomes the manager's Launch, and the database calls add
 * a check that the database is open. The manager also serves as the sink for incoming orders, so
 * the window's commands and the orders reach the same object.
 */
#pragma once

#include "app/StationControl.h"
#include "stations/VX7KDS.h"

// The program's station manager behind the window's interface.
class KdsStationControl : public IStationControl {
public:
    explicit KdsStationControl(const QString& databasePath = QString());

    // The manager itself, for callers that need more than the interface offers; the reference is
    // good as long as this object lives.
    CVX7KDS& Manager() { return m_manager; }

    void SetNotifyWindow(QObject* window) override { m_manager.SetNotifyWindow(window); }
    void SetDispatchEnabled(bool on) override { m_manager.SetDispatchEnabled(on); }
    void SetMessagePath(const QString& path) override { m_manager.SetMessagePath(path); }
    void SetNotifyPath(const QString& path) override { m_manager.SetNotifyPath(path); }
    void SetHoldEnabled(bool on) override { m_manager.SetHoldEnabled(on); }
    void SetHoldLimit(int limit) override { m_manager.SetHoldLimit(limit); }
    void SetDefaultStation(int station) override { m_manager.SetDefaultStation(station); }
    void SetTerminalFolder(const QString& folder) override { m_manager.SetTerminalFolder(folder); }
    void SetStatisticsEnabled(bool on) override { m_manager.SetStatisticsEnabled(on); }

    void Start(bool restoreOrders, ReloadFlags& reloadFlags) override { m_manager.Launch(restoreOrders, reloadFlags); }
    bool IsRestoring() const override { return m_manager.IsRestoring(); }
    bool RestoreNextStation() override { return m_manager.RestoreNextStation(); }
    void Stop() override { m_manager.Stop(); }
    std::vector<int> GetActiveStations() const override { return m_manager.GetActiveStations(); }

    void ConnectStation(int n) override { m_manager.ConnectStation(n); }
    void DisconnectStation(int n) override { m_manager.DisconnectStation(n); }
    void RearmStationSockets() override { m_manager.RearmStationSockets(); }
    void RedrawStations() override { m_manager.RedrawStations(); }
    void ResetStationPrinter(int n) override { m_manager.ResetStationPrinter(n); }
    void SetStationDbUser(int n, int userMode) override { m_manager.SetStationDbUser(n, userMode); }

    bool LoadStatusBarPictureFile(const QString& path, int which) override;
    bool LoadStatusBarPictureResource(const QString& name, const QString& type, int which) override;

    void ClearAllOrders() override { m_manager.ClearAllOrders(); }
    bool CompactDatabase() override;
    CBackupDB* GetBackupDB() override;
    // The same object as Manager(), seen as an order sink. An intake that keeps its address must
    // stop before this object is destroyed.
    IStationManager& GetOrderSink() override { return m_manager; }

private:
    // Held by value: it is built with the path given to the constructor and ends with this object.
    CVX7KDS m_manager;
};
