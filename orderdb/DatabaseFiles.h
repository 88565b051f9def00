#pragma once

#include <QString>

// File moves for a SQLite file and its "-wal" and "-shm" companions.
namespace DatabaseFiles {

// Moves the file to target unless target exists already; the companions
// follow the file. Never replaces an existing file.
bool MoveAside(const QString& path, const QString& target);

// A free name beside the file for keeping a damaged one: path + suffix,
// then path + suffix + "1", "2", ...
QString FreeName(const QString& path, const QString& suffix);

// Removes the file and its companions.
bool Remove(const QString& path);

} // namespace DatabaseFiles
