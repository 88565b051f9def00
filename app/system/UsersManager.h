#pragma once

#include <QString>
#include <QStringList>

// The users and their passwords, kept in the users store. Every operation
// reads or replaces the store by itself; a local instance serves wherever
// one is needed.
class CUsersManager {
public:
    // Stores the protected form of the password; false when the store cannot
    // be written.
    bool SetUser(const QString& name, const QString& password);
    // False when the store cannot be read or written or holds no such user.
    bool DeleteUser(const QString& name);
    // Appends every user's name and stored value; the number appended.
    int GetUsers(QStringList& names, QStringList& values);
    // While no user is stored only "admin" with the initial password passes.
    // A plain value from an older store that matches is stored protected at
    // once.
    bool CheckUser(const QString& name, const QString& password);
    bool ChangePassword(const QString& name, const QString& oldPassword, const QString& newPassword);
    QString GetDefaultUserName() const { return QStringLiteral("admin"); }

    // No user is stored and no initial password was provisioned: the first
    // login has to choose the password.
    bool NeedsFirstPassword();
    // The installation's initial password of "admin", kept protected.
    bool SetInitialPassword(const QString& password);
};
