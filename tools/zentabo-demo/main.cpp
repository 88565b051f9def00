// zentabo-demo: opens the dialogs of the settings library one at a time and
// prints what each call returned. Run it in the folder that holds (or is to
// hold) "zentabo.xml"; the item filter opens the "backup.db" next to the
// program, as the library does beside railview.
#include "common/VXSetting.h"
#include "settingslib/Zentabo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <map>

namespace {

constexpr int kStationCount = CVXSetting::kStationCount;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// A command line the demo cannot run: the message, and exit status 2.
struct BadArgument {
    QString message;
};

// A number argument: decimal, or hexadecimal with "0x"; the fallback when
// it is not given.
int Arg(const QStringList& args, int index, int fallback)
{
    if (index >= args.size())
        return fallback;
    bool ok = false;
    const int value = args[index].toInt(&ok, 0);
    if (!ok)
        throw BadArgument{QStringLiteral("\"%1\" is not a number").arg(args[index])};
    return value;
}

// A station number, 0 to 199 (and -1, the "Default" settings, where allowed).
int StationArg(const QStringList& args, int index, int fallback, bool allowDefault)
{
    const int station = Arg(args, index, fallback);
    const int lowest = allowDefault ? -1 : 0;
    if (station < lowest || station >= kStationCount)
        throw BadArgument{QStringLiteral("station %1 is out of range (%2 to %3)")
                              .arg(station)
                              .arg(lowest)
                              .arg(kStationCount - 1)};
    return station;
}

QString Hex(int value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

// Each command reads its arguments at once, so that a bad one is told
// before any window opens, and returns the library call to make.
using Call = std::function<int()>;

Call Attribute(const QStringList& args)
{
    const int attr = Arg(args, 0, 0xD7EA);
    const int mode = Arg(args, 1, 0);
    return [=] {
        const int result = Zentabo_AttributeDlg(attr, mode);
        out() << "Zentabo_AttributeDlg(" << Hex(attr) << ", " << mode << ") = " << Hex(result) << Qt::endl;
        return 0;
    };
}

Call ShowAttribute(const QStringList& args)
{
    const int background = Arg(args, 0, 0xD7);
    const int foreground = Arg(args, 1, 0xEA);
    const int mode = Arg(args, 2, 0);
    return [=] {
        int back = background;
        int fore = foreground;
        const int result = Zentabo_ShowAttributeDlg(&back, &fore, mode);
        out() << "Zentabo_ShowAttributeDlg(mode " << mode << ") = " << result << ", background " << back
              << ", foreground " << fore << Qt::endl;
        return 0;
    };
}

Call Bump(const QStringList&)
{
    return [] {
        const int result = Zentabo_ChangeBumpSetting(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        out() << "Zentabo_ChangeBumpSetting = " << result << Qt::endl;
        return 0;
    };
}

Call Items(const QStringList& args)
{
    const int station = StationArg(args, 0, 0, false);
    const int deviceType = Arg(args, 1, 0);
    const QString address = args.value(2, QStringLiteral("127.0.0.1"));
    const int port = Arg(args, 3, 8888);
    return [=] {
        const int result = Zentabo_ItemsFilter(nullptr, station, deviceType, address, port);
        out() << "Zentabo_ItemsFilter(station " << station << ") = " << result << Qt::endl;
        return 0;
    };
}

Call Station(const QStringList& args)
{
    const int station = StationArg(args, 0, -1, true);
    return [=] {
        int userMode = -1;
        int splitScreen = -1;
        const int result = Zentabo_ChangeKsNormalSetting(station, &userMode, &splitScreen);
        out() << "Zentabo_ChangeKsNormalSetting(" << station << ") = " << result;
        if (result == 1)
            out() << ", old user mode " << userMode << ", old split screen " << splitScreen;
        out() << Qt::endl;
        return 0;
    };
}

const char kUsage[] =
    "usage: zentabo-demo [--press ok|cancel] COMMAND [ARGS]\n"
    "  attribute [ATTR [MODE]]            the colour picker on an attribute (default 0xD7EA 0)\n"
    "  show-attribute [BACK [FORE [MODE]]] the colour picker on two indices\n"
    "  bump                               the bump-bar key maps\n"
    "  items [STATION [TYPE [ADDR [PORT]]]] the item filter of a station (0 to 199)\n"
    "  station [STATION]                  the settings sheet of a station (0 to 199; -1, the\n"
    "                                     default: the Default settings)\n"
    "Numbers may be written as 0x hexadecimal. Run it in the folder of zentabo.xml.\n"
    "--press presses OK or Cancel on every dialog as soon as it shows (for scripts; without\n"
    "a display the dialogs then run on the offscreen platform).\n"
    "Exit status: 0 after the call, 1 without a display to show it on, 2 for a wrong command line.\n";

// Asked for: the usage on standard output, status 0.
int Help()
{
    out() << kUsage << Qt::flush;
    return 0;
}

// A wrong command line: what was wrong and the usage on standard error, status 2.
int Usage(const QString& problem = QString())
{
    QTextStream errors(stderr);
    if (!problem.isEmpty())
        errors << "zentabo-demo: " << problem << "\n";
    errors << kUsage;
    return 2;
}

// Presses the named button ("1" OK, "2" Cancel) of each modal dialog that
// shows, so that scripts can run the commands without a person.
void PressOnEveryDialog(QApplication& app, const QString& buttonName)
{
    auto* timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [buttonName] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        if (auto* button = dialog->findChild<QAbstractButton*>(buttonName))
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    });
    timer->start(100);
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")))
        return Help();
    QString press;
    if (!args.isEmpty() && args[0] == QStringLiteral("--press")) {
        press = args.value(1).toLower();
        args = args.mid(2);
        if (press != QStringLiteral("ok") && press != QStringLiteral("cancel"))
            return Usage(QStringLiteral("--press takes ok or cancel"));
    }
    if (args.isEmpty())
        return Usage();
    const std::map<QString, std::function<Call(const QStringList&)>> commands = {
        {QStringLiteral("attribute"), Attribute}, {QStringLiteral("show-attribute"), ShowAttribute},
        {QStringLiteral("bump"), Bump},           {QStringLiteral("items"), Items},
        {QStringLiteral("station"), Station},
    };
    const QString name = args.takeFirst();
    const auto command = commands.find(name);
    if (command == commands.end())
        return Usage(QStringLiteral("no command \"%1\"").arg(name));
    Call call;
    try {
        call = command->second(args);
    } catch (const BadArgument& bad) {
        return Usage(bad.message);
    }
    if (!HasDisplay()) {
        if (press.isEmpty()) {
            QTextStream(stderr) << "zentabo-demo: no display to show the dialogs on; start it on a desktop, "
                                   "or add --press ok (or cancel) to run without one\n";
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (!press.isEmpty())
        PressOnEveryDialog(app, press == QStringLiteral("ok") ? QStringLiteral("1") : QStringLiteral("2"));
    return call();
}
