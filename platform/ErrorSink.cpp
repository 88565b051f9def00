#include "platform/ErrorSink.h"

#include <mutex>

namespace {

struct Sink {
    // The installed report function.
    std::mutex mutex;
    std::function<void(const QString&)> report;
};

// Built on first use, so a sink installed from another file's static
// initialiser finds it ready.
Sink& TheSink()
{
    static Sink sink;
    return sink;
}

} // namespace

void SetErrorSink(std::function<void(const QString&)> sink)
{
    Sink& target = TheSink();
    std::lock_guard lock(target.mutex);
    target.report = std::move(sink);
}

void ReportError(const QString& text)
{
    try {
        std::function<void(const QString&)> report;
        {
            Sink& sink = TheSink();
            std::lock_guard lock(sink.mutex);
            report = sink.report;
        }
        if (report)
            report(text);
    } catch (...) {
        // The sink was the last place to say it.
    }
}
