#pragma once

#include <QString>

#include <array>
#include <vector>

class CBackupDB;
class IStationManager;
class QObject;

// The station manager as the main window drives it. The program's one
// wraps CVX7KDS; tests give the window a recording one.
class IStationControl {
public:
    static constexpr int kMaxStations = 200;
    using ReloadFlags = std::array<bool, kMaxStations>;

    virtual ~IStationControl() = default;

    // Settings, applied at once, also while the stations run.
    virtual void SetNotifyWindow(QObject* window) = 0;
    virtual void SetDispatchEnabled(bool on) = 0;
    virtual void SetMessagePath(const QString& path) = 0;
    virtual void SetNotifyPath(const QString& path) = 0;
    virtual void SetHoldEnabled(bool on) = 0;
    virtual void SetHoldLimit(int limit) = 0;
    virtual void SetDefaultStation(int station) = 0;
    virtual void SetTerminalFolder(const QString& folder) = 0;
    virtual void SetStatisticsEnabled(bool on) = 0;

    // Run and Stop. Start leaves the orders to restore to
    // RestoreNextStation, one station a call, which returns false once
    // nothing is left; Stop finishes what is left.
    virtual void Start(bool restoreOrders, ReloadFlags& reloadFlags) = 0;
    virtual bool IsRestoring() const = 0;
    virtual bool RestoreNextStation() = 0;
    virtual void Stop() = 0;
    // Still valid after Stop.
    virtual std::vector<int> GetActiveStations() const = 0;

    // The window messages' work; n is the station number.
    virtual void ConnectStation(int n) = 0;
    virtual void DisconnectStation(int n) = 0;
    virtual void RearmStationSockets() = 0;
    virtual void RedrawStations() = 0;
    virtual void ResetStationPrinter(int n) = 0;
    virtual void SetStationDbUser(int n, int userMode) = 0;

    // Status-bar pictures; which 0 buttons, 1 digits. False when the
    // picture cannot be read.
    virtual bool LoadStatusBarPictureFile(const QString& path, int which) = 0;
    virtual bool LoadStatusBarPictureResource(const QString& name, const QString& type, int which) = 0;

    // Empties the order tables and every station's orders.
    virtual void ClearAllOrders() = 0;
    // Compacts the order database; false when it failed.
    virtual bool CompactDatabase() = 0;
    // The one order database connection; null when none is open.
    virtual CBackupDB* GetBackupDB() = 0;
    // Where the intakes hand their orders.
    virtual IStationManager& GetOrderSink() = 0;
};
