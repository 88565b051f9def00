#pragma once

#include "common/SettingUserIndex.h"
#include "orders/PreparationSetting.h"
#include "platform/Synchronized.h"
#include "platform/WaiterCountingMutex.h"
#include "screen/KDSTable.h"
#include "screen/OrderCaptionSetting.h"
#include "screen/OrderPanelOptions.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>

class CBackupDB;
class CItem;
class CCondiment;
class COrder;
class COrderDisplay;
class COrders;
class CVXSetting;
class CVX7Socket;

// Panel formats: the last digit gives the columns, the tens the rows and
// whether orders run on line by line (20-25).
enum PanelFormat { DefaultPanelFormat = 13 };

enum ItemShowingMode { ShowOnTheFly = 0, ShowOneItemBehind = 1, ShowWhenPaid = 2 };

// One user's order list laid out as order panels on a cell table: caption,
// item, condiment, add-on, void, message and footer lines, each cell tagged
// with the element ID of what it shows, so touches, the item cursor and the
// refresh find orders and items on the screen again.
//
// The table, the format, the settings and what a layout keeps (the last
// order's ID, the blink and relayout stamps) are written and read under the
// panels' lock (LockLayout), which callers take: a layout from first to
// last, a rebuild of the table, the status pass's refresh and draw, and
// every read by a key or a count (CKDSMainWindow takes it for them). The
// set-up before the threads start needs none. Inside it, a layout holds
// the list's lock while it reads the orders, and the refresh around each
// line it writes again. Every time rule reads
// Clock.
class COrdersShow {
public:
    enum CaptionField {
        FieldOrderID = 0, FieldOrderType, FieldTimer, FieldDestination, FieldGuestTable, FieldUserInfo,
        FieldServerName, FieldOrderStatus, FieldPosTerminal, TextFieldCount,
        FieldOrderIcon = TextFieldCount, CaptionFieldCount
    };
    static constexpr int kIconFileCount = 32;
    static constexpr int kBlinkPeriodMs = 1000;
    // What a touch found: an order's display line, or an item.
    static constexpr int kHitOrder = 501, kHitItem = 502;

    COrdersShow();
    COrdersShow(const COrdersShow&) = delete;
    COrdersShow& operator=(const COrdersShow&) = delete;

    // Settings and format.
    bool LoadSettings(const CVXSetting* settings, SettingUserIndex user);
    bool SetFormat(int code);
    int GetFormat() const { return m_format; }
    static bool GetFormatGrid(int code, int& rows, int& columns);
    static bool IsPanelFormat(int code);
    const COrderPanelOptions& GetOptions() const { return m_options; }
    COrderPanelOptions& Options() { return m_options; }
    COrderCaptionSetting& CaptionSetting(int field) { return m_captionFields[field]; }
    const CPreparationSetting& GetPreparationSetting() const { return m_preparation; }
    CPreparationSetting& PreparationSetting() { return m_preparation; }
    bool IsPreparationEnabled() const { return m_preparation.IsEnabled(); }
    int GetItemShowingMode() const { return m_options.itemShowingMode; }
    void SetIconFile(int index, const QString& path);
    // Also places the marker cells.
    void SetMarkerLayout(int layout);
    // Also given to every marker cell.
    void SetTableLineAttr(int attribute);
    void SetDatabase(CBackupDB* database, int station, int user);

    // Display copies and colour rules.
    void PrepareDisplayCopy(COrderDisplay* copy, COrder* source) const;
    int GetAgeAttr(const QDateTime& received, int attribute) const;
    int ApplyAgeAttr(const QDateTime& received, int attribute, bool flip) const;
    int ApplyStatusEventAttr(bool changed, int attribute, bool focused, bool flip) const;
    int ApplyQtyEventAttr(int attribute, int eventAttribute, bool flip) const;
    int PickBlinkAttr(bool flip, int first, int second) const;
    bool IsBlinkDue() const;
    int GetItemAttr(const CItem* item, bool focused, int attribute) const;
    static bool IsFireOrder(const COrder* order);
    int GetBlinkPhase() const { return m_blinkPhase; }

