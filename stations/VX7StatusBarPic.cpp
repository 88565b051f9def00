/*
 * Loads each picture as raw bytes, from a file or a resource, with Store as the one place that
 * writes the bytes and their source, as a pair.
 */
#include "stations/VX7StatusBarPic.h"

#include <QFile>

namespace {

// Empty when the file cannot be read.
QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool CVX7StatusBarPic::LoadFile(int which, const QString& path)
{
    // The index test short-circuits, so Store never indexes its arrays with a bad which.
    return IsPicture(which) && Store(which, ReadWhole(path), SourceFile);
}

bool CVX7StatusBarPic::LoadResource(int which, const QString& name, const QString& type)
{
    if (!IsPicture(which) || name.isEmpty() || type.isEmpty())
        return false;
    // Type comes before name in the path: name "digits" and type "PIC" give ":/PIC/digits".
    return Store(which, ReadWhole(QStringLiteral(":/%1/%2").arg(type, name)), SourceResource);
}

bool CVX7StatusBarPic::Store(int which, const QByteArray& data, Source source)
{
    // An unreadable file also arrives as empty data, so both cases keep the old pair.
    if (data.isEmpty())
        return false;
    m_data[which] = data;
    m_source[which] = source;
    return true;
}

QByteArray CVX7StatusBarPic::GetData(int which) const
{
    return IsPicture(which) ? m_data[which] : QByteArray();
}

int CVX7StatusBarPic::GetSource(int which) const
{
    return IsPicture(which) ? m_source[which] : SourceNone;
}
