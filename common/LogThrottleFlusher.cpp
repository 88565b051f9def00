#include "common/LogThrottleFlusher.h"

#include "common/LogThrottle.h"
#include "platform/GuardedCall.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <mutex>
#include <set>

namespace {

struct Watched {
    // The throttles holding lines back, the timer and whether it is asked
    // to run; held while a throttle is flushed, so a throttle going waits.
    std::mutex lock;
    std::set<CLogThrottle*> throttles;
    bool armed = false;
    QPointer<QTimer> timer;
};

// Never destroyed: a throttle may go after static destruction began.
Watched& watched()
{
    static auto* state = new Watched;
    return *state;
}

// On the main thread.
void startTimer()
{
    Watched& state = watched();
    std::lock_guard lock(state.lock);
    if (!state.timer) {
        state.timer = new QTimer(QCoreApplication::instance());
        state.timer->setInterval(LogThrottleFlusher::kPeriod);
        state.timer->callOnTimeout([] { GuardedCall("Log throttle flush", [] { LogThrottleFlusher::FlushDue(); }); });
    }
    if (state.armed)
        state.timer->start();
}

} // namespace

void LogThrottleFlusher::Watch(CLogThrottle& throttle)
{
    QCoreApplication* application = QCoreApplication::instance();
    Watched& state = watched();
    {
        std::lock_guard lock(state.lock);
        state.throttles.insert(&throttle);
        if (state.armed || !application)
            return;
        state.armed = true;
    }
    QMetaObject::invokeMethod(application, [] { GuardedCall("Log throttle flush", startTimer); },
                              Qt::QueuedConnection);
}

void LogThrottleFlusher::Forget(CLogThrottle& throttle)
{
    Watched& state = watched();
    std::lock_guard lock(state.lock);
    state.throttles.erase(&throttle);
}

void LogThrottleFlusher::FlushDue()
{
    Watched& state = watched();
    std::lock_guard lock(state.lock);
    std::erase_if(state.throttles, [](CLogThrottle* throttle) { return !throttle->Flush(); });
    if (state.throttles.empty() && state.armed) {
        state.armed = false;
        if (state.timer)
            state.timer->stop();
    }
}