    // Caption fields.
    int FindCaptionFieldAt(int line, int position, int excluded) const;
    QString GetCaptionFieldText(const COrder* order, int field) const;
    void ShowOrderIcon(const COrder* order, int cell);

    // Layout and page.
    // One writer or reader of these panels at a time: a layout clears what
    // another wrote after its last order, a format switch frees the cells a
    // draw writes. A layout holds it from reading the station's change
    // number to RecordDrawn. Taken before the list's lock, never under it;
    // nothing under it waits for a peer, the station manager or another view.
    [[nodiscard]] std::unique_lock<WaiterCountingMutex> LockLayout() const { return std::unique_lock(m_layoutLock); }
    // Threads waiting for that lock now: a test sees a thread held out by it.
    int CountLayoutWaiters() const { return m_layoutLock.Waiters(); }
    int Layout(COrders* list);
    bool LayoutFrom(COrders* list, int firstCell, const QString& firstID);
    // Whether the refresh may blink the item's line as just started.
    static bool CanBlinkAsStarted(const COrder& order, const CItem& item);
    int LayoutOrderInPanels(COrders* list, COrder* order, int firstCell);
    int LayoutOrderContinuous(COrders* list, COrder* order, int cell, int number, bool withSeparator);
    void ClearCellsFrom(int cell);
    void NumberPanels();
    QString FindPreviousPageStart(COrders* list, const QString& firstID);
    int CountPanels(COrder* order);
    bool IsOrderOnPage(const QString& id) const;
    QString GetLastOrderId() const { return m_lastOrderID; }
    // Whether the clock alone, since the last layout, changed what a layout
    // would show or mark (a waiting item fell due, the clock came back to a
    // start it had been set back before, a just started item blinks over
    // what the layout wrote, with or without preparation shown), or was set
    // back; nowMs is epoch milliseconds.
    bool IsClockChangeDue(qint64 nowMs) const;
    // The change number the last layout drew; none where it recorded none.
    std::optional<uint64_t> GetDrawnNumber() const { return m_clockWindow.Get(&ClockWindow::drawn); }
    // At a layout's end, under its lock: the station's change number read
    // before it began is the one the page now shows, unless the page was
    // forgotten since the last record.
    void RecordDrawn(std::optional<uint64_t> number);
    // The page no longer stands as the last layout drew it (a setting, the
    // format or the table changed): the next layout is due, whatever the
    // station's number says, also where a layout running now ends after it.
    void ForgetDrawn();

    // Refresh, drawing and touches. The refresh lays the panels out again
    // every few seconds where preparation shows.
    void Refresh(COrders* list, CVX7Socket* link);
    void RefreshQtyEvent(COrders* list, const QString& tag, int cell, bool flip);
    void RefreshPreparation(COrders* list, const QString& tag, int cell, bool flip);
    int Draw(CVX7Socket* link);
    void InvalidateCells() { m_table.InvalidateCells(); }
    int HitTest(int column, int row, QString* orderID, QString* element) const;
    bool HitTestPanel(int column, int row, int* panelRow, int* panelColumn) const
    {
        return m_table.HitTestPanel(column, row, panelRow, panelColumn);
    }
    void SetRect(const KDSRect& rect);
    KDSRect GetRect() const { return m_table.GetRect(); }
    CKDSTable& GetTable() { return m_table; }
    const CKDSTable& GetTable() const { return m_table; }

    // Texts, public for their tables of cases.
    QString ComposeCaptionLine(const COrder* order, int width, int base, int typeAttr, int ageAttr, int statusAttr,
                               int fireAttr, CKDSTextBox::Runs& starts, CKDSTextBox::Runs& attributes,
                               int line) const;
    QString ComposeFooterText(const COrder* order, int width, int line) const;
    static QString ComposeThreeParts(const QString& left, const QString& centre, const QString& right, int width);
    // The whole line with its marks; the caller fits it to the cell.
    QString FormatLineText(const QString& name, int quantity, bool finished, bool bumped, bool forceBumped,
                           const QString& quantityStyle) const;

private:
    struct ItemLine {
        QString text;
        int attribute = 0;
        int eventAttribute = -1; // -1: no quantity-change event
    };
    struct FieldTexts {
        int left = -1, centre1 = -1, centre2 = -1, right = -1;
        QString leftText, centre1Text, centre2Text, rightText;
        QString Centre() const;
    };

