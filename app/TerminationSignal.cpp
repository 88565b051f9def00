/*
 * Carries a Unix signal out of its handler and into the Qt event loop. The handler writes one byte
 * into a socket pair, the notifier wakes on the other end, and Requested is emitted from ordinary
 * code.
 */
#include "app/TerminationSignal.h"

#include "platform/GuardedCall.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent)
    : QObject(parent)
{
    // The pair outlives the object and is reused by a later one. If it cannot be created, no
    // handlers are installed and the signals keep their current action.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Taking the byte out matters: the notifier would fire again for as long as it stayed
        // unread.
        [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, 1);
        GuardedCall("Termination signal", [this] { Q_EMIT Requested(); });
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TerminationSignal::~TerminationSignal()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
}
