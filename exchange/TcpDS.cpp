#include "exchange/TcpDS.h"

#include "common/Log.h"
#include "common/XmlTree.h"
#include "exchange/TcpStationSocket.h"
#include "platform/GuardedCall.h"

#include <QTimer>
#include <QXmlStreamReader>

#include <sys/socket.h>

#include <cstring>
#include <system_error>

using namespace std::chrono_literals;

namespace {

// A restaurant's terminals may all connect at once, after a power cut or a
// network fault: a short listen queue would send the late ones into the
// kernel's retry a second or more later.
constexpr int kBacklog = SOMAXCONN;
// At most this many connections are taken at one accept notice, so a flood
// of connects never holds the thread for good; the rest raise the next.
constexpr int kAcceptsPerNotice = 256;
// The longest the worker sleeps without a queued text.
constexpr auto kIdlePause = 1000ms;
constexpr auto kStallCheck = 1000ms;

// Why a text that is no document could not be read: "cut off", or "not
// XML" with the reader's words in detail.
QString XmlFault(const QString& text, QString& detail)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("cut off");
    detail = reader.errorString();
    return QStringLiteral("not XML");
}

} // namespace

CTcpDS::CTcpDS() = default;

CTcpDS::~CTcpDS()
{
    Stop();
}

bool CTcpDS::Start()
{
    if (m_listener.IsOpen())
        return true;
    if (m_port <= 0 || m_port > 65535) {
        theLog.WriteError(QStringLiteral("TCP intake has no valid port: %1").arg(m_port));
        return false;
    }
    m_listener.SetOwner(this);
    if (!m_listener.Create(quint16(m_port), AsyncSocket::AllEvents) || !m_listener.Listen(kBacklog)) {
        const int error = AsyncSocket::GetLastError();
        m_listener.Close();
        theLog.WriteError(QStringLiteral("TCP intake cannot listen on port %1: %2")
                              .arg(m_port)
                              .arg(QString::fromLocal8Bit(std::strerror(error))));
        return false;
    }
    // Messages left by a process that died wait before any new one. Read
    // only once listening: a start that failed and is tried again must not
    // queue them twice. No peer is taken before this returns.
    if (!m_messageFolder.isEmpty() && m_spool.Open(m_messageFolder))
        QueueLeftOver();
    StartWorker();
    m_stallTimer = std::make_unique<QTimer>();
    m_stallTimer->callOnTimeout([this] { GuardedCall("TCP intake stall check", [this] { CloseStalledPeers(); }); });
    m_stallTimer->start(kStallCheck);
    return true;
}

// The sockets go first, so nothing is queued behind the worker's last look
// at the queue; what was received is still processed.
bool CTcpDS::Stop()
{
    m_stallTimer.reset();
    m_listener.Close();
    CloseAllPeers();
    StopWorker();
    ClearQueue();
    return true;
}

void CTcpDS::RearmSockets()
{
    if (m_listener.IsOpen())
        m_listener.AsyncSelect(AsyncSocket::AllEvents);
    // A peer's send notification does nothing; selecting it would have it
    // fire, and wake the event loop twice, for every peer at every tick.
    constexpr long kPeerEvents = AsyncSocket::AllEvents & ~AsyncSocket::SendEvent;
    std::lock_guard lock(m_peerMutex);
    for (const auto& peer : m_peers) {
        if (peer->IsOpen())
            peer->AsyncSelect(kPeerEvents);
    }
}

void CTcpDS::CloseStalledPeers()
{
    std::lock_guard lock(m_peerMutex);
    for (size_t i = 0; i < m_peers.size();) {
        CTcpStationSocket& peer = *m_peers[i];
        if (!peer.IsStalled(kStallLimit)) {
            ++i;
            continue;
        }
        theLog.Write(QStringLiteral("TCP intake: %1 sent part of a frame and then nothing for %2 s, connection closed")
                         .arg(peer.PeerAddress())
                         .arg(kStallLimit.count() / 1000));
        peer.CloseAndReset();
        m_peers.erase(m_peers.begin() + qsizetype(i));
    }
}

void CTcpDS::OnAccept(CTCPIPListen* listener)
{
    // Every connection waiting is taken at one notice.
    for (int taken = 0; taken < kAcceptsPerNotice && AcceptOne(listener); ++taken) {
    }
}

bool CTcpDS::AcceptOne(CTCPIPListen* listener)
{
    bool accepted = false;
    // A socket that fails on the way is deleted with its unique_ptr.
    GuardedCall("TCP intake accept", [&] {
        auto peer = std::make_unique<CTcpStationSocket>(this);
        if (!listener->Accept(*peer))
            return;
        accepted = true;
        // A terminal that connects again has given up its old connection.
        if (CTcpStationSocket* older = FindPeerByAddress(*peer)) {
            older->CloseAndReset();
            RemovePeer(older);
        }
        AddPeer(std::move(peer));
    });
    return accepted;
}

void CTcpDS::OnClose(CTcpStationSocket* socket)
{
    RemovePeer(socket);
}

void CTcpDS::OnMessage(CTcpStationSocket* socket, const QString& text)
{
    QueueMessage(text, socket ? socket->PeerAddress() : QString());
}

