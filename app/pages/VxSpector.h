#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class CDlgBasicInfo;
class CDlgPeripheralStatus;
class CTabCtrlEx;
class DosScreenWidget;
class IMonitorStations;
class QFrame;
class QListWidget;
class QSplitter;

// The monitor page: the configured stations with their connection state,
// the selected station's live screen and two tabs of facts about it.
//
// The shown screen window stays owned by its station device; the page only
// borrows it through a guarded pointer, which outlives the window: a station
// deleted while shown leaves the frame blank, never dangling. The page lets
// go of it at Run and when the station list changes.
class CVxSpector : public QWidget {
public:
    // Images of the list and the tabs.
    enum Image { ImageStation, ImageDisconnected, ImageConnected, ImageBasicInfo, ImagePeripheral };
    static constexpr int ImageRole = Qt::UserRole + 1;
    // How far the splitter may move from where it starts, in pixels.
    static constexpr int kSplitterRange = 100;

    explicit CVxSpector(QWidget* parent);
    ~CVxSpector() override;

    // Not owned; null until the main window sets it.
    void SetStationManager(IMonitorStations* stations) { m_stations = stations; }
    void MarkStationConnected(int station);
    void MarkStationDisconnected(int station);
    // Lists every station with an address, each shown disconnected.
    void FillStationList();
    // The station list changed: the rows and the shown screen go.
    void ReloadStationList();
    // Run may delete or replace any station: the shown screen goes and the
    // selection with it, so that a click on the row shows the new one.
    void ReleaseStationScreen();
    // Refreshes both tabs when the station is the selected one.
    void OnStationChanged(int station);
    void OnListClick();
    void OnClose();

    static QString FormatStationEntry(int station, const QString& address, const QString& port);

    int GetSelectedStation() const { return m_station; }
    QListWidget* StationList() const { return m_list; }
    QFrame* ScreenFrame() const { return m_frame; }
    DosScreenWidget* AttachedScreen() const;
    CDlgBasicInfo* BasicInfo() const;
    CDlgPeripheralStatus* Peripheral() const;

private:
    void AddTabs();
    void RefreshBasicInfo();
    void RefreshPeripheral();
    void AttachStationScreen();
    void DetachStationScreen();
    void SetStationImage(int station, Image image);
    void OnSplitterMoved(int position);

    QListWidget* m_list = nullptr;
    QSplitter* m_splitter = nullptr;
    CTabCtrlEx* m_tabs = nullptr;
    QFrame* m_frame = nullptr;
    QList<QIcon> m_images;
    IMonitorStations* m_stations = nullptr;
    QPointer<DosScreenWidget> m_attached;
    int m_attachedStation = -1;
    int m_station = -1;
};
