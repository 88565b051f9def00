#include "platform/ErrorSink.h"

#include <atomic>

namespace {

// Constant-initialised, so a sink installed by another library's static
// initialiser is never overwritten by this one's.
constinit std::atomic<PlatformErrorSink> installedSink{nullptr};

}

void SetPlatformErrorSink(PlatformErrorSink sink)
{
    installedSink.store(sink);
}

void ReportPlatformError(const QString& text)
{
    if (const PlatformErrorSink sink = installedSink.load())
        sink(text);
}
