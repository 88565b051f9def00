#pragma once

#include "platform/AsyncSocket.h"
#include "stations/ControllerEventParser.h"
#include "stations/KeyboardStatus.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>

class CScreenCopy;
class CSocketDevice;
class CSocketDlg;

// Where drawing goes: the controller, the on-screen copy, or both.
enum LinkOutputMode {
    OutputController = 0,
    OutputCopy = 1, // nothing reaches the network
    OutputBoth = 2,
};

// The TCP link from the host to one display controller: connection state,
// frame writing with bounded retries, the drawing, picture, beep and printer
// operations, the mirror of drawing onto the station's on-screen copy, and
// the events cut out of the received bytes, handed to the owner (a station
// device or a maintenance console).
//
// Threads: created, connected, closed and notified on the user-interface
// thread; writes may come from the status thread too. Writing, closing and
// re-creating are serialised by the link's own lock, so a write never goes
// into a handle that another thread is closing or has re-created. The owner
// still lets only one thread draw at a time (frames must not interleave).
class CVX7Socket : public AsyncSocket {
    Q_OBJECT
public:
    enum OwnerKind { OwnerDevice = 0, OwnerConsole = 1 };
    // Where one cell text goes, within the output mode.
    enum Target { TargetController = 0, TargetCopy = 1, TargetBoth = 2 };

    static constexpr int kSendRetries = 20;
    static constexpr int kRetryPauseStepMs = 20;
    static constexpr int kWritableWaitMs = 1;
    static constexpr int kDefaultCellSize = 16;
    static constexpr int kBannerColumns = 80;
    static constexpr int kPrinterTextPiece = 120;
    static constexpr int kStatusRow = 0xFF;

    explicit CVX7Socket(QObject* parent = nullptr);
    ~CVX7Socket() override;

    // Life and state.
    bool Connect(const QString& address, quint16 port);
    // Closes the handle and makes a fresh socket ready for the next Connect.
    bool CloseLink();
    bool IsConnected() const { return m_connected; }
    bool IsConnecting() const { return m_connecting; }
    bool IsUsable() const { return m_connected && !m_broken; }
    bool HasConnectFailed() const { return m_broken; }
    void ClearConnecting() { m_connecting = false; }
    // Usable and able to take data within 1 ms.
    bool IsWritable() const;

    void SetDevice(CSocketDevice* device);
    void SetDialogOwner(CSocketDlg* console);
    int GetOwnerKind() const { return m_ownerKind; }
    void SetDosScreen(CScreenCopy* copy) { m_copy = copy; }
    void SetOutputMode(int mode) { m_outputMode = mode; }
    int GetOutputMode() const { return m_outputMode; }

    int GetCodePageType() const;
    int GetCodePage() const { return CodePageOfType(GetCodePageType()); }
    // 1 850, 2 852, 3 857, 4 1200 (UTF-16), any other 437.
    static int CodePageOfType(int codePageType);
    bool GetCharCellSize(int& width, int& height) const;
    void ResetByteCount() { m_byteCount = 0; }
    int GetByteCount() const { return m_byteCount; }
    CKeyboardStatus& KeyDecoder() { return m_keys; }

    // Writing. One block with retries; false when the link is not usable or
    // the block could not be written (the link is then broken).
    bool SendRaw(const char* bytes, int length);
    bool SendBytes(const QByteArray& block) { return SendRaw(block.constData(), int(block.size())); }
    // A whole frame; in output mode 1 nothing is written and it succeeds.
    bool SendFrame(quint8 code, const QByteArray& payload = {});
    bool SendCommand(quint8 code) { return SendFrame(code); }

