/*
 * Keeps the texts of the password dialogs in one place and shows them through the current prompts
 * object, so that the dialogs share the same wording, caption and icon.
 */
#include "app/system/PasswordMessages.h"

#include "common/Prompts.h"

namespace PasswordMessages {

QString AgainText()
{
    return QStringLiteral("Please input new password again.");
}

QString WrongText()
{
    return QStringLiteral("Original password wrong!");
}

QString FailedText()
{
    return QStringLiteral("Can not change the password!");
}

QString EmptyText()
{
    return QStringLiteral("The new password must not be empty.");
}

void Tell(const QString& text)
{
    IPrompts::current().Tell(text, QStringLiteral("Information"), IPrompts::Icon::Information);
}

} // namespace PasswordMessages
