#pragma once

#include "common/LogThrottle.h"
#include "orderdb/BackupDB.h"
#include "exchange/PreparationOrders.h"
#include "exchange/StationManager.h"
#include "platform/HeldWindowMessages.h"
#include "stations/CycleThread.h"
#include "stations/IntakeTransaction.h"
#include "stations/SocketDevice.h"
#include "stations/VX7StatusBarPic.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CDosScreen;
class CItem;
class CMVDevice;
class COrder;
class CVX7100;
class CXML;
class IEchoProbe;

// The station manager: owns every configured station, keeps their links
// alive from two threads started at Run and joined at Stop, and answers the
// main window's questions about them.
//
// Threads: settings, Run, Stop, the message handlers and the queries come on
// the user-interface thread. The status thread draws every writable link
// every 200 ms; the reachability thread asks the main window to re-arm the
// sockets every cycle and probes every station every fifth cycle, and only
// reads station data and posts messages. The station table changes only in
// Start and the destructor, while neither thread runs.
//
// Order actions (IStationManager) come on the intake's thread; the notices
// between stations (expediter events, mirroring, transfers, status files)
// on the user-interface thread. The manager lock guards the held orders,
// the order of the transaction in progress, a new order's way to the
// stations and the expediter fan-out; it is taken before any order-list or
// database lock, so no caller may hold an order-list lock when it sends a
// notice.
class CVX7KDS : public IStationManager {
public:
    static constexpr int kMaxStations = 200;
    static constexpr int kCyclePauseMs = 200;
    // Every fifth reachability cycle probes the stations.
    static constexpr int kProbeCycle = 5;
    static constexpr int kFirstProbeTries = 1;
    static constexpr int kFirstProbeTimeoutMs = 1000;
    static constexpr int kProbeTries = 3;
    static constexpr int kProbeTimeoutMs = 4500;
    static constexpr int kProbeTimeToLive = 10;
    static constexpr int kProbeDataSize = 32;

    // Creates the station object of a device type; null for a type without
    // one (the station then stays active without an object).
    using StationFactory = std::function<std::unique_ptr<CSocketDevice>(int deviceType)>;
    using ReloadFlags = std::array<bool, kMaxStations>;

    // Opens the order database: "backup.db" in the program folder, or the
    // given file.
    explicit CVX7KDS(const QString& databasePath = QString());
    ~CVX7KDS() override;
    CVX7KDS(const CVX7KDS&) = delete;
    CVX7KDS& operator=(const CVX7KDS&) = delete;

    // Seams; set before the first Run.
    void SetStationFactory(StationFactory factory) { m_factory = std::move(factory); }
    // Not owned; null restores the program's probe.
    void SetProbe(IEchoProbe* probe) { m_probe = probe; }
    static std::unique_ptr<CSocketDevice> CreateStation(int deviceType);

    // Settings wired in by the main window.
    void SetNotifyWindow(QObject* window);
    void SetHoldEnabled(bool on) { m_holdEnabled = on; }
    bool IsHoldEnabled() const { return m_holdEnabled; }
    void SetHoldLimit(int limit) { m_holdLimit = limit; }
    int GetHoldLimit() const { return m_holdLimit; }
    void SetDefaultStation(int station) { m_defaultStation = station; }
    int GetDefaultStation() const { return m_defaultStation; }
    void SetDispatchEnabled(bool on) { m_dispatch = on; }
    void SetMessagePath(const QString& path) { m_messagePath = path; }
    QString GetMessagePath() const { return m_messagePath; }
    void SetNotifyPath(const QString& path) { m_notifyPath = path; }
    QString GetNotifyPath() const { return m_notifyPath; }
    void SetTerminalFolder(const QString& folder) { m_terminalFolder = folder; }
    QString GetTerminalFolder() const { return m_terminalFolder; }
    void SetStatisticsEnabled(bool on) { m_database.SetStatisticsForAll(on); }
    CBackupDB* GetBackupDB() override { return &m_database; }
    int GetDistributionMode() const { return m_distributionMode; }
    // Run reloads it from the settings; 0 order transfer, 1 work-load
    // distribution, 2 mirroring.
    void SetDistributionMode(int mode) { m_distributionMode = mode; }
    // On (the default), a station whose layouts read nothing that moved
    // skips them in an intake transaction (stations/LayoutDue.h), and a new
    // order's header goes only to the stations its items reach (one without
    // items, or sent parked, to every station); off, every
    // station lays out at every step (what the kitchen shows, stores and
    // writes must be the same either way). Set between transactions.
    void SetPassUntouchedStationsBy(bool on) { m_passUntouchedBy = on; }
    bool PassesUntouchedStationsBy() const { return m_passUntouchedBy; }

