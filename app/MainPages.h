#pragma once

#include <QString>

class CBackupDB;
class IStationControl;
class QWidget;

// The three pages of the main window, each a widget laid over the page
// area. A page is owned by the window and deleted when it closes.
class IMainPage {
public:
    virtual ~IMainPage() = default;
    virtual QWidget* Widget() = 0;
};

// The station layout designer.
class IStationSettingPage : public IMainPage {
public:
    virtual void SetDatabase(CBackupDB* database) = 0;
    virtual void HideAttributePopup() = 0;
    // The selected station's address for the test console; false when none.
    virtual bool GetSelectedStationAddress(QString& address, int& port) const = 0;
};

// The station monitor.
class IMonitorPage : public IMainPage {
public:
    virtual void SetStationControl(IStationControl* stations) = 0;
    virtual void SetStationConnected(int station, bool connected) = 0;
    // Shows the station's counts again when it is the selected one.
    virtual void RefreshStation(int station) = 0;
    virtual void ReloadStationList() = 0;
    // Told before Run, which may delete the shown station.
    virtual void ReleaseStationScreen() = 0;
    // Told before the page is deleted.
    virtual void ClosePage() = 0;
};

// The statistics page.
class IStatisticsPage : public IMainPage {
public:
    virtual void SetStationControl(IStationControl* stations) = 0;
};

// Makes the pages; the window takes ownership.
class IPageFactory {
public:
    virtual ~IPageFactory() = default;
    virtual IStationSettingPage* CreateSettingPage(QWidget* parent) = 0;
    virtual IMonitorPage* CreateMonitorPage(QWidget* parent) = 0;
    virtual IStatisticsPage* CreateStatisticsPage(QWidget* parent) = 0;
};
