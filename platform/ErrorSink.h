#pragma once

#include <QString>

#include <functional>

// Where the platform layer reports an error it cannot hand to a caller. The
// layer above installs its log here; until then reports go nowhere.
void SetErrorSink(std::function<void(const QString&)> sink);
// Never throws: a failing sink loses the report, not the caller.
void ReportError(const QString& text);
