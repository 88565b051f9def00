/*
 * Declares a station whose answers a test controls and whose calls it can read back. Simple
 * answers come from public fields that the getters return directly, while answers about orders and
 * items come from lists that the adding and deleting calls maintain. Commands without such
 * bookkeeping only leave a line in the inherited call log and, where they return something, a
 * fixed result. The lists have their own mutex, apart from the log's.
 */
#pragma once

#include "CallLog.h"

#include "stations/SocketDevice.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <mutex>

// A station that records each call as one readable line, keeps the orders
// it was given (and their order rows, when it has a database) and answers
// the manager's questions with set values. Calls may come from the intake,
// status and user-interface threads at once.
class FakeDevice : public CSocketDevice, public CallLog {
public:
    // A copy in order of arrival, so the caller can go through it while other threads add or
    // remove orders.
    QStringList ShownOrders() const;

    // Answers.
    std::atomic<bool> connected{true};
    // Atomic, like the other answers here, so a test can change it while the manager's threads are
    // asking.
    std::atomic<int> function{StationNormal};
    // Independent of the quantities set per order: SetPendingQty does not add to this total.
    std::atomic<int> pendingTotal{0};
    std::atomic<int> printerStatus{0};
    // Changed by the test alone; SetStatusBarPicture leaves it as it is.
    std::atomic<bool> showingPicture{false};
    // The order need not be shown, and the quantity stays when the order is deleted or all orders
    // are cleared.
    void SetPendingQty(const QString& orderId, int quantity);
    // The colour the item record carried when it was added; -1 for none.
    int ItemColor(const QString& orderId, const QString& itemId) const;

    void UpdateOrderMessages(const QString& orderId, const QStringList& lines) override;
    void SetOrderMessages(const QString& orderId, const QStringList& lines) override;
    void SetHeldOrderCount(int count) override;
    bool SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines,
                            int value) override;
    void UpdatePreparationTimes(const QString& orderId, CBackupDB* database) override;
    bool SetOrderParked(const QString& orderId, bool parked) override;
    void SetOrderIcon(const QString& orderId, int icon) override;
    void OnPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code) override;
    void OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                        int value) override;
    bool RequestReconnect() override;
    bool CheckConnection() override;
    // Logs the call and succeeds, but does not touch connected: IsConnected goes on answering what
    // the test set. The same holds for Connect and RequestReconnect.
    bool Disconnect() override;
    bool Connect() override;
    // False only for a null condiment; its order and item need not be known.
    bool AddCondiment(CCondimentXml* condiment, int value) override;
    // The three numbers are logged and otherwise ignored. Deletes the order's database rows too,
    // if there is a database.
    bool DeleteOrder(const QString& orderId, int first, int second, int fourth) override;
    bool ApplySettings(CVXSetting& setting, int user) override;
    void VoidItem(const QString& orderId, const CItemXml& item) override;
    bool DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int third) override;
    bool DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId,
                         int value) override;
    bool SetServerName(const QString& orderId, const QString& text, int value) override;
    // Takes over the order and leaves the caller's pointer empty; a null order gives false.
    bool ReceiveOrder(std::unique_ptr<COrder>& order) override;
    int PassOrderText(const QString& orderId, const QString& text, int value) override;
    // Gives 1 when the order was taken and -1 when it is already shown or listed in refusedOrders.
    int AddOrder(const QString& orderId, const QString& orderType, bool refresh) override;
    bool Refresh() override;
    bool SetUserInfo(const QString& orderId, const QString& text, int value) override;
    bool SetTerminal(const QString& orderId, const QString& text, int value) override;
    void SetOrderStatus(const QString& orderId, int status) override;
    bool SetTable(const QString& orderId, const QString& text, int value) override;
    bool SetDestination(const QString& orderId, const QString& text, int value) override;
    bool SetOrderType(const QString& orderId, const QString& text, int value) override;
    bool SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value) override;
    bool SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value) override;
    bool SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value) override;
    bool HasItem(const QString& orderId, const QString& itemId) override;
    bool SetCondimentName(const QString& orderId, const QString& itemId, const QString& condimentId,
                          const QString& name, int value) override;
    bool SetCondimentColor(const QString& orderId, const QString& itemId, const QString& condimentId, int attribute,
                           int value) override;
    bool HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId) override;
    void ExpoMarkOrder(COrder* order, int sourceStation) override;
    void ExpoUnmarkOrder(COrder* order, int sourceStation) override;
    void PromptOrderStatus(const QString& orderId) override;
    // Not logged, so however often a thread asks, the call sequence a test checks stays the same.
    int GetStationFunction() override { return function; }
    QString GetIpAddress() override;
    int GetPort() override { return port; }
    void LoadOrdersFromDatabase() override;
    int GetOrderCount() override;
    void ShowInfoMessage(int user, const QString& text) override;
    // An order that got no item leaves, with its rows.
    void RemoveOrderIfEmpty(const QString& orderId) override;
    // Forgets orders, items and condiments, but leaves the database rows alone.
    bool ClearOrders() override;
    void BeginTransaction(const QString& orderId) override;
    void EndTransaction() override;
    int GetPrinterStatus() override { return printerStatus; }
    void ResetPrinter() override;
    // False for a null item or an order that is not shown, so AddOrder or ReceiveOrder has to come
    // first.
    bool AddItem(CItemXml* item, int value) override;
    int GetOrderItemCount(const QString& orderId) override;
    int GetOrderPendingQty(const QString& orderId) override;
    bool HasOrder(const QString& orderId) override;
    bool IsConnected() override { return connected; }
    int GetPendingQtyTotal() override { return pendingTotal; }
    bool ExpoMarkItem(COrder* order, CItem* item) override;
    bool IsShowingPicture() override { return showingPicture; }
    void SetStatusBarPicture(const QByteArray& picture, int which) override;

    // Set before the manager's threads run.
    QString address = QStringLiteral("127.0.0.1");
    // Orders this station will not take, as one without room would not.
    QStringList refusedOrders;
    int port = 0;

private:
    // Guards the containers below. It is a different mutex from the one of the same name inside
    // CallLog; mutable lets const questions lock it.
    mutable std::mutex m_lock;
    QStringList m_shown;
    // Item IDs by order, condiment keys "item/condiment" by order.
    QMap<QString, QSet<QString>> m_items;
    // Condiment 5 on item 2 of order 7 is kept as "2/5" under "7".
    QMap<QString, QSet<QString>> m_condiments;
    // Filled only by SetPendingQty; item calls do not change it.
    QMap<QString, int> m_pending;
    // By "order/item".
    QMap<QString, int> m_itemColors;
};
