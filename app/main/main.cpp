// railview: the kitchen display system's main program.
#include "app/KdsOrderIntakes.h"
#include "app/KdsStationControl.h"
#include "app/ProgramDialogs.h"
#include "app/RailviewApp.h"
#include "app/ProgramPages.h"
#include "app/ZentaboLibraryCalls.h"
#include "app/system/InitialPassword.h"
#include "common/PromptingNotifier.h"
#include "platform/LocalTimeZone.h"
#include "screen/DosScreenView.h"
#include "stationusers/UserModes.h"
#include "widgets/MessageBoxPrompts.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

RailviewDlgParts programParts()
{
    RailviewDlgParts parts;
    parts.programFolder = QDir::currentPath();
    auto stations = std::make_unique<KdsStationControl>();
    parts.library = std::make_unique<ZentaboLibraryCalls>();
    parts.pages = std::make_unique<ProgramPageFactory>(stations->Manager(), *parts.library);
    parts.stations = std::move(stations);
    parts.intakes = std::make_unique<KdsOrderIntakes>(parts.programFolder);
    parts.dialogs = std::make_unique<ProgramDialogs>();
    return parts;
}

// "railview --set-initial-password": the installation's initial password
// of "admin", read from standard input; no window.
int setInitialPassword(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Railview"));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QTextStream input(stdin);
    QTextStream errors(stderr);
    return SetInitialPasswordCommand(input, errors);
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    if (argc == 2 && std::strcmp(argv[1], "--set-initial-password") == 0)
        return setInitialPassword(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Railview"));
    QApplication::setApplicationVersion(QStringLiteral(RAILVIEW_VERSION));
    // The program's files sit beside it, as its working folder.
    if (!QDir::setCurrent(QCoreApplication::applicationDirPath())) {
        std::fprintf(stderr, "railview: cannot work in %s\n", qPrintable(QCoreApplication::applicationDirPath()));
        return 1;
    }
    // Without a screen nobody could answer a box: the silent prompts stay,
    // which answer Cancel or No, and the log tells what happened.
    MessageBoxPrompts boxes;
    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    std::optional<ScopedPrompts> installedPrompts;
    if (!headless)
        installedPrompts.emplace(boxes);
    PromptingNotifier notifier(QCoreApplication::applicationName());
    ScopedNotifier installedNotifier(notifier);
    // The stations made from here on each own a window of their screen.
    InstallDosScreenViews();
    // ... and the one- or two-user mode their settings ask for.
    InstallUserModes();

    CRailviewApp theApp(std::make_unique<ProgramDialogs>(!headless), programParts);
    int code = 0;
    if (theApp.InitInstance())
        code = theApp.Run();
    theApp.ExitInstance();
    return code;
}
