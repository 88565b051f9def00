/*
 * Keeps one blocking TCP connection and writes framed or raw bytes to it. Send builds the frame
 * and passes it to SendRaw, which needs an earlier successful Connect. Failures return false and
 * leave their text for ErrorText.
 */
#include "tools/ordersend/OrderSender.h"

#include "exchange/TcpFrame.h"

#include <QTcpSocket>

OrderSender::OrderSender() = default;

OrderSender::~OrderSender() { Close(); }

bool OrderSender::Connect(const QString& host, quint16 port, int timeoutMs)
{
    // Runs before the new timeout is stored, so an earlier connection still closes under its own.
    Close();
    m_timeoutMs = timeoutMs;
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(host, port);
    if (!m_socket->waitForConnected(timeoutMs))
        return Fail(QStringLiteral("cannot connect to %1:%2: %3")
                        .arg(host, QString::number(port), m_socket->errorString()));
    return true;
}

bool OrderSender::Send(const QByteArray& payload)
{
    const QByteArray frame = TcpFrame::Build(payload);
    if (frame.isEmpty())
        return Fail(QStringLiteral("a message must hold 1 to %1 bytes, not %2")
                        .arg(QString::number(TcpFrame::kMaxPayload), QString::number(payload.size())));
    return SendRaw(frame);
}

bool OrderSender::SendRaw(const QByteArray& bytes)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return Fail(QStringLiteral("not connected"));
    if (m_socket->write(bytes) != bytes.size())
        return Fail(m_socket->errorString());
    // write only queues the bytes, and with no event loop these waits push them out. The timeout
    // applies to each wait, not to the whole message.
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(m_timeoutMs))
            return Fail(m_socket->errorString());
    }
    return true;
}

void OrderSender::Close()
{
    if (!m_socket)
        return;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->disconnectFromHost();
        // With nothing left to flush the socket may already be unconnected, and then there is
        // nothing to wait for.
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(m_timeoutMs);
    }
    m_socket.reset();
}

bool OrderSender::Fail(const QString& text)
{
    m_error = text;
    return false;
}
