/*
 * Answers the requests for a dialog with a message instead. Both requests that return a result
 * report false, so the caller sees a refused login and no accepted settings, and the CSysSetting
 * passed in is left untouched.
 */
#include "app/StandInDialogs.h"

#include "common/Log.h"
#include "common/Prompts.h"

#include <cstdio>

namespace {

void notAvailable(const QString& what)
{
    IPrompts::current().Tell(what + QStringLiteral(" is not available in this version."), QStringLiteral("Message"));
}

} // namespace

bool StandInDialogs::RunLogin()
{
    const QString text = QStringLiteral("The login is not available in this version; "
                                        "set ShowPass to 0 in zentabo.xml to start without it.");
    // The log and stderr come first, so the reason is recorded before Tell shows anything.
    theLog.WriteError(text);
    std::fprintf(stderr, "railview: %s\n", qPrintable(text));
    IPrompts::current().Tell(text, QStringLiteral("Mirvale KDS Login"), IPrompts::Icon::Warning);
    return false;
}

bool StandInDialogs::RunSystemSettings(CSysSetting&)
{
    notAvailable(QStringLiteral("The system settings sheet"));
    return false;
}

void StandInDialogs::RunChangePassword()
{
    notAvailable(QStringLiteral("Changing the password"));
}
