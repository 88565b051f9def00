/*
 * Checks and changes users by reading the whole store, working on that copy and writing it back
 * whole; nothing is cached between calls. Checks treat a store that cannot be read as empty, while
 * changes go through stricter reads that stop instead. Passwords pass through PasswordHash before
 * they are written, so the stored value is never compared as text here.
 */
#include "app/system/UsersManager.h"

#include "app/system/PasswordHash.h"
#include "app/system/UsersStore.h"
#include "common/Log.h"

#include <QFileInfo>

namespace {

// The longest name and stored value the store keeps.
constexpr int kMaxNameLength = 255;
// Applies to the protected form, not to the password as typed.
constexpr int kMaxValueLength = 127;

// For operations that only look: a failed read gives no users and an empty initial password, with
// which CheckUser lets nobody in.
UsersStore::Content readOrEmpty()
{
    return UsersStore::Read().value_or(UsersStore::Content{});
}

// The store to change: empty while there is none; nothing when a store
// exists that cannot be read, so that writing would not drop its users.
std::optional<UsersStore::Content> readForChange()
{
    std::optional<UsersStore::Content> content = UsersStore::Read();
    if (content)
        return content;
    if (QFileInfo::exists(UsersStore::Location())) {
        theLog.WriteError(QStringLiteral("the users store %1 cannot be read").arg(UsersStore::Location()));
        return std::nullopt;
    }
    return UsersStore::Content{};
}

} // namespace

bool CUsersManager::SetUser(const QString& name, const QString& password)
{
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return false;
    const QString value = PasswordHash::Protect(password);
    if (value.size() > kMaxValueLength)
        return false;
    std::optional<UsersStore::Content> content = readForChange();
    if (!content)
        return false;
    // Replaces the value of an existing name, so this both adds a user and changes a password. The
    // other users and the initial password are carried along in the copy.
    content->users.insert(name, value);
    return UsersStore::Write(*content);
}

bool CUsersManager::DeleteUser(const QString& name)
{
    std::optional<UsersStore::Content> content = UsersStore::Read();
    // A name that is not there removes nothing, and the file is then left unwritten.
    if (!content || content->users.remove(name) == 0)
        return false;
    return UsersStore::Write(*content);
}

// Names and values are appended in step, in the name order of the map, so entries added by one
// call match by position. Lists that already hold something keep it, and the result counts only
// the new entries.
int CUsersManager::GetUsers(QStringList& names, QStringList& values)
{
    const UsersStore::Content content = readOrEmpty();
    for (auto it = content.users.begin(); it != content.users.end(); ++it) {
        names << it.key();
        values << it.value();
    }
    return int(content.users.size());
}

bool CUsersManager::CheckUser(const QString& name, const QString& password)
{
    const UsersStore::Content content = readOrEmpty();
    // The initial password counts only while the user list is empty; once a user is stored,
    // "admin" too must be found in the list. The emptiness test makes sure that an initial
    // password never set cannot match anything.
    if (content.users.isEmpty()) {
        return name == GetDefaultUserName() && !content.initialPassword.isEmpty() &&
               PasswordHash::Matches(content.initialPassword, password);
    }
    const auto found = content.users.constFind(name);
    if (found == content.users.constEnd() || !PasswordHash::Matches(*found, password))
        return false;
    // A plain password must not stay in the clear until the next change.
    if (!PasswordHash::IsProtected(*found) && !SetUser(name, password))
        theLog.WriteError(QStringLiteral("the password of %1 could not be stored protected").arg(name));
    // The login succeeds even when the conversion could not be written; the next successful one
    // tries again.
    return true;
}

bool CUsersManager::ChangePassword(const QString& name, const QString& oldPassword, const QString& newPassword)
{
    // The order matters: the new password is stored only after the old one has matched. CheckUser
    // may already have rewritten a plain value, so one change can write the store twice.
    return CheckUser(name, oldPassword) && SetUser(name, newPassword);
}

bool CUsersManager::NeedsFirstPassword()
{
    const UsersStore::Content content = readOrEmpty();
    return content.users.isEmpty() && content.initialPassword.isEmpty();
}

bool CUsersManager::SetInitialPassword(const QString& password)
{
    std::optional<UsersStore::Content> content = readForChange();
    if (!content)
        return false;
    content->initialPassword = PasswordHash::Protect(password);
    return UsersStore::Write(*content);
}
