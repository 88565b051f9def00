/*
 * Checks the text of a line edit as a folder and handles a refusal on the spot, looking up the
 * default warning only when it is needed.
 */
#include "widgets/FolderEdit.h"

#include "common/FolderHelpers.h"
#include "common/LanguageManager.h"
#include "common/Notifier.h"

#include <QLineEdit>

namespace {

constexpr LanguageTextId kInvalidFolderTextId = 23005;

// The translated warning; the English one before any table was loaded.
QString InvalidFolderMessage()
{
    const QString text = CLanguageManager::GetInstance().GetText(kInvalidFolderTextId);
    return text.isEmpty() ? QStringLiteral("Please input a valid folder path.") : text;
}

}

bool CheckFolderEdit(QLineEdit& edit, const QString& message)
{
    if (IsFolderTextAcceptable(edit.text()))
        return true;
    // A caller's own message takes precedence over the table's. Accepted text is left as typed.
    Notifier::current().message(message.isEmpty() ? InvalidFolderMessage() : message);
    edit.clear();
    return false;
}
