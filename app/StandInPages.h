/*
 * Declares the three pages and the factory that creates them behind their interfaces. Each page is
 * itself the widget it returns from Widget(), so the interface pointer and the widget share one
 * lifetime. Calls a page has no use for have empty bodies.
 */
#pragma once

#include "app/MainPages.h"

#include <QWidget>

class QLabel;
class QListWidget;

// Plain pages that hold the designer's, the monitor's and the statistics'
// places until those screens exist.
class StandInSettingPage : public QWidget, public IStationSettingPage {
    Q_OBJECT
public:
    explicit StandInSettingPage(QWidget* parent);
    QWidget* Widget() override { return this; }
    void SetDatabase(CBackupDB*) override {}
    void HideAttributePopup() override {}
    // False means no station is selected; the two output arguments are not written, so a caller
    // must test the result first.
    bool GetSelectedStationAddress(QString&, int&) const override { return false; }
};

// Lists the configured stations with their connection state.
class StandInMonitorPage : public QWidget, public IMonitorPage {
    Q_OBJECT
public:
    explicit StandInMonitorPage(QWidget* parent);
    QWidget* Widget() override { return this; }
    void SetStationControl(IStationControl* stations) override { m_stations = stations; }
    void SetStationConnected(int station, bool connected) override;
    void RefreshStation(int) override {}
    void ReloadStationList() override {}
    void ReleaseStationScreen() override {}
    // Drops the pointer without deleting it, since the page does not own the station control.
    void ClosePage() override { m_stations = nullptr; }

private:
    IStationControl* m_stations = nullptr;
    QListWidget* m_list = nullptr;
};

class StandInStatisticsPage : public QWidget, public IStatisticsPage {
    Q_OBJECT
public:
    explicit StandInStatisticsPage(QWidget* parent);
    QWidget* Widget() override { return this; }
    void SetStationControl(IStationControl*) override {}
};

class StandInPageFactory : public IPageFactory {
public:
    // The new page belongs to the parent widget, as usual in Qt, and is deleted with it.
    IStationSettingPage* CreateSettingPage(QWidget* parent) override { return new StandInSettingPage(parent); }
    IMonitorPage* CreateMonitorPage(QWidget* parent) override { return new StandInMonitorPage(parent); }
    IStatisticsPage* CreateStatisticsPage(QWidget* parent) override { return new StandInStatisticsPage(parent); }
};
