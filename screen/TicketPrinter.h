#pragma once

#include "screen/TicketTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

class CBackupDB;
class CCondiment;
class CItem;
class COrder;
class CVX7Socket;
class CVXSetting;

// The ticket printer of one station's user mode: lays orders out by the
// station's ticket template, keeps the finished lines in a queue and sends
// the queue in small portions to the printer on a port of the station's
// controller, checking the printer status the controller reports.
//
// Threads: tickets are printed on the intake or user-interface thread, the
// queue is sent from the status thread, status and reset come from the
// user-interface thread. The queue lock guards the queue; renders are
// serialised by a lock of their own (taken before the queue lock), since
// the intake and a bump may print at the same time.
class CTicketPrinter {
public:
    static constexpr int kDefaultLineWidth = 40;
    static constexpr int kMaxQueueLines = 10000;
    static constexpr int kNormalBudget = 128;
    static constexpr int kFastBudget = 2048;
    static constexpr int kNormalPauseMs = 250;
    static constexpr int kSendIntervalMs = 1000;
    static constexpr int kErrorExpiryMinutes = 30;
    static constexpr int kMaxCodeBytes = 127;
    static constexpr int kCodeTextCount = 7;
    static constexpr int kStatusNotReported = -1;
    static constexpr int kStatusReady = 0;

    CTicketPrinter();
    virtual ~CTicketPrinter();
    CTicketPrinter(const CTicketPrinter&) = delete;
    CTicketPrinter& operator=(const CTicketPrinter&) = delete;

    // Template, printer codes and options of the station; the queue and the
    // status stay.
    virtual void LoadSettings(CVXSetting* settings);

    // Renders a ticket for a copy of the order (the order is not changed)
    // and queues it whole.
    void PrintOrder(COrder* order, CBackupDB* database);
    // One portion of the queue to the printer; the status while the printer
    // is checked and not ready.
    int Flush(CVX7Socket* socket);

    // A status the controller reported for this printer's port.
    void SetStatus(int status);
    int GetStatus() const { return m_status; }
    // The controller port whose status reports concern this printer: 1 or
    // 2, else 0.
    int GetStatusPort() const;
    // Forgets the status and empties the queue.
    void ResetPrinter();
    // Large portions, no pause between frames, no once-a-second limit.
    void SetLargeBudget(bool fast) { m_fast = fast; }
    void SetDatabase(CBackupDB* database) { m_database = database; }
    // 0 print on receipt, 1 on bump.
    int GetPrintTime() const { return m_printTime; }
    bool PrintsModifiedOrders() const { return m_itemSelection != 2; }
    int GetItemSelection() const { return m_itemSelection; }
    bool Lock();
    bool Unlock();
    int GetLineWidth() const { return m_lineWidth; }
    int GetPort() const { return m_port; }
    QStringList GetQueue() const;

    // ---- Template (TicketTemplate.cpp)
    void SetTemplate(const QString& ticketTemplate);
    int GetTemplateLineCount() const;
    // Index of the n-th "<CR>" token, -1 when there are fewer.
    int FindLineEnd(int n) const;
    // The tokens of template line n, its "<CR>" included.
    bool GetLineTokens(int n, QStringList& tokens) const;
    // 1 when "<ITEMS>" comes first, 2 when "<CONDIMENTS>" does, else 0.
    static int GetListKind(const QStringList& tokens);
    // The template line that holds the first "<CONDIMENTS>"; the line count
    // when there is none.
    int GetCondimentLineIndex() const;
    // One ticket line for the order alone, an item line or a condiment.
    QString RenderLine(const QStringList& tokens, const COrder* order, const CItem* item, const CCondiment* condiment);
    QString RenderTag(const QString& token, const COrder* order, const CItem* item, const CCondiment* condiment);
    void AppendToPart(QString& left, QString& centre, QString& right, const QString& text) const;
    QString ComposeLine(const QString& left, const QString& centre, const QString& right) const;
    // Printed columns: 1 for each of 0x20-0x7E, 12/7 for each above 0xFF
    // (rounded over the text), 0 for the rest.
    static int GetTextWidth(const QString& text);
    static bool IsWideChar(QChar c) { return c.unicode() > 0xFF; }
    // n spaces behind (or in front of) the text.
    static QString PadText(const QString& text, int n, bool behind);
    QString GetTabSpaces(const QString& tag) const;
    // The code characters of a layout tag, a 00 byte as NulPlaceholder.
    QString GetLayoutCode(const QString& tag) const;
    // At most kMaxCodeBytes values; the ones beyond are ignored.
    static QByteArray ParseCodeText(const QString& codeText);
    static QString GetAddonText(const COrder* order);
    static bool HasAddonItem(const COrder* order);
    static bool HasVoidRecord(const COrder* order);
    QString GetStationText() const { return QString::number(m_station); }
    void SetCodeTexts(const QStringList& codeTexts);
    void SetPrinterType(int printerType) { m_printerType = printerType; }

