#include "app/ProgramDialogs.h"

#include "app/console/AboutDlg.h"
#include "app/console/VXTestDlg.h"
#include "app/system/SystemDialogs.h"
#include "common/Log.h"

#include <cstdio>

ProgramDialogs::ProgramDialogs(bool hasScreen)
    : m_hasScreen(hasScreen)
{
}

bool ProgramDialogs::RunLogin()
{
    if (!m_hasScreen) {
        const QString text = QStringLiteral("The login needs a screen; set ShowPass to 0 in zentabo.xml "
                                            "to start without it.");
        theLog.WriteError(text);
        std::fprintf(stderr, "railview: %s\n", qPrintable(text));
        return false;
    }
    return SystemDialogs::RunLogin();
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
    console.exec();
}

void ProgramDialogs::RunAbout(QWidget* parent)
{
    CAboutDlg about(parent);
    about.exec();
}
