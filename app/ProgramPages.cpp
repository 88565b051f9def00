#include "app/ProgramPages.h"

#include "app/pages/MonitorStations.h"
#include "app/pages/VxDemoWnd.h"
#include "app/pages/VxSpector.h"
#include "app/statistics/VxStatistic.h"

namespace {

// The statistics page reads the manager's database itself, so the window's
// station control is of no use to it.
class StatisticsPage : public CVxStatistic, public IStatisticsPage {
public:
    StatisticsPage(QWidget* parent, CVX7KDS& manager)
        : CVxStatistic(parent)
    {
        SetStationManager(&manager);
        CreatePages();
    }
    QWidget* Widget() override { return this; }
    void SetStationControl(IStationControl*) override {}
};

// The monitor asks the station manager itself: it needs the stations'
// screens, which the window's station control does not give.
class MonitorPage : public CVxSpector, public IMonitorPage {
public:
    MonitorPage(QWidget* parent, CVX7KDS& manager)
        : CVxSpector(parent)
        , m_stations(manager)
    {
        SetStationManager(&m_stations);
    }
    // The page's own end would hand the shown screen back through the
    // station answers, which go before it.
    ~MonitorPage() override { OnClose(); }
    QWidget* Widget() override { return this; }
    void SetStationControl(IStationControl*) override {}
    void SetStationConnected(int station, bool connected) override
    {
        connected ? MarkStationConnected(station) : MarkStationDisconnected(station);
    }
    void RefreshStation(int station) override { OnStationChanged(station); }
    void ReloadStationList() override { CVxSpector::ReloadStationList(); }
    void ReleaseStationScreen() override { CVxSpector::ReleaseStationScreen(); }
    void ClosePage() override { OnClose(); }

private:
    KdsMonitorStations m_stations;
};

class SettingPage : public CVxDemoWnd, public IStationSettingPage {
public:
    SettingPage(QWidget* parent, LibraryCalls& library)
        : CVxDemoWnd(parent)
    {
        SetLibrary(&library);
    }
    QWidget* Widget() override { return this; }
    void SetDatabase(CBackupDB*) override {}
    void HideAttributePopup() override { CVxDemoWnd::HideAttributePopup(); }
    bool GetSelectedStationAddress(QString& address, int& port) const override
    {
        return CVxDemoWnd::GetSelectedStationAddress(address, port);
    }
};

} // namespace

IStationSettingPage* ProgramPageFactory::CreateSettingPage(QWidget* parent)
{
    return new SettingPage(parent, m_library);
}

IMonitorPage* ProgramPageFactory::CreateMonitorPage(QWidget* parent)
{
    return new MonitorPage(parent, m_manager);
}

IStatisticsPage* ProgramPageFactory::CreateStatisticsPage(QWidget* parent)
{
    return new StatisticsPage(parent, m_manager);
}
