/*
 * Keeps the users as one JSON object, with the names and their values under one key and the
 * initial password under another. Read turns the file into a Content, and Write builds a complete
 * new file beside the store and renames it into place. Both ask Location for the path, so an
 * override set through SetLocation redirects the two alike.
 */
#include "app/system/UsersStore.h"

#include "common/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kUsersKey = QStringLiteral("users");
const QString kInitialKey = QStringLiteral("initial");

// The one path shared by Location and SetLocation, created on first use so that it does not depend
// on the order in which static objects are set up.
QString& locationOverride()
{
    static QString path;
    return path;
}

// The folder is made private when this creates it; an existing one is left
// as its owner set it.
bool ensureFolder(const QString& folder)
{
    if (QFileInfo::exists(folder))
        return true;
    // Missing parent folders are created as well; the owner-only permissions are then put on the
    // last folder.
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

QString UsersStore::Location()
{
    if (!locationOverride().isEmpty())
        return locationOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/users.json");
}

void UsersStore::SetLocation(const QString& path)
{
    locationOverride() = path;
}

std::optional<UsersStore::Content> UsersStore::Read()
{
    QFile file(Location());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    Content content;
    // Reached for text that does not parse and for valid JSON of another kind, such as an array.
    if (!document.isObject()) {
        theLog.WriteError(QStringLiteral("the users store %1 is unreadable: %2").arg(file.fileName(), error.errorString()));
        return content;
    }
    const QJsonObject root = document.object();
    const QJsonObject users = root.value(kUsersKey).toObject();
    for (auto it = users.begin(); it != users.end(); ++it) {
        // An entry whose value is not a string, such as a number, is skipped and therefore missing
        // from the next Write.
        if (it.value().isString())
            content.users.insert(it.key(), it.value().toString());
    }
    // A missing key gives an empty string, which is how Content marks that none was set; Write
    // leaves the key out in the same case.
    content.initialPassword = root.value(kInitialKey).toString();
    return content;
}

bool UsersStore::Write(const Content& content)
{
    QJsonObject users;
    for (auto it = content.users.begin(); it != content.users.end(); ++it)
        users.insert(it.key(), it.value());
    QJsonObject root;
    root.insert(kUsersKey, users);
    if (!content.initialPassword.isEmpty())
        root.insert(kInitialKey, content.initialPassword);
    const QByteArray bytes = QJsonDocument(root).toJson();

    const QString target = Location();
    // The temporary file has to be in the folder of the store, because a rename cannot cross file
    // systems.
    const QString folder = QFileInfo(target).absolutePath();
    if (!ensureFolder(folder)) {
        theLog.WriteError(QStringLiteral("cannot create the folder of the users store %1").arg(folder));
        return false;
    }
    // A temporary file is created for its owner only (0600); renaming it
    // over the store replaces the store whole.
    QTemporaryFile temporary(folder + QStringLiteral("/.users-XXXXXX"));
    // Each step runs only if the one before it succeeded: flush hands Qt's buffer to the system,
    // and fsync then forces it to the disk. Renaming before that could leave an incomplete store
    // after a power loss.
    const bool written = temporary.open() && temporary.write(bytes) == bytes.size() && temporary.flush() &&
                         ::fsync(temporary.handle()) == 0;
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses when the
    // target exists.
    if (!written || std::rename(QFile::encodeName(temporary.fileName()).constData(),
                                QFile::encodeName(target).constData()) != 0) {
        theLog.WriteError(QStringLiteral("cannot write the users store %1").arg(target));
        return false;
    }
    // The temporary name is gone after the rename, so there is nothing left to remove. On the
    // failure paths removal stays on, and the destructor deletes the leftover file.
    temporary.setAutoRemove(false);
    return true;
}
