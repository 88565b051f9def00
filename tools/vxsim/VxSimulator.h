#pragma once

#include "stations/ControllerFrame.h"
#include "tools/vxsim/HostFrameCutter.h"
#include "tools/vxsim/SimScreenWriter.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <map>

class QTcpServer;
class QTcpSocket;

// A display controller on a TCP port: takes one host at a time, applies its
// commands to a character-cell screen, answers status requests and the
// keep-alive, and sends keys, touches and status on request.
class CVxSimulator : public QObject {
    Q_OBJECT
public:
    struct BeepInfo {
        int duration = 0;
        int pitch = 0;
    };
    struct ShownPicture {
        bool shown = false;
        int value = 0;
        std::array<int, 3> keys{};
        QByteArray path;
    };

    explicit CVxSimulator(QObject* parent = nullptr);
    ~CVxSimulator() override;

    bool Listen(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    // Takes no more connections; the host stays. Whoever connects to the
    // port then is refused.
    void StopListening();
    quint16 Port() const;
    bool HasHost() const;
    // The host's own port; 0 without a host.
    quint16 HostPort() const;
    void DropHost();

    // Events to the host; false without a host.
    bool SendKeyBytes(const QByteArray& scanCodes); // one event 17 per byte
    bool SendTouch(int column, int row);
    bool SendControllerStatus(int status);          // also kept for keep-alive answers
    bool SendPrinterStatus(int port, int status);   // also kept for status requests
    bool SendPrinterReady(int port);                // 0: event 25, 1: event 41
    bool SendControllerReset(int value);
    bool SendCellSize(int width, int height);
    bool SendPictureClosed();
    bool SendEvent(quint8 code, const QByteArray& payload = {});
    bool SendRaw(const QByteArray& bytes);

    // Names listed in answer to the host's folder request; none: "no list".
    void SetFileList(const QStringList& names) { m_files = names; }

    const CSimScreen& Screen() const { return m_writer.Screen(); }
    int CodePageType() const { return m_writer.CodePageType(); }
    bool IsLinkOn() const { return m_linkOn; }
    QByteArray PrinterOutput(int port) const;
    const QList<BeepInfo>& Beeps() const { return m_beeps; }
    const ShownPicture& Shown() const { return m_shown; }
    const QList<quint8>& ReceivedCodes() const { return m_codes; }
    int CountOf(ControllerCommand code) const;
    // Mode, code page, link state, beeps, printers and picture, one per line.
    QString StateText() const;

Q_SIGNALS:
    // Every connection taken, and every one that closed.
    void HostConnected();
    void HostDisconnected();
    // A connection that sent its first bytes, and its close: a host. The
    // host's reachability probe only connects and closes, so it never
    // starts.
    void HostStarted();
    void HostEnded();
    void CommandReceived(quint8 code);
    // Each host command once applied, for a watcher that reads its payload.
    void FrameReceived(const HostFrame& frame);

private:
    void OnNewConnection();
    void OnReadyRead();
    void OnDisconnected();
    void Apply(const HostFrame& frame);

    QTcpServer* m_server;
    QPointer<QTcpSocket> m_host;
    bool m_hostStarted = false;
    CHostFrameCutter m_cutter;
    CSimScreenWriter m_writer;
    bool m_linkOn = false;
    int m_controllerStatus = 0;
    std::map<int, int> m_printerStatus;
    std::map<int, QByteArray> m_printerOutput;
    QList<BeepInfo> m_beeps;
    ShownPicture m_shown;
    QStringList m_files;
    QList<quint8> m_codes;
};
