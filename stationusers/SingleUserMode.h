/*
 * Runs a station's whole screen for one user behind the CUserMode interface, so the station can
 * drive it the same way as a two-user one. Order calls come in through the overrides, go on to the
 * single CKDSUser, and header or item changes are noted in the change record that the ticket
 * printer later works from. A transaction brackets an order action: BeginTransaction opens it and
 * EndTransaction closes it. Keys and touches become command numbers that end in ExecuteCommand,
 * and Draw sends the result to the controller link.
 */
#pragma once

#include "orders/OrdersChanged.h"
#include "screen/KDSTitle.h"
#include "screen/TicketPrinter.h"
#include "stations/UserMode.h"
#include "stationusers/KDSUser.h"
#include "stationusers/StationOptions.h"


// The whole screen for one cook: a title line over one order view. Almost
// every operation goes to the one user with the database and station
// added; header and item changes of the current order action are recorded
// for the change tickets.
class CSingleUserMode : public CUserMode {
public:
    CSingleUserMode();
    ~CSingleUserMode() override;

    void OnPictureClosed() override;
    bool SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines,
                            int value) override;
    void SetHeldOrderCount(int count) override;
    void UpdatePreparationTimes(const QString& orderId, CBackupDB* database) override;
    void OnPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code) override;
    void OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                        int value) override;
    void SetOrderIcon(const QString& orderId, int icon) override;
    bool SetOrderParked(const QString& orderId, bool parked) override;
    int GetOrderPendingQty(const QString& orderId) override;
    int GetOrderItemCount(const QString& orderId) override;
    bool SetOrderType(const QString& orderId, const QString& orderType, int value) override;
    // The order and item come as plain pointers and no ownership passes with them, in contrast to
    // the unique_ptr of ReceiveOrder. Do not keep them beyond the call.
    bool ExpoMarkItem(COrder* order, CItem* item) override;
    void ExpoUnmarkOrder(COrder* order, int sourceStation) override;
    void ExpoRestoreOrder(COrder* order, int sourceStation) override;
    void UpdateOrderMessages(const QString& orderId, const QStringList& lines) override;
    void SetOrderMessages(const QString& orderId, const QStringList& lines) override;
    void BeginTransaction(const QString& orderId) override;
    void PassNewOrderBy(const QString& orderId, const QString& orderType, int orderStatus) override;
    void SetPrinterStatus(int port, int status) override;
    int GetPrinterPort() override;
    void OnControllerReset(int value) override;
    bool OnKey(int code, int make, CKeyboardStatus* keys) override;
    void ToggleSummary(int user) override;
    void SetStatusBarPicture(const QByteArray& picture, int which) override;
    void SetFullRedraw(bool on) override;
    void LoadOrdersFromDatabase() override;
    void ResetPrinter() override;
    void SetPrinterFastMode(bool on) override;
    // Ownership moves to the caller: the order is destroyed when the returned pointer is dropped,
    // so a caller that wants to pass it on has to keep the result.
    std::unique_ptr<COrder> RemoveOrder(const QString& orderId) override;
    bool ClearOrders() override;
    void RedrawAll() override;
    void SetOrderStatus(const QString& orderId, int status) override;
    bool GetItemDetails(const QString& orderId, const QString& itemId, CItemXml& details) override;
    bool HasOrder(const QString& orderId, COrders** holder) override;
    bool DeleteOrder(const QString& orderId, int first, int second) override;
    bool SetUserInfo(const QString& orderId, const QString& text, int value) override;
    bool SetTable(const QString& orderId, const QString& text, int value) override;
    bool SetServerName(const QString& orderId, const QString& text, int value) override;
    bool SetTerminal(const QString& orderId, const QString& text) override;
    bool SetDestination(const QString& orderId, const QString& text, int value) override;
    int AddOrder(const QString& orderId, const QString& orderType) override;
    // Shares AddUserOrder with AddOrder. The header travels there as a pointer, so the plain add
    // can hand over null where this one hands over the row.
    int AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow& header) override;
    // The pointer comes by reference, so the mode can take the order or leave it in the caller's
    // hands. After the call, test the pointer before using the order again.
    bool ReceiveOrder(std::unique_ptr<COrder>& order) override;
    int PassOrderText(const QString& orderId, const QString& text, int value) override;
    void OnTouch(int column, int row) override;
    bool SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value) override;
    bool SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value) override;
    bool SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value) override;
    bool HasItem(const QString& orderId, const QString& itemId) override;
    void VoidItem(const QString& orderId, const CItemXml& item) override;
    bool DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int third) override;
    int AddItem(CItemXml* item, int value) override;
    bool IsShowingPicture() override;
    int GetFormatDisplayType(int format) override;
    int GetPrinterStatus() override;
    int GetPendingQtyTotal() override;
    QRect GetMainWindowRect() override;
    int GetOrderCount() override;
    COrder* FindOrder(const QString& orderId) override;
    void ExpoMarkOrder(COrder* order, int sourceStation) override;
    void EndTransaction() override;
    void ResetOrderTimes() override;
    bool SetCondimentName(const QString& orderId, const QString& itemId, const QString& condimentId,
                          const QString& name, int value) override;
    bool SetCondimentColor(const QString& orderId, const QString& itemId, const QString& condimentId, int attribute,
                           int value) override;
    bool HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId) override;
    bool DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId,
                         int value) override;
    int AddCondiment(CCondimentXml* condiment, int value) override;
    void RemoveOrderIfEmpty(const QString& orderId) override;
    void PromptOrderStatus(const QString& orderId) override;
    void SetDatabase(CBackupDB* database) override;
    bool IsTwoUser() const override { return false; }
    // Counts changes of the view's order lists. What a command changes beyond those lists is not
    // covered by this number, which is why ExecuteCommand makes its own note of a change.
    uint64_t GetListChanges() const override { return m_user.GetView().GetListChanges(); }
    bool Draw(CVX7Socket* link) override;

    // The device's words: the user index is not used on a one-user station.
    void LoadSettings(CVXSetting& setting, int user) override;
    // Gives no answer, unlike Layout below, whose result tells whether the screen was laid out
    // anew. Call Layout where that matters.
    void LayoutScreen(int displayType, CVXSetting* setting) override;
    bool Refresh() override;
    void ShowInfoMessage(int user, const QString& text) override;
    void SetFooterMessage(int user, const QString& text) override;
    int GetPageOrderIds(int user, QStringList& ids) override;
    int CountOrdersAfterPage(int user) override;
    int CountOrdersBeforePage(int user) override;
    int LookupOrderLine(int user, int column, int row, QString* orderId, QString* element) override;
    QRect GetViewRect(int user) override;
    QRect GetUserArea(int user) override;
    QRect GetTitleArea() override;
    std::array<QRect, 4> GetFooterFields(int user) override;
    QRect GetOrderArea(int user) override;
    bool FindOrderPanelCell(int user, int column, int row, int& panelColumn, int& panelRow) override;

    void LoadSettings(CVXSetting& setting);
    // False when the layout is current or the index has no grid.
    virtual bool Layout(int displayType, CVXSetting* setting);
    void ShowInfoMessage(const QString& text);
    void SetFooterMessage(const QString& text);

    // What a key or touch asks for (SingleUserCommands.cpp).
    void ExecuteCommand(int command);

    // Hands out the live user, not a copy. A change made straight through this reference goes past
    // RecordOrderIf and RecordItemIf, so the mode does not record it for a change ticket.
    CKDSUser& GetUser() { return m_user; }
    CKDSTitle& GetTitle() { return m_title; }
    CTicketPrinter& GetPrinter() { return m_printer; }
    COrdersChanged& GetChanges() { return m_changes; }
    const CModeOptions& GetOptions() const { return m_options; }

