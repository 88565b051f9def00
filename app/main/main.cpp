// railview: the kitchen display system's main program.
#include "app/KdsOrderIntakes.h"
#include "app/KdsStationControl.h"
#include "app/ProgramDialogs.h"
#include "app/ProgramOptions.h"
#include "app/RailviewApp.h"
#include "app/ProgramPages.h"
#include "app/ZentaboLibraryCalls.h"
#include "app/console/VersionNote.h"
#include "app/system/InitialPassword.h"
#include "common/PromptingNotifier.h"
#include "platform/FileVersionInfo.h"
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
    QTextStream output(stdout);
    QTextStream errors(stderr);
    return SetInitialPasswordCommand(input, output, errors);
}

// Whether Qt has a platform to show the windows on: a display, or one
// named in the environment or on the command line.
bool hasPlatform(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

// "railview --version": the four numbers of the version record in this
// program file, as the About box shows them.
int printVersion()
{
    CFileVersionInfo info;
    info.CreateFromModule(ProgramVersionNote());
    std::printf("railview %s\n", qPrintable(info.FileVersionText()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ProgramCommand command = ProgramCommand::Parse(arguments);
    switch (command.kind) {
    case ProgramCommand::SetInitialPassword:
        return setInitialPassword(argc, argv);
    case ProgramCommand::Help:
        std::fputs(qPrintable(ProgramCommand::Usage()), stdout);
        return 0;
    case ProgramCommand::Version:
        return printVersion();
    case ProgramCommand::Refused:
        // A mistyped option must not start the kitchen.
        std::fprintf(stderr, "railview: %s\n%s", qPrintable(command.refusal), qPrintable(ProgramCommand::Usage()));
        return 2;
    case ProgramCommand::Run:
        break;
    }
    // Without a display Qt would abort with a message about its plugins;
    // say what to do instead.
    if (!hasPlatform(argc, argv)) {
        std::fputs("railview: no display; set QT_QPA_PLATFORM=offscreen to run without one\n", stderr);
        return 1;
    }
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
    // A refused start has told why on standard error; its status says it
    // failed, so that scripts and service managers see it.
    int code = 1;
    if (theApp.InitInstance())
        code = theApp.Run();
    theApp.ExitInstance();
    return code;
}
