/*
 * Passes the window's calls on to a folder intake and a TCP intake, and checks the order folder on
 * the way. SetFolder and Start both apply the check, since the folder can change while the intake
 * runs and Start must report a refused one as a failure.
 */
#include "app/KdsOrderIntakes.h"

#include "common/Log.h"

#include <QDir>
#include <QFileInfo>

KdsOrderIntakes::KdsOrderIntakes(const QString& programFolder)
    : m_programFolder(programFolder)
{
    // Received TCP orders wait on disk until stored: a power cut between
    // receiving and storing would otherwise lose them.
    m_tcp.SetMessageFolder(QDir(programFolder).filePath(QStringLiteral("TcpMessages")));
}

void KdsOrderIntakes::SetSink(IStationManager* sink)
{
    m_folder.SetSink(sink);
    m_tcp.SetSink(sink);
}

bool KdsOrderIntakes::IsForbiddenFolder(const QString& folder) const
{
    if (folder.isEmpty())
        return false;
    const QString candidate = QFileInfo(folder).canonicalFilePath();
    const QString program = QFileInfo(m_programFolder).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so such a folder is not refused
    // here.
    if (candidate.isEmpty() || program.isEmpty())
        return false;
    // The closing slash keeps whole names apart: /opt/kds holds /opt/kds/bin but not /opt/kds2.
    // The root already ends with one.
    return program == candidate || program.startsWith(candidate.endsWith(QLatin1Char('/')) ? candidate : candidate + QLatin1Char('/'));
}

QString KdsOrderIntakes::SafeFolder(const QString& folder) const
{
    if (!IsForbiddenFolder(folder))
        return folder;
    theLog.WriteError(QStringLiteral("the order folder may not be the program's folder or hold it:") + folder);
    return QString();
}

void KdsOrderIntakes::SetFolder(const QString& folder)
{
    m_folderText = folder;
    // A running intake goes idle rather than read the program's files.
    m_folder.SetFolder(SafeFolder(folder));
}

bool KdsOrderIntakes::Start(Kind kind)
{
    if (kind == Tcp)
        return m_tcp.Start();
    // None asks for no intake, so starting nothing counts as success.
    if (kind != Folder)
        return true;
    if (IsForbiddenFolder(m_folderText)) {
        // Called only for its log line.
        SafeFolder(m_folderText);
        return false;
    }
    m_folder.SetFolder(m_folderText);
    return m_folder.Start();
}

void KdsOrderIntakes::Stop(Kind kind)
{
    if (kind == Folder)
        m_folder.Stop();
    else if (kind == Tcp)
        m_tcp.Stop();
}