private:
    // ExecuteCommand's work, before its note of a change.
    void RunCommand(int command);
    // Prints the orders changed in the transaction, when tickets print at once.
    void PrintChanges();
    // The user's add, with the header's row columns when given.
    int AddUserOrder(const QString& orderId, const QString& orderType, const OrderHeaderRow* header);
    // Records the order when the user reports a change (1).
    bool RecordOrderIf(int result, const QString& orderId);
    // Takes a bool where RecordOrderIf takes a number: the user's item setters answer true or
    // false, while its header setters answer with a code of which 1 means changed.
    bool RecordItemIf(bool changed, const QString& orderId, const QString& itemId);
    void ChangePanelFormat();
    // Releases every key after a command, and the held keys of the keyboard.
    void ReleaseKeys(CKeyboardStatus* keys);

    // Members are built in the order written here and destroyed in reverse, so the user exists
    // before the printer, the change record and the title, and outlives them. Keep that in mind
    // when adding a member that refers to another.
    CKDSUser m_user;
    // The three flags are atomic one by one, not as a group, so a reader during a load may see a
    // new pitch beside an old park setting. Before the first load confirmPark is true; after a
    // load without that option it is false. The panel format sizes are not atomic and stay on the
    // user-interface thread.
    CModeOptions m_options;
    COrdersChanged m_changes;
    CTicketPrinter m_printer;
    CKDSTitle m_title;
};
