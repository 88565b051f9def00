#pragma once

#include <QString>

// Where platform code reports a failure it cannot hand back to a caller (an
// exception out of a socket handler). The platform keeps no log of its own:
// the program's log installs itself here; until then reports are dropped.
using PlatformErrorSink = void (*)(const QString& text);

// Null restores the default, which drops every report.
void SetPlatformErrorSink(PlatformErrorSink sink);
// Safe from any thread.
void ReportPlatformError(const QString& text);
