/*
 * Makes copies of the running program and changes the version record inside them, found by
 * searching the file for the note header that precedes it. CopyWithRecord copies first and then
 * hands the copy to EditRecord, which overwrites just the record's bytes, so the file keeps its
 * size.
 */
#include "VersionFiles.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

namespace VersionFiles {

namespace {

// The note's header and owner as the file holds them, right before the record.
QByteArray noteHead()
{
    const quint32 head[3] = {sizeof(kVersionNoteName), sizeof(VersionRecord), kVersionNoteType};
    QByteArray bytes(reinterpret_cast<const char*>(head), sizeof head);
    bytes.append(kVersionNoteName, sizeof(kVersionNoteName));
    bytes.append(QByteArray(12 - qsizetype(sizeof(kVersionNoteName)), '\0'));
    return bytes;
}

} // namespace

QString ThisProgram()
{
    return QCoreApplication::applicationFilePath();
}

// Pair(1, 2) gives 0x00010002; a low part above 0xFFFF would spill into the high half.
quint32 Pair(quint32 high, quint32 low)
{
    return high << 16 | low;
}

bool EditRecord(const QString& path, const std::function<void(VersionRecord&)>& edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const QByteArray head = noteHead();
    const qsizetype at = bytes.indexOf(head);
    if (at < 0 || bytes.size() - at - head.size() < qsizetype(sizeof(VersionRecord)))
        return false;
    VersionRecord record;
    std::memcpy(&record, bytes.constData() + at + head.size(), sizeof record);
    edit(record);
    return file.seek(at + head.size())
           && file.write(reinterpret_cast<const char*>(&record), sizeof record) == qint64(sizeof record);
}

bool CopyWithRecord(const QString& path, const std::function<void(VersionRecord&)>& edit)
{
    // QFile::copy refuses to overwrite, so an older copy must go first.
    QFile::remove(path);
    if (!QFile::copy(ThisProgram(), path))
        return false;
    return !edit || EditRecord(path, edit);
}

} // namespace VersionFiles