    // ---- Ticket assembly
    void RenderOrder(COrder* order);
    void RenderItemLines(QStringList& lines, const QStringList& itemTokens, const QStringList& condimentTokens,
                         const COrder* order);
    void FilterPrintableItems(COrder* order);
    // Removes line i with the premodifier lines before it; the index where
    // the scan goes on.
    static int RemoveItemLine(COrder* order, int i);
    void AddLine(QStringList& lines, QString line) const;
    static void SplitColourOverlay(QStringList& lines, const QString& open, const QString& close, QString& line);

    // ---- Sending (TicketSending.cpp)
    struct PrinterPiece {
        enum Kind { Text, Nul, Mark };
        Kind kind = Text;
        QString text; // the characters a text piece sends
        int length = 0; // characters of the queued text it stands for
    };
    // The text cut at each NulPlaceholder; marks send nothing.
    static QList<PrinterPiece> SplitAtNul(const QString& text);
    // The bytes of a printer of type RQ320.
    static QByteArray ConvertDoubleByte(const QString& text);
    void RequestStatus(CVX7Socket* socket);
    bool IsStatusRequestDue() const;
    bool IsErrorExpired() const;

protected:
    // One sending pass, with the queue lock held; the characters taken.
    virtual int SendQueued(CVX7Socket* socket, int budget);

private:
    void InitFields();
    QString LineEnd() const;
    QString RenderDataTag(TicketTag tag, const COrder* order, const CItem* item, const CCondiment* condiment) const;
    // Queues the ticket whole, or refuses it when the queue would overflow.
    bool EnqueueTicket(const QStringList& lines, const COrder& order);
    int SendTextPieces(CVX7Socket& socket, const QString& text, int pauseMs);
    int SendDoubleByte(CVX7Socket& socket, const QString& text, int pauseMs);
    // Removes the characters sent from the head of the queue.
    void DropSent(int characters);
    static qint64 Now();

    QStringList m_tokens;
    QStringList m_codeTexts;
    QStringList m_queue;
    int m_alignment = 0;
    std::atomic<int> m_printerType{0};
    std::atomic<int> m_port{0};
    int m_station = -1;
    std::atomic<int> m_lineWidth{kDefaultLineWidth};
    std::atomic<int> m_status{kStatusNotReported};
    // Milliseconds since the epoch, by Clock.
    std::atomic<qint64> m_errorTime{0};
    std::atomic<qint64> m_statusRequestTime{0};
    std::atomic<qint64> m_lastSendTime{0};
    std::atomic<bool> m_rendering{false};
    std::atomic<bool> m_checkStatus{false};
    bool m_overlay = false;
    int m_copies = 1;
    int m_printTime = 0;
    std::atomic<int> m_itemSelection{0};
    std::atomic<bool> m_fast{false};
    CBackupDB* m_database = nullptr;
    // The queue of lines to send; re-entrant, since Lock and Unlock let the
    // sender hold it around its own queue steps.
    mutable std::recursive_mutex m_lock;
    // One render at a time; taken before m_lock.
    std::mutex m_renderLock;
};
