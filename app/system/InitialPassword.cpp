/*
 * Stores an initial password read from a text stream and turns the result into an exit code: 1 for
 * an empty line or a failed write, 0 once stored.
 */
#include "app/system/InitialPassword.h"

#include "app/system/UsersManager.h"
#include "app/system/UsersStore.h"

#include <QTextStream>

int SetInitialPasswordCommand(QTextStream& input, QTextStream& output, QTextStream& errors)
{
    // At the end of the input readLine gives a null string, which isEmpty below refuses as well.
    const QString password = input.readLine();
    // An empty initial password would be one that everybody knows.
    if (password.isEmpty()) {
        errors << "railview: no initial password on standard input\n";
        return 1;
    }
    CUsersManager users;
    if (!users.SetInitialPassword(password)) {
        errors << "railview: cannot write the users store " << UsersStore::Location() << "\n";
        return 1;
    }
    output << "railview: the initial password of \"" << users.GetDefaultUserName() << "\" was stored in "
           << UsersStore::Location() << "\n";
    // Only a notice: the password is stored by now, so the code stays 0.
    QStringList names;
    QStringList values;
    if (users.GetUsers(names, values) > 0)
        errors << "railview: it takes effect only while no user is stored, and users are stored\n";
    return 0;
}
