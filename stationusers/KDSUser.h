#pragma once

#include "orderdb/OrderHeaderRow.h"
#include "screen/KDSControl.h"
#include "screen/KDSTextBox.h"
#include "screen/MessageLines.h"
#include "stations/KDSKeyEvent.h"
#include "platform/Synchronized.h"
#include "stationusers/VirtualKDS.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

class CBackupDB;
class CCondimentXml;
class CItem;
class CItemXml;
class CTicketPrinter;
class COrder;
class COrders;
class COrdersChanged;
class CUserMode;
class CVX7100;
class CVX7Socket;
class CVXSetting;

// One cook on a station screen (user A or B): keeps its main and parked
// order lists (held by its screen) in step with the order database under
// its station and user index, records each change for the transaction's
// change tickets, and carries its order-handling settings, key map,
// screen-name line, message lines and the notices that leave the station.
//
// Threads: intake actions on the intake thread, commands on the
// user-interface thread, drawing on the status thread. The lists guard
// themselves; compound steps hold the order's list lock. No order-list lock
// is held while a notice goes to other stations.
class CKDSUser {
public:
    CKDSUser();
    CKDSUser(const CKDSUser&) = delete;
    CKDSUser& operator=(const CKDSUser&) = delete;

    // Order-handling settings; filled by the settings load, read everywhere.
    struct Settings {
        // The sortMode "Auto": the main list is sorted by sortBy after every
        // change. Any other ("Manual") keeps it as the orders come.
        static constexpr int kAutoSort = 0;

        std::atomic<bool> beepOnNewOrder{true};
        std::atomic<bool> beepOnPrompt{true};
        std::atomic<bool> beepRushOnly{true};
        std::atomic<int> beepDuration{1};
        std::atomic<int> keyboardType{0};
        std::atomic<bool> blinkEnabled{false};
        std::atomic<bool> confirmBumpUnpaid{true};
        std::atomic<bool> confirmBumpOutstanding{true};
        std::atomic<int> nameAttr{0};
        std::atomic<bool> autoBumpEnabled{false};
        std::atomic<int> autoBumpMinutes{0};
        std::atomic<bool> autoBumpParkedEnabled{false};
        std::atomic<int> autoBumpParkedMinutes{0};
        std::atomic<bool> autoBumpRestore{false};
        std::atomic<int> focusAttr{0};
        std::atomic<int> sortMode{kAutoSort};
        std::atomic<int> sortBy{0};
        std::atomic<int> sortDescending{0};
        std::atomic<bool> rushOnTop{false};
    };
    Settings& GetSettings() { return m_settings; }

    // ---- Intake actions (KDSUserOrders.cpp, KDSUserItems.cpp) ----------------
    // db may be null (no rows written); changes may be null (nothing recorded).
    // With a header the new row takes its columns in its insert, and the
    // header's setters that follow write none of the values it holds.
    int AddOrder(CBackupDB* db, int station, COrdersChanged* changes, int beepPitch, const QString& orderId,
                 const QString& orderType, const OrderHeaderRow* header = nullptr);
    // The item's index in its order, -1 when not added.
    int AddItem(CBackupDB* db, int station, COrdersChanged* changes, CItemXml* item, bool refresh);
    int VoidItem(CBackupDB* db, int station, COrdersChanged* changes, const CItemXml* item, bool refresh);
    int VoidWholeItem(CBackupDB* db, int station, COrdersChanged* changes, const CItemXml* item, bool refresh);
    bool DeleteItem(CBackupDB* db, int station, COrdersChanged* changes, const QString& orderId, QString itemId,
                    const QString& name, int quantity, bool refresh);
    bool SetItemName(CBackupDB* db, int station, const QString& orderId, const QString& itemId, const QString& name,
                     bool refresh);
    bool SetItemPremodifier(CBackupDB* db, int station, const QString& orderId, const QString& itemId,
                            const QStringList& lines, bool refresh);
    // The condiment's index in its item, negative when not added.
    int AddCondiment(CBackupDB* db, int station, COrdersChanged* changes, const CCondimentXml* condiment,
                     bool refresh);
    bool DeleteCondiment(CBackupDB* db, int station, COrdersChanged* changes, const QString& orderId,
                         const QString& itemId, const QString& condimentId, bool refresh);
    bool SetCondimentName(CBackupDB* db, int station, const QString& orderId, const QString& itemId,
                          const QString& condimentId, const QString& name, bool refresh);
    int SetDestination(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh);
    int SetOrderType(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh);
    int SetServerName(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh);
    int SetTable(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh);
    int SetUserInfo(CBackupDB* db, int station, const QString& orderId, const QString& text, bool refresh);
    // 1 even for an unknown order.
    int SetTerminal(CBackupDB* db, int station, const QString& orderId, const QString& text);
    int SetOrderMessages(CBackupDB* db, int station, const QString& orderId, const QStringList& lines);
    int UpdateOrderMessages(CBackupDB* db, int station, const QString& orderId, const QStringList& lines);
    int SetOrderStatus(CBackupDB* db, int station, const QString& orderId, int status);
    int SetOrderIcon(CBackupDB* db, int station, const QString& orderId, int icon);
    int DeleteOrder(CBackupDB* db, int station, COrdersChanged* changes, const QString& orderId, bool refresh,
                    bool record);
    int MoveOrderToHistory(CBackupDB* db, int station, COrdersChanged* changes, COrders* list,
                           const QString& orderId, bool refresh, bool record);
    void RemoveOrderIfEmpty(CBackupDB* db, int station, const QString& orderId);

