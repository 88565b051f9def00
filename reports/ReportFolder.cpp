/*
 * Clears old daily reports out of one folder. A caller takes a date from GetKeepLimit and hands it
 * to Purge, which walks the folder, passes over names that fail IsReportFileName and gives the
 * outdated files to Remove. Remove reports by its result whether the file is gone, and Purge
 * builds its list of remaining names from that.
 */
#include "reports/ReportFolder.h"

#include "common/Clock.h"
#include "common/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

bool CReportFolder::IsReportFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^report_\\d{4}-\\d{2}-\\d{2}\\.(txt|xml)$"));
    return pattern.match(name).hasMatch();
}

QDateTime CReportFolder::GetKeepLimit(int keepDays)
{
    // With keepDays 7 on 10 March the limit is 3 March 23:59:59: a report written on 3 March goes,
    // one of 4 March stays.
    return QDateTime(Clock::current().now().date(), QTime(23, 59, 59)).addDays(-qint64(keepDays));
}

QString CReportFolder::PathOf(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

// The write time stands for the creation time, which not every file
// system keeps.
QStringList CReportFolder::Purge(const QDateTime& limit) const
{
    QStringList kept;
    const QFileInfoList entries =
        QDir(m_folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!IsReportFileName(entry.fileName()))
            continue;
        if (entry.lastModified() > limit || !Remove(entry.fileName()))
            kept << entry.fileName();
    }
    return kept;
}

// A read-only report is one somebody wants kept.
bool CReportFolder::Remove(const QString& name) const
{
    const QString path = PathOf(name);
    // Tested beforehand because some systems delete a read-only file without complaint.
    if (!(QFile::permissions(path) & QFileDevice::WriteOwner)) {
        theLog.WriteError(QStringLiteral("report is read-only, kept: ") + path);
        return false;
    }
    QFile file(path);
    if (file.remove())
        return true;
    theLog.WriteError(QStringLiteral("cannot delete %1: %2").arg(path, file.errorString()));
    return false;
}