    // Drawing: column and row in cells, attribute high byte background,
    // low byte foreground.
    bool DrawTextBytes(int column, int row, const QByteArray& bytes, quint16 attribute, int target);
    bool DrawText(int column, int row, const QByteArray& bytes, quint16 attribute);
    bool DrawChar(int column, int row, char character, quint16 attribute);
    bool DrawTextUtf8(int column, int row, const QByteArray& utf8, quint16 attribute);
    // In the station's code page or, on a Unicode station, UTF-8.
    bool DrawString(int column, int row, const QString& text, quint16 attribute);
    bool FillArea(int column, int row, int width, int height, char character, quint16 attribute);
    bool FillRect(int column, int row, int width, int height, char character, quint16 attribute);
    bool DrawBox(int column, int row, int width, int height, quint16 attribute);
    bool SetScreenMode(int screenSize);
    bool SendCommand24();
    void SetCodePage(int codePageType);
    void SetLinkOn(bool on);
    void SendKeepAlive();
    bool SendCommand81();
    bool Beep(int duration, int pitch);
    bool SendStatusLine(int column, int foreground, int background, const QByteArray& bytes);
    bool DrawStatusBar(int column, int foreground, int background, const QString& text);
    // The whole status row, in the colours given.
    bool DrawBanner(int foreground, int background);
    // Command 51 in pieces; the picture may hold 0x03 bytes.
    bool SendData(int column, int row, const QByteArray& picture);
    bool ShowPicture(quint16 value, quint8 key1, quint8 key2, quint8 key3, const QByteArray& path);
    bool HidePicture();
    bool RequireDir();

    // Printer pass-through on port 1, 2 or 3, a pause after each frame;
    // the bytes (characters) written, 0 for another port.
    int SendToPrinter(int port, const QByteArray& bytes, int pauseMs);
    int SendTextToPrinter(int port, const QString& text, int pauseMs);
    bool RequestPrinterStatus(int port);
    static QByteArray ToAnsi(const QString& text);

    // The text shown on the status row by DrawBanner.
    static QString BannerText();

protected:
    // One write attempt; bytes taken or kSocketError. Tests override it to
    // make writes fail.
    virtual int Send(const void* data, int length, int flags = 0);

    void OnReceive(int errorCode) override;
    void OnSend(int errorCode) override;
    void OnConnect(int errorCode) override;
    void OnClose(int errorCode) override;
    virtual void ReceiveFrames(int errorCode);

private:
    void Init();
    bool CreateSocket();
    // A prepared frame, honouring output mode 1; an empty frame fails.
    bool WriteFrame(const QByteArray& frame);
    bool Mirrors() const { return m_outputMode != OutputController; }
    // Cell text by target and output mode; sent is what the frame carries.
    bool DrawCellText(const QByteArray& frame, const QByteArray& sent, int column, int row, quint16 attribute,
                      int target);
    bool SendBytesOf(const QByteArray& frame);
    // Runs HandleEvent; an exception it throws is logged and the link goes on.
    void DispatchEvent(const ControllerEventFrame& event);
    void HandleEvent(const ControllerEventFrame& event);
    void DispatchKey(int code, int make);
    int DecodeKeyByte(int byte, int& make);
    bool IsOnGrid(int column, int row) const;
    // Begins the link's log lines: "Station N: " for a station's link.
    QString LogSource() const;
    void PauseBeforeRetry(int retry);
    void Pause(int ms);

    std::atomic<int> m_byteCount{0};
    std::atomic<bool> m_connecting{false};
    std::atomic<bool> m_connected{false};
    int m_ownerKind = OwnerDevice;
    CSocketDevice* m_device = nullptr;
    CSocketDlg* m_console = nullptr;
    std::atomic<bool> m_broken{false};
    CScreenCopy* m_copy = nullptr;
    std::atomic<int> m_outputMode{OutputBoth};
    bool m_receiving = false;
    CControllerEventParser m_receive;
    // Events dropped for their values, one line a second at most per fault.
    CLogThrottle m_eventLog;
    CKeyboardStatus m_keys;
    int m_cellWidth = kDefaultCellSize;
    int m_cellHeight = kDefaultCellSize;
    // Controller screen mode last set (1-6): the grid that touches must hit.
    std::atomic<int> m_screenMode{3};

    // Held around every write attempt and around closing and re-creating.
    mutable std::mutex m_linkLock;
    // Counts the handles, so a write paused across a re-creation stops.
    std::atomic<unsigned> m_linkGeneration{0};
};
