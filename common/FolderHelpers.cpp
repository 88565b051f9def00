#include "common/FolderHelpers.h"

#include "common/LanguageManager.h"
#include "common/Notifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool SetCurrentFolder(const QString& path)
{
    return QDir::setCurrent(path);
}

QString GetCurrentFolder()
{
    return QDir::currentPath();
}

QString GetModuleFolder()
{
    QString folder = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

QString GetListSeparator()
{
    // Linux locales carry no list separator; the documented fallback holds.
    return QStringLiteral("; ");
}

QString MakeSafeFileName(const QString& name)
{
    QString safe = name;
    safe.replace(u'/', u'_');
    // Each pass turns the first dot of every ".." into "_"; "..." needs two.
    while (safe.contains(QStringLiteral("..")))
        safe.replace(QStringLiteral(".."), QStringLiteral("_."));
    if (safe.isEmpty() || safe.startsWith(u'.'))
        safe.replace(0, safe.isEmpty() ? 0 : 1, u'_');
    return safe;
}

QString PathInFolder(const QString& folder, const QString& name)
{
    return folder + u'/' + MakeSafeFileName(name);
}

bool IsFolderTextAcceptable(const QString& text)
{
    const QString folder = text.trimmed();
    if (folder.isEmpty() || folder.contains('/') || folder.contains('\\'))
        return true;
    return FolderExists(folder);
}

namespace {

constexpr LanguageTextId InvalidFolderTextId = 23005;

// The translated warning; the English one before any table was loaded.
QString InvalidFolderMessage()
{
    const QString text = CLanguageManager::GetInstance().GetText(InvalidFolderTextId);
    return text.isEmpty() ? QStringLiteral("Please input a valid folder path.") : text;
}

}

bool CheckFolderEdit(QLineEdit& edit, const QString& message)
{
    if (IsFolderTextAcceptable(edit.text()))
        return true;
    Notifier::current().message(message.isEmpty() ? InvalidFolderMessage() : message);
    edit.clear();
    return false;
}
