#include "app/ProgramDialogs.h"

#include "app/console/AboutDlg.h"
#include "app/console/VXTestDlg.h"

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