    // ---- Queries -------------------------------------------------------------
    bool HasItem(const QString& orderId, const QString& itemId);
    bool HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId);
    // The item's current quantity, 0 when unknown.
    int GetItemDetails(const QString& orderId, const QString& itemId);
    int GetOrderItemCount(const QString& orderId);
    bool IsInMainList(const QString& orderId);
    bool IsParked(const QString& orderId);
    COrders* FindOrderList(const QString& orderId) { return m_view.FindOrderList(orderId); }
    int GetUserIndex() const { return m_userIndex; }

    // ---- Set-up --------------------------------------------------------------
    void Attach(int userIndex, bool unused, bool hideRightCount, CUserMode* owner);
    void SetDatabase(CBackupDB* database);
    void SetStationNumber(int number) { m_stationNumber = number; }
    int GetStationNumber() const { return m_stationNumber; }
    void SetRect(const KDSRect& screen, const KDSRect& popup);
    void SetFocused(bool on);
    bool IsFocused() const { return m_focused; }

    // ---- Notices and shared steps -------------------------------------------
    void RequestBeep(const QString& text, int beepPitch);
    // A new order that passed this user by: its main list takes the header
    // and drops it empty again, as on the whole kitchen's path (the recall
    // entry gone, the cursors moved), and the user beeps; without its rows
    // or a layout.
    void PassNewOrderBy(const QString& orderId, const QString& orderType, int orderStatus, int beepPitch);
    void UpdateBumpStatistics(bool redraw);
    void RefreshOrders();
    bool IsSecondElapsed();
    // 1 sent (or nothing to send); 0 without a device or a manager.
    static int NotifyPeers(CVX7100* device, int userIndex, int code, const QString& orderId, const QString& itemId,
                           COrder* order, int value);

    // ---- Screen operations (KDSUserScreen.cpp) -------------------------------
    void ToggleSummary();
    void ToggleHelp();
    void ToggleParkedWindow();
    void ToggleSort();
    void SummaryPageUp() { m_view.GetSummaryWindow().PageUp(); }
    void SummaryPageDown() { m_view.GetSummaryWindow().PageDown(); }
    // -1 when a dialog was closed, else the screen mode.
    int CloseConfirmDialog();
    void ClosePicture();
    void OnControllerReset();
    // The banner a controller reset asked for, once, over the status line.
    void DrawPendingBanner(CVX7Socket* link);
    void SetHeldOrderCount(int count);
    void RedrawAll();
    // Until EndTransaction the side summary waits for the whole document.
    void BeginTransaction() { m_view.SetInTransaction(true); }
    void ShowStatusPrompt();
    void ShowUnpaidDialog(const QString& orderId);
    void ShowOutstandingDialog(const QString& orderId);
    void ShowParkDialog(const QString& orderId);
    void ShowOrderIdInput(bool invalidateFooter);
    void DrawBlinkLine();
    void DrawScrollLine();
    bool IsSummaryMode() const { return m_view.GetScreenMode() == ScreenSummary; }
    bool IsHelpMode() const { return m_view.GetScreenMode() == ScreenHelp; }
    bool IsParkedMode() const { return m_view.GetScreenMode() == ScreenParked; }
    bool IsSortMode() const { return m_view.GetScreenMode() == ScreenSort; }
    bool IsBuildCardMode() const;
    KDSRect GetViewRect() const { return m_view.GetRect(); }
    int HitTestOrders(int column, int row, QString* orderId, QString* element) const
    {
        return const_cast<CVirtualKDS&>(m_view).GetOrderWindow().HitTest(column, row, orderId, element);
    }

    // ---- Bump, recall and restore (KDSUserBump.cpp, KDSUserItemBump.cpp) -----
    // printer may be null (no ticket), db null (no rows written); notify
    // tells the mirror stations.
    bool BumpOrder(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station, COrders* list,
                   const QString& orderId, bool notify);
    // The main list only.
    bool BumpOrderById(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station,
                       const QString& orderId, bool notify);
    // False when a check opened a box instead.
    bool TryBumpOrder(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station,
                      const QString& orderId);
    // whichKey: 0 the first Bump key, 1 the second.
    bool BumpFocused(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station, int whichKey);
    // n: 0 is the current order, n the n-th after it.
    bool BumpOffNumber(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station, int n);
    // The Yes answer of a box.
    void ConfirmDialog(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station);
    // True when the item's state changed.
    bool BumpItem(CVX7100* device, CBackupDB* db, int station, const QString& orderId, const QString& elementId,
                  bool bump);
    bool ToggleItemBump(CVX7100* device, CBackupDB* db, int station, const QString& orderId,
                        const QString& elementId);
    void BumpFocusedItem(CVX7100* device, CBackupDB* db, int station, int whichKey = 0);
    // "" recalls the newest; falls back to the parked history.
    void RecallOrder(CVX7100* device, CBackupDB* db, int station, const QString& orderId, bool notify);
    // Back into the parked list, which owns the order; null when the parked
    // history has none.
    COrder* RestoreOrder(CVX7100* device, CBackupDB* db, int station, const QString& orderId, bool notify);
    void BumpParkedSelection(CVX7100* device, CBackupDB* db, int station);
    void PrintBumpTicket(CBackupDB* db, CTicketPrinter* printer, COrder* order);

    // ---- Automatic bumps, expediter marks, tickets (KDSUserAuto.cpp, KDSUserExpo.cpp,
    //      KDSUserTickets.cpp)
    // The number of orders bumped.
    int AutoBumpOrders(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station);
    int AutoBumpParkedOrders(CVX7100* device, CBackupDB* db, int station);
    void BumpParkedForPeer(CVX7100* device, CTicketPrinter* printer, CBackupDB* db, int station,
                           const QString& orderId);
    // The order and item are the Normal station's copies.
    static int MarkOrderItemsDone(CBackupDB* db, int station, int user, COrders* list, const COrder* order);
    static int UnmarkOrderItems(CBackupDB* db, int station, int user, COrders* list, const COrder* order);
    void ExpoMarkOrder(CBackupDB* db, int station, const COrder* order);
    void ExpoUnmarkOrder(CBackupDB* db, int station, const COrder* order);
    bool ExpoMarkItem(CBackupDB* db, int station, const COrder* order, const CItem* item);
    // 1 when the order was parked here.
    int ExpoMarkParkedOrder(CBackupDB* db, int station, const COrder* order);
    void ExpoRestoreOrder(CBackupDB* db, int station, const COrder* order);
    // second is null on a one-user station.
    static void PrintChangedOrders(CBackupDB* db, CTicketPrinter* printer, COrdersChanged* changes, CKDSUser* first,
                                   CKDSUser* second);
    static void PrintWholeOrder(CBackupDB* db, CTicketPrinter* printer, const QString& orderId, CKDSUser* first,
                                CKDSUser* second);

    // ---- Focus, sorting and park (KDSUserQueue.cpp) --------------------------
    // Selects the order, turning the page only when it is not fully shown.
    bool FocusOrder(const QString& orderId);
    // descending: 1 descending. True when the queue's order changed.
    bool SortOrders(int sortKey, int descending);
    // Sorts by the user's settings in "Auto" mode; false in "Manual".
    bool ResortIfAuto();
    // "Auto" with a key the sort knows: the settings keep the main list
    // sorted, whatever order a cook chose for a while.
    bool IsKeptSorted() const;
    void ParkOrder(CVX7100* device, CBackupDB* db, int station, const QString& orderId, bool notify);
    // Once an order came onto the list (or moved in it), its row goes where
    // a restart must find it to bring the list back as it stands: among the
    // rows by its arrival where the list is the main one kept sorted by the
    // settings, else in front of the row of the order listed after it.
    void PlaceOrderRow(CBackupDB* db, int station, const QString& orderId, COrders& list);

    // Parts.
    CVirtualKDS& GetView() { return m_view; }
    const CVirtualKDS& GetView() const { return m_view; }
    CKDSKeyEvent& GetKeyEvent() { return m_keyEvent; }
    CKDSTextBox& GetNameText() { return m_nameText; }
    CKDSBox& GetNameBox() { return m_nameBox; }
    CScrollInfo& GetScrollInfo() { return m_scrollInfo; }
    CBlinkInfo& GetBlinkInfo() { return m_blinkInfo; }
    void SetPendingStatusOrderId(const QString& orderId);
    QString GetPendingStatusOrderId() const;
    bool IsBannerPending() const { return m_bannerPending; }
    void SetBannerPending(bool on) { m_bannerPending = on; }
    CBackupDB* GetDatabase() const { return m_database; }
    void SetUserIndex(int index) { m_userIndex = index; }

    // ---- Park, status prompts and messages (KDSUserPark.cpp) ----------------
    // True when the order was unparked; sends no notice.
    bool UnparkOrder(CVX7100* device, CBackupDB* db, int station, const QString& orderId, int unused = 0);
    void ParkFocusedOrder(CVX7100* device, CBackupDB* db, int station, bool confirm);
    // Row 0-9 of the parked window: the first press selects, the second
    // unparks. The unparked order (still owned by the main list), else null.
    COrder* SelectParkedEntry(CVX7100* device, CBackupDB* db, int station, int row);
    void PromptOrderStatus(CVX7100* device, int unused, const QString& orderId, int beepPitch);
    // 1 when an open prompt was answered, else 0.
    int SetStatusFromKey(CVX7100* device, int statusIndex);
    void ShowInfoMessage(const QString& text, int beepPitch);
    void ClearMessage();

    // ---- Typed numbers, transfer, sort choice (KDSUserInput.cpp) ------------
    void SetOrderIdInput(bool on);
    void ShowInput();
    void StartTransferInput();
    void OnEnter(CVX7100* device);
    void FocusTypedOrder();
    void TransferFocusedOrder(CVX7100* device, int targetStation);
    // True when the main list took the order (merged into one of the same ID
    // or appended).
    bool ReceiveOrder(CBackupDB* db, int station, std::unique_ptr<COrder> order);
    void ChooseSort(CBackupDB* db, int station, int choice);

    // ---- Settings load, end of transaction, draw (KDSUserSettings.cpp, KDSUserDraw.cpp)
    void LoadUserSettings(const CVXSetting& settings, int userIndex);
    void EndTransaction();
    // On the status thread, every pass; true when a draw step was due.
    bool Draw(CVX7Socket* link, CVX7100* device, CBackupDB* db, int station, bool drawName);

    // ---- Navigation and order upkeep (KDSUserNavigate.cpp, KDSUserUpkeep.cpp)
    bool FocusFirstOrder();
    bool FocusLastOrder();
    bool FocusNextOrder();
    bool FocusPreviousOrder();
    void SelectNextItem();
    void SelectPreviousItem();
    void PageDown();
    void PageUp();
    void OnPictureKey(CVX7100* device);
    bool LoadOrdersFromDatabase(CBackupDB* db, int station);
    bool LoadOrders(CBackupDB* db, int station, int userIndex, COrders* main, COrders* parked);
    bool ClearOrders();
    // The order leaves the main list and its rows without a recall entry;
    // null when the main list does not hold it (a parked order is not found).
    std::unique_ptr<COrder> RemoveOrder(CBackupDB* db, int station, const QString& orderId);
    std::unique_ptr<COrder> TakeOrderOut(CBackupDB* db, int station, int userIndex, COrders& list,
                                         const QString& orderId);
    bool SetItemColor(CBackupDB* db, int station, const QString& orderId, const QString& itemId, int attribute,
                      bool refresh);
    bool SetItemQuantity(CBackupDB* db, int station, const QString& orderId, const QString& itemId, int quantity,
                         bool refresh);
    bool SetCondimentColor(CBackupDB* db, int station, const QString& orderId, const QString& itemId,
                           const QString& condimentId, int attribute, bool refresh);
    int GetPendingQtyTotal();
    // -1 when neither list holds the order.
    int GetOrderPendingQty(const QString& orderId);
    // Paces the order's items in this user's list.
    void UpdatePreparationTimes(const QString& orderId, CBackupDB* db);

