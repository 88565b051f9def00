#pragma once

#include "orders/Orders.h"
#include "screen/BuildCardWin.h"
#include "screen/KDSDialog.h"
#include "screen/KDSMainWindow.h"
#include "screen/KDSParkedOrderWindow.h"
#include "screen/KDSRect.h"
#include "screen/KDSSumWindow.h"
#include "screen/KdsHelpWin.h"
#include "screen/KdsSortWin.h"
#include "screen/StatusBarInfo.h"
#include "stationusers/VxSendBuffer.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <mutex>

class CKDSKeyEvent;
class CUserMode;
class CVX7100;
class CVX7Socket;
class CVXSetting;

// What a user's screen shows.
enum ScreenMode {
    ScreenOrders = 0,
    ScreenSummary = 1,
    ScreenBuildCards = 2,
    ScreenDialog = 3,
    ScreenStatusPrompt = 4,
    ScreenHelp = 5,
    ScreenPictures = 6,
    ScreenParked = 7,
    ScreenSort = 8,
};

// One user's part of a station screen: its main and parked order lists, the
// order window and the pop-ups that can cover it, the status bar, a side
// summary, raw controller frames and beeps waiting for the next draw. The
// screen mode decides what a draw sends and what a touch means.
//
// Threads: modes, touches and keys on the user-interface thread, list
// changes from the intake thread, Draw on the status thread. The lists and
// windows guard themselves (the order window its panels, under their lock);
// the screen mode is atomic, and the queued frames and beeps sit behind the
// screen's own lock, which is never held while the link sends.
class CVirtualKDS {
public:
    static constexpr int kMaxPanelFormats = 36;
    static constexpr int kFlushBytes = 512;
    static constexpr int kDefaultDoubleTapMs = 400;
    static constexpr int kStatusRow = 255;

    CVirtualKDS();
    CVirtualKDS(const CVirtualKDS&) = delete;
    CVirtualKDS& operator=(const CVirtualKDS&) = delete;

    // Set-up.
    void Reset();
    void LoadSettings(const CVXSetting& settings, int user);
    void SetUserIndex(int index) { m_userIndex = index; }
    int GetUserIndex() const { return m_userIndex; }
    void SetUserMode(CUserMode* mode) { m_userMode = mode; }
    CUserMode* GetUserMode() const { return m_userMode; }
    // The owning mode's station; -1 without one.
    int GetStationNumber() const;
    void SetRect(const KDSRect& screen, const KDSRect& popup);
    KDSRect GetRect() const;
    void SetPanelFormat(int format);
    int GetPanelFormat() const;
    int PreviousPanelFormat(int format) const;
    int GetPanelFormatCount() const { return m_formatCount; }

    // Lists.
    COrders& GetMainOrders() { return m_main; }
    COrders& GetParkedOrders() { return m_parked; }
    COrders* FindOrderList(const QString& orderId);
    // Null when the source list does not hold the order.
    COrder* MoveOrder(const QString& orderId, bool toParked);
    bool UnparkOrder(COrder* order);
    COrder* GetParkedOrderAt(int row, bool unpark);
    // All the main list's IDs, or those from the current order to the last
    // order on the page; takes the panels' lock, then the list's.
    int GetOrderIds(QStringList& ids, bool fromCurrentOnly);
    int CountOrdersBeforeCurrent();
    int CountOrdersAfterPage();
    QString FindPreviousPageStart(COrders* list, const QString& firstId);
    QString GetCurrentOrderId() { return m_main.GetCurrentID(); }
    QString GetLastShownOrderId() const { return m_window.GetLastOrderId(); }
    bool HasSelectedOrder() const { return !m_main.GetSelectedOrderID().isEmpty(); }
    bool HasSelectedItem() const;
    bool IsOrderOnPage(const QString& orderId) const { return m_window.IsOrderOnPage(orderId); }
    // Whether RefreshOrders lays the order panels out: the station's rule
    // (stations/LayoutDue.h) for the number read before it, with the number
    // this view last drew and this view's clock.
    bool IsLayoutDue(uint64_t number);
    uint64_t GetListChanges() const { return m_main.GetChangeCount() + m_parked.GetChangeCount(); }
    void ResetOrderTimes() { m_main.ResetAllTimes(); }

    // Screen modes.
    int GetScreenMode() const { return m_screenMode; }
    void SetScreenMode(int mode) { m_screenMode = mode; }
    void SetScreenModeIfChanged(int mode);
    void ShowSummary(bool on);
    void ShowHelp(CKDSKeyEvent* keyMap, bool on);
    void ShowParked(bool on);
    void ShowSort(bool on);
    // -1 nothing selected, 0 the item is gone or has no cards, 1 shown.
    int ShowBuildCards(CVX7100* device);
    // -1 station pictures, 2 back from cards, 3 another pop-up, else as ShowBuildCards.
    int OnPictureKey(CVX7100* device);
    void TogglePictureView();
    void ReturnToOrderView();
    void CloseDialog();

    // Dialogs.
    void ShowMessageDialog(const QString& text, const QString& title, const QString& orderId);
    void ShowUnpaidDialog(const QString& orderId, const QString& yesKey, const QString& noKey);
    void ShowOutstandingDialog(const QString& orderId, const QString& yesKey, const QString& noKey);
    void ShowParkDialog(const QString& orderId, const QString& yesKey, const QString& noKey);
    void ShowStatusPrompt(const QString& orderId, const QStringList& statusTexts);

