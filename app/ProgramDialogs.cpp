/*
 * Opens the program's modal dialogs and decides whether the login lets the program start. The
 * login alone depends on the screen: without one it opens no dialog, explains how to start without
 * a login, and fails. Each refusal goes to the log and to standard error, so a start from a
 * terminal shows the reason too. The other dialogs are opened as asked.
 */
#include "app/ProgramDialogs.h"

#include "app/console/AboutDlg.h"
#include "app/console/VXTestDlg.h"
#include "app/system/SystemDialogs.h"
#include "common/BaseSetting.h"
#include "common/Log.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// The newest settings file an earlier load found unreadable and kept aside.
QString newestKeptAside(const QDir& folder)
{
    // QDir::Time sorts the newest first, so the first name is the latest copy; the result is a
    // bare name without its folder.
    const QStringList kept = folder.entryList({CBaseSetting::SettingsFileName() + QStringLiteral(".bad-*")},
                                              QDir::Files, QDir::Time);
    return kept.isEmpty() ? QString() : kept.first();
}

void refuse(const QString& text)
{
    theLog.WriteError(text);
    std::fprintf(stderr, "railview: %s\n", qPrintable(text));
}

} // namespace

ProgramDialogs::ProgramDialogs(bool hasScreen)
    : m_hasScreen(hasScreen)
{
}

bool ProgramDialogs::RunLogin()
{
    if (!m_hasScreen) {
        // The current folder is taken as the program's folder.
        refuse(NoScreenLoginText(QDir::currentPath()));
        return false;
    }
    if (!SystemDialogs::RunLogin()) {
        refuse(QStringLiteral("The login was cancelled; the program ends."));
        return false;
    }
    return true;
}

QString ProgramDialogs::NoScreenLoginText(const QString& programFolder)
{
    const QDir folder(programFolder);
    const QString file = folder.filePath(CBaseSetting::SettingsFileName());
    const QString intro = QStringLiteral("The login needs a screen, and there is none. ");
    // An existing file needs just one attribute set; without one, the text gives a whole file to
    // write, and names a kept-aside copy if there is one.
    if (QFileInfo::exists(file))
        return intro + QStringLiteral("To start without the login, set ShowPass=\"0\" on the System element of %1, "
                                      "as in <System ShowPass=\"0\"/>.")
                           .arg(file);
    QString text = intro + QStringLiteral("There is no %1, so the built-in settings ask for the login. "
                                          "To start without it, write that file with this line:\n"
                                          "  <Setting Version=\"1.0.0.2\"><System ShowPass=\"0\"/></Setting>")
                               .arg(file);
    const QString kept = newestKeptAside(folder);
    if (!kept.isEmpty())
        text += QStringLiteral("\nAn unreadable settings file was kept as %1: mend it and move it back, "
                               "with ShowPass=\"0\" on its System element.")
                    .arg(folder.filePath(kept));
    return text;
}

bool ProgramDialogs::RunSystemSettings(CSysSetting& settings)
{
    return SystemDialogs::RunSystemSettings(settings);
}

void ProgramDialogs::RunChangePassword()
{
    SystemDialogs::RunChangePassword();
}

void ProgramDialogs::RunTestConsole(QWidget* parent, const QString& address, int port)
{
    CVXTestDlg console(parent);
    // Without a selected station the console keeps its own defaults.
    if (!address.isEmpty())
        console.SetInitialAddress(address, QString::number(port));
    // Returns when the console is closed; the dialog then ends with this call, so nothing of it
    // stays under parent.
    console.exec();
}

void ProgramDialogs::RunAbout(QWidget* parent)
{
    CAboutDlg about(parent);
    about.exec();
}