    // Run and Stop. Start loads the stations, restores every station's
    // orders and then starts drawing. Launch starts drawing at once and
    // leaves the orders to RestoreNextStation, one station a call, so the
    // event loop between the calls connects and draws each station as soon
    // as its own orders are in. A station waiting for its orders is
    // connected only once they are in, and one that another station tells
    // something takes its orders first; a cook's key or touch, Stop, the
    // clearing of every order, the next Start and a release of held orders
    // finish the restore first. Both end with the same orders on every
    // station. The restore belongs to the user-interface thread: the thread
    // that made the manager.
    void Start(bool restoreOrders, ReloadFlags& reloadFlags);
    void Launch(bool restoreOrders, ReloadFlags& reloadFlags);
    bool IsRestoring() const { return m_restoring; }
    // Restores the next waiting station's orders; after the last one the
    // held orders. False once nothing is left to restore.
    bool RestoreNextStation();
    void FinishRestore();
    void LoadStations();
    void Stop();
    bool IsRunning() const { return m_statusThread.IsRunning() || m_reachabilityThread.IsRunning(); }

    // Station access and monitor queries.
    CMVDevice* GetStation(int n) const;
    static constexpr int GetMaxStations() { return kMaxStations; }
    const std::vector<int>& GetActiveStations() const { return m_active; }
    CDosScreen* GetStationScreen(int n) const;
    QString GetStationIpAddress(int n) const;
    int GetStationPort(int n) const;
    int GetStationOrderCount(int n) const;
    int GetStationPrinterStatus(int n) const;
    int GetStationControllerStatus(int n) const;
    bool IsExpediterStation(int n) const;
    bool IsStationConnected(int n) const;
    void CopyStatusNames(QStringList& names) const;

    // Handlers of the main window's messages; n is the station number.
    void ConnectStation(int n);
    void DisconnectStation(int n);
    void RearmStationSockets();
    void PostRearmSockets();
    void ResetStationPrinter(int n);
    void ToggleStationSummary(int n, int user);
    void RedrawStations();
    void SetStationDbUser(int n, int userMode);

    // Status-bar pictures; which 0 buttons, 1 digits.
    bool LoadStatusBarPictureFile(const QString& path, int which);
    bool LoadStatusBarPictureResource(const QString& name, const QString& type, int which);
    // Station n, or every active station for -1.
    void SendStatusBarPicture(int n, const QByteArray& data, int which);
    const CVX7StatusBarPic& GetStatusBarPictures() const { return m_pictures; }
    // A station's new order count for the main window: the intake's thread
    // posts its transaction's counts together when the transaction ends.
    void PostOrderCount(const QPointer<QObject>& window, int station, int count);

