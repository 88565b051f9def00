#pragma once

#include "platform/GuardedCall.h"

#include <QString>

// The boundary of every exported function: runs the body only inside the
// caller's QApplication on its thread, and turns an escaping exception into
// a logged error. Whatever goes wrong gives the cancel result.
class ExportCall {
public:
    // False, with an "Error:" line, outside a QApplication or off its thread.
    static bool CanShowDialogs(const char* where);

    template <typename Body>
    static int Run(const char* where, int cancelResult, Body&& body) noexcept
    {
        int result = cancelResult;
        if (!CanShowDialogs(where))
            return cancelResult;
        if (!GuardedCall(where, [&] { result = body(); }))
            return cancelResult;
        return result;
    }
};
