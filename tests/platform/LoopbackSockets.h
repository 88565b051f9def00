#pragma once

#include "platform/AsyncSocket.h"
#include "WaitLimit.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// Sockets on loopback for the socket tests: a peer that records every
// notification, a listener that keeps what it accepts, and a fixture that
// connects a pair.

inline bool WaitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kWaitLimitMs);
}

// Records every notification; reads what arrives unless told not to.
class Peer : public AsyncSocket {
public:
    QByteArray received;
    bool reading = true;
    int receiveCalls = 0;
    int sendCalls = 0;
    int connectCalls = 0;
    int connectError = -1;
    int closeCalls = 0;
    int closeError = -1;
    QThread* sendThread = nullptr;
    std::function<void()> onReceive;
    std::function<void()> onSend;
    std::function<void()> onClose;
    bool throwOnReceive = false;

protected:
    void OnReceive(int) override
    {
        ++receiveCalls;
        if (throwOnReceive)
            throw std::runtime_error("handler failure");
        if (!reading)
            return;
        char buffer[65536];
        int got;
        while ((got = Receive(buffer, sizeof buffer)) > 0)
            received.append(buffer, got);
        if (onReceive)
            onReceive(); // last: it may delete this socket
    }
    void OnSend(int) override
    {
        ++sendCalls;
        sendThread = QThread::currentThread();
        if (onSend)
            onSend();
    }
    void OnConnect(int error) override
    {
        ++connectCalls;
        connectError = error;
    }
    void OnClose(int error) override
    {
        ++closeCalls;
        closeError = error;
        if (onClose)
            onClose();
    }
};

class Listener : public AsyncSocket {
public:
    std::vector<std::unique_ptr<Peer>> accepted;
    int acceptCalls = 0;

protected:
    void OnAccept(int) override
    {
        ++acceptCalls;
        auto peer = std::make_unique<Peer>();
        if (Accept(*peer))
            accepted.push_back(std::move(peer));
    }
};

class LoopbackSocketTest : public ::testing::Test {
protected:
    Listener listener;
    Peer client;
    quint16 port = 0;

    void SetUp() override
    {
        ASSERT_TRUE(listener.Create(0, AsyncSocket::AllEvents, QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(listener.Listen());
        QString address;
        ASSERT_TRUE(listener.GetSockName(address, port));
    }

    // Connects the client and returns the accepted end.
    Peer& ConnectPair()
    {
        EXPECT_TRUE(client.Create());
        EXPECT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), port));
        EXPECT_TRUE(WaitFor([&] { return client.connectCalls == 1 && listener.accepted.size() == 1; }));
        return *listener.accepted.front();
    }
};