    // Drawing and messages.
    bool Draw(CVX7Socket* link);
    bool FlushSendQueue(CVX7Socket* link);
    bool RefreshOrders();
    void RedrawAll();
    // One thread at a time, under the panels' lock: the refresh that read
    // the newest list writes last.
    void RefreshSideSummary();
    void UpdateStatusBar(bool redraw);
    void SetFooterMessage(const QString& text);
    void SetBlinkText(const QString& text);
    bool IsBlinkShown() const { return m_blinkShown; }
    void SetStatusBarPicture(const QByteArray& data, int kind);
    void SetStatusBarPictureMode(int mode) { m_statusBar.SetPictureMode(mode); }
    void SetStatusBarTouchPictures(bool on) { m_statusBar.SetTouchPictures(on); }
    void SetInTransaction(bool on) { m_inTransaction = on; }
    bool IsInTransaction() const { return m_inTransaction; }

    // Beeps and raw frames.
    void SetBeepDuration(int duration);
    void SetBeepPitch(int pitch);
    void QueueBeep();
    int GetPendingBeeps() const;
    void QueueBytes(const QByteArray& bytes);
    int GetQueuedBytes() const;

    // Order-number input.
    bool IsOrderIdInputMode() const { return m_orderIdInputMode; }
    void SetOrderIdInputActive(bool on) { m_orderIdInputActive = on; }
    bool IsOrderIdInputActive() const { return m_orderIdInputActive && m_orderIdInputMode; }

    // A key command number, or -1.
    int OnTouch(int column, int row, QString* text, QString* secondText);

    // Parts the user's commands use.
    CKDSMainWindow& GetOrderWindow() { return m_window; }
    CKDSDialog& GetDialog() { return m_dialog; }
    CKDSParkedOrderWindow& GetParkedWindow() { return m_parkedWindow; }
    CKDSSumWindow& GetSummaryWindow() { return m_summary; }
    CKDSSumWindow& GetSideSummary() { return m_sideSummary; }
    CBuildCardWin& GetBuildCardWindow() { return m_buildCards; }
    CKdsHelpWin& GetHelpWindow() { return m_help; }
    CKdsSortWin& GetSortWindow() { return m_sort; }
    CStatusBarInfo& GetStatusBar() { return m_statusBar; }
    CPreparationSetting GetPreparationSetting() const { return m_window.GetPreparationSetting(); }
    int GetItemShowingMode() const { return m_window.GetItemShowingMode(); }
    bool IsSideSummaryShown() const { return m_sideSummaryShown; }
    int GetDeviceType() const { return m_deviceType; }
    bool IsDoubleTapEnabled() const { return m_doubleTapEnabled; }
    int GetDoubleTapMs() const { return m_doubleTapMs; }
    // Whether the panels' last cell shows anything but a condiment line.
    bool IsLastCellNotCondiment() const { return m_window.IsLastCellNotCondiment(); }

private:
    void LeavePopup(int mode);
    void CentreDialog();
    void OpenDialog(const QString& title, const QStringList& lines, int type, const QString& orderId,
                    const QString& yesKey, const QString& noKey, int mode);
    int TouchOrders(int column, int row, QString* text, QString* secondText);
    bool IsDoubleTap(const QString& orderId, const QDateTime& now) const;
    void RememberTouch(const QString& orderId, const QDateTime& now);
    void LoadPanelFormats(const QString& text);
    // GetOrderIds and the side summary's load for a caller holding the
    // panels' lock.
    int PageOrderIds(QStringList& ids, bool fromCurrentOnly);
    void LoadSideSummary();

    COrders m_main;
    COrders m_parked;
    CKDSMainWindow m_window;
    CKDSSumWindow m_summary;
    CBuildCardWin m_buildCards;
    CKDSDialog m_dialog;
    CKdsHelpWin m_help;
    CKDSParkedOrderWindow m_parkedWindow;
    CKdsSortWin m_sort;
    CStatusBarInfo m_statusBar;
    std::atomic<int> m_screenMode{ScreenOrders};
    std::atomic<int> m_userIndex{0};
    CUserMode* m_userMode = nullptr;
    KDSRect m_rect;

    // Guards the send queue, the pending beeps and their values.
    mutable std::mutex m_sendLock;
    CVxSendBuffer m_sendQueue;
    // Bytes dropped from the queue's front so far; a flush that sent while
    // some were dropped consumes only what is still there.
    qint64 m_droppedBytes = 0;
    int m_pendingBeeps = 0;
    int m_beepDuration = 1;
    int m_beepPitch = 3;

    std::array<int, kMaxPanelFormats> m_formats{};
    int m_formatCount = 0;
    std::atomic<bool> m_blinkShown{false};
    std::atomic<bool> m_orderIdInputMode{true};
    std::atomic<bool> m_orderIdInputActive{false};
    QDateTime m_lastTouchTime;
    QString m_lastTouchTarget;
    std::atomic<bool> m_sideSummaryShown{false};
    CKDSSumWindow m_sideSummary;
    std::atomic<bool> m_inTransaction{false};
    std::atomic<int> m_deviceType{0};
    int m_doubleTapMs = kDefaultDoubleTapMs;
    bool m_doubleTapEnabled = false;
};
