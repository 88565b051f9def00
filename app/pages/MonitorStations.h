#pragma once

#include <QString>

class CDosScreen;
class CVX7KDS;
class DosScreenWidget;

// What the monitor reads of the running stations. The program's one asks
// the station manager; tests give the page their own.
class IMonitorStations {
public:
    virtual ~IMonitorStations() = default;

    // The station's on-screen copy and its window; both null without a
    // station object. The window is deleted with its station.
    virtual CDosScreen* GetScreen(int station) const = 0;
    virtual DosScreenWidget* GetScreenWidget(int station) const = 0;
    virtual QString GetIpAddress(int station) const = 0;
    virtual int GetPort(int station) const = 0;
    virtual int GetOrderCount(int station) const = 0;
    virtual int GetControllerStatus(int station) const = 0;
    // 255 busy, 0 ready, -1 without station object.
    virtual int GetPrinterStatus(int station) const = 0;
};

// The station manager's answers.
class KdsMonitorStations : public IMonitorStations {
public:
    explicit KdsMonitorStations(CVX7KDS& manager) : m_manager(manager) {}

    CDosScreen* GetScreen(int station) const override;
    DosScreenWidget* GetScreenWidget(int station) const override;
    QString GetIpAddress(int station) const override;
    int GetPort(int station) const override;
    int GetOrderCount(int station) const override;
    int GetControllerStatus(int station) const override;
    int GetPrinterStatus(int station) const override;

private:
    CVX7KDS& m_manager;
};