private:
    // Refresh when asked.
    void RefreshIf(bool refresh);
    // False when the order's row was stored with its header and holds this
    // value already; each stored column answers so once, so a later change
    // is written.
    bool RowLacks(const QString& orderId, const OrderColumnValue& value);
    // An order back on the main list from the parked one, as every unpark
    // takes it: its row unparked, a sorted list re-sorted, and the row
    // placed where the list shows the order, so a restart shows it there.
    void KeepUnparked(CBackupDB* db, int station, const QString& orderId);
    // A void's quantity over the matching items, under the list's lock.
    bool VoidMatches(CBackupDB* db, int station, COrdersChanged* changes, COrders& list, const CItemXml& item);
    // Writes the order's item counters; the caller holds the list's lock.
    void WriteItemCounts(CBackupDB* db, int station, COrders& list, const QString& orderId);
    // The readable keys of the five status bindings, for the user's keyboard.
    QStringList StatusKeyTexts();
    void ReleaseHeldBackItems(const QString& orderId);
    bool DrawStepDue(CVX7Socket* link);
    // The next or previous item of the selected order, as the panels show it.
    void StepItem(bool forward);
    // The order starts the page and is selected; nothing for "".
    void ShowPageFrom(const QString& orderId);
    // Copies the key map's typed digits for the status thread's draw; on the
    // user-interface thread.
    void NoteTypedInput();
    // "Input Order ID: " with the copied digits, while the input is active.
    void PutOrderIdPrompt(bool invalidateFooter);
    // The order's list change, then its row, then the refresh when asked.
    template <typename ListChange, typename RowChange>
    bool ChangeLine(const QString& orderId, CBackupDB* db, bool refresh, ListChange listChange, RowChange rowChange);

    Settings m_settings;
    CKDSBox m_nameBox;
    CKDSTextBox m_nameText;
    CKDSKeyEvent m_keyEvent;
    CScrollInfo m_scrollInfo;
    CVirtualKDS m_view;
    mutable std::mutex m_statusLock; // the pending status order ID
    QString m_pendingStatusOrderId;
    CBlinkInfo m_blinkInfo;
    std::atomic<bool> m_focused{false};
    std::atomic<bool> m_bannerPending{false};
    std::atomic<CBackupDB*> m_database{nullptr};
    std::atomic<int> m_stationNumber{-1};
    std::chrono::milliseconds m_lastSecondTick;
    // The bump count and average as last read, and the database, station,
    // served stamp and day they hold for (none read yet: no database).
    struct BumpStatistics {
        const CBackupDB* database = nullptr;
        int station = -1;
        quint32 served = 0;
        QDate day;
        int count = 0;
        float average = 0.0f;
    };
    Synchronized<BumpStatistics> m_bumpStatistics; // the bump count read, its station's served stamp and day
    // The last new order stored with its header in this transaction, and
    // the columns its setters have not written yet.
    struct StoredHeader {
        QString orderId;
        OrderHeaderRow row;
    };
    Synchronized<StoredHeader> m_storedHeader; // the header columns a new order's row holds from its insert
    std::atomic<int> m_userIndex{0};
    mutable std::mutex m_inputLock; // the copy of the typed digits and the prompt written from it
    QString m_typedInput;
};

// Tells the station manager's Expediter stations of a Normal station's
// event; 1 at an Expediter (nothing sent), 0 without a device or a manager.
// Call with no order-list lock held.
int NotifyExpediters(CVX7100* device, int station, COrder* order, CItem* item, int code);
