#pragma once

#include "stations/DosScreen.h"
#include "stations/ScreenView.h"
#include "stations/SocketDevice.h"
#include "stations/VX7Socket.h"

#include <QRect>
#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

class CUserMode;

// A display controller of the VX7100 model (and the Kitchen_tNode, driven
// alike): owns its controller link, the on-PC copy of its screen and the
// user mode of its cooks' views, and passes almost every order operation on
// to that mode.
//
// Threads: order operations come from the intake thread, keys, link events
// and the link control from the user-interface thread, OnIdle from the
// status thread; the reachability thread only probes (GetIpAddress,
// IsShowingPicture, CheckConnection, RequestReconnect). The user mode is
// replaced only while the manager is stopped (ApplySettings at Run).
class CVX7100 : public CSocketDevice {
public:
    // Seconds without a keep-alive after which the next pass sends one, and
    // a connect's time before the next answered probe resets it.
    static constexpr int kKeepAliveSeconds = 5;
    static constexpr int kConnectTimeoutSeconds = 10;

    // The link defaults to a plain controller link; tests hand in their own.
    explicit CVX7100(std::unique_ptr<CVX7Socket> link = nullptr);
    ~CVX7100() override;

    // Order operations, passed to the user mode.
    bool SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines,
                            int value) override;
    void SetHeldOrderCount(int count) override;
    void UpdatePreparationTimes(const QString& orderId, CBackupDB* database) override;
    void OnPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code) override;
    void OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                        int value) override;
    void UpdateOrderMessages(const QString& orderId, const QStringList& lines) override;
    void SetOrderMessages(const QString& orderId, const QStringList& lines) override;
    bool SetOrderParked(const QString& orderId, bool parked) override;
    void SetOrderIcon(const QString& orderId, int icon) override;
    bool AddCondiment(CCondimentXml* condiment, int value) override;
    bool DeleteOrder(const QString& orderId, int first, int second, int fourth) override;
    bool ApplySettings(CVXSetting& setting, int user) override;
    void VoidItem(const QString& orderId, const CItemXml& item) override;
    bool DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int third) override;
    bool DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId,
                         int value) override;
    bool SetServerName(const QString& orderId, const QString& text, int value) override;
    bool ReceiveOrder(std::unique_ptr<COrder>& order) override;
    int PassOrderText(const QString& orderId, const QString& text, int value) override;
    int AddOrder(const QString& orderId, const QString& orderType, bool refresh) override;
    int AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow& header) override;
    bool Refresh() override;
    // Something the station's layouts read, that no order list counts,
    // changed (stations/LayoutDue.h); noted after the change.
    void NoteChange();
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
    void ExpoRestoreOrder(COrder* order, int sourceStation) override;
    void PromptOrderStatus(const QString& orderId) override;
    int GetStationFunction() override;
    QString GetIpAddress() override;
    int GetPort() override { return m_port; }
    void LoadOrdersFromDatabase() override;
    int GetOrderCount() override;
    void ShowInfoMessage(int user, const QString& text) override;
    void RemoveOrderIfEmpty(const QString& orderId) override;
    bool ClearOrders() override;
    void BeginTransaction(const QString& orderId) override;
    void PassNewOrderBy(const QString& orderId, const QString& orderType, int orderStatus) override;
    void EndTransaction() override;
    void FinishTransaction() override;
    int GetPrinterStatus() override;
    void ResetPrinter() override;
    bool AddItem(CItemXml* item, int value) override;
    int GetOrderItemCount(const QString& orderId) override;
    int GetOrderPendingQty(const QString& orderId) override;
    bool HasOrder(const QString& orderId) override;
    int GetPendingQtyTotal() override;
    bool ExpoMarkItem(COrder* order, CItem* item) override;
    bool IsShowingPicture() override;
    void SetStatusBarPicture(const QByteArray& picture, int which) override;

    // Link control (VX7100Link.cpp).
    bool RequestReconnect() override;
    bool CheckConnection() override;
    bool Disconnect() override;
    bool Connect() override;
    bool IsConnected() override;
    void RearmSocket() override;
    bool IsLinkIdle() override;
    void CloseLinkAtStop() override;
    bool IsConnecting() const;
    bool IsLinkBroken() const;
    void ClearConnecting();
    bool CloseLink();
    void StartConnect();
    // Whole seconds, rounded half away from zero; 0 when not connecting.
    int GetSecondsConnecting() const;
    bool IsKeepAliveDue() const;
    int GetControllerStatus() const { return m_controllerStatus; }

    // Link events.
    int OnConnect(CVX7Socket& link) override;
    int OnIdle(CVX7Socket& link) override;
    // The pass without a link of its own: the copy is refreshed, nothing sent.
    int OnIdle();
    int OnDisconnect(CVX7Socket& link) override;
    bool OnKey(int code, int make, CKeyboardStatus& keys) override;
    void OnPrinterReady(int port) override;
    void OnControllerReset(int value) override;
    void OnPrinterStatus(int port, int status) override;
    void OnEvent45(int first, int second) override;
    void OnTouch(int column, int row) override;
    void OnControllerStatus(int status) override;
    int GetCodePageType() override;
    CVX7Socket* GetSocket() override { return m_link.get(); }
    void OnPictureClosed() override;

    // The station's user mode: 0 one user, any other value two users.
    virtual void SetUserMode(int userMode);
    CUserMode* GetUserMode() const { return m_userMode.get(); }
    // 0 one user, 1 two users, -1 none.
    int GetUserModeKind() const;
    // The mode's screen size index, -1 without a mode.
    int GetDisplayType() const;
    void SetOutputMode(int mode);
    void SetOutputBoth();
    bool SetScreenCopyOnly();
    CDosScreen& GetDosScreen() { return m_screen; }
    // The window showing the copy; none until the screen library installs its maker.
    IScreenView* GetScreenView() const { return m_screenView.get(); }
    void SetAddress(const QString& address, int port);
    void PostOrderCount();
    // User index, forced to 0 on a one-user station.
    void ToggleSummary(int user);
    void RedrawAll();
    void SetFullRedraw(bool on);
    // Every order's timers start again (the layout preview).
    void ClearOrderList();
    void SetFooterMessage(int user, const QString& text);
    QRect GetMainWindowRect();
    // The layout preview's questions about a user's view (always user 0 on
    // a one-user station); empty answers without a user mode.
    int GetPageOrderIds(int user, QStringList& ids);
    int CountOrdersAfterPage(int user);
    int CountOrdersBeforePage(int user);
    int LookupOrderLine(int user, int column, int row, QString* orderId, QString* element);
    // The screen-name strip of user A or B of a two-user station.
    QRect GetUserRects(int user);
    // The layout designer's hit test (the user mode's answers; empty
    // without a mode).
    QRect GetUserArea(int user);
    QRect GetTitleArea();
    std::array<QRect, 4> GetFooterFields(int user);
    QRect GetUserLabelArea(int user);
    QRect GetOrderArea(int user);
    bool FindOrderPanelCell(int user, int column, int row, int& panelColumn, int& panelRow);
    void LayoutScreen(CVXSetting& setting);
    void LayoutForFormat(CVXSetting& setting, int panelFormat);
    COrder* FindOrder(const QString& orderId);
    std::unique_ptr<COrder> RemoveOrder(const QString& orderId);
    // The build-card files of an item for this station's device type.
    int GetItemCards(const QString& itemName, const QString& category, QStringList& files);

    // Through the manager, with this station as the source
    // (VX7100Manager.cpp); nothing without a manager.
    void WriteStatusFile(const QString& orderId, int status);
    void SendMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                          int value);
    // Moves the order to a connected target station that takes it;
    // otherwise the order stays here. True when the order moved.
    bool TransferOrder(const QString& orderId, int target);

protected:
    // The new mode gets the device and the database; true when there is one.
    bool ReplaceUserMode(int userMode);

private:
    // The keep-alive and drawing pass on a link, or on none.
    int IdlePass(CVX7Socket* given);
    static qint64 Now();
    // A cook's action waits for every station's restored orders: what it
    // tells the other stations or writes to the file must find them there.
    void FinishManagerRestore();
    static int WholeSecondsSince(qint64 thenMs, qint64 nowMs);

    std::unique_ptr<CUserMode> m_userMode;
    // Set at Run, read by the reachability thread and the monitor.
    mutable std::mutex m_addressLock;
    QString m_address;
    std::atomic<int> m_port{0};
    std::unique_ptr<CVX7Socket> m_link;
    CDosScreen m_screen;
    // After the cells: the window goes first.
    std::unique_ptr<IScreenView> m_screenView;
    std::atomic_flag m_busy;
    std::atomic<qint64> m_connectStartMs{0};
    std::atomic<int> m_controllerStatus{1};
    std::atomic<qint64> m_lastKeepAliveMs;
};
