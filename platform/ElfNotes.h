#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Finds one note in the note sections of an ELF file (32 or 64 bits, little
// endian) and returns its descriptor bytes. Nothing for a file that cannot be
// read, is no such ELF file, or holds no note of that owner and type. Every
// offset and size read from the file is checked against the file, so a
// damaged or hostile file gives nothing, never a read beyond it.
std::optional<QByteArray> ReadElfNote(const QString& path, const QByteArray& owner, quint32 type);