    // ---- Order actions of the intake (VX7KDSRouting.cpp) ------------------
    void BeginTransaction(const QString& orderId) override;
    int DoOrderAction(COrderXml* order) override;
    int DoItemAction(COrderXml* order, CItemXml* item) override;
    int DoCondimentAction(CCondimentXml* condiment) override;
    void EndTransaction() override;
    void RemoveOrderIfEmpty(const QString& orderId) override;
    void UpdatePreparationTimes(const QString& orderId, CBackupDB* database) override;
    void RefreshStations() override;
    void EndTransactionAndRefresh(const QString& orderId, CBackupDB* database) override;
    // 0 when holding is off, else 1.
    int ReleaseHeldOrders() override;
    void ShowStationInfo(const CInfoXml& info) override;
    void WriteStatusFile(const QString& orderId, int station, int status) override;

    // The stations an item goes to, in active-list order (VX7KDSItemRoute.cpp).
    std::vector<int> RouteItem(const CItemXml& item);
    // Among the Normal candidates, the one with the largest open quantity of
    // the order (above 0; the earlier on a tie); -1 when none.
    int FindStationWithOrder(const std::vector<int>& candidates, const QString& orderId);
    // Among the connected Normal candidates, the one with the smallest work
    // load (the earlier on a tie); -1 when none.
    int FindLeastLoadedStation(const std::vector<int>& candidates);

    // ---- Notices from the stations (VX7KDSNotices.cpp) ---------------------
    // A Normal station's bump, recall or park for the Expediter stations;
    // code is a PrepStationEvent. Nothing for a null order.
    void SendPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code);
    // Releases held orders, then, in mirroring mode, repeats the action
    // (a MirrorAction code) on every other Normal station.
    void SendMirrorAction(int sourceStation, int user, int code, const QString& orderId, const QString& itemId,
                          COrder* order, int value);
    // Hands the order to the target station; false when there is no such
    // station or it refused, and the order is then still the caller's.
    bool TransferOrder(std::unique_ptr<COrder>& order, int target);
    // The toolbar's clear: database, today's statistics, held orders and
    // every station.
    void ClearAllOrders();

    // ---- Held orders (VX7KDSHeld.cpp) --------------------------------------
    bool ShouldHoldOrder(const COrderXml& order);
    // Distinct orders the active Normal stations show, from the database.
    int CountShownOrders();
    bool IsItemOrderHeld(const CItemXml& item);
    bool IsCondimentOrderHeld(const CCondimentXml& condiment);
    // Replays one held order to the stations as a transaction would; true
    // when an item of it had a station to go to.
    bool ReleaseHeldOrder(const COrder& order);
    // The held orders; every active station learns their number.
    void UpdateHeldOrderCount();
    CPreparationOrders& GetHeldOrders() { return m_heldOrders; }
    std::recursive_mutex& GetLock() { return m_lock; }

