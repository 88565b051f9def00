#pragma once

#include "orders/OrdersChanged.h"
#include "screen/KDSTitle.h"
#include "screen/TicketPrinter.h"
#include "stations/UserMode.h"
#include "stationusers/KDSUser.h"
#include "stationusers/StationOptions.h"

#include <array>
#include <atomic>
#include <functional>

// A screen split between two cooks, user A (index 0) and user B (1), one
// above the other or side by side under one title line. Both users hold
// the header of every order; each item goes to the user whose screen it
// belongs to. The station's keys act on the focused user.
class CTwoUserMode : public CUserMode {
public:
    // Numerator and denominator of user A's share, then of user B's.
    using Shares = std::array<int, 4>;

    CTwoUserMode();
    ~CTwoUserMode() override;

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
    int AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow& header) override;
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
    bool IsTwoUser() const override { return true; }
    uint64_t GetListChanges() const override
    {
        return m_userA.GetView().GetListChanges() + m_userB.GetView().GetListChanges();
    }
    bool Draw(CVX7Socket* link) override;

    // The device's words.
    void LoadSettings(CVXSetting& setting, int user) override;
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
    QRect GetUserLabelArea(int user) override;
    QRect GetUserRect(int user) override;

    void LoadSettings(CVXSetting& setting);
    // False when the layout is current or the index has no grid.
    bool Layout(int displayType, CVXSetting* setting, int aNumerator, int aDenominator, int bNumerator,
                int bDenominator);
    // which: 0 user A, 1 user B, -1 both.
    void Refresh(int which);

    // User B for any index but 0.
    CKDSUser& GetUser(int index) { return index == 0 ? m_userA : m_userB; }
    CKDSUser& GetOtherUser(int index) { return GetUser(index == 0 ? 1 : 0); }
    void SetFocus(int index);
    int GetFocus() const { return m_focus; }
    CKDSUser& GetFocusedUser() { return m_userB.IsFocused() ? m_userB : m_userA; }
    // The other user first, then the given one.
    void RedrawBoth(int index);
    // 0 or 1 for the user that holds the item, -1 for none.
    int GetItemOwner(const QString& orderId, const QString& itemId);
    // The main list of the first user holding the order, and its index;
    // null and -1 when neither does.
    COrders* GetOrderHolder(const QString& orderId, int* index);

    // What a key or touch asks for, for a user (TwoUserCommands.cpp).
    void ExecuteCommand(int user, int command);
    // ExecuteCommand's work, before its note of a change.
    void RunCommand(int user, int command);

    CKDSTitle& GetTitle() { return m_title; }
    CTicketPrinter& GetPrinter() { return m_printer; }
    COrdersChanged& GetChanges() { return m_changes; }
    const CModeOptions& GetOptions() const { return m_options; }
    int GetSplitMethod() const { return m_splitMethod; }
    Shares GetAppliedShares() const { return m_appliedShares; }

private:
    // Prints the orders changed in the transaction, when tickets print at once.
    void PrintChanges();
    // Both users' adds, with the header's row columns when given.
    int AddUserOrders(const QString& orderId, const QString& orderType, const OrderHeaderRow* header);
    // The index of a user of this mode.
    int IndexOf(const CKDSUser& user) const { return &user == &m_userB ? 1 : 0; }
    CKDSUser& Unfocused() { return GetOtherUser(IndexOf(GetFocusedUser())); }
    // The item's owner, or null.
    CKDSUser* Owner(const QString& orderId, const QString& itemId);
    // The screen (0 A, 1 B) an item belongs to; -1 when none is known.
    int ScreenOf(int givenScreen, const QString& category, const QString& name);
    // An item change by its owner, recorded when the owner reports it.
    bool ChangeItem(const QString& orderId, const QString& itemId, const std::function<bool(CKDSUser&)>& change);
    // Both users' results of a header change; one record from the last
    // user that changed it.
    bool ChangeHeader(const QString& orderId, const std::function<int(CKDSUser&)>& change);
    void LayOutStacked(const KDSRect& area, const Shares& shares);
    void LayOutSideBySide(const KDSRect& area, const Shares& shares);
    void ChangePanelFormat(int index);
    void ReleaseKeys(CKDSUser& user, CKeyboardStatus* keys);

    CModeOptions m_options;
    CKDSUser m_userA;
    CKDSUser m_userB;
    COrdersChanged m_changes;
    CTicketPrinter m_printer;
    CKDSTitle m_title;
    std::atomic<int> m_splitMethod{1};
    std::atomic<int> m_focus{0};
    Shares m_appliedShares{};
};
