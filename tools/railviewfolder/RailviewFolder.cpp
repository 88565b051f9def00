/*
 * Sets up a folder where a copy of the main program can run by itself, writes the XML settings for
 * it and launches it. The folder must already exist. Prepare goes first, since Start runs the copy
 * it makes and WriteSettings names the inbox it makes as DBPath; the settings belong on disk
 * before Start.
 */
#include "tools/railviewfolder/RailviewFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include <cstdio>

bool CRailviewFolder::Prepare(const QString& program)
{
    // QFile::copy refuses to overwrite, so a copy from an earlier run has to go first. The result
    // is ignored because a fresh folder has nothing to remove.
    QFile::remove(Program());
    if (!QFile::copy(program, Program())) {
        std::printf("FAIL: cannot copy %s into the work folder\n", qPrintable(program));
        return false;
    }
    if (!QDir().mkpath(Inbox())) {
        std::printf("FAIL: cannot make %s\n", qPrintable(Inbox()));
        return false;
    }
    return true;
}

bool CRailviewFolder::WriteSettings(const Settings& settings) const
{
    QString stations;
    const QString user =
        settings.panelFormat > 0 ? QStringLiteral("<UserA OrderSwFmt=\"%1\"/>").arg(settings.panelFormat) : QString();
    // The panel format is part of the attribute name: format 3 with size 2 gives DVM3="2". Without
    // a format the size is dropped.
    const QString screen = settings.panelFormat > 0 && settings.screenSize >= 0
                               ? QStringLiteral(" DVM%1=\"%2\"").arg(settings.panelFormat).arg(settings.screenSize)
                               : QString();
    const QString statistics = settings.statistics ? QStringLiteral(" AvgTmSts=\"1\"") : QString();
    for (int n = 0; n < settings.stationPorts.size(); ++n)
        stations += QStringLiteral("<VX%1 StnIp=\"127.0.0.1\" StnPort=\"%2\"%4>%3</VX%1>")
                        .arg(n)
                        .arg(settings.stationPorts[n])
                        .arg(user, screen + statistics);
    const QByteArray text = QStringLiteral("<Setting Version=\"1.0.0.2\"><System ShowPass=\"0\" AutoRun=\"1\" "
                                           "DsType=\"%1\" DsTcpPort=\"%2\" AoDst=\"%3\" DBPath=\"%4\"/>%5</Setting>")
                                .arg(settings.intake == Intake::Tcp ? 1 : 0)
                                .arg(settings.intakePort)
                                .arg(settings.distributionMode)
                                .arg(Inbox().toHtmlEscaped())
                                .arg(stations)
                                .toUtf8();
    // The new file takes its place only at commit, so a failed write leaves an earlier zentabo.xml
    // as it was.
    QSaveFile file(m_folder + QStringLiteral("/zentabo.xml"));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

void CRailviewFolder::Start(QProcess& process) const
{
    // The environment has to be set before start(), which returns without waiting for the program
    // to come up.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("RAILVIEW_LOCK_FILE"), m_folder + QStringLiteral("/instance.lock"));
    process.setProcessEnvironment(environment);
    process.start(Program(), {});
}
