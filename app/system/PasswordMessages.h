#pragma once

#include <QString>

// The fixed messages of the password dialogs, shown under "Information".
namespace PasswordMessages {
QString AgainText();
QString WrongText();
QString FailedText();
QString EmptyText();
void Tell(const QString& text);
} // namespace PasswordMessages
