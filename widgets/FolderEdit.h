#pragma once

#include <QString>

class QLineEdit;

// Checks a folder field (IsFolderTextAcceptable); a folder that does not
// exist is reported through the notifier (the language table's warning
// unless a message is given) and the field is emptied. Returns whether it
// was accepted.
bool CheckFolderEdit(QLineEdit& edit, const QString& message = QString());
