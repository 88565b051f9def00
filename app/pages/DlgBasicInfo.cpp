/*
 * Shows a station's address, port and order count as rows of labels. Show reads them once from the
 * stations interface, so the page changes only when it is called again.
 */
#include "app/pages/DlgBasicInfo.h"

#include "app/pages/MonitorStations.h"

#include <QLabel>

// The rows must exist before Clear, which writes to their labels.
CDlgBasicInfo::CDlgBasicInfo(QWidget* parent)
    : CStationInfoPage(parent)
{
    m_networkStatus = AddRow(30402);
    m_stationVersion = AddRow(30403);
    m_ipAddress = AddRow(30404);
    m_ipPort = AddRow(30405);
    m_received = AddRow(30406);
    m_bumpOff = AddRow(30407);
    AddRowWidget(new QWidget(this));
    Clear();
}

void CDlgBasicInfo::Clear()
{
    for (QLabel* value : {m_networkStatus, m_stationVersion, m_ipAddress, m_ipPort})
        value->clear();
    m_received->setText(QStringLiteral("0"));
    m_bumpOff->setText(QStringLiteral("0"));
    ForgetStation();
}

// Clear comes first because it also forgets the station; after SetStationNumber it would undo that
// call. Network status, version and bump-off count are not filled here and keep their cleared
// values.
void CDlgBasicInfo::Show(int station, const IMonitorStations& stations)
{
    Clear();
    SetStationNumber(station);
    m_ipAddress->setText(stations.GetIpAddress(station));
    m_ipPort->setText(QString::number(stations.GetPort(station)));
    m_received->setText(QString::number(stations.GetOrderCount(station)));
}

QString CDlgBasicInfo::GetNetworkStatus() const { return m_networkStatus->text(); }
QString CDlgBasicInfo::GetStationVersion() const { return m_stationVersion->text(); }
QString CDlgBasicInfo::GetIpAddress() const { return m_ipAddress->text(); }
QString CDlgBasicInfo::GetIpPort() const { return m_ipPort->text(); }
QString CDlgBasicInfo::GetReceived() const { return m_received->text(); }
QString CDlgBasicInfo::GetBumpOff() const { return m_bumpOff->text(); }
