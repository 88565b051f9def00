/*
 * Declares a user mode for tests and the object that feeds such modes to the stations. Calls that
 * change or look up orders are logged through Record, while simple getters answer from public
 * atomic fields that a test may set at any time and from any thread. The two hooks are plain
 * std::functions, so they are to be set before other threads use the mode. RecordingUserModes
 * makes the modes, gives their ownership away and keeps raw pointers, which leave its list when a
 * mode is deleted.
 */
#pragma once

#include "CallLog.h"

#include "stations/UserMode.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// A user mode that records each call as one readable line and answers with
// set results. Drawing runs the shared base step, so what a new mode sends
// reaches the link. Calls may come from several threads.
class RecordingUserMode : public CUserMode, public CallLog {
public:
    // The one-user or two-user choice is fixed here for the mode's life and steers IsTwoUser and
    // the answer of PassOrderText.
    explicit RecordingUserMode(bool twoUser = false) : m_twoUser(twoUser) {}
    ~RecordingUserMode() override;

    // Answers.
    std::atomic<int> orderCount{0};
    // Written by SetPrinterStatus for a matching port and read by GetPrinterStatus; a test can
    // also store a value directly.
    std::atomic<int> printerStatus{0};
    // The port that SetPrinterStatus compares with, so a test changing it should do so before the
    // status arrives.
    std::atomic<int> printerPort{1};
    // No method here changes this or showingPicture; both hold what the test stored.
    std::atomic<int> pendingTotal{0};
    std::atomic<bool> showingPicture{false};
    // Set by SetPrinterFastMode; no getter here returns it, so tests read the field itself.
    std::atomic<bool> fastPrinter{false};
    // Runs inside every Draw, after the base step.
    std::function<void()> duringDraw;
    // Runs when the mode is deleted.
    std::function<void()> onDestroyed;

    void OnPictureClosed() override { Record(QStringLiteral("OnPictureClosed")); }
    bool SetItemPremodifier(const QString& orderId, const QString& itemId, const QStringList& lines,
                            int value) override;
    void SetHeldOrderCount(int count) override { Record(QStringLiteral("SetHeldOrderCount(%1)").arg(count)); }
    void OnPrepStationEvent(int sourceStation, COrder* order, CItem* item, int code) override;
    void OnMirrorAction(int user, int code, const QString& orderId, const QString& itemId, COrder* order,
                        int value) override;
    bool SetOrderParked(const QString& orderId, bool parked) override;
    int GetOrderPendingQty(const QString& orderId) override;
    int GetOrderItemCount(const QString& orderId) override;
    void UpdateOrderMessages(const QString& orderId, const QStringList& lines) override;
    void SetOrderMessages(const QString& orderId, const QStringList& lines) override;
    void BeginTransaction(const QString& orderId) override;
    void SetPrinterStatus(int port, int status) override;
    // Not logged, like the other getters that answer from a field, so polling does not add lines
    // between the calls a test compares.
    int GetPrinterPort() override { return printerPort; }
    void OnControllerReset(int value) override { Record(QStringLiteral("OnControllerReset(%1)").arg(value)); }
    bool OnKey(int code, int make, CKeyboardStatus* keys) override;
    void ToggleSummary(int user) override { Record(QStringLiteral("ToggleSummary(%1)").arg(user)); }
    void SetStatusBarPicture(const QByteArray& picture, int which) override;
    void SetFullRedraw(bool on) override { Record(QStringLiteral("SetFullRedraw(%1)").arg(on)); }
    void LoadOrdersFromDatabase() override { Record(QStringLiteral("LoadOrdersFromDatabase")); }
    void ResetPrinter() override { Record(QStringLiteral("ResetPrinter")); }
    void SetPrinterFastMode(bool on) override;
    std::unique_ptr<COrder> RemoveOrder(const QString& orderId) override;
    bool ClearOrders() override;
    void RedrawAll() override { Record(QStringLiteral("RedrawAll")); }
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
    // Taken by reference so that the mode can empty the caller's pointer: after the call it is
    // null, whether or not it held an order.
    bool ReceiveOrder(std::unique_ptr<COrder>& order) override;
    int PassOrderText(const QString& orderId, const QString& text, int value) override;
    void OnTouch(int column, int row) override { Record(QStringLiteral("OnTouch(%1,%2)").arg(column).arg(row)); }
    bool SetItemQuantity(const QString& orderId, const QString& itemId, int quantity, int value) override;
    bool SetItemName(const QString& orderId, const QString& itemId, const QString& name, int value) override;
    bool SetItemColor(const QString& orderId, const QString& itemId, int attribute, int value) override;
    bool HasItem(const QString& orderId, const QString& itemId) override;
    void VoidItem(const QString& orderId, const CItemXml& item) override;
    bool DeleteItem(const QString& orderId, const QString& itemId, int first, int second, int third) override;
    int AddItem(CItemXml* item, int value) override;
    bool IsShowingPicture() override { return showingPicture; }
    // Echoes the format: 3 in gives display type 3 out.
    int GetFormatDisplayType(int format) override { return format; }
    int GetPrinterStatus() override { return printerStatus; }
    int GetPendingQtyTotal() override { return pendingTotal; }
    // A default QRect, which has zero width and height.
    QRect GetMainWindowRect() override { return {}; }
    int GetOrderCount() override { return orderCount; }
    COrder* FindOrder(const QString& orderId) override;
    void EndTransaction() override { Record(QStringLiteral("EndTransaction")); }
    void ResetOrderTimes() override { Record(QStringLiteral("ResetOrderTimes")); }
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
    bool IsTwoUser() const override { return m_twoUser; }
    bool Draw(CVX7Socket* link) override;
    void LoadSettings(CVXSetting& setting, int user) override;
    void LayoutScreen(int displayType, CVXSetting* setting) override;
    bool Refresh() override;
    void ShowInfoMessage(int user, const QString& text) override;
    void SetFooterMessage(int user, const QString& text) override;

private:
    const bool m_twoUser;
};

// Installs itself as the stations' user-mode factory for its lifetime (declare
// it before the stations, so it outlives their modes) and
// makes recording modes: one-user for UserMode 0, two-user otherwise.
class RecordingUserModes {
public:
    RecordingUserModes();
    ~RecordingUserModes();
    // A copy would not be the object the factory's lambda points to, and its destructor would
    // clear the factory while the first is still in use.
    RecordingUserModes(const RecordingUserModes&) = delete;
    RecordingUserModes& operator=(const RecordingUserModes&) = delete;

    // Counts each mode made and does not fall: after two are made and one deleted, Created answers
    // 2 and Alive 1.
    int Created() const;
    int Alive() const;
    // The newest mode still alive, or null.
    RecordingUserMode* Last() const;

private:
    // Guards the count and the list together; the factory, the destroy hook and the readers take
    // it.
    mutable std::mutex m_lock;
    int m_created = 0;
    // Not owned. An entry leaves only through the onDestroyed the factory installs, so a test that
    // assigns its own hook to such a mode leaves a dangling pointer here.
    std::vector<RecordingUserMode*> m_alive;
};
