#include "platform/HeldWindowMessages.h"

#include "platform/WindowMessage.h"

void HeldWindowMessages::Open()
{
    m_state.Write([](State& state) {
        if (state.holder == std::thread::id())
            state.holder = std::this_thread::get_id();
    });
}

void HeldWindowMessages::Close()
{
    const std::vector<Message> held = m_state.Write([](State& state) {
        if (state.holder != std::this_thread::get_id())
            return std::vector<Message>();
        state.holder = {};
        return std::exchange(state.held, {});
    });
    for (const Message& m : held)
        PostWindowMessage(m.window, m.message, m.wParam, m.lParam);
}

bool HeldWindowMessages::Post(const QPointer<QObject>& window, int message, qintptr wParam, qintptr lParam)
{
    if (window.isNull())
        return false;
    const bool held = m_state.Write([&](State& state) {
        if (state.holder != std::this_thread::get_id())
            return false;
        state.held.push_back({window, message, wParam, lParam});
        return true;
    });
    return held || PostWindowMessage(window, message, wParam, lParam);
}
