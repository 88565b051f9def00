#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The folder the service-time reports are written to. Only files named as
// the report writer names them are ever listed or deleted; everything else
// in the folder is left alone.
class CReportFolder {
public:
    explicit CReportFolder(const QString& folder) : m_folder(folder) {}

    // "report_<yyyy-MM-dd>.txt" or ".xml".
    static bool IsReportFileName(const QString& name);
    // Today at 23:59:59 minus keepDays whole days.
    static QDateTime GetKeepLimit(int keepDays);

    // Deletes the reports last written at or before limit and returns the
    // names of those left, by name. A report that is read-only or cannot
    // be deleted is logged and stays.
    QStringList Purge(const QDateTime& limit) const;
    QString PathOf(const QString& name) const;
    // Deletes one report of the folder; false, logged, when it stays.
    bool Remove(const QString& name) const;

private:
    QString m_folder;
};
