#pragma once

#include "stations/StationTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class CBackupDB;
class CCondimentXml;
class CItem;
class CItemXml;
class COrder;
class OrderHeaderRow;
class CVX7KDS;
class CVXSetting;

// A station as the station manager and the order routing drive it: the
// order operations, the link control and the queries of one display
// controller. Defaults are those of a station that ignores what it is told.
class CMVDevice {
public:
    CMVDevice();
    virtual ~CMVDevice();
    CMVDevice(const CMVDevice&) = delete;
    CMVDevice& operator=(const CMVDevice&) = delete;

    void SetDeviceType(int type) { m_deviceType = type; }
    int GetDeviceType() const { return m_deviceType; }
    bool IsVX7100Type() const { return m_deviceType == DeviceVX7100 || m_deviceType == DeviceKitchenTNode; }
    bool IsVX4200Type() const { return m_deviceType == DeviceVX4200; }
    // The main window; the station's messages go there while it lives.
    void SetNotifyWindow(QObject* window) { m_window = window; }
    void SetDatabase(CBackupDB* database) { m_database = database; }
    CBackupDB* GetDatabase() const { return m_database; }
    void SetManager(CVX7KDS* manager) { m_manager = manager; }
    CVX7KDS* GetManager() const { return m_manager; }
    void SetStationNumber(int station) { m_station = station; }
    int GetStationNumber() const { return m_station; }
    void SetStationFunction(int function) { m_stationFunction = function; }
    void SetUsePosColors(bool on) { m_usePosColors = on; }
    // Nothing happens without a window.
    bool PostToWindow(int message, qintptr wParam, qintptr lParam) const;
    bool HasNotifyWindow() const { return !m_window.isNull(); }
    const QPointer<QObject>& GetNotifyWindow() const { return m_window; }

    virtual bool SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines, int value);
    virtual void SetHeldOrderCount(int count);
    virtual void UpdatePreparationTimes(const QString& orderId, CBackupDB* database);
    virtual void OnPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code);
    virtual void OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                                int value);
    virtual void UpdateOrderMessages(const QString& orderId, const QStringList& lines) = 0;
    virtual void SetOrderMessages(const QString& orderId, const QStringList& lines) = 0;
    virtual bool SetOrderParked(const QString& orderId, bool parked);
    virtual void SetOrderIcon(const QString& orderId, int icon);
    // The station did not answer its probe.
    virtual bool RequestReconnect() = 0;
    // The station answered its probe.
    virtual bool CheckConnection() = 0;
    virtual bool Disconnect() = 0;
    virtual bool Connect() = 0;
    virtual bool AddCondiment(CCondimentXml* condiment, int value) = 0;
    virtual bool DeleteOrder(const QString& orderId, int first, int second, int fourth) = 0;
    // The station's settings for one user (0 or 1).
    virtual bool ApplySettings(CVXSetting& setting, int user);
    virtual void VoidItem(const QString& orderId, const CItemXml& item) = 0;
    virtual bool DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int third) = 0;
    virtual bool DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId,
                                 int value) = 0;
    virtual bool SetServerName(const QString& orderId, const QString& text, int value) = 0;
    // The order moved here from another station. True: the station took it;
    // false: it is left with the caller, so that a refused order survives.
    virtual bool ReceiveOrder(std::unique_ptr<COrder>& order) = 0;
    virtual int PassOrderText(const QString& orderId, const QString& text, int value) = 0;
    virtual int AddOrder(const QString& orderId, const QString& orderType, bool refresh) = 0;
    // A new order with its header's row columns, stored with the add where
    // the station can; its header setters follow all the same. Without a
    // refresh.
    virtual int AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow& header);
    virtual bool Refresh() = 0;
    virtual bool SetUserInfo(const QString& orderId, const QString& text, int value) = 0;
    virtual bool SetTerminal(const QString& orderId, const QString& text, int value) = 0;
    virtual void SetOrderStatus(const QString& orderId, int status) = 0;
    virtual bool SetTable(const QString& orderId, const QString& text, int value) = 0;
    virtual bool SetDestination(const QString& orderId, const QString& text, int value) = 0;
    virtual bool SetOrderType(const QString& orderId, const QString& text, int value) = 0;
    virtual bool SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value) = 0;
    virtual bool SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value) = 0;
    virtual bool SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value) = 0;
    virtual bool HasItem(const QString& orderId, const QString& itemId) = 0;
    virtual bool SetCondimentName(const QString& orderId, const QString& itemId, const QString& condimentId,
                                  const QString& name, int value) = 0;
    virtual bool SetCondimentColor(const QString& orderId, const QString& itemId, const QString& condimentId,
                                   int attribute, int value) = 0;
    virtual bool HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId) = 0;
    virtual void ExpoMarkOrder(COrder* order, int sourceStation) = 0;
    virtual void ExpoUnmarkOrder(COrder* order, int sourceStation) = 0;
    virtual void ExpoRestoreOrder(COrder* order, int sourceStation);
    virtual void PromptOrderStatus(const QString& orderId) = 0;
    virtual int GetStationFunction() { return m_stationFunction; }
    virtual QString GetIpAddress() = 0;
    virtual int GetPort() = 0;
    virtual void LoadOrdersFromDatabase() = 0;
    virtual int GetOrderCount() = 0;
    virtual void ShowInfoMessage(int user, const QString& text) = 0;
    virtual void RemoveOrderIfEmpty(const QString& orderId) = 0;
    virtual bool ClearOrders() = 0;
    virtual void BeginTransaction(const QString& orderId) = 0;
    virtual void EndTransaction() = 0;
    // After the transaction's last layout point: its end, or the refresh
    // that follows it.
    virtual void FinishTransaction() {}
    virtual int GetPrinterStatus() = 0;
    virtual void ResetPrinter() = 0;
    virtual bool AddItem(CItemXml* item, int value) = 0;
    virtual bool UsesPosColors() { return m_usePosColors; }
    virtual int GetOrderItemCount(const QString& orderId) = 0;
    virtual int GetOrderPendingQty(const QString& orderId) = 0;
    virtual bool HasOrder(const QString& orderId) = 0;
    virtual bool IsConnected() = 0;
    // The station's work load: the open quantities of all its orders.
    virtual int GetPendingQtyTotal() = 0;
    virtual bool ExpoMarkItem(COrder* order, CItem* item) = 0;

    // Asked of any station by the manager's threads.
    // A user of the station shows a build-card picture; the probe leaves it alone.
    virtual bool IsShowingPicture() { return false; }
    // which: 0 the button area, 1 the digit area.
    virtual void SetStatusBarPicture(const QByteArray& picture, int which);

private:
    int m_deviceType = DeviceVX7100;
    QPointer<QObject> m_window;
    CBackupDB* m_database = nullptr;
    CVX7KDS* m_manager = nullptr;
    int m_station = -1;
    int m_stationFunction = StationNormal;
    bool m_usePosColors = true;
};
