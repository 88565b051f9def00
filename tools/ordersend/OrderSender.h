#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTcpSocket;

// A POS-side client of the TCP order intake: connects, frames each message
// and writes it. Blocking, so it works on any thread without an event loop
// (tests run it beside the intake's own thread).
class OrderSender {
public:
    OrderSender();
    ~OrderSender();
    OrderSender(const OrderSender&) = delete;
    OrderSender& operator=(const OrderSender&) = delete;

    bool Connect(const QString& host, quint16 port, int timeoutMs = 5000);
    // Frames one UTF-8 XML message and writes it whole.
    bool Send(const QByteArray& payload);
    // Writes bytes as they are (pre-framed or deliberately broken input).
    bool SendRaw(const QByteArray& bytes);
    // Flushes what is still buffered, then closes.
    void Close();
    QString ErrorText() const { return m_error; }

private:
    bool Fail(const QString& text);

    std::unique_ptr<QTcpSocket> m_socket;
    QString m_error;
    int m_timeoutMs = 5000;
};