    FieldTexts CollectFields(const COrder* order, int line) const;
    int CaptionRunAttr(const COrder* order, int field, int base, int typeAttr, int ageAttr, int statusAttr,
                       int fireAttr) const;
    void ApplySettingsToTable();
    // A layout's clock window; what it drew is recorded at its end.
    void SetClockWindow(qint64 laidOut, qint64 nextChange);

    // Writing one order's lines; each answers the last cell it used.
    int SkipMarker(const QString& id, int cell, const COrder* order, bool mark);
    int WriteCaption(COrders* list, const COrder* order, int cell);
    void WriteCaptionLine(const COrder* order, int cell, const QString& text, const CKDSTextBox::Runs& starts,
                          const CKDSTextBox::Runs& attributes, int line);
    int ClearCaptionArea(const QString& id, int cell, int height);
    int WriteCaptionContinuation(COrders* list, const COrder* order, int cell, int height);
    int WriteItem(const COrder* order, const CItem* item, int cell, COrders* list);
    ItemLine ComposeItemLine(const QString& orderID, const CItem* item, int width, COrders* list) const;
    int WriteCondimentLine(const COrder* order, const CItem* item, const CCondiment* condiment, int cell);
    int WriteClosingLines(const QString& id, int cell);
    void WriteOrderFooter(const COrder* order, int cell, int number, bool lastPanel);
    void WriteContinuationMark(const COrder* order, int cell);
    void WriteSeparatorLine(const COrder* order, int cell, int number);
    void BlankCell(const QString& id, int cell, int attribute);
    int WriteBodyLine(COrders* list, const COrderDisplay& copy, int line, int cell);
    bool IsItemFocused(const QString& orderID, const CItem* item, COrders* list) const;
    QString GetContinuationText() const;
    static QString CentreText(const QString& text, int width);
    static QString FormatAddOnLine(int width);
    QString MarkFocusText(const QString& text) const;
    bool IsVisibleCell(int cell) const { return cell >= 0 && cell < m_table.GetCellCount(true); }

    // Refresh steps.
    void RefreshCaption(COrders* list, const QString& tag, int cell, bool flip);
    // The list's item that an item line shows, no separator; the caller holds the list's lock.
    static const CItem* FindItemOfLine(const COrders& list, const QString& tag, const COrder*& order);
    int FindOrderMarker(const QString& id, int cell) const;
    int CountCaptionCells(const QString& id, int marker) const;

    CKDSTable m_table;
    int m_format = -1;
    COrderPanelOptions m_options;
    std::array<COrderCaptionSetting, CaptionFieldCount> m_captionFields{};
    CPreparationSetting m_preparation;
    std::array<QString, kIconFileCount> m_iconFiles;
    QString m_lastOrderID;
    struct ClockWindow {
        qint64 laidOut = 0;
        qint64 nextChange = std::numeric_limits<qint64>::max();
        std::optional<uint64_t> drawn;
        // ForgetDrawn came since the last RecordDrawn.
        bool forgotten = false;
    };
    // When the last layout ran, the first moment after it at which the
    // clock alone changes its result, in epoch milliseconds, and the
    // station's change number it drew: none from the end of a layout's pass
    // over the list to its record, where it recorded none, and from a
    // ForgetDrawn on. The intake asks them of a station its transaction
    // passes by.
    Synchronized<ClockWindow> m_clockWindow;
    // The panels' lock (LockLayout).
    mutable WaiterCountingMutex m_layoutLock;
    // Gathered while a layout runs, under the list's lock.
    QDateTime m_layoutClockChange;
    int m_blinkPhase = 0;
    QDateTime m_lastBlink;
    QDateTime m_relayoutStamp;
    CBackupDB* m_database = nullptr;
    int m_station = -1;
    int m_user = 0;
};

// The display-line tag of an order: token kind and number as CElementID composes them.
QString OrderLineTag(const QString& orderID, int kind, int number = 0);
