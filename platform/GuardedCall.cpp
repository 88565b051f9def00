#include "platform/GuardedCall.h"

#include "platform/ErrorSink.h"

#include <exception>

void ReportEscapedException(QAnyStringView where) noexcept
{
    try {
        QString text = where.toString() + QStringLiteral(": ");
        try {
            throw;
        } catch (const std::exception& e) {
            text += QString::fromLocal8Bit(e.what());
        } catch (...) {
            text += QStringLiteral("unknown exception");
        }
        ReportError(text);
    } catch (...) {
        // Out of memory for the text itself: nothing left to say it with.
    }
}
