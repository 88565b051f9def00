#pragma once

#include "common/Log.h"

#include <QFile>
#include <QString>

// What the log file of this run holds so far (below the current directory).
inline QString LogText()
{
    QFile file(QStringLiteral("log/") + theLog.FileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
