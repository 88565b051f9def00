#pragma once

#include <QDialog>
#include <QString>

class CBackupDB;
class CVXSetting;

// The item filter of a station: categories, items, summary names and build
// cards in the order database's filter tables. Changes are written at once;
// IsChanged tells whether any was made, however the dialog was closed.
class CItemFilterDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10700;

    explicit CItemFilterDlg(QWidget* parent = nullptr);

    void SetStation(int station) { m_station = station; }
    // Not owned; may be closed.
    void SetDatabase(CBackupDB* database) { m_database = database; }
    // 0 VX7100, 1 Kitchen_tNode, 2 VX4200.
    void SetDeviceType(int deviceType) { m_deviceType = deviceType; }
    void SetStationAddress(const QString& address, int port)
    {
        m_address = address;
        m_port = port;
    }
    // Not owned; none when opened on its own.
    void SetStationSetting(CVXSetting* setting) { m_setting = setting; }

    bool IsChanged() const { return m_changed; }

protected:
    void SetChanged() { m_changed = true; }

    int m_station = -1;
    CBackupDB* m_database = nullptr;
    int m_deviceType = 0;
    QString m_address;
    int m_port = 0;
    CVXSetting* m_setting = nullptr;

private:
    bool m_changed = false;
};
