#pragma once

#include "stations/LayoutDue.h"
#include "stations/VX7Keyboard.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

class CBackupDB;
class CCondimentXml;
class CItem;
class CItemXml;
class CKeyboardStatus;
class COrder;
class COrders;
class OrderHeaderRow;
class CVX7100;
class CVX7Socket;
class CVXSetting;

// How a station's screen is shared by its users: one user, or two side by
// side. The station device hands every order action, key, touch, printer
// event and drawing pass to its mode, which picks the user concerned.
//
// Threads: order actions arrive on the intake thread, keys, touches and
// controller events on the user-interface thread, drawing on the status
// thread. The mode has no lock of its own (the order lists guard
// themselves); the flags that one thread sets and another reads are atomic.
class CUserMode {
public:
    static constexpr int kDefaultDisplayType = 2;

    CUserMode();
    virtual ~CUserMode();
    CUserMode(const CUserMode&) = delete;
    CUserMode& operator=(const CUserMode&) = delete;

    virtual void OnPictureClosed() {}
    virtual bool SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines, int value);
    virtual void SetHeldOrderCount(int count);
    // Paces the order's items; the order lists count what a layout reads.
    virtual void UpdatePreparationTimes(const QString& orderId, CBackupDB* database);
    virtual void OnPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code);
    virtual void OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                                int value);
    virtual void SetOrderIcon(const QString& orderId, int icon);
    virtual bool SetOrderParked(const QString& orderId, bool parked);
    virtual int GetOrderPendingQty(const QString& orderId) = 0;
    virtual int GetOrderItemCount(const QString& orderId) = 0;
    virtual bool SetOrderType(const QString& orderId, const QString& orderType, int value);
    virtual bool ExpoMarkItem(COrder* order, CItem* item);
    virtual void ExpoUnmarkOrder(COrder* order, int sourceStation);
    virtual void ExpoRestoreOrder(COrder* order, int sourceStation);
    virtual void UpdateOrderMessages(const QString& orderId, const QStringList& lines) = 0;
    virtual void SetOrderMessages(const QString& orderId, const QStringList& lines) = 0;
    virtual void BeginTransaction(const QString& orderId);
    // Each user's beep for a new order, as adding its header gives it, and
    // its lists' take of the header and its drop, as the whole path does.
    virtual void PassNewOrderBy(const QString& orderId, const QString& orderType, int orderStatus);
    virtual void SetPrinterStatus(int port, int status) = 0;
    // 1, 2, or 0 when the station prints no tickets.
    virtual int GetPrinterPort() = 0;
    virtual void OnControllerReset(int value) = 0;
    // make: 1 pressed, 0 released; keys may be null.
    virtual bool OnKey(int code, int make, CKeyboardStatus* keys) = 0;
    virtual void ToggleSummary(int user) = 0;
    // which: 0 the button area, 1 the digit area.
    virtual void SetStatusBarPicture(const QByteArray& picture, int which) = 0;
    virtual void SetFullRedraw(bool on) = 0;
    virtual void LoadOrdersFromDatabase() = 0;
    virtual void ResetPrinter() = 0;
    virtual void SetPrinterFastMode(bool on);
    // Takes the order out of the view and the database; the object lives on
    // with the caller and goes to no recall history.
    virtual std::unique_ptr<COrder> RemoveOrder(const QString& orderId) = 0;
    virtual bool ClearOrders() = 0;
    virtual void RedrawAll() = 0;
    virtual void SetOrderStatus(const QString& orderId, int status) = 0;
    virtual bool ReservedOperation(int first, int second, int third, int fourth);
    virtual bool GetItemDetails(const QString& orderId, const QString& itemId, CItemXml& details) = 0;
    // holder, when given, receives the list that holds the order.
    virtual bool HasOrder(const QString& orderId, COrders** holder) = 0;
    virtual bool DeleteOrder(const QString& orderId, int first, int second) = 0;
    virtual bool SetUserInfo(const QString& orderId, const QString& text, int value) = 0;
    virtual bool SetTable(const QString& orderId, const QString& text, int value) = 0;
    virtual bool SetServerName(const QString& orderId, const QString& text, int value) = 0;
    virtual bool SetTerminal(const QString& orderId, const QString& text) = 0;
    virtual bool SetDestination(const QString& orderId, const QString& text, int value) = 0;
    // 1 added, -1 not.
    virtual int AddOrder(const QString& orderId, const QString& orderType) = 0;
    // The same with the header's row columns, for a mode that stores them
    // with the add (its users then skip the setters' writes the row holds).
    virtual int AddOrderWithHeader(const QString& orderId, const QString& orderType, const OrderHeaderRow& header);
    // The order moved here from another station. True: the mode took it;
    // false: it is left with the caller.
    virtual bool ReceiveOrder(std::unique_ptr<COrder>& order) = 0;
    virtual int PassOrderText(const QString& orderId, const QString& text, int value) = 0;
    virtual void OnEvent45(int first, int second);
    virtual void OnTouch(int column, int row) = 0;
    virtual bool SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value) = 0;
    virtual bool SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value) = 0;
    virtual bool SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value) = 0;
    virtual bool HasItem(const QString& orderId, const QString& itemId) = 0;
    virtual void VoidItem(const QString& orderId, const CItemXml& item) = 0;
    virtual bool DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int third) = 0;
    // 1 added, -1 not.
    virtual int AddItem(CItemXml* item, int value) = 0;
    virtual bool IsShowingPicture() = 0;
    virtual int GetFormatDisplayType(int format) = 0;
    virtual int GetPrinterStatus() = 0;
    virtual int GetPendingQtyTotal() = 0;
    virtual QRect GetMainWindowRect() = 0;
    virtual int GetOrderCount() = 0;
    virtual COrder* FindOrder(const QString& orderId) = 0;
    virtual void ExpoMarkOrder(COrder* order, int sourceStation);
    virtual void EndTransaction() = 0;
    virtual void ResetOrderTimes() = 0;
    virtual bool SetCondimentName(const QString& orderId, const QString& itemId, const QString& condimentId,
                                  const QString& name, int value) = 0;
    virtual bool SetCondimentColor(const QString& orderId, const QString& itemId, const QString& condimentId,
                                   int attribute, int value) = 0;
    virtual bool HasCondiment(const QString& orderId, const QString& itemId, const QString& condimentId) = 0;
    virtual bool DeleteCondiment(const QString& orderId, const QString& itemId, const QString& condimentId,
                                 int value) = 0;
    // 1 added, -1 not.
    virtual int AddCondiment(CCondimentXml* condiment, int value) = 0;
    virtual void RemoveOrderIfEmpty(const QString& orderId) = 0;
    virtual void PromptOrderStatus(const QString& orderId) = 0;
    virtual void SetDatabase(CBackupDB* database);
    virtual void SetDevice(CVX7100* device);
    virtual bool IsTwoUser() const = 0;
    // No range check: an index outside 0-5 makes the layouts and the
    // controller command do nothing.
    virtual int SetDisplayType(int index);
    // The shared first step of every drawing pass: screen mode and code page.
    virtual bool Draw(CVX7Socket* link);

    // What the station device asks of either mode in the same words.
    // The settings of the user (0 or 1) the station applies.
    virtual void LoadSettings(CVXSetting& setting, int user) = 0;
    // Lays the screen out for a screen size index.
    virtual void LayoutScreen(int displayType, CVXSetting* setting) = 0;
    // Refreshes every user's view.
    virtual bool Refresh() = 0;
    virtual void ShowInfoMessage(int user, const QString& text) = 0;
    virtual void SetFooterMessage(int user, const QString& text) = 0;
    // The layout preview's questions about a user's view (user 0 on a
    // one-user station); empty answers where there is no such view.
    virtual int GetPageOrderIds(int user, QStringList& ids);
    virtual int CountOrdersAfterPage(int user);
    virtual int CountOrdersBeforePage(int user);
    // The order line under a cell, as the order window's hit test answers.
    virtual int LookupOrderLine(int user, int column, int row, QString* orderId, QString* element);
    virtual QRect GetViewRect(int user);
    // The screen-name strip of a user of a two-user station.
    virtual QRect GetUserRect(int user);
    // The layout designer's hit test, in cells: the user's part of the
    // screen, the title line, the user's footer fields (previous orders,
    // waiting orders, POS information, system information), the user's
    // name label and the user's order table. Each rectangle carries its
    // edges as left(), top(), right(), bottom() (the hit test decides
    // whether right and bottom are inside); QRect() where there is none.
    // A user index but 0 means user B.
    virtual QRect GetUserArea(int user);
    virtual QRect GetTitleArea();
    virtual std::array<QRect, 4> GetFooterFields(int user);
    virtual QRect GetUserLabelArea(int user);
    virtual QRect GetOrderArea(int user);
    // True, with that panel's column and row, when the cell lies inside
    // one of the panels of the user's order table.
    virtual bool FindOrderPanelCell(int user, int column, int row, int& panelColumn, int& panelRow);

    CVX7100* GetDevice() const { return m_device; }
    CBackupDB* GetDatabase() const { return m_database; }
    // The owning device's station number; -1 without device.
    int GetStationNumber() const;
    void SetStationFunction(int function) { m_stationFunction = function; }
    int GetStationFunction() const { return m_stationFunction; }
    int GetDisplayType() const { return m_displayType; }
    int GetCodePage() const { return m_codePage; }
    // Stores the code-page type; a change is sent at the next pass.
    int SetCodePage(int type);
    bool IsScreenModeDirty() const { return m_screenModeDirty; }
    bool IsCodePageDirty() const { return m_codePageDirty; }
    // The six bump-bar key tables of the settings file.
    void LoadKeyTables();
    const CVX7Keyboard& GetKeyTables() const { return m_keyTables; }

    // The grid of cells the layouts use for a screen size index; false, and
    // the outputs untouched, for any other index.
    static bool GetScreenGrid(int displayType, int& columns, int& rows);
    // The whole grid of the current display type, from cell (0, 0) to the
    // last cell; QRect() for an unknown type.
    QRect GetScreenArea() const;

    // ---- The intake transaction's layouts (see stations/LayoutDue.h) -----
    // Something the station's layouts read that has no count of its own
    // changed: noted after the change, before the layout that shows it.
    void NoteChange() { m_layoutDue.Moved(); }
    // The station's change number: its users' lists, its served stamp and
    // its own notes.
    uint64_t GetChangeNumber() const;
    // Whether a user's layout now is due (CLayoutDue::IsDue).
    const CLayoutDue& GetLayoutDue() const { return m_layoutDue; }
    // The device's transaction begin around the mode's own; skipsUnchanged
    // comes from the manager that passes untouched stations by.
    void BeginIntakeTransaction(const QString& orderId, bool skipsUnchanged);
    // After the transaction's last layout point (its end, or its refresh).
    void FinishIntakeTransaction() { m_layoutDue.Finish(); }

protected:
    // The change counts of every user's order lists, summed.
    virtual uint64_t GetListChanges() const { return 0; }

private:
    void SendCodePage(CVX7Socket& link);

    std::atomic<int> m_displayType{kDefaultDisplayType};
    std::atomic<int> m_codePage{0};
    // A new mode sends its screen mode at its first pass.
    std::atomic<bool> m_screenModeDirty{true};
    std::atomic<bool> m_codePageDirty{false};
    std::atomic<int> m_stationFunction{0};
    CLayoutDue m_layoutDue;
    CVX7Keyboard m_keyTables;
    CVX7100* m_device = nullptr;
    CBackupDB* m_database = nullptr;
};
