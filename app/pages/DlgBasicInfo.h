#pragma once

#include "app/pages/StationInfoPage.h"

class IMonitorStations;

// The "Basic Info" tab: the station's address, port and orders shown.
class CDlgBasicInfo : public CStationInfoPage {
public:
    explicit CDlgBasicInfo(QWidget* parent);

    // Empties the values (the counts to "0") and forgets the station.
    void Clear();
    // Shows what the stations report of the station.
    void Show(int station, const IMonitorStations& stations);

    QString GetNetworkStatus() const;
    QString GetStationVersion() const;
    QString GetIpAddress() const;
    QString GetIpPort() const;
    QString GetReceived() const;
    QString GetBumpOff() const;

private:
    QLabel* m_networkStatus = nullptr;
    QLabel* m_stationVersion = nullptr;
    QLabel* m_ipAddress = nullptr;
    QLabel* m_ipPort = nullptr;
    QLabel* m_received = nullptr;
    QLabel* m_bumpOff = nullptr;
};
