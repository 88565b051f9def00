#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The kill test's POS terminal: frames orders onto one blocking loopback
// connection and remembers where each frame ends in the byte stream, so
// that the orders the intake has read can be told from those still queued
// in the kernel when the intake dies.
class FrameSender {
public:
    explicit FrameSender(int port) : m_port(port) {}
    ~FrameSender() { Drop(); }
    FrameSender(const FrameSender&) = delete;
    FrameSender& operator=(const FrameSender&) = delete;

    // One try; a dead peer's connection is made again on the next send.
    // Sent is counted once the kernel took the whole frame.
    void Send(int order, const QByteArray& document);
    // The orders whose frames the peer process has read from its socket
    // beyond the last readAhead bytes it read. Call with the peer stopped
    // (its kernel still acknowledges what it holds).
    std::vector<int> ReadByPeer(int readAhead) const;
    void Drop();

    int sent = 0;

private:
    struct Frame {
        int order;
        qint64 end;
    };
    bool Connect();
    bool WriteAll(const QByteArray& bytes);

    int m_port;
    int m_socket = -1;
    int m_localPort = 0;
    qint64 m_written = 0;
    std::vector<Frame> m_frames;
};
