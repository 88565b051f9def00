#pragma once

#include "platform/AsyncSocket.h"
#include "platform/CommandBuffer.h"

#include <QByteArray>

#include <chrono>

class CTcpSockEvents;

// One connected point-of-sale terminal: cuts the received bytes into frames
// (see TcpFrame.h) and hands each payload to the owner as text. Nothing is
// ever sent back.
class CTcpStationSocket : public AsyncSocket {
public:
    explicit CTcpStationSocket(CTcpSockEvents* owner);

    // The peer's dotted address without the port; empty when unreadable.
    QString PeerAddress() const;
    // Closes the connection and forgets a half-received frame.
    void CloseAndReset();
    // True when part of a frame has arrived and then nothing for `idle`.
    bool IsStalled(std::chrono::milliseconds idle) const;
    // Memory taken by the payload of the frame being received: it grows
    // with the bytes that arrive, never with the length a header claims.
    qsizetype HeldPayloadBytes() const { return m_payload.capacity(); }

protected:
    void OnReceive(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    // Bytes read into the free part of the receive buffer, <= 0 for none.
    int ReadMore();
    void TakeFrames();
    // Starts the frame whose header begins the buffer; false when the
    // buffer had to be dropped.
    bool TakeHeader();
    void CopyPayload(int start);
    void GrowPayload(int count);
    void DeliverMessage();
    void ResetFrame();

    CTcpSockEvents* m_owner;
    // Set during a receive pass; a notification nested in it returns at once.
    bool m_busy = false;
    // Payload length of the frame being received, 0 while waiting for a header.
    int m_length = 0;
    int m_received = 0;
    QByteArray m_payload;
    // When the last byte arrived (steady clock).
    qint64 m_lastReceivedMs = 0;
    CCommand_Buffer m_buffer;
};