private:
    CSocketDevice* Device(int n) const;
    // Every active station that has an object, in ascending number.
    void ForEachStation(const std::function<void(int n, CSocketDevice& station)>& visit) const;

    // Order actions by TransType (VX7KDSRouting.cpp).
    int AddNewOrder(const COrderXml& order);
    void AddOrderToStation(CSocketDevice& station, const COrderXml& order);
    void DeleteOrder(const COrderXml& order);
    void ModifyOrder(const COrderXml& order);
    void PromptOrderStatus(const COrderXml& order);
    // 1 when it stored a new item or category name, else 0.
    int AddItem(CItemXml& item);
    void VoidItem(const CItemXml& item);
    void ModifyItem(const CItemXml& item);
    void AddCondiment(CCondimentXml& condiment);
    void DeleteCondiment(const CCondimentXml& condiment);
    void ModifyCondiment(const CCondimentXml& condiment);
    CVX7100* Controller(int n) const;
    // Whether the calling thread's intake transaction is open, passing the
    // stations its document does not reach by: it holds a new order's
    // header for the stations its items reach.
    bool IsTransactionOpenHere() const;
    // Gives a new order's header still held to every station, commits the
    // intake's transaction and ends it at every station.
    void CloseTransaction();
    // Every order action on a station comes here first: the transaction
    // notes the station reached.
    void Reach(int n);
    void PrepareStation(CSocketDevice& device, int n, int deviceType);
    // Sends the picture to every active station when load succeeds; true
    // for a value of which that names no picture.
    bool LoadStatusBarPicture(int which, const std::function<bool()>& load);
    void ApplyStationSettings(CSocketDevice& device, int n, CXML& xml);
    // A Run up to the restore: settings, stations, folders, reachability.
    void PrepareRun(bool restoreOrders, ReloadFlags& reloadFlags);
    void QueueRestore(bool restoreOrders, ReloadFlags& reloadFlags);
    void EndRestore();
    void SetRestoring(bool restoring);
    void ReloadHeldOrders();
    bool IsWaitingForOrders(int n);
    // Loads station n's orders and connects it when it was asked to.
    void RestoreStation(int n);
    // Returns once station n's orders are in, for a notice to it: restores
    // it out of turn on the restore's thread, or has it restored there and
    // waits.
    void AwaitOrdersOf(int n);
    // The same for every station, for a notice that may reach any.
    void AwaitRestore();

    // The threads' work (VX7KDSThreads.cpp).
    void StartStatusThread();
    void StartReachabilityThread();
    void StatusLoop(const std::atomic<bool>& running);
    void StatusPass();
    void ReachabilityLoop(const std::atomic<bool>& running);
    void ProbePass(const std::atomic<bool>& running, bool firstPass);
    IEchoProbe& Probe() const;

    int m_holdLimit = 1;
    bool m_holdEnabled = false;
    int m_defaultStation = -1;
    bool m_dispatch = false;
    // The database outlives the stations and the held orders that use it.
    CBackupDB m_database;
    CPreparationOrders m_heldOrders;
    std::array<std::unique_ptr<CSocketDevice>, kMaxStations> m_stations;
    // The sockets' change stamp after the last re-arm of every station.
    quint64 m_rearmStamp = ~quint64(0);
    std::vector<int> m_active;
    QPointer<QObject> m_window;
    QString m_messagePath;
    QString m_notifyPath;
    QStringList m_statusNames;
    int m_distributionMode = 0;
    bool m_firstRun = true;
    // The restore under way: the stations whose orders are still to load,
    // in ascending number, the next one's place, and the stations that
    // were asked to connect while they waited. The user-interface thread's.
    std::vector<int> m_restoreQueue;
    size_t m_restoreNext = 0;
    std::array<bool, kMaxStations> m_connectWanted{};
    // Whether a restore is under way and which stations still wait for
    // their orders; written by the user-interface thread, read by any.
    std::mutex m_restoreMutex;
    std::atomic<bool> m_restoring{false};
    std::array<bool, kMaxStations> m_ordersPending{};
    // Signalled as a station's orders come in and at the restore's end.
    std::condition_variable m_restoreProgress;
    // Lives on the user-interface thread: another thread's request for a
    // station's orders is queued to it.
    QObject m_restoreOwner;
    QString m_downloadFolder = QStringLiteral("download");
    QString m_uploadFolder = QStringLiteral("upload");
    QString m_terminalFolder = QStringLiteral("./");
    CVX7StatusBarPic m_pictures;
    // The held orders, the transaction in progress, a new order's way to
    // the stations and the expediter fan-out; taken before any list lock.
    std::recursive_mutex m_lock;
    // The order of the transaction the intake is in, empty between
    // transactions; guarded by m_lock.
    QString m_arrivingOrder;
    // The intake thread's own.
    CIntakeTransaction m_transaction;
    // The stations' order counts, held through the intake's transaction.
    HeldWindowMessages m_heldCounts;
    std::atomic<bool> m_passUntouchedBy{true};
    // Items that reached no station, once a second per item.
    CLogThrottle m_droppedItems;
    StationFactory m_factory = &CVX7KDS::CreateStation;
    IEchoProbe* m_probe = nullptr;
    CCycleThread m_statusThread{QStringLiteral("Status")};
    CCycleThread m_reachabilityThread{QStringLiteral("Reachability")};
};
