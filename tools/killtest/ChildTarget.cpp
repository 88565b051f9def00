/*
 * Makes the inbox under the given folder, then starts m_program in child mode, whatever intakes
 * are asked for.
 */
#include "ChildTarget.h"

#include <QDir>
#include <QProcess>

bool ChildTarget::Prepare(const QString& folder, int port)
{
    m_folder = folder;
    m_port = port;
    return QDir().mkpath(Inbox());
}

bool ChildTarget::Launch(QProcess& process, Intakes)
{
    process.start(m_program, {QStringLiteral("child"), m_folder, QString::number(m_port)});
    return true;
}
