#pragma once

#include "common/LogThrottle.h"
#include "exchange/DBXML.h"
#include "exchange/MessageSpool.h"
#include "exchange/TCPIPListen.h"
#include "exchange/TcpSockEvents.h"

#include <QString>
#include <QStringList>

#include <chrono>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CTcpStationSocket;
class QTimer;

// The TCP order intake: point-of-sale terminals connect to the port and
// send framed "Transaction" and "StationInfo" documents (TcpFrame.h). The
// sockets live on the thread that owns this object (the user-interface
// thread), which runs every notification, Start, Stop and RearmSockets;
// each complete frame is queued as text, and a worker thread hands the
// texts to the order document reader, which drives the station manager.
// The folder thread of the base is never started.
class CTcpDS : public CDBXML, public CTcpSockEvents {
public:
    CTcpDS();
    ~CTcpDS() override;

    // Applies at the next Start.
    void SetPort(int port) { m_port = port; }
    // Where received messages wait on disk until read, so none is lost when
    // the process dies; Start reads what was left there first. Empty keeps
    // them in memory only. Applies at the next Start.
    void SetMessageFolder(const QString& folder) { m_messageFolder = folder; }
    // Listens on the port on every local address and starts the worker;
    // false with a log line when the port cannot be taken.
    bool Start();
    // Closes every socket, lets the worker process what was already
    // received, then ends it. Always true.
    bool Stop();
    // Selects every notification again on the open sockets.
    void RearmSockets();
    // Closes, with a log line, each connection that sent part of a frame and
    // then nothing for kStallLimit: a peer that stops mid-frame must not
    // hold its memory and its socket for ever. A timer of Start calls it
    // every second; whole frames, however slow, never count.
    void CloseStalledPeers();
    static constexpr std::chrono::milliseconds kStallLimit{60000};

    void OnAccept(CTCPIPListen* listener) override;
    void OnClose(CTcpStationSocket* socket) override;
    void OnMessage(CTcpStationSocket* socket, const QString& text) override;

    // sender: the peer's address, for the log line of a rejected text.
    void QueueMessage(const QString& text, const QString& sender = QString());

protected:
    // 0 for an empty text, 1 when the document was taken, -1 when it was
    // neither a StationInfo with "StationID" nor a completed transaction.
    // A text that is no such document (not XML, cut off, another root) is
    // logged with its sender, a line a second per sender and fault at most.
    int ProcessMessage(const QString& text, const QString& sender = QString());

private:
    // fault is the fixed text of the reason, detail what varies.
    void Reject(const QString& sender, const QString& fault, const QString& detail = QString());
    // Takes one waiting connection; false when none was taken.
    bool AcceptOne(CTCPIPListen* listener);

    void StartWorker();
    void StopWorker();
    void WorkerLoop();
    // Takes the queued texts; false when the worker is to end.
    // A received text and its file in the message folder (empty for none).
    struct Queued {
        QString text;
        QString file;
        QString sender;
    };
    bool WaitForBatch(std::vector<Queued>& batch);
    void ProcessSafely(const Queued& message);
    void QueueLeftOver();
    void ClearQueue();

    // Peer list, each under the peer lock.
    int AddPeer(std::unique_ptr<CTcpStationSocket> socket);
    int FindPeer(const CTcpStationSocket* socket);
    void RemovePeerAt(int index);
    void RemovePeer(const CTcpStationSocket* socket);
    void CloseAllPeers();
    // The open peer with the new socket's address, or null.
    CTcpStationSocket* FindPeerByAddress(const CTcpStationSocket& socket);

    int m_port = 0;
    CTCPIPListen m_listener;
    std::unique_ptr<QTimer> m_stallTimer;

    // The connected peers; re-entrant, since RemovePeer finds and removes
    // under one hold.
    std::recursive_mutex m_peerMutex;
    std::vector<std::unique_ptr<CTcpStationSocket>> m_peers;

    // The queue of received frames and the worker's running flag.
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::vector<Queued> m_queue;
    QString m_messageFolder;
    CMessageSpool m_spool;
    // Rejected texts, throttled per sender and fault.
    CLogThrottle m_rejects;
    bool m_workerRunning = false;
    std::thread m_worker;
};
