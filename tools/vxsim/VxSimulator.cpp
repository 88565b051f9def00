/*
 * Plays the controller's side of one TCP connection. Received bytes are cut into frames; each is
 * recorded, offered to the screen writer, handled here if the writer declines it, and then
 * announced by signals. Events to the host are framed and leave through SendRaw, both replies and
 * those sent on request. The screen, the recorded codes and the printer output outlast a
 * connection, while the frame cutter and the started flag are reset for each new one.
 */
#include "tools/vxsim/VxSimulator.h"

#include "platform/CodePage.h"
#include "stations/ControllerFrame.h"
#include "stations/VX7Socket.h"

#include <QDebug>
#include <QTcpServer>
#include <QTcpSocket>

#include <exception>

namespace {

int byteAt(const QByteArray& bytes, int i)
{
    return i < bytes.size() ? static_cast<quint8>(bytes[i]) : 0;
}

// Only the low eight bits of a value are kept, so 300 goes out as 44.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

int portOfPrinterCommand(quint8 code)
{
    switch (static_cast<ControllerCommand>(code)) {
    case ControllerCommand::PrinterPort1: return 1;
    case ControllerCommand::PrinterPort2: return 2;
    case ControllerCommand::PrinterPort3: return 3;
    default: return 0;
    }
}

} // namespace

CVxSimulator::CVxSimulator(QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &CVxSimulator::OnNewConnection);
}

CVxSimulator::~CVxSimulator() = default;

bool CVxSimulator::Listen(quint16 port, const QHostAddress& address)
{
    // With port 0 the system picks a free port, which Port then tells.
    if (!m_server->listen(address, port)) {
        qWarning().noquote() << "vxsim: cannot listen:" << m_server->errorString();
        return false;
    }
    return true;
}

void CVxSimulator::StopListening()
{
    m_server->close();
}

quint16 CVxSimulator::Port() const
{
    return m_server->serverPort();
}

bool CVxSimulator::HasHost() const
{
    // The state is checked too, because a closed socket stays in m_host until its deferred
    // deletion. The QPointer becomes null after that.
    return m_host && m_host->state() == QAbstractSocket::ConnectedState;
}

quint16 CVxSimulator::HostPort() const
{
    return m_host ? m_host->peerPort() : 0;
}

void CVxSimulator::DropHost()
{
    // Abort closes at once and discards unsent data.
    if (m_host)
        m_host->abort();
}

void CVxSimulator::OnNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // A controller serves one host: a new connection replaces the old one.
        if (m_host) {
            // The handlers are cut before the abort, which would otherwise run OnDisconnected for
            // the old socket in the middle of the takeover.
            m_host->disconnect(this);
            m_host->abort();
            m_host->deleteLater();
        }
        m_host = socket;
        m_hostStarted = false;
        // Half a frame from the old host must not be joined to the first bytes of the new one.
        m_cutter.Clear();
        connect(socket, &QTcpSocket::readyRead, this, &CVxSimulator::OnReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &CVxSimulator::OnDisconnected);
        Q_EMIT HostConnected();
    }
}

void CVxSimulator::OnDisconnected()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (socket)
        socket->deleteLater();
    // Whether the host had started is read before the reset below clears it. The signals come
    // last, so their receivers see the cleared state.
    const bool started = socket == m_host && m_hostStarted;
    if (socket == m_host) {
        m_cutter.Clear();
        m_hostStarted = false;
    }
    Q_EMIT HostDisconnected();
    if (started)
        Q_EMIT HostEnded();
}

