#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The program's own small file of users, in the per-user configuration
// folder: each user's name with its stored password value, and the
// installation's initial password of "admin". Only its owner may read it
// (mode 0600); it is replaced whole, so a reader never sees half of it.
class UsersStore {
public:
    struct Content {
        // Name -> stored value (protected, or plain from an older store).
        QMap<QString, QString> users;
        // The protected initial password; empty while none was provisioned.
        QString initialPassword;
    };

    // Where the file lives: "users.json" in the configuration folder, or the
    // path set for tests.
    static QString Location();
    // An empty path restores the configuration folder.
    static void SetLocation(const QString& path);

    // Nothing when the file is missing or cannot be read; a file that is no
    // store at all is logged and counts as empty.
    static std::optional<Content> Read();
    static bool Write(const Content& content);
};
