/*
 * Answers questions about files and folders, finds the program's folder and turns outside text
 * into names that stay inside a folder. Relative paths here follow the process-wide current
 * folder, which SetCurrentFolder moves.
 */
#include "common/FolderHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

namespace {

QString& moduleFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

void SetModuleFolder(const QString& folder)
{
    moduleFolderOverride() = folder;
}

QString GetModuleFolder()
{
    QString folder = moduleFolderOverride();
    // Qt knows the executable's folder only once an application object exists; before that the
    // link in /proc supplies it.
    if (folder.isEmpty())
        folder = QCoreApplication::instance()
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
    // No ".." is left at this point, so replacing one leading dot is enough: ".profile" becomes
    // "_profile". For the empty text the replaced length is 0, which inserts the "_".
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
    // A bare name is looked up in the current folder.
    return FolderExists(folder);
}