void CVxSimulator::OnReadyRead()
{
    if (!m_host)
        return;
    // An exception must not pass into the Qt event loop. The frames of this read that come after
    // the failing one are not applied, and the connection stays open.
    try {
        const QByteArray bytes = m_host->readAll();
        // The first bytes mark a real host, even if they do not complete a frame. HostStarted
        // therefore precedes the signals of its first command.
        if (!bytes.isEmpty() && !m_hostStarted) {
            m_hostStarted = true;
            Q_EMIT HostStarted();
        }
        // TCP keeps no frame boundaries, so one read can yield no frame or several. The code is
        // recorded before Apply and the signals follow it, so a receiver finds both the count and
        // the screen up to date.
        for (const HostFrame& frame : m_cutter.Feed(bytes)) {
            m_codes.append(frame.code);
            Apply(frame);
            Q_EMIT CommandReceived(frame.code);
            Q_EMIT FrameReceived(frame);
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "vxsim: receive failed:" << e.what();
    }
}

void CVxSimulator::Apply(const HostFrame& frame)
{
    if (m_writer.Apply(frame))
        return;
    const QByteArray& p = frame.payload;
    switch (static_cast<ControllerCommand>(frame.code)) {
    case ControllerCommand::PrinterPort1:
    case ControllerCommand::PrinterPort2:
    case ControllerCommand::PrinterPort3:
        // Byte 0 is the length of the data after it: 3, "abcd" adds "abc". Output collects per
        // port and is not cleared between jobs or hosts.
        m_printerOutput[portOfPrinterCommand(frame.code)].append(p.mid(1, byteAt(p, 0)));
        break;
    case ControllerCommand::Beep:
        m_beeps.append({byteAt(p, 0), byteAt(p, 1)});
        break;
    case ControllerCommand::LinkOn1:
    case ControllerCommand::LinkOn2:
        m_linkOn = true;
        break;
    case ControllerCommand::LinkOff1:
    case ControllerCommand::LinkOff2:
        m_linkOn = false;
        break;
    case ControllerCommand::KeepAlive:
        // The answer is the status last given to SendControllerStatus, or 0 before that.
        SendEvent(static_cast<quint8>(ControllerEvent::ControllerStatus), bytesOf({m_controllerStatus}));
        break;
    case ControllerCommand::RequireDir: {
        // First byte 0x20: no list; else names, each but the last ended by CR.
        QByteArray answer(1, m_files.isEmpty() ? '\x20' : '\x00');
        // The names "A" and "B" give the bytes 00 41 0D 42, with no CR at the end.
        answer.append(m_files.join(QLatin1Char('\r')).toLatin1());
        SendEvent(static_cast<quint8>(ControllerEvent::Data), answer);
        break;
    }
    case ControllerCommand::ShowPicture:
        // The value comes high byte first: 1, 2 gives 258. Three key bytes follow, and the path is
        // the rest from byte 5.
        m_shown = {true, (byteAt(p, 0) << 8) | byteAt(p, 1), {byteAt(p, 2), byteAt(p, 3), byteAt(p, 4)}, p.mid(5)};
        break;
    case ControllerCommand::HidePicture:
        // Only the flag changes; the path and keys of the last picture stay readable.
        m_shown.shown = false;
        break;
    case ControllerCommand::PrinterStatus: {
        const int port = byteAt(p, 0);
        const auto it = m_printerStatus.find(port);
        // A port without a set status is answered with 0.
        SendEvent(static_cast<quint8>(ControllerEvent::PrinterStatus),
                  bytesOf({port, it == m_printerStatus.end() ? 0 : it->second}));
        break;
    }
    default:
        // Commands 24 and 81 only mark a step of the host's sequence.
        break;
    }
}

bool CVxSimulator::SendRaw(const QByteArray& bytes)
{
    if (!HasHost())
        return false;
    // Flushing sends the event now instead of at the next turn of the event loop. True means the
    // socket took all bytes and wrote some out, not that the host has read them.
    return m_host->write(bytes) == bytes.size() && m_host->flush();
}

bool CVxSimulator::SendEvent(quint8 code, const QByteArray& payload)
{
    return SendRaw(ControllerFrame::Frame(code, payload));
}

bool CVxSimulator::SendKeyBytes(const QByteArray& scanCodes)
{
    bool sent = !scanCodes.isEmpty();
    // SendEvent stands left of "&& sent", so one failure does not hold back the remaining bytes.
    // The result is true only if every byte went out, and false for an empty input.
    for (char byte : scanCodes)
        sent = SendEvent(static_cast<quint8>(ControllerEvent::Key), QByteArray(1, byte)) && sent;
    return sent;
}

bool CVxSimulator::SendTouch(int column, int row)
{
    return SendEvent(static_cast<quint8>(ControllerEvent::Touch),
                     bytesOf({column, row}));
}

bool CVxSimulator::SendControllerStatus(int status)
{
    // The status is stored before sending, so it also counts for later keep-alives when no host is
    // connected now. The mask keeps the same low byte that bytesOf sends.
    m_controllerStatus = status & 0xFF;
    return SendEvent(static_cast<quint8>(ControllerEvent::ControllerStatus), bytesOf({status}));
}

bool CVxSimulator::SendPrinterStatus(int port, int status)
{
    // Kept even if the sending fails: port 1 with status 0x105 is stored and later answered as 5.
    m_printerStatus[port & 0xFF] = status & 0xFF;
    return SendEvent(static_cast<quint8>(ControllerEvent::PrinterStatus),
                     bytesOf({port, status}));
}

bool CVxSimulator::SendPrinterReady(int port)
{
    // Any port other than 0 gives the second event.
    return SendEvent(static_cast<quint8>(port == 0 ? ControllerEvent::PrinterReady0 : ControllerEvent::PrinterReady1));
}

bool CVxSimulator::SendControllerReset(int value)
{
    return SendEvent(static_cast<quint8>(ControllerEvent::ControllerReset), bytesOf({value}));
}

bool CVxSimulator::SendCellSize(int width, int height)
{
    // Height goes before width, after two zero bytes: a cell 8 wide and 16 high is sent as 0, 0,
    // 16, 8.
    return SendEvent(static_cast<quint8>(ControllerEvent::CellSize),
                     bytesOf({0, 0, height, width}));
}

bool CVxSimulator::SendPictureClosed()
{
    return SendEvent(static_cast<quint8>(ControllerEvent::PictureClosed));
}

QByteArray CVxSimulator::PrinterOutput(int port) const
{
    const auto it = m_printerOutput.find(port);
    return it == m_printerOutput.end() ? QByteArray() : it->second;
}

int CVxSimulator::CountOf(ControllerCommand code) const
{
    // Counts over the whole life of the simulator, across hosts, by walking the full list on each
    // call.
    return static_cast<int>(m_codes.count(static_cast<quint8>(code)));
}

QString CVxSimulator::StateText() const
{
    QStringList lines;
    lines << QStringLiteral("host: %1").arg(HasHost() ? QStringLiteral("connected") : QStringLiteral("none"));
    lines << QStringLiteral("mode: %1 (%2 x %3)").arg(m_writer.Screen().Mode()).arg(m_writer.Screen().Columns()).arg(m_writer.Screen().Rows());
    lines << QStringLiteral("code page: %1").arg(m_writer.CodePageType() == CodePageUnicode
                                                      ? QStringLiteral("Unicode")
                                                      : QString::number(m_writer.CodePageType()));
    lines << QStringLiteral("link: %1").arg(m_linkOn ? QStringLiteral("on") : QStringLiteral("off"));
    lines << QStringLiteral("keep-alives: %1").arg(CountOf(ControllerCommand::KeepAlive));
    lines << QStringLiteral("beeps: %1").arg(m_beeps.size());
    // Only ports that received a printer command have an entry, so the others get no line.
    for (const auto& [port, bytes] : m_printerOutput)
        lines << QStringLiteral("printer %1: %2 bytes").arg(port).arg(bytes.size());
    if (m_shown.shown)
        lines << QStringLiteral("picture file: %1").arg(QString::fromLatin1(m_shown.path));
    return lines.join(QLatin1Char('\n'));
}