void CTcpDS::QueueMessage(const QString& text, const QString& sender)
{
    // On disk first: from here on the message survives the process.
    const QString file = m_spool.IsOpen() ? m_spool.Put(text) : QString();
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back({text, file, sender});
    }
    m_queueChanged.notify_one();
}

void CTcpDS::QueueLeftOver()
{
    const auto messages = m_spool.LeftOver();
    if (!messages.empty())
        theLog.WriteValue(QStringLiteral("TCP messages left from the last run, read again:"), long(messages.size()));
    std::lock_guard lock(m_queueMutex);
    for (const auto& [file, text] : messages)
        m_queue.push_back({text, file, QString()});
}

void CTcpDS::ClearQueue()
{
    std::lock_guard lock(m_queueMutex);
    m_queue.clear();
}

// ---- Worker ----------------------------------------------------------------

void CTcpDS::StartWorker()
{
    if (m_worker.joinable())
        return;
    {
        std::lock_guard lock(m_queueMutex);
        m_workerRunning = true;
    }
    try {
        m_worker = std::thread([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
        // Start still succeeds: the sockets take and queue orders until Stop.
        std::lock_guard lock(m_queueMutex);
        m_workerRunning = false;
    }
}

void CTcpDS::StopWorker()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_workerRunning = false;
    }
    m_queueChanged.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void CTcpDS::WorkerLoop()
{
    std::vector<Queued> batch;
    bool more = true;
    while (more) {
        GuardedCall("TCP intake worker pass", [&] {
            more = WaitForBatch(batch);
            // Outside the lock, so receiving never waits for parsing. A
            // message's file goes once its transaction has been read.
            for (const Queued& message : std::as_const(batch)) {
                ProcessSafely(message);
                m_spool.Remove(message.file);
            }
        });
        batch.clear();
    }
}

bool CTcpDS::WaitForBatch(std::vector<Queued>& batch)
{
    std::unique_lock lock(m_queueMutex);
    m_queueChanged.wait_for(lock, kIdlePause, [this] { return !m_queue.empty() || !m_workerRunning; });
    // Told to end, the worker still takes what was queued before.
    if (m_queue.empty())
        return m_workerRunning;
    batch.swap(m_queue);
    return true;
}

// One failed message must not end the intake: the port keeps taking orders.
void CTcpDS::ProcessSafely(const Queued& message)
{
    GuardedCall("TCP message failed, dropped", [&] { ProcessMessage(message.text, message.sender); });
}

int CTcpDS::ProcessMessage(const QString& text, const QString& sender)
{
    if (text.isEmpty())
        return 0;
    CXmlTree document;
    if (!document.OpenString(text)) {
        QString detail;
        const QString fault = XmlFault(text, detail);
        Reject(sender, fault, detail);
        return -1;
    }
    const CXmlElement* info = document.Root(QStringLiteral("StationInfo"));
    if (info && ReadStationInfo(*info))
        return 1;
    const CXmlElement* transaction = document.Root(QStringLiteral("Transaction"));
    if (!transaction) {
        if (!info)
            Reject(sender, QStringLiteral("no Transaction or StationInfo root"));
        return -1;
    }
    return ParseTransaction(*transaction) == Done ? 1 : -1;
}

void CTcpDS::Reject(const QString& sender, const QString& fault, const QString& detail)
{
    const QString from = sender.isEmpty() ? QStringLiteral("the last run") : sender;
    const QString reason = detail.isEmpty() ? fault : QStringLiteral("%1 (%2)").arg(fault, detail);
    // Counted per sender and fault: another fault from the same sender is
    // written at once.
    m_rejects.WriteError(from + QLatin1Char('\n') + fault,
                         QStringLiteral("TCP message from %1 rejected: %2").arg(from, reason));
}

// ---- Peer list -------------------------------------------------------------

int CTcpDS::AddPeer(std::unique_ptr<CTcpStationSocket> socket)
{
    std::lock_guard lock(m_peerMutex);
    m_peers.push_back(std::move(socket));
    return int(m_peers.size()) - 1;
}

int CTcpDS::FindPeer(const CTcpStationSocket* socket)
{
    std::lock_guard lock(m_peerMutex);
    for (size_t i = 0; i < m_peers.size(); ++i) {
        if (m_peers[i].get() == socket)
            return int(i);
    }
    return -1;
}

void CTcpDS::RemovePeerAt(int index)
{
    std::lock_guard lock(m_peerMutex);
    if (index >= 0 && index < int(m_peers.size()))
        m_peers.erase(m_peers.begin() + index);
}

void CTcpDS::RemovePeer(const CTcpStationSocket* socket)
{
    std::lock_guard lock(m_peerMutex);
    RemovePeerAt(FindPeer(socket));
}

void CTcpDS::CloseAllPeers()
{
    std::lock_guard lock(m_peerMutex);
    for (const auto& peer : m_peers)
        peer->CloseAndReset();
    m_peers.clear();
}

CTcpStationSocket* CTcpDS::FindPeerByAddress(const CTcpStationSocket& socket)
{
    const QString address = socket.PeerAddress();
    if (address.isEmpty())
        return nullptr;
    std::lock_guard lock(m_peerMutex);
    for (const auto& peer : m_peers) {
        if (peer.get() != &socket && peer->IsOpen() && peer->PeerAddress() == address)
            return peer.get();
    }
    return nullptr;
}
