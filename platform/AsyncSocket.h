#pragma once

#include "platform/SocketPoller.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// A non-blocking IPv4 TCP socket whose network events arrive as virtual
// handler calls on the thread that created the object, with the event-mask
// model of the Windows asynchronous sockets the rest of the system was
// written against:
// - a handler fires once per event; reading (Receive) re-enables the receive
//   notification, accepting (Accept) the accept notification, AsyncSelect
//   re-enables everything it names;
// - the send notification fires after a connect completes, after an accept,
//   on AsyncSelect with SendEvent, and after a Send that would have blocked,
//   once the socket can take data again; never continuously;
// - a connect completes through one OnConnect call carrying the error code;
// - the peer's close (end of stream or reset) arrives once through OnClose.
// Error codes are errno values; 0 means success.
//
// Threads: every call except Send, ShutDown, GetPeerName, GetSockName,
// WaitWritable and IsOpen belongs on the creating thread. Send may be called
// from any thread; a would-block there asks the creating thread to arm the
// send notification. The creating thread's SocketPoller watches the handle.
class AsyncSocket : public QObject, private SocketPoller::Watcher {
    Q_OBJECT
public:
    // Event bits, the values of the Windows mask (63 = all, 61 = all but send).
    enum Event : long {
        ReceiveEvent = 1,
        SendEvent = 2,
        OutOfBandEvent = 4, // accepted in masks, never raised
        AcceptEvent = 8,
        ConnectEvent = 16,
        CloseEvent = 32,
        AllEvents = 63,
    };
    enum ShutDownHow { Receives = 0, Sends = 1, Both = 2 };
    static constexpr int kSocketError = -1;

    explicit AsyncSocket(QObject* parent = nullptr);
    ~AsyncSocket() override;
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // Opens a stream socket with the given events selected; binds it when a
    // port or an address is given (an empty address is every local address).
    bool Create(quint16 port = 0, long events = AllEvents, const QString& address = QString());
    bool Bind(quint16 port, const QString& address = QString());
    bool Listen(int backlog = 5);
    // Takes one pending connection into `connected`, which must not be open
    // and must belong to the calling thread; it inherits this socket's events.
    bool Accept(AsyncSocket& connected);
    // Starts a connect to a dotted IPv4 address or a host name. True when it
    // is under way; OnConnect reports how it ends. A connect that fails at
    // once returns false and is reported through OnConnect as well.
    bool Connect(const QString& address, quint16 port);

    // Bytes taken (possibly fewer than given), or kSocketError with
    // GetLastError(); EWOULDBLOCK arms the send notification.
    int Send(const void* data, int length, int flags = 0);
    // Bytes read, 0 at the end of the stream, or kSocketError (EWOULDBLOCK
    // when nothing is waiting).
    int Receive(void* buffer, int length, int flags = 0);
    bool ShutDown(int how = Sends);
    // Closes the handle; no handler is called for it. The object can be
    // created again.
    void Close();

    bool AsyncSelect(long events = AllEvents);
    // AsyncSelect for a caller that repeats it many times a second on the
    // creating thread: when it would change nothing it costs a few compares.
    bool Reselect(long events);
    bool GetPeerName(QString& address, quint16& port) const;
    bool GetSockName(QString& address, quint16& port) const;
    // Waits at most timeoutMs for the socket to accept data.
    bool WaitWritable(int timeoutMs) const;
    bool IsOpen() const { return m_fd.load() >= 0; }

    // The error of the calling thread's last failed call on any socket.
    static int GetLastError();
    // Moves whenever a socket's handle, state or events change, or a socket
    // is left armed otherwise than they want. While it stands still since a
    // pass that re-selected every socket, another such pass would change
    // nothing.
    static quint64 ChangeStamp();
    // Calls `wake` once, at the next change that a socket of the calling
    // thread makes; an empty function takes the wait back. One wait per
    // thread. It runs inside that socket's call, so it only schedules.
    static void WakeOnChange(std::function<void()> wake);

protected:
    virtual void OnReceive(int errorCode);
    virtual void OnSend(int errorCode);
    virtual void OnAccept(int errorCode);
    virtual void OnConnect(int errorCode);
    virtual void OnClose(int errorCode);

private:
    enum class State { Closed, Open, Listening, Connecting, Connected };

    bool OnOwnerThread() const;
    void Attach(int fd, State state, long events);
    void ArmReceive();
    void ArmSend();
    bool WantsReceive() const;
    bool WantsSend() const;
    void RequestSend();
    void ReadReady() override;
    void WriteReady() override;
    void Handled() override;
    // Armed as its state and events want.
    bool Settled() const;
    static void Changed();
    void ConnectDone();
    void ReportClose(int errorCode);
    // afterHandler: a one-shot disarm; whether it was left so is seen once
    // the handler is through (Handled).
    void SetArmed(bool& armed, bool wanted, bool afterHandler = false);
    void Unwatch();
    template <typename Handler>
    void Dispatch(Handler handler, int errorCode, const char* name);

    std::atomic<int> m_fd{-1};
    // Held around every use of the handle from a thread that may race Close.
    mutable std::mutex m_fdLock;
    // Counts handles, so a queued request never reaches a later one.
    std::atomic<unsigned> m_generation{0};
    State m_state = State::Closed;
    long m_events = 0;
    bool m_closeReported = false;
    std::shared_ptr<SocketPoller> m_poller;
    // The handle's registration with the poller, 0 while closed.
    SocketPoller::Id m_watch = 0;
    // Whether each notification is armed, kept here so that re-arming is cheap.
    bool m_readArmed = false;
    bool m_writeArmed = false;
};
